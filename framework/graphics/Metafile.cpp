/*
 * Loads, holds, draws and saves a picture as an enhanced metafile handle, with its size kept in
 * hundredths of a millimetre and converted to pixels at the screen's resolution. LoadFromStream
 * tells placeable and plain Windows metafiles from enhanced ones by their first bytes. Each path
 * bounds the size and runs the record checks on the bytes before handing them to GDI, and Windows
 * metafiles are converted to enhanced ones. Metafiles read from a stream are marked, so Draw plays
 * only record types the check knows. TMetafileCanvas records into a new enhanced metafile and
 * gives it to its TMetafile when destroyed.
 */
#include "framework/graphics/Metafile.h"

#include <cstring>
#include <vector>

#include "framework/graphics/ScreenMetrics.h"
#include "framework/graphics/checks/EmfCheck.h"
#include "framework/graphics/checks/WmfCheck.h"

namespace {

const wchar_t kInvalidMetafile[] = L"Metafile is not valid";
// The most bytes a loaded file may declare: 256 MiB.
constexpr uint32_t kMaxMetafileBytes = 256u * 1024 * 1024;

// MulDiv rounds; at 96 pixels per inch, 2540 hundredths of a millimetre (one inch) give 96 pixels.
int MMToPixels(int hundredthsMM) { return MulDiv(hundredthsMM, ScreenMetrics::PixelsPerInch(), 2540); }
int PixelsToMM(int pixels) { return MulDiv(pixels, 2540, ScreenMetrics::PixelsPerInch()); }

// memcpy avoids an unaligned read; the value comes out in host byte order, which is little-endian
// on Windows.
uint32_t ReadU32(const Byte* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A metafile refused for its size names the limit it exceeds, as a bitmap does.
[[noreturn]] void RefuseMetafile(const TEmfCheck& check) {
    // A check that reports no limit gets the general message.
    throw EInvalidGraphic(check.limit != TPictureLimit::None ? PictureLimitMessage(check.limit) : String(kInvalidMetafile));
}

std::vector<Byte> EnhancedBits(HENHMETAFILE handle) {
    // The first call, with no buffer, returns the size; the second fills the buffer. The resize
    // keeps only what was written, so a failing call gives an empty vector.
    std::vector<Byte> data(GetEnhMetaFileBits(handle, 0, nullptr));
    data.resize(GetEnhMetaFileBits(handle, static_cast<UINT>(data.size()), data.data()));
    return data;
}

// Records of types the check does not know (written by another GDI version, say) were not
// checked, so they are not played.
int CALLBACK PlayCheckedRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM) {
    if (IsCheckedEmfRecordType(record->iType)) PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(handles));
    // Returning 1 keeps the enumeration going past skipped records.
    return 1;
}

}  // namespace

// ---- TMetafile ----

int TMetafile::Width() const { return MMToPixels(mmWidth_); }
int TMetafile::Height() const { return MMToPixels(mmHeight_); }

void TMetafile::SetWidth(int width) { SetMMWidth(PixelsToMM(width)); }
void TMetafile::SetHeight(int height) { SetMMHeight(PixelsToMM(height)); }

int TMetafile::MMWidth() const { return mmWidth_; }
int TMetafile::MMHeight() const { return mmHeight_; }

void TMetafile::SetMMWidth(int width) {
    if (width == mmWidth_) return;
    mmWidth_ = width;
    Changed();
}

void TMetafile::SetMMHeight(int height) {
    if (height == mmHeight_) return;
    mmHeight_ = height;
    Changed();
}

void TMetafile::SetHandle(UniqueEnhMetafile owned) { Adopt(std::move(owned), false); }

void TMetafile::Adopt(UniqueEnhMetafile owned, bool fromStream) {
    // The size comes from the header's frame, in hundredths of a millimetre, and a null handle
    // keeps the current size. If the header cannot be read, the members stay unchanged and owned
    // frees the handle.
    const HENHMETAFILE handle = owned.get();
    if (handle) {
        ENHMETAHEADER header{};
        if (!GetEnhMetaFileHeader(handle, sizeof header, &header)) throw EInvalidGraphic(kInvalidMetafile);
        mmWidth_ = header.rclFrame.right - header.rclFrame.left;
        mmHeight_ = header.rclFrame.bottom - header.rclFrame.top;
    }
    handle_ = std::move(owned);
    fromStream_ = fromStream;
    Changed();
}

UniqueEnhMetafile TMetafile::ReleaseHandle() {
    // fromStream_ and the size stay as they were; Changed fires only when a handle was held.
    UniqueEnhMetafile handle = std::move(handle_);
    if (handle) Changed();
    return handle;
}

void TMetafile::Clear() {
    handle_.reset();
    fromStream_ = false;
    mmWidth_ = mmHeight_ = 0;
    Changed();
}

void TMetafile::AssignGraphic(const TGraphic& source) {
    auto* other = dynamic_cast<const TMetafile*>(&source);
    if (!other) AssignError(source);
    UniqueEnhMetafile copy;
    if (other->handle_) {
        // The copy is made before any member changes, so a failure leaves this metafile as it was.
        copy.reset(CopyEnhMetaFileW(other->handle_.get(), nullptr));
        if (!copy) throw EOutOfMemory(L"Out of system resources");
    }
    handle_ = std::move(copy);
    fromStream_ = other->fromStream_;
    mmWidth_ = other->mmWidth_;
    mmHeight_ = other->mmHeight_;
    Changed();
}

void TMetafile::Draw(TCanvas& canvas, const TRect& r) {
    if (!handle_) return;
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    HDC dc = canvas.Handle();
    SavedDCState state(dc);  // playback may leave objects, clipping and modes behind
    // Records from a stream pass one by one through PlayCheckedRecord; otherwise the whole file
    // plays. Either way it is stretched to rc.
    if (fromStream_)
        EnumEnhMetaFile(dc, handle_.get(), PlayCheckedRecord, nullptr, &rc);
    else
        PlayEnhMetaFile(dc, handle_.get(), &rc);
}

namespace {
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

uint16_t ReadU16(const Byte* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
}  // namespace

void TMetafile::LoadFromStream(TStream& stream) {
    const Int64 start = stream.Position();
    Byte first[6] = {};
    const Int64 got = stream.Read(first, sizeof first);
    stream.SetPosition(start);
    // A placeable file starts with the key. A plain Windows metafile starts with its type (1 or 2)
    // and then a header size of 9 words. Anything else, including a stream under 6 bytes, goes to
    // LoadEnhanced, which rejects what it cannot read.
    if (got == sizeof first && ReadU32(first) == kPlaceableKey) return LoadWindowsMetafile(stream, start, true);
    if (got == sizeof first && (ReadU16(first) == 1 || ReadU16(first) == 2) && ReadU16(first + 2) == 9)
        return LoadWindowsMetafile(stream, start, false);
    LoadEnhanced(stream, start);
}

void TMetafile::LoadWindowsMetafile(TStream& stream, Int64 start, bool placeable) {
    METAFILEPICT picture{};
    int mmWidth = 0, mmHeight = 0;
    if (placeable) {
        // The 22-byte placeable header holds the key, a handle, the bounding box as four signed
        // 16-bit values at 6 and the units per inch at 14. At 20 it holds the XOR of the first ten
        // 16-bit words.
        Byte header[22];
        if (stream.Read(header, sizeof header) != sizeof header) throw EInvalidGraphic(kInvalidMetafile);
        uint16_t checksum = 0;
        for (int i = 0; i < 10; ++i) checksum ^= ReadU16(header + 2 * i);
        const int left = static_cast<int16_t>(ReadU16(header + 6)), top = static_cast<int16_t>(ReadU16(header + 8));
        const int right = static_cast<int16_t>(ReadU16(header + 10)), bottom = static_cast<int16_t>(ReadU16(header + 12));
        const int unitsPerInch = ReadU16(header + 14);
        if (checksum != ReadU16(header + 20) || unitsPerInch == 0 || right <= left || bottom <= top)
            throw EInvalidGraphic(kInvalidMetafile);
        // For example, a box 1440 wide at 1440 units per inch gives 2540 hundredths, one inch.
        mmWidth = MulDiv(right - left, 2540, unitsPerInch);
        mmHeight = MulDiv(bottom - top, 2540, unitsPerInch);
        picture.mm = MM_ANISOTROPIC;
        picture.xExt = mmWidth;
        picture.yExt = mmHeight;
    }
    const Int64 metaStart = stream.Position();
    Byte metaHeader[18];
    if (stream.Read(metaHeader, sizeof metaHeader) != sizeof metaHeader) throw EInvalidGraphic(kInvalidMetafile);
    const Int64 total = Int64{ReadU32(metaHeader + 6)} * 2;  // the size is counted in 16-bit words
    // total must cover at least the 18 header bytes, stay within kMaxMetafileBytes and fit in what
    // the stream has left from metaStart.
    if ((ReadU16(metaHeader) != 1 && ReadU16(metaHeader) != 2) || ReadU16(metaHeader + 2) != 9 ||
        total < Int64{sizeof metaHeader} || total > kMaxMetafileBytes || total > stream.Size() - metaStart)
        throw EInvalidGraphic(kInvalidMetafile);
    std::vector<Byte> data(static_cast<size_t>(total));
    // The header already read is copied in front, so data holds the whole file.
    std::memcpy(data.data(), metaHeader, sizeof metaHeader);
    stream.ReadBuffer(data.data() + sizeof metaHeader, total - Int64{sizeof metaHeader});
    if (!IsSoundWmf(data)) {
        stream.SetPosition(start);
        throw EInvalidGraphic(kInvalidMetafile);
    }
    // The conversion replays the file's records into an enhanced metafile; they are still the
    // file's, so they are checked again and drawn as those of a metafile read from a stream.
    UniqueEnhMetafile handle(SetWinMetaFileBits(static_cast<UINT>(total), data.data(), nullptr, placeable ? &picture : nullptr));
    if (!handle) {
        stream.SetPosition(start);
        throw EInvalidGraphic(kInvalidMetafile);
    }
    // The converted result must also pass CheckEmf, and a refusal there names the exceeded limit.
    if (const TEmfCheck check = CheckEmf(EnhancedBits(handle.get())); !check.sound) {
        stream.SetPosition(start);
        RefuseMetafile(check);
    }
    Adopt(std::move(handle), true);
    // Adopt took the size from the converted header's frame; the placeable header's box replaces
    // it.
    if (placeable) {
        mmWidth_ = mmWidth;
        mmHeight_ = mmHeight;
    }
}

void TMetafile::LoadEnhanced(TStream& stream, Int64 start) {
    Byte head[88];
    // 88 bytes is the fixed part of the EMF header, with the record type at 0, the signature at 40
    // and the total size in bytes at 48.
    if (stream.Read(head, sizeof head) != sizeof head) throw EInvalidGraphic(kInvalidMetafile);
    const uint32_t total = ReadU32(head + 48);
    // The size is measured from start, where the header record begins.
    if (ReadU32(head) != EMR_HEADER || ReadU32(head + 40) != ENHMETA_SIGNATURE || total < sizeof head ||
        total > kMaxMetafileBytes || total > stream.Size() - start)
        throw EInvalidGraphic(kInvalidMetafile);
    std::vector<Byte> data(total);
    std::memcpy(data.data(), head, sizeof head);
    if (stream.Read(data.data() + sizeof head, total - sizeof head) != static_cast<Int64>(total - sizeof head))
        throw EInvalidGraphic(kInvalidMetafile);
    // Checked before GDI sees the bytes.
    if (const TEmfCheck check = CheckEmf(data); !check.sound) RefuseMetafile(check);
    UniqueEnhMetafile handle(SetEnhMetaFileBits(total, data.data()));
    if (!handle) throw EInvalidGraphic(kInvalidMetafile);
    Adopt(std::move(handle), true);
}

void TMetafile::SaveToStream(TStream& stream) {
    if (!handle_) return;
    // Always saved as an enhanced metafile, also when it was loaded from a Windows metafile.
    const std::vector<Byte> data = EnhancedBits(handle_.get());
    stream.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
}

// ---- TMetafileCanvas ----

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, HDC referenceDevice) : metafile_(metafile) {
    const auto screen = ScreenDC();
    // Without a reference device, the screen serves as one.
    HDC reference = referenceDevice ? referenceDevice : screen.get();
    RECT frame{0, 0, metafile.MMWidth(), metafile.MMHeight()};
    // A zero frame leaves GDI to measure the bounds of what is drawn.
    const bool hasFrame = frame.right > 0 && frame.bottom > 0;
    recording_.reset(CreateEnhMetaFileW(reference, nullptr, hasFrame ? &frame : nullptr, nullptr));
    if (!recording_) throw EOutOfMemory(L"Out of system resources");
    // Binds the recording DC to the canvas, while recording_ keeps ownership of it.
    SetHandle(recording_.get());
}

TMetafileCanvas::~TMetafileCanvas() {
    // Unbinds the canvas from the recording DC before CloseEnhMetaFile ends it.
    SetHandle(nullptr);
    // Read before SetHandle, which replaces them with the frame of the closed recording.
    const int mmWidth = metafile_.MMWidth();
    const int mmHeight = metafile_.MMHeight();
    // release hands the DC to CloseEnhMetaFile; a null result leaves the metafile unchanged.
    UniqueEnhMetafile result(CloseEnhMetaFile(recording_.release()));
    if (!result) return;
    try {
        metafile_.SetHandle(std::move(result));
        // A frame chosen before recording wins over the one GDI measured.
        if (mmWidth > 0 && mmHeight > 0) {
            metafile_.SetMMWidth(mmWidth);
            metafile_.SetMMHeight(mmHeight);
        }
    } catch (...) {
        // A destructor must not throw; SetHandle owns the handle even when it raised.
    }
}
