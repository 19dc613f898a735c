// Our committed skin (skin/Folhavida.skn) against its layout table and description.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "skin/archive/Lzh.h"
#include "skin/archive/LzhEncode.h"
#include "skin/archive/SkinIni.h"
#include "skin/archive/SkinRead.h"
#include "skin/testing/SkinFixtures.h"

namespace {

// The entry is copied through a memory stream into a string of the extracted size, so the BMP
// readers can index its raw bytes.
std::string Extract(const TSkinReader& reader, const std::string& name) {
    TMemoryStream target;
    reader.ExtractByName(name, target);
    std::string bytes(static_cast<std::size_t>(target.Size()), '\0');
    target.Read(bytes.data(), target.Size());
    return bytes;
}

// Each test gets a freshly loaded reader and the parsed description. The packed stream stays a
// member because the round-trip test unpacks it again.
struct OurSkin : testing::Test {
    void SetUp() override {
        const std::vector<Byte> packed = OurPackedSkin();
        stream.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(reader.LoadFromStream(stream));
        TMemoryStream description;
        // The entry is chosen by the ".ini" part of its name, and the name actually found is
        // stored in descriptionName.
        reader.ExtractByPart(".ini", description, descriptionName);
        ini.LoadFromStream(&description);
    }
    TMemoryStream stream;
    TSkinReader reader;
    TQuickIni ini;
    std::string descriptionName;
};

TEST_F(OurSkin, HoldsEveryBitmapOfTheLayoutTableInItsSizeAndFrames) {
    const std::vector<TSkinLayoutRow> layout = SkinLayout();
    // The archive must hold exactly one bitmap per layout row plus the description.
    ASSERT_EQ(reader.EntryCount(), static_cast<int>(layout.size()) + 1);
    EXPECT_EQ(reader.EntryName(reader.EntryCount() - 1), "skin.ini");
    EXPECT_EQ(descriptionName, "skin.ini");
    for (const TSkinLayoutRow& row : layout) {
        const auto size = BmpSizeOf(Extract(reader, row.Entry + ".bmp"));
        ASSERT_TRUE(size) << row.Entry;
        EXPECT_EQ(size->Width, row.Width) << row.Entry;
        EXPECT_EQ(size->Height, row.Height) << row.Entry;
        EXPECT_EQ(size->Bits, row.Bits) << row.Entry;
        // Frames divide the length they are laid along evenly. For example, a strip 120 wide with
        // 6 frames across gives 20 per frame, while a width of 121 fails.
        EXPECT_EQ((row.Across ? row.Width : row.Height) % row.Frames, 0) << row.Entry;
        // Rows with no section are bitmaps the description does not name, so they are only checked
        // for size.
        if (!row.Section.empty()) {
            EXPECT_EQ(ini.ReadString(row.Section, row.Key, ""), row.Entry + ".bmp") << row.Entry;
        }
    }
}

TEST_F(OurSkin, DescriptionNamesOnlyBitmapsTheArchiveHolds) {
    std::set<std::string> entries;
    for (int i = 0; i < reader.EntryCount(); ++i) entries.insert(reader.EntryName(i));
    const std::string text(SkinFixtureFile("ours/skin.ini"));
    int named = 0;
    for (const std::string& line : SplitSkinLines(text)) {
        // Without '=', find gives npos and npos + 1 wraps to 0, so the whole line is taken. That
        // harmless value is discarded by the check below.
        const std::string value = SkinTrim(line.substr(line.find('=') + 1));
        // Only values ending in ".bmp", in any case, count as bitmap names.
        if (line.find('=') == std::string::npos || !SkinLowerCase(value).ends_with(".bmp")) continue;
        // The name must already be lowercase to match the archive's entry names exactly.
        EXPECT_EQ(value, SkinLowerCase(value)) << line;
        EXPECT_TRUE(entries.count(value)) << line;
        ++named;
    }
    EXPECT_EQ(named, reader.EntryCount() - 2);  // all but the description and mincaption
}

TEST_F(OurSkin, KeepsTheSettingsTheEngineCountsOn) {
    struct Setting {
        const char* section;
        const char* key;
        int value;
    };
    const Setting settings[] = {
        {"Personality", "LeftTopHeight", 31}, {"Personality", "LeftBotHeight", 5}, {"Personality", "LeftFrame", 2},
        {"Personality", "TopTopHeight", 32}, {"Personality", "TopFrame", 2}, {"Personality", "BottomTrans", 0},
        {"Buttons", "CheckButtonFrame", 12}, {"Buttons", "RadioButtonFrame", 8}, {"Buttons", "LeftWidth", 5},
        {"StatusBarEdges", "LeftWidth", 50}, {"StatusBarEdges", "Tile", 1}, {"Headerbar", "Frame", 4},
        {"HorzScrollThumb", "FrameCount", 4}, {"Button1", "Visibility1", 6}, {"Button4", "Action", 3},
        {"Button4", "XCoord", 8}, {"Button2", "XCoord", 83},
        // the thumbs round their ends with magenta
        {"HorzScrollThumb", "Trans", 1}, {"VertScrollThumb", "Trans", 1},
    };
    // -99 as the default makes a missing key fail visibly rather than pass as zero.
    for (const Setting& s : settings) EXPECT_EQ(ini.ReadInteger(s.section, s.key, -99), s.value) << s.section << "/" << s.key;
    // Button4 must have no image of its own.
    EXPECT_EQ(ini.ReadString("Button4", "ButtonImage", ""), "");
}

// The columns of each frame of a 24-bit strip of frames side by side that hold a pixel other than
// magenta, the transparent colour.
std::vector<std::vector<bool>> OpaqueColumns(const std::string& bmp, int frames) {
    // Reads a little-endian 32-bit field of the BMP header.
    const auto at = [&](std::size_t offset) {
        return static_cast<std::uint32_t>(static_cast<Byte>(bmp.at(offset))) |
               static_cast<std::uint32_t>(static_cast<Byte>(bmp.at(offset + 1))) << 8 |
               static_cast<std::uint32_t>(static_cast<Byte>(bmp.at(offset + 2))) << 16 |
               static_cast<std::uint32_t>(static_cast<Byte>(bmp.at(offset + 3))) << 24;
    };
    // Offsets 10, 18 and 22 are the BMP header fields for the pixel-data offset, the width and the
    // height.
    const std::size_t bits = at(10);
    const int width = static_cast<int>(at(18)), height = static_cast<int>(at(22));
    // Rows are padded to four bytes. For example, a width of 25 gives 75 bytes, stored as 76.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const int frameWidth = width / frames;
    std::vector<std::vector<bool>> opaque(static_cast<std::size_t>(frames), std::vector<bool>(frameWidth, false));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are walked in storage order without flipping, because only the columns are
            // collected.
            const std::size_t p = bits + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
            // Pixels are stored as blue, green, red, so magenta is FF 00 FF.
            const bool magenta = static_cast<Byte>(bmp.at(p)) == 0xFF && static_cast<Byte>(bmp.at(p + 1)) == 0 &&
                                 static_cast<Byte>(bmp.at(p + 2)) == 0xFF;
            // Column x belongs to frame x / frameWidth at offset x % frameWidth. For example, with
            // frameWidth 20, x = 45 is column 5 of frame 2 counted from 0.
            if (!magenta) opaque[static_cast<std::size_t>(x / frameWidth)][static_cast<std::size_t>(x % frameWidth)] = true;
        }
    return opaque;
}

// The caption's buttons are hit in the order of the description (the first whose place holds the
// point) and painted in that order too. A point where a button shows must hit that button: no
// button shows a pixel inside the place of one before it, nor where another shows one, nor over
// the window's right border. (Maximize and restore share a place and never show together.)
TEST_F(OurSkin, EachTitleButtonShowsOnlyWhereItIsHit) {
    struct TButton {
        std::string Section;
        int XCoord = 0;
        int Width = 0;
        std::vector<std::vector<bool>> Opaque;
    };
    std::vector<TButton> buttons;
    for (const std::string section : {"Button0", "Button1", "Button2", "Button3"}) {
        // Every title button must have Align 1, so all of them are placed from the same edge.
        ASSERT_EQ(ini.ReadInteger(section, "Align", -1), 1) << section;
        const std::string entry = ini.ReadString(section, "ButtonImage", "");
        const std::string bmp = Extract(reader, entry);
        // Each title button strip is taken to hold six frames, so a button is one sixth of the
        // strip wide.
        const int frames = 6;
        TButton button{section, ini.ReadInteger(section, "XCoord", 0), BmpSizeOf(bmp)->Width / frames,
                       OpaqueColumns(bmp, frames)};
        buttons.push_back(button);
    }
    // The border width is half the width of the Right bitmap.
    const int rightBorder = BmpSizeOf(Extract(reader, ini.ReadString("Personality", "Right", "")))->Width / 2;
    // Columns counted from the window's right edge: a button covers [-XCoord, -XCoord + Width).
    for (std::size_t j = 0; j < buttons.size(); ++j) {
        for (std::size_t frame = 0; frame < buttons[j].Opaque.size(); ++frame) {
            for (int column = 0; column < buttons[j].Width; ++column) {
                if (!buttons[j].Opaque[frame][static_cast<std::size_t>(column)]) continue;
                // For example, XCoord 30 and column 5 give x = -25, that is 25 columns in from the
                // right edge.
                const int x = -buttons[j].XCoord + column;
                EXPECT_LT(x, -rightBorder) << buttons[j].Section << " frame " << frame + 1 << " over the border";
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    // Buttons sharing an XCoord are the pair that never show together, so neither
                    // test applies to them.
                    if (i == j || buttons[i].XCoord == buttons[j].XCoord) continue;
                    const int left = -buttons[i].XCoord;
                    // Only earlier buttons matter for the hit test, since the first place holding
                    // the point wins.
                    if (i < j) {
                        EXPECT_FALSE(x >= left && x < left + buttons[i].Width)
                            << buttons[j].Section << " frame " << frame + 1 << " shows at " << x << " in the place of "
                            << buttons[i].Section;
                    }
                    // Both buttons are compared in the same frame index, at the column of button i
                    // that lies under x.
                    const int theirs = x - left;
                    if (theirs >= 0 && theirs < buttons[i].Width) {
                        EXPECT_FALSE(buttons[i].Opaque[frame][static_cast<std::size_t>(theirs)])
                            << buttons[j].Section << " and " << buttons[i].Section << " both show at " << x;
                    }
                }
            }
        }
    }
}

TEST_F(OurSkin, ArchiveRoundTripsThroughTheCoder) {
    const std::vector<Byte> packed = OurPackedSkin();
    TMemoryStream archive;
    // The fixture's stream, already read by LoadFromStream, is unpacked again into the plain
    // archive.
    ASSERT_TRUE(reader.UnpackStream(stream, archive));
    const auto* bytes = static_cast<const Byte*>(archive.Memory());
    const std::vector<Byte> unpacked(bytes, bytes + archive.Size());
    // Our packer's output is a function of the archive: coding it again gives the same stream.
    EXPECT_EQ(LzhPack(unpacked), std::vector<Byte>(packed.begin() + 4, packed.end()));
}

}  // namespace
