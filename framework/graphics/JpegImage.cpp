/*
 * Keeps a JPEG picture as its encoded bytes, a decoded 24-bit bitmap, or both, and converts
 * between them only when needed. Loading fills both at once. DIBNeeded decodes the bytes on
 * demand, and Compress encodes the bitmap only when no bytes are held, so whichever form is
 * present is the source of the other. A failed codec result becomes an EJPEG exception through
 * RaiseJpegError, with its own message for pictures refused for their size or their scans.
 */
#include "framework/graphics/JpegImage.h"

#include "framework/graphics/JpegCodec.h"
#include "framework/graphics/checks/PictureLimits.h"
#include "framework/rtl/Format.h"

namespace {

[[noreturn]] void RaiseJpegError(const JpegResult& result) {
    switch (result.refusal) {
    case TJpegRefusal::Pixels: throw EJPEG(PictureLimitMessage(TPictureLimit::Pixels));
    case TJpegRefusal::Bytes: throw EJPEG(PictureLimitMessage(TPictureLimit::Bytes));
    case TJpegRefusal::Scans:
        // "Of its size" is added only when the picture's own dimensions lowered the limit below
        // JpegMaxScans, as with the 32 passes allowed for a 4096 x 4096 frame.
        throw EJPEG(L"The JPEG image takes more than " + IntToStr(result.maxScans) + L" passes to decode, the most a picture" +
                    (result.maxScans < JpegMaxScans ? L" of its size" : L"") + L" may take");
    default: throw EJPEG(L"JPEG error #" + IntToStr(result.errorCode));
    }
}

// One pointer per scan line, with index 0 the top row, so the codec reads and writes the bitmap's
// own memory row by row.
std::vector<Byte*> RowPointers(TBitmap& bitmap) {
    std::vector<Byte*> rows(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) rows[y] = static_cast<Byte*>(bitmap.ScanLine(y));
    return rows;
}

// Width and height must be those JpegReadSize returned; on failure the new bitmap is freed as the
// exception leaves.
std::unique_ptr<TBitmap> Decode(const std::vector<Byte>& data, int width, int height) {
    auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
    auto rows = RowPointers(*bitmap);
    JpegResult result = JpegDecodeBgr(data.data(), data.size(), rows.data(), width, height);
    if (!result.ok) RaiseJpegError(result);
    return bitmap;
}

}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::AssignGraphic(const TGraphic& source) {
    // The copy is built in a local first, so a failing Assign leaves this picture untouched.
    if (auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) {
        auto bitmap = jpeg->bitmap_ ? std::make_unique<TBitmap>() : nullptr;
        if (bitmap) bitmap->Assign(*jpeg->bitmap_);
        data_ = jpeg->data_;
        bitmap_ = std::move(bitmap);
        width_ = jpeg->width_;
        height_ = jpeg->height_;
        quality_ = jpeg->quality_;
        Changed();
        return;
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(source);
    // Forced to 24 bits because the encoder reads three bytes per pixel; clearing data_ makes the
    // next save encode this bitmap.
    bitmap->SetPixelFormat(pf24bit);
    data_.clear();
    width_ = bitmap->Width();
    height_ = bitmap->Height();
    // A source of zero width leaves no bitmap at all.
    bitmap_ = width_ ? std::move(bitmap) : nullptr;
    Changed();
}

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation(L"Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation(L"Cannot change the size of a JPEG image"); }

void TJPEGImage::SetCompressionQuality(int quality) {
    // Clamped into 1..100: 0 becomes 1 and 150 becomes 100.
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    if (quality == quality_) return;
    quality_ = quality;
    // Without a decoded bitmap, the encoded bytes are kept as they are.
    if (bitmap_) data_.clear();  // recompressed from the picture at the next save
}

TBitmap& TJPEGImage::DIBNeeded() {
    if (!bitmap_) {
        if (data_.empty()) throw EInvalidGraphicOperation(L"JPEG image is empty");
        bitmap_ = Decode(data_, width_, height_);
    }
    return *bitmap_;
}

const TBitmap& TJPEGImage::Bitmap() { return DIBNeeded(); }

void TJPEGImage::Compress() {
    if (!data_.empty() || !bitmap_) return;
    auto rows = RowPointers(*bitmap_);
    std::vector<const Byte*> constRows(rows.begin(), rows.end());
    std::vector<Byte> data;
    // Encoded into a local, so a failure leaves data_ empty.
    JpegResult result = JpegEncodeBgr(constRows.data(), width_, height_, quality_, data);
    if (!result.ok) RaiseJpegError(result);
    data_ = std::move(data);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& r) {
    if (Empty()) return;
    DIBNeeded().Draw(canvas, r);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
    const Int64 remaining = stream.Size() - stream.Position();
    // A stream at or past its end gives no bytes, which JpegReadSize reports as an error.
    std::vector<Byte> data(static_cast<size_t>(remaining > 0 ? remaining : 0));
    if (!data.empty()) stream.ReadBuffer(data.data(), static_cast<Int64>(data.size()));
    int width = 0, height = 0;
    JpegResult header = JpegReadSize(data.data(), data.size(), &width, &height);
    if (!header.ok) RaiseJpegError(header);
    // Decoding now reports damaged data here, while the previous picture is still in place.
    auto bitmap = Decode(data, width, height);
    // Members change only after both the header read and the full decode have succeeded.
    data_ = std::move(data);
    bitmap_ = std::move(bitmap);
    width_ = width;
    height_ = height;
    Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) {
    Compress();
    // With neither bytes nor a bitmap, nothing is written.
    if (!data_.empty()) stream.WriteBuffer(data_.data(), static_cast<Int64>(data_.size()));
}
