/*
 * Tests TJPEGImage through streams: round trips of a synthetic picture, the effect of quality,
 * drawing on a canvas, and loading from other graphics. Other cases check that damaged, oversized
 * or over-scanned data raises EJPEG with the right message while the loaded picture stays. The
 * helpers build a picture, encode it through SaveToStream and return the message a load raises.
 */
#include "framework/graphics/JpegImage.h"

#include <gtest/gtest.h>

#include "framework/graphics/JpegCodec.h"
#include "framework/graphics/Metafile.h"
#include "framework/rtl/Streams.h"
#include "testing/TestJpegs.h"
#include "testing/TestPixels.h"

namespace {

// Smooth gradients with a solid block: what photos look like to a codec.
std::unique_ptr<TBitmap> Gradient(int width, int height) {
    // Pixels are blue by column, green by row and red fixed at 128; at x = 32 of 64, blue is 32 *
    // 255 / 64 = 127. The red square from 8 to 24 is then drawn over the gradient through the
    // canvas.
    auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<Byte*>(bitmap->ScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<Byte>(x * 255 / width);
            row[x * 3 + 1] = static_cast<Byte>(y * 255 / height);
            row[x * 3 + 2] = 128;
        }
    }
    bitmap->Canvas().Brush().SetColor(clRed);
    bitmap->Canvas().FillRect(Rect(8, 8, 24, 24));
    return bitmap;
}

std::string Encoded(TJPEGImage& jpeg) {
    TStringStream stream;
    jpeg.SaveToStream(stream);
    return stream.DataString();
}

// The message loading bytes raises, or "" when they load.
std::wstring LoadError(const std::string& bytes) {
    TJPEGImage jpeg;
    TStringStream stream(bytes);
    try {
        jpeg.LoadFromStream(stream);
        return L"";
    } catch (const EJPEG& e) {
        return e.Message();
    }
}

}  // namespace

TEST(JpegImage, RoundTripStaysWithinTolerance) {
    auto original = Gradient(64, 48);
    TJPEGImage jpeg;
    // The default quality is 90.
    EXPECT_EQ(jpeg.CompressionQuality(), 90);
    jpeg.Assign(*original);
    const std::string data = Encoded(jpeg);
    ASSERT_GT(data.size(), 4u);
    // FF D8 is the start-of-image marker that every JPEG opens with.
    EXPECT_EQ(static_cast<Byte>(data[0]), 0xFF);
    EXPECT_EQ(static_cast<Byte>(data[1]), 0xD8);
    EXPECT_NE(data.find("\xFF\xC0"), std::string::npos);  // baseline frame

    TStringStream stream(data);
    TJPEGImage loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.Width(), 64);
    EXPECT_EQ(loaded.Height(), 48);
    auto& decoded = const_cast<TBitmap&>(loaded.Bitmap());
    // Every fifth pixel is compared within 24 per channel; (16,16) lies inside the red square.
    for (int y = 0; y < 48; y += 5)
        for (int x = 0; x < 64; x += 5)
            EXPECT_TRUE(ColorsNear(DibPixel(decoded, x, y), DibPixel(*original, x, y), 24)) << x << "," << y;
    EXPECT_TRUE(ColorsNear(DibPixel(decoded, 16, 16), clRed, 12));
}

TEST(JpegImage, QualityChangesTheSize) {
    auto original = Gradient(64, 48);
    TJPEGImage high, low;
    high.Assign(*original);
    // Set before Assign, so the first encode already uses quality 20.
    low.SetCompressionQuality(20);
    low.Assign(*original);
    EXPECT_LT(Encoded(low).size(), Encoded(high).size());
}

TEST(JpegImage, DrawsDecodedOnACanvas) {
    auto original = Gradient(64, 48);
    TJPEGImage jpeg;
    jpeg.Assign(*original);
    TStringStream stream(Encoded(jpeg));
    TJPEGImage loaded;
    loaded.LoadFromStream(stream);
    TBitmap target(64, 48);
    target.Canvas().Draw(0, 0, loaded);
    EXPECT_TRUE(ColorsNear(DibPixel(target, 16, 16), clRed, 12));
}

TEST(JpegImage, CorruptDataRaisesAJpegErrorAndKeepsThePicture) {
    auto original = Gradient(32, 32);
    TJPEGImage jpeg;
    jpeg.Assign(*original);
    const std::string valid = Encoded(jpeg);
    std::string brokenTables = valid;
    // Overwrites bytes 2 to 199, the tables that follow the start marker, with one fixed value.
    for (size_t i = 2; i < 200 && i < brokenTables.size(); ++i) brokenTables[i] = static_cast<char>(0x5A);
    // Empty input, plain text, the start marker alone and broken tables: each must fail as a codec
    // error.
    const std::string cases[] = {std::string(), "not a jpeg at all", valid.substr(0, 2), brokenTables};
    for (const auto& bytes : cases) {
        TStringStream stream(bytes);
        try {
            jpeg.LoadFromStream(stream);
            ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message().rfind(L"JPEG error #", 0), 0u) << std::string(e.what());
        }
        // A failed load changes nothing, so the width and the saved bytes stay those of the 32 x
        // 32 picture.
        EXPECT_EQ(jpeg.Width(), 32);
        EXPECT_EQ(Encoded(jpeg), valid);
    }
}

TEST(JpegImage, PicturesCutShortTooLargeOrOfTooManyScansAreRefusedSaySo) {
    auto original = Gradient(64, 64);
    TJPEGImage jpeg;
    jpeg.Assign(*original);
    const std::string valid = Encoded(jpeg);
    ASSERT_EQ(LoadError(valid), L"");

    // Cut a little after the scan header: libjpeg alone would fill the rest with grey.
    EXPECT_EQ(LoadError(testjpeg::CutAfterScanHeader(valid)).rfind(L"JPEG error #", 0), 0u);

    // 5000 x 5000 in the frame header: refused before anything is decoded.
    std::string huge = valid;
    // After FF C0 the frame header holds its length (2 bytes) and precision (1), then height and
    // width as big-endian 16-bit values at +5 and +7. 5000 is written as its high and low byte,
    // and 5000 x 5000 is 25 million pixels, beyond the limit.
    const std::size_t frame = huge.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    huge[frame + 5] = huge[frame + 7] = static_cast<char>(5000 >> 8);
    huge[frame + 6] = huge[frame + 8] = static_cast<char>(5000 & 0xFF);
    EXPECT_NE(LoadError(huge).find(L"16 megapixels"), std::wstring::npos);

    // As the messages show, ProgressiveOfScans(n) gives 64 + n scans, so 64 is exactly at the
    // limit.
    EXPECT_EQ(LoadError(testjpeg::ProgressiveOfScans(0)), L"") << "64 scans";
    EXPECT_NE(LoadError(testjpeg::ProgressiveOfScans(1)).find(L"64 passes"), std::wstring::npos) << "65 scans";
}

TEST(JpegImage, ScansAreCountedBeforeAnyIsDecoded) {
    int width = 0, height = 0;
    const std::string tooMany = testjpeg::ProgressiveOfScans(1);
    // JpegReadSize alone, without decoding, already refuses 65 scans.
    JpegResult header = JpegReadSize(reinterpret_cast<const std::uint8_t*>(tooMany.data()), tooMany.size(), &width, &height);
    EXPECT_EQ(header.refusal, TJpegRefusal::Scans) << "65 scans, from the header and the count";
    EXPECT_EQ(header.maxScans, JpegMaxScans);

    // The same 64 scans in a frame of 4096 x 4096: a picture of that size may take half as many.
    std::string large = testjpeg::ProgressiveOfScans(0);
    // FF C2 opens the progressive frame header, which is laid out as the baseline one is.
    const std::size_t frame = large.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    large[frame + 5] = large[frame + 7] = static_cast<char>(4096 >> 8);
    // 4096 is 0x1000, so its low byte is 0. 4096 x 4096 = 16,777,216 pixels, which stays within
    // the pixel limit, since the refusal is for scans.
    large[frame + 6] = large[frame + 8] = 0;
    header = JpegReadSize(reinterpret_cast<const std::uint8_t*>(large.data()), large.size(), &width, &height);
    EXPECT_EQ(header.refusal, TJpegRefusal::Scans);
    EXPECT_EQ(header.maxScans, 32);
    EXPECT_NE(LoadError(large).find(L"more than 32 passes to decode, the most a picture of its size may take"),
              std::wstring::npos);
}

TEST(JpegImage, AssignFromOtherGraphicsAndItsSizeIsFixed) {
    TMetafile metafile;
    metafile.SetWidth(20);
    metafile.SetHeight(10);
    {
        // The canvas records into the metafile, and its destructor at the end of the block stores
        // the recording.
        TMetafileCanvas canvas(metafile, 0);
        canvas.Brush().SetColor(clBlue);
        canvas.FillRect(Rect(0, 0, 20, 10));
    }
    TJPEGImage jpeg;
    // The metafile goes through a 24-bit bitmap, so the JPEG takes its pixel size.
    jpeg.Assign(metafile);
    EXPECT_EQ(jpeg.Width(), 20);
    EXPECT_EQ(jpeg.Height(), 10);
    EXPECT_THROW(jpeg.SetWidth(5), EInvalidGraphicOperation);

    TJPEGImage copy;
    copy.Assign(jpeg);
    // Copying a JPEG copies its bytes, so both save the same encoding.
    EXPECT_EQ(Encoded(copy), Encoded(jpeg));
}
