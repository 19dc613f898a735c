/*
 * Tests recording a picture through TMetafileCanvas, playing it back into bitmaps, saving and
 * reloading it, refusing damaged data and converting Windows metafiles. The recording reaches the
 * metafile only when the canvas is destroyed, so every fixture closes the canvas in its own block
 * before using the result. Helper functions build the test data: a recorded two-colour picture,
 * its saved bytes, and Windows metafiles drawn with raw GDI calls. The converted records are then
 * walked with the checker's own IsCheckedEmfRecordType, so a record type the checker leaves out
 * fails the test.
 */
#include "framework/graphics/Metafile.h"

#include <cstring>

#include <gtest/gtest.h>

#include "framework/graphics/ScreenMetrics.h"
#include "framework/graphics/checks/EmfCheck.h"
#include "framework/rtl/Streams.h"
#include "testing/TestPixels.h"

namespace {

// A 100 x 100 pixel metafile: red top-left quarter, blue bottom-right quarter.
std::unique_ptr<TMetafile> QuartersMetafile() {
    auto metafile = std::make_unique<TMetafile>();
    // The size is set before the canvas exists, so the recording's frame is fixed at 100 x 100
    // pixels.
    metafile->SetWidth(100);
    metafile->SetHeight(100);
    {
        // The canvas lives in this inner block because its destructor hands the recording to the
        // metafile; returning while it is still open would give back an empty metafile.
        TMetafileCanvas canvas(*metafile, 0);
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 50, 50));
        canvas.Brush().SetColor(clBlue);
        canvas.FillRect(Rect(50, 50, 100, 100));
    }
    return metafile;
}

std::string Bytes(TMetafile& metafile) {
    TStringStream stream;
    metafile.SaveToStream(stream);
    return stream.DataString();
}

}  // namespace

TEST(Metafile, RecordingCompletesWhenTheCanvasIsFreed) {
    TMetafile metafile;
    metafile.SetWidth(100);
    metafile.SetHeight(50);
    {
        TMetafileCanvas canvas(metafile, 0);
        canvas.Rectangle(0, 0, 10, 10);
        EXPECT_TRUE(metafile.Empty());
    }
    EXPECT_FALSE(metafile.Empty());
    EXPECT_EQ(metafile.Width(), 100);
    EXPECT_EQ(metafile.Height(), 50);
    // The frame in 0.01 mm follows from pixels: at 96 pixels per inch, MulDiv(100, 2540, 96)
    // rounds 2645.8 to 2646.
    EXPECT_EQ(metafile.MMWidth(), MulDiv(100, 2540, ScreenMetrics::PixelsPerInch()));
}

TEST(Metafile, PlaysBackIntoPixelsAtAnySize) {
    auto metafile = QuartersMetafile();
    TBitmap target(100, 100);
    target.Canvas().StretchDraw(Rect(0, 0, 100, 100), *metafile);
    EXPECT_EQ(DibPixel(target, 25, 25), clRed);
    EXPECT_EQ(DibPixel(target, 75, 75), clBlue);
    // The top-right quarter is never filled, so the bitmap's own white shows there.
    EXPECT_EQ(DibPixel(target, 75, 25), clWhite);

    TBitmap half(50, 50);
    half.Canvas().StretchDraw(Rect(0, 0, 50, 50), *metafile);
    // At half size each quarter is 25 pixels wide, which puts (10,10) in the red quarter and
    // (40,40) in the blue one.
    EXPECT_EQ(DibPixel(half, 10, 10), clRed);
    EXPECT_EQ(DibPixel(half, 40, 40), clBlue);
}

TEST(Metafile, PlaybackLeavesTheCanvasStateAlone) {
    auto metafile = QuartersMetafile();
    TBitmap target(100, 100);
    target.Canvas().Brush().SetColor(clLime);
    target.Canvas().Draw(0, 0, *metafile);
    // This fill uses the canvas's brush, so lime here shows that playback did not leave the
    // metafile's red or blue brush selected.
    target.Canvas().FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(DibPixel(target, 5, 5), clLime);
}

TEST(Metafile, LoadingReadsExactlyTheMetafilesBytes) {
    auto metafile = QuartersMetafile();
    const std::string emf = Bytes(*metafile);
    // The bytes that follow the metafile must stay unread: loading stops at the byte count the
    // header states.
    TStringStream stream(emf + "trailing data");
    TMetafile loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), static_cast<Int64>(emf.size()));
    EXPECT_EQ(loaded.MMWidth(), metafile->MMWidth());
    TBitmap target(100, 100);
    target.Canvas().StretchDraw(Rect(0, 0, 100, 100), loaded);
    EXPECT_EQ(DibPixel(target, 25, 25), clRed);
}

TEST(Metafile, InvalidDataRaisesAndKeepsThePreviousMetafile) {
    auto metafile = QuartersMetafile();
    const std::string emf = Bytes(*metafile);
    // Returns a copy with four bytes at the given offset replaced. The header's signature lies at
    // offset 40 and its byte count at offset 48.
    auto patch32 = [](std::string bytes, size_t at, uint32_t value) {
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The size field at offset 4 is the header record's length, so header size + 4 is the size
    // field of the second record. A byte count 20 short cuts off the 20-byte end-of-file record.
    const Case cases[] = {
        {"empty", std::string()},
        {"a bitmap", std::string("BM") + std::string(200, '\0')},
        {"truncated", emf.substr(0, emf.size() - 20)},
        {"wrong signature", patch32(emf, 40, 0x12345678)},
        {"byte count beyond the data", patch32(emf, 48, static_cast<uint32_t>(emf.size() + 4))},
        {"byte count before the end record", patch32(emf, 48, static_cast<uint32_t>(emf.size() - 20))},
        {"record size zero", patch32(emf, *reinterpret_cast<const uint32_t*>(&emf[4]) + 4, 0)},
    };
    TMetafile target;
    // The target holds a picture first, so each refused load can be checked to leave that picture
    // and its frame in place.
    target.Assign(*metafile);
    for (const auto& c : cases) {
        TStringStream stream(c.bytes);
        EXPECT_THROW(target.LoadFromStream(stream), EInvalidGraphic) << c.what;
        EXPECT_FALSE(target.Empty()) << c.what;
        EXPECT_EQ(target.MMWidth(), metafile->MMWidth()) << c.what;
    }
}

TEST(Metafile, AssignCopiesAndOtherGraphicsAreRefused) {
    auto metafile = QuartersMetafile();
    TMetafile copy;
    copy.Assign(*metafile);
    // The copy gets a handle of its own, yet saves the same bytes.
    EXPECT_NE(copy.Handle(), metafile->Handle());
    EXPECT_EQ(Bytes(copy), Bytes(*metafile));
    TBitmap bitmap(2, 2);
    EXPECT_THROW(copy.Assign(bitmap), EConvertError);
}

namespace {

// A Windows metafile of a red rectangle filling 0..1000 x 0..1000 logical units, optionally with
// the placeable header saying 1000 units per inch.
std::string WindowsMetafileBytes(bool placeable) {
    using UniqueWindowsMetafile = UniqueHandle<HMETAFILE, ReleaseBy<&DeleteMetaFile>>;
    HDC dc = CreateMetaFileW(nullptr);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    SelectObject(dc, red.get());
    SelectObject(dc, GetStockObject(NULL_PEN));
    // GDI leaves out a rectangle's right and bottom edges, so with the null pen this fills
    // 0..1000.
    Rectangle(dc, 0, 0, 1001, 1001);
    const UniqueWindowsMetafile wmf(CloseMetaFile(dc));
    std::string bytes(GetMetaFileBitsEx(wmf.get(), 0, nullptr), '\0');
    GetMetaFileBitsEx(wmf.get(), static_cast<UINT>(bytes.size()), bytes.data());
    if (!placeable) return bytes;
    // Eleven 16-bit words: two key words, a handle, the bounding box 0, 0, 1000, 1000, then 1000
    // units per inch, two reserved words and the checksum.
    uint16_t header[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 1000, 1000, 0, 0, 0};
    // The checksum is the XOR of the ten words before it.
    for (int i = 0; i < 10; ++i) header[10] ^= header[i];
    return std::string(reinterpret_cast<const char*>(header), sizeof header) + bytes;
}

}  // namespace

TEST(Metafile, ReadsPlaceableWindowsMetafiles) {
    TStringStream stream(WindowsMetafileBytes(true));
    TMetafile metafile;
    metafile.LoadFromStream(stream);
    // 1000 units at 1000 per inch make one inch, which is 2540 hundredths of a millimetre.
    EXPECT_EQ(metafile.MMWidth(), 2540);  // one inch
    EXPECT_EQ(metafile.MMHeight(), 2540);
    TBitmap target(50, 50);
    target.Canvas().StretchDraw(Rect(0, 0, 50, 50), metafile);
    EXPECT_EQ(DibPixel(target, 25, 25), clRed);

    std::string broken = WindowsMetafileBytes(true);
    // Byte 20 is the low byte of word 10, the checksum, so the XOR no longer matches.
    broken[20] ^= 1;  // checksum
    TStringStream brokenStream(broken);
    EXPECT_THROW(metafile.LoadFromStream(brokenStream), EInvalidGraphic);
    // The refused load leaves the frame read by the previous load.
    EXPECT_EQ(metafile.MMWidth(), 2540);
}

namespace {

// A Windows metafile of what a picture holds: mapping, pens, brushes and a font, shapes, lines,
// text and a bitmap.
std::string DrawnWindowsMetafile() {
    using UniqueWindowsMetafile = UniqueHandle<HMETAFILE, ReleaseBy<&DeleteMetaFile>>;
    HDC dc = CreateMetaFileW(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SaveDC(dc);
    UniquePen pen(CreatePen(PS_DASH, 1, RGB(0, 0, 255)));
    UniqueBrush brush(CreateHatchBrush(HS_CROSS, RGB(0, 128, 0)));
    UniqueFont font(CreateFontW(-80, 0, 0, 0, FW_BOLD, TRUE, 0, 0, 0, 0, 0, 0, 0, L"Arial"));
    SelectObject(dc, pen.get());
    SelectObject(dc, brush.get());
    SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(200, 0, 0));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    Rectangle(dc, 10, 10, 500, 500);
    Ellipse(dc, 100, 100, 400, 300);
    RoundRect(dc, 500, 500, 900, 900, 50, 50);
    const POINT triangle[] = {{600, 100}, {900, 100}, {750, 400}};
    Polygon(dc, triangle, 3);
    Polyline(dc, triangle, 3);
    MoveToEx(dc, 0, 999, nullptr);
    LineTo(dc, 999, 0);
    IntersectClipRect(dc, 0, 0, 990, 990);
    TextOutW(dc, 20, 600, L"Folhavida", 9);
    const RECT box{20, 700, 600, 800};
    ExtTextOutW(dc, 20, 700, ETO_CLIPPED, &box, L"Currículo", 9, nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0};  // Wine's recorder needs the size
    // Each row of two 24-bit pixels is padded from 6 to 8 bytes, so the two rows take 16 bytes,
    // the image size stated in the header.
    const Byte bits[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    StretchDIBits(dc, 600, 600, 200, 200, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, -1);
    const UniqueWindowsMetafile wmf(CloseMetaFile(dc));
    std::string bytes(GetMetaFileBitsEx(wmf.get(), 0, nullptr), '\0');
    GetMetaFileBitsEx(wmf.get(), static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

}  // namespace

TEST(Metafile, AWindowsMetafileConvertsIntoRecordsTheCheckKnows) {
    // The converted records are drawn as a file's are, checked ones only: none may be left out.
    TStringStream stream(DrawnWindowsMetafile());
    TMetafile metafile;
    metafile.LoadFromStream(stream);
    const std::string emf = Bytes(metafile);
    const std::span<const Byte> bytes(reinterpret_cast<const Byte*>(emf.data()), emf.size());
    EXPECT_TRUE(IsSoundEmf(bytes));
    // Records are walked by their own size fields, starting with the header record at offset 0.
    for (std::size_t at = 0; at + 8 <= emf.size();) {
        Cardinal type = 0, size = 0;
        std::memcpy(&type, &emf[at], 4);
        std::memcpy(&size, &emf[at + 4], 4);
        EXPECT_TRUE(IsCheckedEmfRecordType(type)) << "record type " << type;
        // A zero size would never move the walk forward.
        if (size == 0) break;
        at += size;
    }
    // The bitmap, blue above red in its left column, drawn where it was put.
    TBitmap target(100, 100);
    target.Canvas().StretchDraw(Rect(0, 0, 100, 100), metafile);
    // The bitmap covers 600..800 of the 1000-unit window, so at 100 pixels it spans 60..80. Its
    // left column is 60..70, and (65,65) and (65,75) fall in its upper and lower cells.
    EXPECT_EQ(DibPixel(target, 65, 65), clBlue);
    EXPECT_EQ(DibPixel(target, 65, 75), clRed);
}
