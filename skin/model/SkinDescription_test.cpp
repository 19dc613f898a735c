/*
 * Checks how a skin description is read into a TSkinDescription: colour texts, image entry names,
 * frame counts, key defaults and limits, the title-bar button list, the toggle and track defaults.
 * Most tests load a TQuickIni from literal text and pass it, with a probe built from a map of
 * entry sizes, to ReadSkinDescription through Read, so they need no archive. The last test unpacks
 * the program's own packed skin into a TSkinReader, reads its ".ini" entry and probes image sizes
 * with ArchiveImageProbe over that same archive.
 */
#include "skin/model/SkinDescription.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/graphics/Colors.h"
#include "skin/archive/SkinRead.h"
#include "skin/testing/SkinFixtures.h"

namespace {

// The record's colours are the framework's.
static_assert(SkinSystemColour(15) == clBtnFace && SkinSystemColour(21) == cl3DDkShadow);
// Red sits in the lowest byte and blue in the third, so red 1, green 2, blue 3 pack to 0x030201.
static_assert(SkinRgb(1, 2, 3) == 0x030201);

// Images by entry name: the probe knows only these.
TSkinImageProbe Images(std::map<std::string, TSkinImageSize> sizes) {
    // The map is moved into the closure, so the probe owns it and outlives the call. Lookup is by
    // exact name, so it must hold the lower-case names SkinImageEntry yields; any other name
    // answers nullopt, which the reader treats as no bitmap.
    return [sizes = std::move(sizes)](const std::string& entry) -> std::optional<TSkinImageSize> {
        const auto found = sizes.find(entry);
        if (found == sizes.end()) return std::nullopt;
        return found->second;
    };
}

// The default probe knows one 40 x 10 bitmap, "a.bmp", so a section can name an image that exists
// without each test building a probe.
TSkinDescription Read(const std::string& text, const TSkinImageProbe& images = Images({{"a.bmp", {40, 10}}})) {
    TQuickIni ini;
    ini.LoadFromText(text);
    return ReadSkinDescription(ini, images);
}

TEST(SkinDescription, ReadsColourTextsNumberByNumber) {
    const struct {
        const char* text;
        TSkinColour expected;
    } cases[] = {
        {"236 233 216", SkinRgb(236, 233, 216)},
        {"10 20", SkinRgb(10, 0, 0)},  // a run that ends the text counts only as the third number
        {"1,2,3,", SkinRgb(1, 2, 3)},
        {"1 2 3 4 5", SkinRgb(1, 2, 3)},
        {"  7 8 9  ", SkinRgb(7, 8, 9)},
        {"999999999999 1 2", SkinRgb(255, 1, 2)},  // 999999999999 = 0xE8D4A50FFF
        {"300 256 -1", SkinRgb(44, 0, 1)},
        {"grey", SkinRgb(0, 0, 0)},
    };
    // Traced: "10 20" gives red 10 only, since 20 ends the text as the second number; in "300 256
    // -1" 300 and 256 reduce to 44 and 0, and the '-' only separates, so blue is 1; the long
    // number keeps its low byte, 255; "grey" has no digits, so black.
    for (const auto& c : cases) EXPECT_EQ(ParseSkinColourText(c.text), c.expected) << c.text;
    // 10^5000 - 1: a number of any length, reduced as it is read.
    EXPECT_EQ(ParseSkinColourText(std::string(5000, '9') + " 0 0"), SkinRgb(255, 0, 0));
}

TEST(SkinDescription, ColoursWithoutAValueKeepTheirSystemColours) {
    const TSkinDescription d = Read("[Colours]\nButtonFace=1 2 3\nMenu=\nHilight=none\n");
    EXPECT_EQ(d.Colours.ButtonFace, SkinRgb(1, 2, 3));
    EXPECT_EQ(d.Colours.Menubar, SkinRgb(1, 2, 3));  // the face colour unless given
    // An empty value keeps the default, while Hilight's "none" has no digits and so reads as
    // black.
    EXPECT_EQ(d.Colours.Menu, SkinSystemColour(4));
    EXPECT_EQ(d.Colours.Hilight, 0);
    EXPECT_EQ(d.Colours.Buttonlight, SkinSystemColour(20));
    EXPECT_EQ(d.Colours.TitleTextNoActive, SkinSystemColour(19));
    // With no description Menubar stays system colour 15, the ButtonFace default it follows.
    EXPECT_EQ(Read("").Colours.Menubar, SkinSystemColour(15));
}

TEST(SkinDescription, AnImageIsTheArchiveEntryOfItsBmpFileName) {
    const struct {
        const char* value;
        const char* entry;
    } cases[] = {
        {"skins\\top.bmp", "top.bmp"}, {"Frames\\Top.BMP", ""}, {"TOP.bmp", "top.bmp"}, {"c:top.bmp", "top.bmp"},
        {"top.bmp.txt", ""},           {"top", ""},            {"", ""},
    };
    // Only the part after the last backslash or colon is kept, then lowered; the extension test is
    // case-sensitive, so ".BMP" yields nothing, and a name that merely contains ".bmp" yields
    // nothing too.
    for (const auto& c : cases) EXPECT_EQ(SkinImageEntry(c.value), c.entry) << c.value;

    const TSkinImageProbe images = Images({{"top.bmp", {142, 62}}});
    const TSkinImage found = Read("[Personality]\nTop=skins\\top.bmp\n", images).BorderTop.Image;
    EXPECT_EQ(found.Entry, "top.bmp");
    EXPECT_EQ(found.Width, 142);
    EXPECT_EQ(found.Height, 62);
    // An upper-case extension and a name the probe does not know both leave the image empty; the
    // read itself goes on.
    EXPECT_TRUE(Read("[Personality]\nTop=Frames\\Top.BMP\n", images).BorderTop.Image.Empty());
    EXPECT_TRUE(Read("[Personality]\nTop=missing.bmp\n", images).BorderTop.Image.Empty());
    // The element is there all the same: its section names an image.
    const TSkinDescription missing = Read("[MenuItem]\nImage=missing.bmp\n", images);
    ASSERT_TRUE(missing.MenuItem);
    EXPECT_TRUE(missing.MenuItem->Image.Empty());
    // A section with no image value is not created: a Frame key alone does not make MenuItem
    // exist.
    EXPECT_FALSE(Read("[MenuItem]\nFrame=3\n").MenuItem);
}

TEST(SkinDescription, FrameCountsAreTheElementsOrAsReadButNeverBelowOne) {
    const struct {
        const char* text;
        std::optional<TSkinElement> TSkinDescription::*element;
        int frame;
    } cases[] = {
        {"[Headerbar]\nImage=a.bmp\nFrame=0\n", &TSkinDescription::Headerbar, 5},
        {"[Headerbar]\nImage=a.bmp\n", &TSkinDescription::Headerbar, 5},
        {"[Headerbar]\nImage=a.bmp\nFrame=4\n", &TSkinDescription::Headerbar, 4},
        {"[Headerbar]\nImage=a.bmp\nFrame=-2\n", &TSkinDescription::Headerbar, 1},
        {"[MenuItem]\nImage=a.bmp\nFrame=7\n", &TSkinDescription::MenuItem, 5},
        {"[Scrollbar]\nImage=a.bmp\nFrame=1\n", &TSkinDescription::Scrollbar, 23},
        {"[Progress.Chunk]\nImage=a.bmp\nFrame=0\n", &TSkinDescription::ProgressChunk, 1},
        {"[Progress.Chunk]\nImage=a.bmp\nFrame=3\n", &TSkinDescription::ProgressChunk, 3},
        {"[HorzScrollThumb]\nImage=a.bmp\nFrame=9\n", &TSkinDescription::HorzScrollThumb, 3},
        {"[HorzScrollThumb]\nImage=a.bmp\nFrameCount=4\n", &TSkinDescription::HorzScrollThumb, 4},
        {"[VertScrollThumb]\nImage=a.bmp\nFrameCount=0\n", &TSkinDescription::VertScrollThumb, 1},
        {"[StatusBarEdges]\nImage=a.bmp\n", &TSkinDescription::StatusBarEdges, 3},
        {"[Trackbar.ThumbUp]\nImage=a.bmp\n", &TSkinDescription::TrackThumbUp, 5},
    };
    // Traced: Headerbar gets 5 when Frame is 0 or absent, keeps 4 and lifts -2 to 1; MenuItem
    // gives 5 for Frame 7 and Scrollbar 23 for Frame 1; Progress.Chunk keeps 3 and lifts 0 to 1;
    // the scroll thumbs give 3 for Frame 9 but read FrameCount, 4 kept and 0 lifted to 1;
    // StatusBarEdges and Trackbar.ThumbUp give 3 and 5 with no key.
    for (const auto& c : cases) {
        const TSkinDescription d = Read(c.text);
        ASSERT_TRUE(d.*c.element) << c.text;
        EXPECT_EQ((d.*c.element)->Frame, c.frame) << c.text;
    }
    // Border pieces take their counts from [Personality] keys named after the piece: TopFrame 0
    // becomes 1, LeftFrame 3 is kept, and an absent BottomFrame is 1. Title and Buttons, given no
    // key, come out as 2 and 5; Tabs gives 5 despite Frame 2, UpDown.Horz 8, and Progress 2 with
    // style 0 but 1 with style 1.
    const TSkinDescription borders = Read("[Personality]\nTop=a.bmp\nTopFrame=0\nLeftFrame=3\n[Progress]\nBitmap=a.bmp\n"
                                          "[Tabs]\nImage=a.bmp\nFrame=2\n[UpDown.Horz]\nImage=a.bmp\n");
    EXPECT_EQ(borders.BorderTop.Frame, 1);
    EXPECT_EQ(borders.BorderLeft.Frame, 3);
    EXPECT_EQ(borders.BorderBottom.Frame, 1);
    EXPECT_EQ(borders.Title.Frame, 2);
    EXPECT_EQ(borders.Buttons.Frame, 5);
    EXPECT_EQ(borders.Progress->Frame, 2);  // style 0
    EXPECT_EQ(Read("[Progress]\nBitmap=a.bmp\nStyle=1\n").Progress->Frame, 1);
    EXPECT_EQ(borders.Tabs->Frame, 5);
    EXPECT_EQ(borders.UpDownHorz->Frame, 8);
}

TEST(SkinDescription, KeysHaveTheirDefaultsAndLimits) {
    // Limits traced: Tab.Pane's LeftWidth 9 and RightWidth 5 both come out as 4 while TopHeight 4
    // stays, and the non-integer BottomHeight keeps 0. A Tile of 2 becomes 0 for MenuItem but 1
    // for Progress, and NormalColour accepts a hex value, 0x10 reading as 16.
    const TSkinDescription d = Read(
        "[Tab.Pane]\nImage=a.bmp\nLeftWidth=9\nTopHeight=4\nRightWidth=5\nBottomHeight=x\n"
        "[MenuItem]\nImage=a.bmp\nTile=2\nNormalColour=0x10\nNormalColour2=1 2 3\n"
        "[Progress]\nBitmap=a.bmp\nTile=2\nNormalColour=5\n"
        "[Personality]\nLeft=a.bmp\nLeftTopHeight=31\nLeftBotHeight=5\nLeftStretch=3\nTop=a.bmp\nTopTopHeight=32\n"
        "menuBar=a.bmp\nTileMenu=4\nTextShift=16\nTXTBackRight=7\n"
        "[Colours]\nButtonText=9 9 9\n");
    ASSERT_TRUE(d.TabPane);
    EXPECT_EQ(d.TabPane->LeftWidth, 4);
    EXPECT_EQ(d.TabPane->TopHeight, 4);
    EXPECT_EQ(d.TabPane->RightWidth, 4);
    EXPECT_EQ(d.TabPane->BottomHeight, 0);
    EXPECT_EQ(d.MenuItem->Tile, 0);
    EXPECT_EQ(d.MenuItem->NormalColour, 16);
    EXPECT_EQ(d.MenuItem->MouseOverColour, -1);
    EXPECT_EQ(d.MenuItem->NormalColour2, SkinRgb(1, 2, 3));
    // MenuItem's PressedColour2 is not given, so it takes the skin's ButtonText, 9 9 9.
    EXPECT_EQ(d.MenuItem->PressedColour2, SkinRgb(9, 9, 9));
    EXPECT_EQ(d.Progress->Tile, 1);
    EXPECT_EQ(d.Progress->NormalColour, -1);  // the progress bar reads no colours
    // Left's margins come from [Personality] keys named after the piece: LeftTopHeight and
    // LeftBotHeight set TopHeight and BottomHeight, LeftStretch 3 gives Tile 1, and Trans defaults
    // to 1. For Top, TopTopHeight lands in LeftWidth instead, and TopHeight stays 0.
    EXPECT_EQ(d.BorderLeft.TopHeight, 31);
    EXPECT_EQ(d.BorderLeft.BottomHeight, 5);
    EXPECT_EQ(d.BorderLeft.LeftWidth, 0);
    EXPECT_EQ(d.BorderLeft.Tile, 1);
    EXPECT_EQ(d.BorderLeft.Trans, 1);
    EXPECT_EQ(d.BorderTop.LeftWidth, 32);
    EXPECT_EQ(d.BorderTop.TopHeight, 0);
    EXPECT_EQ(d.BorderTop.Name, "Top");
    // The key is spelled "menuBar" yet found, since keys compare without case; the element carries
    // the section's name, TileMenu 4 gives Tile 1, and its side margins default to 1.
    ASSERT_TRUE(d.MenuBar);
    EXPECT_EQ(d.MenuBar->Name, "Personality");
    EXPECT_EQ(d.MenuBar->Tile, 1);
    EXPECT_EQ(d.MenuBar->LeftWidth, 1);
    EXPECT_EQ(d.MenuBar->RightWidth, 1);
    // TextShift sets the caption's LeftWidth and TXTBackRight its TextBackRight, both in
    // [Personality].
    EXPECT_EQ(d.Title.LeftWidth, 16);
    EXPECT_EQ(d.Title.TextBackRight, 7);
    // Buttons' second colours follow ButtonText when not given, and their Has flags stay false;
    // only a colour given in [Buttons] sets its flag.
    EXPECT_EQ(d.Buttons.NormalColour2, SkinRgb(9, 9, 9));
    EXPECT_FALSE(d.Buttons.HasNormalColour2);
    EXPECT_TRUE(Read("[Buttons]\nPressedColour2=1 1 1\n").Buttons.HasPressedColour2);
}

// The border pieces are read before the colours: their second colours stay the system's button
// text, where the elements read after the colours take the skin's.
TEST(SkinDescription, TheBorderPiecesComeBeforeTheColours) {
    // ButtonText comes last in the text, yet every border piece, even Right and Top which the text
    // never names, keeps system colour 18, while MenuItem takes 9 9 9.
    const TSkinDescription d = Read("[Personality]\nLeft=a.bmp\nBottom=a.bmp\n[MenuItem]\nImage=a.bmp\n"
                                    "[Colours]\nButtonText=9 9 9\n");
    for (const TSkinBorderElement* piece : {&d.BorderLeft, &d.BorderRight, &d.BorderTop, &d.BorderBottom}) {
        EXPECT_EQ(piece->NormalColour2, SkinSystemColour(18)) << piece->Name;
        EXPECT_EQ(piece->PressedColour2, SkinSystemColour(18)) << piece->Name;
    }
    ASSERT_TRUE(d.MenuItem);
    EXPECT_EQ(d.MenuItem->NormalColour2, SkinRgb(9, 9, 9));
}

TEST(SkinDescription, TitleBarButtonsAreTheButtonSectionsThatAct) {
    const struct {
        const char* what;
        const char* text;
        int kept;  // title-bar buttons besides the three MDI ones
    } cases[] = {
        {"action -1 without visibility", "[ButtonX]\nAction=-1\n", 0},
        {"action -1, visibility 0", "[ButtonX]\nAction=-1\nVisibility=0\n", 1},
        {"action -1, visibility 2", "[ButtonX]\nAction=-1\nVisibility=2\n", 0},
        {"the push buttons and toggles", "[Buttons]\n[BUTTON]\n[Button.Radio]\n[button.checkbox]\n", 0},
        {"any other name", "[Button.Help]\nAction=5\n[ButtonsExtra]\n", 2},
    };
    // A [ButtonX] with Action -1 is dropped unless Visibility is 0; the push-button and toggle
    // sections, in any case, add none, while [Button.Help] and [ButtonsExtra] add one each.
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text).SysButtons.size(), static_cast<std::size_t>(c.kept + SkinMdiButtonCount)) << c.what;

    // The kept button's name is stored upper-case, its frame count without an image is 6, and
    // Visibility1 is -1 for a kept Action -1 button but 0 for Action 1.
    const TSkinSysButtonElement x = Read("[ButtonX]\nAction=-1\nVisibility=0\n").SysButtons[0];
    EXPECT_EQ(x.Name, "BUTTONX");
    EXPECT_EQ(x.Frame, 6);
    EXPECT_EQ(x.Visibility1, -1);
    EXPECT_EQ(Read("[ButtonX]\nAction=1\n").SysButtons[0].Visibility1, 0);
}

TEST(SkinDescription, ATitleButtonsFramesFollowItsStripWhenNotGiven) {
    const TSkinImageProbe images =
        Images({{"wide.bmp", {210, 21}}, {"ratio.bmp", {38, 10}}, {"past.bmp", {39, 10}}});
    const struct {
        const char* section;
        int frame;
        bool image;
    } cases[] = {
        {"[Button0]\nButtonImage=wide.bmp\n", 6, true},
        {"[Button0]\nButtonImage=ratio.bmp\n", 3, true},  // 3.8 times as wide as high
        {"[Button0]\nButtonImage=past.bmp\n", 6, true},
        {"[Button0]\nButtonImage=ratio.bmp\nAction=-1\nVisibility=0\n", 6, true},
        {"[Button0]\nButtonImage=ratio.bmp\nframe=2\n", 2, true},
        {"[Button0]\nButtonImage=ratio.bmp\nframe=-4\n", 1, true},
        {"[Button0]\n", 6, false},
        {"[Button0]\nButtonImage=ratio.bmp\nAction=3\n", 3, false},  // the window's icon
        {"[Button0]\nButtonImage=ratio.bmp\nAction=11\n", 3, false},
        {"[Button0]\nButtonImage=ratio.bmp\nAction=3\nframe=2\n", 2, true},
    };
    // With no frame key a 38 x 10 strip gives 3 while 210 x 21 and 39 x 10 give 6, as does Action
    // -1 with Visibility 0 whatever the strip; a given frame wins, -4 lifted to 1. Actions 3 and
    // 11 without a frame key keep 3 frames but drop the image; with frame 2 the image stays.
    for (const auto& c : cases) {
        const TSkinSysButtonElement button = Read(c.section, images).SysButtons.at(0);
        EXPECT_EQ(button.Frame, c.frame) << c.section;
        EXPECT_EQ(!button.Image.Empty(), c.image) << c.section;
    }
}

TEST(SkinDescription, MdiButtonsTakeAQuarterOfTheirStripEachFromTheRight) {
    // Traced: the 156-pixel strip splits into three 52-pixel images at Left 0, 52 and 104, each of
    // 4 frames, so 13 pixels a frame. The buttons follow the description's one button, with
    // actions 7 to 9, alignment and both visibilities 100, and XCoord 51, 34 and 17.
    const TSkinDescription d = Read("[Button0]\nAction=0\n[MDICONTROLS]\nImage=mdi.bmp\n", Images({{"mdi.bmp", {156, 13}}}));
    ASSERT_EQ(d.SysButtons.size(), 4u);
    const int x[] = {51, 34, 17};
    for (int k = 0; k < SkinMdiButtonCount; ++k) {
        const TSkinSysButtonElement& b = d.SysButtons[1 + static_cast<std::size_t>(k)];
        EXPECT_EQ(b.Action, 7 + k);
        EXPECT_EQ(b.Align, 100);
        EXPECT_EQ(b.Visibility, 100);
        EXPECT_EQ(b.Visibility1, 100);
        EXPECT_EQ(b.Frame, 4);
        EXPECT_EQ(b.XCoord, x[k]);
        EXPECT_EQ(b.Image.Entry, "mdi.bmp");
        EXPECT_EQ(b.Image.Left, 52 * k);
        EXPECT_EQ(b.Image.Width, 52);
        EXPECT_EQ(b.Image.Height, 13);
    }
    // Narrower than twelve pixels there is no frame to cut: no images.
    for (const char* text : {"[MDICONTROLS]\nImage=mdi.bmp\n", "[MDICONTROLS]\n"}) {
        // The three MDI buttons are there even with no image key; with an 11-pixel strip they keep
        // 4 frames and an XCoord of 0.
        const TSkinDescription narrow = Read(text, Images({{"mdi.bmp", {11, 13}}}));
        ASSERT_EQ(narrow.SysButtons.size(), 3u);
        for (const TSkinSysButtonElement& b : narrow.SysButtons) {
            EXPECT_TRUE(b.Image.Empty()) << text;
            EXPECT_EQ(b.XCoord, 0) << text;
            EXPECT_EQ(b.Frame, 4) << text;
        }
    }
}

TEST(SkinDescription, ToggleFramesComeFromTheStripsHeightWhenNotGiven) {
    const TSkinImageProbe images = Images({{"r13.bmp", {104, 13}}, {"r16.bmp", {104, 16}}, {"small.bmp", {20, 13}}});
    const struct {
        const char* text;
        int radio, check;
    } cases[] = {
        {"[Buttons]\nRadioButton=r13.bmp\nCheckButton=r16.bmp\n", 8, 6},
        {"[Buttons]\nRadioButton=small.bmp\n", 4, 4},
        {"[Buttons]\nRadioButton=r13.bmp\nRadioButtonFrame=3\nCheckButtonFrame=-1\n", 3, 1},
    };
    // For these two strips the count is width over height rounded down: 104 / 13 gives 8 and 104 /
    // 16 = 6.5 gives 6. A 20 x 13 strip and a missing check image both leave 4, and given keys are
    // kept, -1 lifted to 1.
    for (const auto& c : cases) {
        const TSkinDescription d = Read(c.text, images);
        EXPECT_EQ(d.Buttons.RadioFrame, c.radio) << c.text;
        EXPECT_EQ(d.Buttons.CheckFrame, c.check) << c.text;
    }
}

TEST(SkinDescription, WithoutItsOwnTrackTheSkinTakesTheProgramsGroove) {
    // With no [Track] the groove is the program's TRACK resource at 16 x 4, one stretched frame
    // with margins of 3; TRACKVERT has the same size turned, 4 x 16.
    const TSkinDescription d = Read("");
    EXPECT_TRUE(d.Track.Image.Resource);
    EXPECT_EQ(d.Track.Image.Entry, "TRACK");
    EXPECT_EQ(d.Track.Image.Width, 16);
    EXPECT_EQ(d.Track.Image.Height, 4);
    EXPECT_EQ(d.Track.Frame, 1);
    EXPECT_EQ(d.Track.Tile, 0);
    EXPECT_EQ(d.Track.LeftWidth, 3);
    EXPECT_EQ(d.Track.BottomHeight, 3);
    EXPECT_EQ(d.TrackVert.Image.Entry, "TRACKVERT");
    EXPECT_EQ(d.TrackVert.Image.Width, 4);
    EXPECT_EQ(d.TrackVert.Image.Height, 16);
    // The skin's own Track keeps Frame 2 and loses the resource flag; its TRACKVERT, given no
    // Frame, counts 1.
    const TSkinDescription own = Read("[Track]\nImage=a.bmp\nFrame=2\n[TRACKVERT]\nImage=a.bmp\n");
    EXPECT_FALSE(own.Track.Image.Resource);
    EXPECT_EQ(own.Track.Frame, 2);
    EXPECT_EQ(own.TrackVert.Frame, 1);
}

TEST(SkinDescription, OurSkinReadsAsItsLayoutSays) {
    // The packed bytes go through a memory stream so the reader can load them; ExtractByPart with
    // ".ini" fills text and name, and the same archive then answers the probe's image sizes.
    const std::vector<Byte> packed = OurPackedSkin();
    TMemoryStream stream;
    stream.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    TSkinReader archive;
    ASSERT_TRUE(archive.LoadFromStream(stream));
    TMemoryStream text;
    std::string name;
    archive.ExtractByPart(".ini", text, name);
    TQuickIni ini;
    ini.LoadFromStream(&text);
    const TSkinDescription d = ReadSkinDescription(ini, ArchiveImageProbe(archive));

    // An image dimension over Frame is one frame's size: the top piece's frame is 31 high,
    // matching Left's TopHeight, the side pieces' 4 wide and the bottom's 5 high.
    EXPECT_EQ(d.BorderTop.Image.Height / d.BorderTop.Frame, 31);  // the caption
    EXPECT_EQ(d.BorderLeft.Image.Width / d.BorderLeft.Frame, 4);
    EXPECT_EQ(d.BorderRight.Image.Width / d.BorderRight.Frame, 4);
    EXPECT_EQ(d.BorderBottom.Image.Height / d.BorderBottom.Frame, 5);
    EXPECT_EQ(d.BorderLeft.TopHeight, 31);
    EXPECT_EQ(d.BorderBottom.Trans, 0);

    // Five [Button...] sections from the file, then the three MDI buttons; the fifth, BUTTON4 with
    // Action 3, has no image.
    ASSERT_EQ(d.SysButtons.size(), 5u + SkinMdiButtonCount);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(d.SysButtons[i].Frame, 6) << i;
    // A frame is as wide as the step between the buttons (their XCoord): no button covers another.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(d.SysButtons[i].Image.Width, 6 * 24) << i;
    EXPECT_EQ(d.SysButtons[4].Name, "BUTTON4");
    EXPECT_EQ(d.SysButtons[4].Action, 3);
    EXPECT_TRUE(d.SysButtons[4].Image.Empty());
    // The MDI buttons sit at 51 down to 17 with 52-pixel images, as in the built strip above.
    EXPECT_EQ(d.SysButtons[5].XCoord, 51);
    EXPECT_EQ(d.SysButtons[7].XCoord, 17);
    EXPECT_EQ(d.SysButtons[7].Image.Width, 52);

    EXPECT_EQ(d.Buttons.RadioFrame, 8);
    EXPECT_EQ(d.Buttons.CheckFrame, 12);
    EXPECT_EQ(d.Buttons.Image.Entry, "buttons.bmp");
    EXPECT_EQ(d.Title.RightWidth, 20);
    EXPECT_EQ(d.Colours.ButtonFace, SkinRgb(236, 239, 243));
    EXPECT_EQ(d.Colours.Hilight, SkinRgb(44, 104, 176));
    EXPECT_EQ(d.Colours.Scrollbar, SkinSystemColour(0));
    // Headerbar and HorzScrollThumb come out with 4 frames; SunkEdge and MenuBar get no image
    // value here, so they are absent, and with no [Track] image the groove is the program's
    // resource.
    ASSERT_TRUE(d.Headerbar && d.MenuItem && d.HorzScrollThumb && d.UpDownVert && d.TrackThumbDown);
    EXPECT_EQ(d.Headerbar->Frame, 4);
    EXPECT_EQ(d.HorzScrollThumb->Frame, 4);
    EXPECT_EQ(d.UpDownVert->Image2.Entry, "spinarrow.bmp");
    EXPECT_EQ(d.UpDownVert->Image2.Width, 56);
    EXPECT_FALSE(d.SunkEdge);
    EXPECT_FALSE(d.MenuBar);
    EXPECT_TRUE(d.Track.Image.Resource);
}

}  // namespace
