/*
 * Tests the generated probe skin and its helpers. The first test checks that probe colours
 * round-trip. The second reads pixels of the generated strips at chosen points and decodes the
 * element, frame and zone each one carries. The third builds variants from options and checks both
 * the description and the bitmaps they change. The last checks SetIniValue on a small CRLF text.
 * Every archive is built in memory by MakeProbeSkin and loaded through Load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/archive/SkinIni.h"
#include "skin/archive/SkinRead.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"

namespace {

std::unique_ptr<TSkinReader> Load(const std::vector<Byte>& packed) {
    auto reader = std::make_unique<TSkinReader>();
    TMemoryStream stream;
    stream.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    // A failed load is only a non-fatal expectation, so the reader is returned anyway and the test
    // goes on to report what it can.
    EXPECT_TRUE(reader->LoadFromStream(stream));
    return reader;
}

std::string Extract(const TSkinReader& reader, const std::string& name) {
    TMemoryStream target;
    // The entry is copied through a memory stream into a string of the extracted size, so the BMP
    // helpers can index its raw bytes.
    reader.ExtractByName(name, target);
    std::string bytes(static_cast<std::size_t>(target.Size()), '\0');
    target.Read(bytes.data(), target.Size());
    return bytes;
}

// The colour of pixel (x, y) of a 24-bit bottom-up BMP.
std::uint32_t Pixel24(const std::string& bmp, int x, int y) {
    const auto size = BmpSizeOf(bmp);
    // BMP rows are padded to four bytes. For example, a width of 25 gives 75 bytes, which is
    // stored as 76.
    const int stride = (size->Width * 3 + 3) / 4 * 4;
    // The pixel data is taken to start at byte 54, right after the two standard headers. The row
    // is flipped because rows are stored bottom-up, so y = 0 reads the last stored row.
    const auto at = static_cast<std::size_t>(54 + (size->Height - 1 - y) * stride + 3 * x);
    // Stored bytes are blue, green, red. Red goes to the low byte, so the result has the
    // 0x00BBGGRR layout and magenta compares as 0xFF00FF.
    return static_cast<Byte>(bmp[at + 2]) | static_cast<Byte>(bmp[at + 1]) << 8 | static_cast<Byte>(bmp[at]) << 16;
}

TEST(ProbeSkin, ColoursNameElementFrameAndZone) {
    for (const TProbePixel pixel : {TProbePixel{1, 1, 0}, TProbePixel{20, 23, 8}, TProbePixel{34, 2, 5}})
        EXPECT_EQ(DecodeProbeColour(ProbeColour(pixel)), pixel);
    // Magenta, the transparent key, and a plain grey must not decode as probe pixels.
    EXPECT_EQ(DecodeProbeColour(0xFF00FF), std::nullopt);
    EXPECT_EQ(DecodeProbeColour(0xC0C0C0), std::nullopt);
    EXPECT_EQ(DecodeProbeColour(0x000F65), std::nullopt);  // green 15: no frame
}

TEST(ProbeSkin, EachFramesNineSlicesCarryTheirNames) {
    const auto reader = Load(MakeProbeSkin());
    // frametop (element 3): 142 x 31 frames stacked, margins 32 left and right, rounded corners.
    const std::string top = Extract(*reader, "frametop.bmp");
    // The top-left pixel is magenta because the corners are rounded.
    EXPECT_EQ(Pixel24(top, 0, 0), 0xFF00FFu);
    EXPECT_EQ(DecodeProbeColour(Pixel24(top, 5, 5)), (TProbePixel{3, 1, 8}));
    EXPECT_EQ(DecodeProbeColour(Pixel24(top, 70, 10)), (TProbePixel{3, 1, 0}));
    // Frames are 31 rows tall and stacked, so y = 40 falls in frame 2 at its row 9.
    EXPECT_EQ(DecodeProbeColour(Pixel24(top, 141, 40)), (TProbePixel{3, 2, 4}));
    // y = 31 is the first row of frame 2, and its corner pixel at x = 141 is rounded away as well.
    EXPECT_EQ(Pixel24(top, 141, 31), 0xFF00FFu);
    // buttons (element 9): 5 frames of 20 x 23, margins 5, 4, 5, 4.
    const std::string buttons = Extract(*reader, "buttons.bmp");
    EXPECT_EQ(DecodeProbeColour(Pixel24(buttons, 0, 0)), (TProbePixel{9, 1, 1}));
    // Frames are 20 wide side by side, so x = 47 falls in frame 3 (47 / 20 = 2, counted from 1).
    EXPECT_EQ(DecodeProbeColour(Pixel24(buttons, 47, 2)), (TProbePixel{9, 3, 2}));
    // x = 99 and y = 22 are the last column of frame 5 and its last row.
    EXPECT_EQ(DecodeProbeColour(Pixel24(buttons, 99, 22)), (TProbePixel{9, 5, 5}));
    // x = 60 is column 0 of frame 4, and y = 20 lies within the 4-row bottom margin of a 23-row
    // frame.
    EXPECT_EQ(DecodeProbeColour(Pixel24(buttons, 60, 20)), (TProbePixel{9, 4, 7}));
}

TEST(ProbeSkin, VariantsChangeTheDescriptionAndStrips) {
    TProbeSkinOptions options = ProbeWithUnknownAction();
    options.OnlyBottomTransparent = true;
    options.Frames["closebutton"] = 3;
    const auto reader = Load(MakeProbeSkin(options));
    TMemoryStream description;
    std::string name;
    reader->ExtractByPart(".ini", description, name);
    TQuickIni ini;
    ini.LoadFromStream(&description);
    EXPECT_EQ(ini.ReadInteger("Button5", "Action", 0), 40);
    EXPECT_EQ(ini.ReadInteger("Personality", "TopTrans", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Personality", "BottomTrans", -1), 1);
    // Three frames of 24 pixels each give a strip 72 wide.
    EXPECT_EQ(BmpSizeOf(Extract(*reader, "closebutton.bmp"))->Width, 3 * 24);
    // With only the bottom transparent, the top strip's corner is painted while the bottom strip
    // keeps its magenta corner.
    EXPECT_NE(Pixel24(Extract(*reader, "frametop.bmp"), 0, 0), 0xFF00FFu);
    EXPECT_EQ(Pixel24(Extract(*reader, "framebottom.bmp"), 0, 4), 0xFF00FFu);

    const auto other = Load(MakeProbeSkin(ProbeWithVisibility1000()));
    TMemoryStream text;
    other->ExtractByPart(".ini", text, name);
    ini.LoadFromStream(&text);
    EXPECT_EQ(ini.ReadInteger("Button5", "Visibility", 0), 1000);
    EXPECT_EQ(ini.ReadString("Button0", "ButtonImage", ""), "closebutton.bmp");
}

TEST(ProbeSkin, SetIniValueReplacesAddsAndAppends) {
    const std::string text = "[A]\r\nKey=1\r\n[B]\r\n";
    // Section and key are matched without regard to case, and a replaced line takes the key's new
    // spelling.
    EXPECT_EQ(SetIniValue(text, "a", "KEY", "2"), "[A]\r\nKEY=2\r\n[B]\r\n");
    // A missing key is appended at the end of its section. A missing section is appended, with the
    // key, at the end of the text.
    EXPECT_EQ(SetIniValue(text, "B", "New", "3"), "[A]\r\nKey=1\r\n[B]\r\nNew=3\r\n");
    EXPECT_EQ(SetIniValue(text, "C", "K", "4"), "[A]\r\nKey=1\r\n[B]\r\n[C]\r\nK=4\r\n");
}

}  // namespace
