/*
 * Checks the frame layout functions against hand-worked numbers and against the fixture skin read
 * back through the archive reader and the ini parser. Most tests are table-driven: each row holds
 * inputs and an expected result, and the loop tags any failure with the row's name or values. The
 * expected rectangles follow the layout formulas step by step, so a changed constant or order
 * shows up as a specific failing row.
 */
#include "skin/model/SkinFrameLayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "skin/archive/SkinRead.h"
#include "skin/testing/SkinFixtures.h"

// gtest picks up this overload to print rectangles as (left, top, right, bottom) in failure
// messages.
static void PrintTo(const TRect& r, std::ostream* out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// Loads the fixture skin the way a packed skin is read: the archive from memory, its ini part
// parsed, then the description read with images measured from the archive. A failed load is only
// an EXPECT, so the later checks fail rather than the test stopping here.
TSkinDescription OurDescription() {
    const std::vector<Byte> packed = OurPackedSkin();
    TMemoryStream stream;
    stream.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    TSkinReader archive;
    EXPECT_TRUE(archive.LoadFromStream(stream));
    TMemoryStream text;
    std::string name;
    archive.ExtractByPart(".ini", text, name);
    TQuickIni ini;
    ini.LoadFromStream(&text);
    return ReadSkinDescription(ini, ArchiveImageProbe(archive));
}

// An image of the given size, for tests that divide a strip into frames.
TSkinImage Strip(int width, int height) { return TSkinImage{"strip.bmp", false, 0, width, height}; }

// A button with only its action and two visibility conditions set; every other field keeps its
// default.
TSkinSysButtonElement Button(int action, int visibility, int visibility1 = 0) {
    TSkinSysButtonElement b;
    b.Action = action;
    b.Visibility = visibility;
    b.Visibility1 = visibility1;
    return b;
}

TEST(SkinFrameLayout, MetricsComeFromOneFrameOfEachPiece) {
    const TSkinDescription ours = OurDescription();
    // The fixture's pieces give 4, 31, 4, 5, and a dialog frame uses the same pieces.
    EXPECT_EQ(SkinFrameMetrics(ours, fkSizeable), (TSkinFrameMetrics{4, 31, 4, 5}));
    EXPECT_EQ(SkinFrameMetrics(ours, fkDialog), (TSkinFrameMetrics{4, 31, 4, 5}));
    EXPECT_EQ(SkinFrameMetrics(ours, fkNone), TSkinFrameMetrics{}) << "a window without frame has none";

    // Frame counts below 1 count as 1: no division by 0 or by a negative count.
    TSkinDescription odd;
    // Frame 0 and Frame -2 both count as one frame, so the whole 8 and 62 come back.
    odd.BorderLeft.Image = Strip(8, 100);
    odd.BorderLeft.Frame = 0;
    odd.BorderRight.Image = Strip(8, 100);
    odd.BorderRight.Frame = -2;
    odd.BorderTop.Image = Strip(142, 62);
    odd.BorderTop.Frame = 0;
    odd.BorderBottom.Frame = 0;  // no image: no bottom
    EXPECT_EQ(SkinFrameMetrics(odd, fkSizeable), (TSkinFrameMetrics{8, 62, 8, 0}));
}

TEST(SkinFrameLayout, PiecesShowFrameOneActiveAndTwoInactive) {
    struct TCase {
        bool Active;
        int Frames, Expected;
    };
    // Frame 2 appears only for an inactive window with a two-frame strip.
    for (const TCase c : {TCase{true, 2, 1}, TCase{false, 2, 2}, TCase{false, 1, 1}, TCase{false, 0, 1},
                          TCase{true, 1, 1}})
        EXPECT_EQ(BorderPieceFrame(c.Active, c.Frames), c.Expected) << c.Active << " " << c.Frames;
    struct TButtonCase {
        bool Active;
        int Frames, Expected;
    };
    // Frame 4 needs an inactive window and at least 4 frames; with 3 frames it falls back to 1.
    for (const TButtonCase c : {TButtonCase{true, 6, 1}, TButtonCase{false, 6, 4}, TButtonCase{false, 4, 4},
                                TButtonCase{false, 3, 1}})
        EXPECT_EQ(SysButtonFrame(c.Active, c.Frames), c.Expected) << c.Active << " " << c.Frames;
    struct TStateCase {
        int State;
        bool Enabled, Mdi;
        int Expected;
    };
    // A disabled button always shows frame 1. The MDI remap touches only the hot state 3, so
    // pressed stays 2.
    for (const TStateCase c : {TStateCase{1, true, false, 1}, TStateCase{2, true, false, 2},
                               TStateCase{3, true, false, 3}, TStateCase{2, false, false, 1},
                               TStateCase{3, false, false, 1}, TStateCase{3, true, true, 4},
                               TStateCase{2, true, true, 2}})
        EXPECT_EQ(SysButtonStateFrame(c.State, c.Enabled, c.Mdi), c.Expected) << c.State << c.Enabled << c.Mdi;
}

TEST(SkinFrameLayout, PiecesLieAroundTheClient) {
    // Left 4 and Right 6 differ, so each side's width shows in its own rectangle: the right piece
    // spans 294..300 and the bottom spans 4..294.
    const TSkinFrameMetrics m{4, 31, 6, 5};
    const std::vector<TSkinPiecePlace> expected = {
        {bpLeft, Rect(0, 0, 4, 200)}, {bpRight, Rect(294, 0, 300, 200)}, {bpBottom, Rect(4, 195, 294, 200)}};
    EXPECT_EQ(SidePiecePlaces(300, 200, m), expected);
    EXPECT_EQ(TitleRect(300, m, false), Rect(4, 0, 294, 31));
    EXPECT_EQ(TitleRect(160, m, true), Rect(0, 0, 160, 31));
    // The strip runs from the caption's 31 down by 19 to 50.
    EXPECT_EQ(MenuStripRect(300, m, 19), Rect(4, 31, 294, 50));
}

TEST(SkinFrameLayout, CaptionTextIsPlacedByTheTitlesAlignmentAndClipped) {
    // A title of 292 x 31 from x 4; text 100 x 13.
    const TRect title = Rect(4, 0, 296, 31);
    TSkinTitleElement element;
    element.LeftWidth = 16;   // TextShift
    element.TopHeight = 2;    // TextShiftVert
    element.RightWidth = 20;  // TextRightClip
    struct TCase {
        const char* Name;
        int Alignment, BackLeft, BackRight, Width;
        TCaptionFacts Facts;
        TRect Expected;
    };
    // Left: 4 + 16 = 20. Centred: 4 + (292 - 100) / 2 = 100. Right: 4 + 292 - 100 - 20 = 176. dy
    // is (31 - 13) / 2 + 2 / 2 = 10. Width 400 clips at 296 - 20 = 276. A popup clip of 240 gives
    // 235, while a clip of 5 is not above 5, so the box runs to 420. A dialog frame moves a left
    // caption to 20 - 16 = 4.
    const TCase cases[] = {
        {"left", 0, 0, 0, 100, {}, Rect(20, 10, 120, 23)},
        {"centred", 1, 0, 0, 100, {}, Rect(100, 10, 200, 23)},
        {"right", 2, 0, 0, 100, {}, Rect(176, 10, 276, 23)},
        {"unknown alignment", 7, 0, 0, 100, {}, Rect(4, 10, 104, 23)},
        {"right to left takes the right", 0, 0, 0, 100, {true}, Rect(176, 10, 276, 23)},
        {"backing margins widen it", 0, 3, 5, 100, {}, Rect(20, 10, 128, 23)},
        {"clipped before the right clip", 0, 0, 0, 400, {}, Rect(20, 10, 276, 23)},
        {"a popup clips at its buttons", 0, 0, 0, 400, {false, true, 240}, Rect(20, 10, 235, 23)},
        {"a popup without buttons", 0, 0, 0, 400, {false, true, 5}, Rect(20, 10, 420, 23)},
        {"a dialog frame moves a left caption", 0, 0, 0, 100, {false, false, 0, fkDialog}, Rect(4, 10, 120, 23)},
        {"a dialog frame leaves a centred one", 1, 0, 0, 100, {false, false, 0, fkDialog}, Rect(100, 10, 200, 23)},
    };
    for (const TCase& c : cases) {
        element.TextAlignment = c.Alignment;
        element.TextBackLeft = c.BackLeft;
        element.TextBackRight = c.BackRight;
        EXPECT_EQ(CaptionTextPlacement(title, c.Width, 13, element, c.Facts), c.Expected) << c.Name;
    }
    // Vertical halves truncate toward zero: text higher than the title goes up by half the excess.
    element.TextAlignment = 0;
    element.TextBackLeft = element.TextBackRight = 0;
    element.TopHeight = -3;
    // dy = (10 - 15) / 2 + (-3) / 2 = -2 + -1 = -3.
    EXPECT_EQ(CaptionTextPlacement(Rect(0, 0, 300, 10), 50, 15, element, {}).Top, -2 + -1);
}

// Our skin's five title-bar buttons (close, maximize, minimize, restore, icon) on the windows of
// each border style.
TEST(SkinFrameLayout, OurButtonsShowByBorderStyle) {
    const TSkinDescription ours = OurDescription();
    // The cases index the first five buttons, so stopping here avoids reading past the end.
    ASSERT_GE(ours.SysButtons.size(), 5u);
    struct TCase {
        const char* Name;
        TSysButtonFacts Facts;
        bool Visible[5];
        bool MaximizeEnabled;
    };
    // Facts otherwise default to normal, active and a sizeable frame.
    TSysButtonFacts sizeable;
    sizeable.MinimizeBox = sizeable.MaximizeBox = sizeable.SystemMenu = true;
    TSysButtonFacts maximized = sizeable;
    maximized.Maximized = true;
    TSysButtonFacts minimizeOnly;  // bsSingle, BorderIcons [biSystemMenu, biMinimize]
    minimizeOnly.FrameKind = fkFixed;
    minimizeOnly.MinimizeBox = minimizeOnly.SystemMenu = true;
    TSysButtonFacts noIcons;  // BorderIcons []
    noIcons.FrameKind = fkFixed;
    TSysButtonFacts dialog;  // bsDialog
    dialog.FrameKind = fkDialog;
    dialog.SystemMenu = true;
    TSysButtonFacts inactive = sizeable;
    inactive.Active = false;
    // Each row gives the five buttons' visibility in the order shown, then whether maximize is
    // enabled. The skin's own Visibility values decide most columns; the action rules decide the
    // rest.
    const TCase cases[] = {
        //                                close  max    min    restore icon
        {"bsSizeable", sizeable, {true, true, true, false, true}, true},
        {"bsSizeable maximized", maximized, {true, false, true, true, true}, true},
        {"bsSizeable inactive", inactive, {true, true, true, false, true}, true},
        {"bsSingle, minimize only", minimizeOnly, {true, true, true, false, true}, false},
        {"BorderIcons []", noIcons, {false, false, false, false, true}, false},
        {"bsDialog", dialog, {true, false, false, false, false}, false},
    };
    for (const TCase& c : cases) {
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(SysButtonShow(ours.SysButtons[i], c.Facts, nullptr).Visible, c.Visible[i])
                << c.Name << ": " << ours.SysButtons[i].Name;
        // Button 1 is maximize, and its Enabled is checked on its own.
        EXPECT_EQ(SysButtonShow(ours.SysButtons[1], c.Facts, nullptr).Enabled, c.MaximizeEnabled) << c.Name;
    }
    // The MDI child's buttons show only over a maximized MDI child.
    for (std::size_t i = 5; i < ours.SysButtons.size(); ++i) {
        EXPECT_FALSE(SysButtonShow(ours.SysButtons[i], sizeable, nullptr).Visible) << i;
        TSysButtonFacts mdi = sizeable;
        mdi.MdiChildMaximized = true;
        EXPECT_TRUE(SysButtonShow(ours.SysButtons[i], mdi, nullptr).Visible) << i;
    }
}

TEST(SkinFrameLayout, EachVisibilityValueHasItsCondition) {
    // plain has no boxes and no system menu, so conditions 6 and 8 fail and conditions 7 and 9
    // hold.
    TSysButtonFacts plain;  // normal, active, no boxes, no system menu, fixed frame
    plain.FrameKind = fkFixed;
    TSysButtonFacts dialogFrame = plain;
    dialogFrame.FrameKind = fkDialog;
    TSysButtonFacts dialogClass = dialogFrame;
    dialogClass.DialogClass = true;
    TSysButtonFacts boxesNoMenu = plain;
    boxesNoMenu.MinimizeBox = true;
    struct TCase {
        int Visibility, Visibility1;
        TSysButtonFacts Facts;
        bool Visible;
    };
    // Action 40 has no rules of its own, so only the two conditions decide. As the first
    // condition, 6 and 8 need the system menu that boxesNoMenu lacks, but 6 as the second needs
    // only the box. Value 200 needs a dialog frame without the dialog class. Values 201 to 999
    // always hold, and -1, 10 and 3000 never do. 100 twice fails because plain has no maximized
    // MDI child and the second condition repeats the first.
    const TCase cases[] = {
        {0, 0, plain, true},        {5, 0, plain, false},       {0, 5, plain, false},
        {3, 3, plain, true},        {4, 0, plain, false},       {0, 4, plain, false},
        {7, 9, plain, true},        {6, 0, boxesNoMenu, false}, {0, 6, boxesNoMenu, true},
        {8, 0, boxesNoMenu, false}, {9, 0, boxesNoMenu, false}, {200, 0, dialogFrame, true},
        {200, 0, dialogClass, false}, {200, 0, plain, false},  {0, 200, dialogFrame, true},
        {201, 999, plain, true},    {999, 0, plain, true},      {-1, 0, plain, false},
        {0, -1, plain, false},      {10, 0, plain, false},      {0, 3000, plain, false},
        {100, 100, plain, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SysButtonShow(Button(40, c.Visibility, c.Visibility1), c.Facts, nullptr).Visible, c.Visible)
            << "Visibility " << c.Visibility << ", Visibility1 " << c.Visibility1;
}

TEST(SkinFrameLayout, Visibility1000AsksTheWindow) {
    std::vector<std::pair<int, int>> asked;
    long long answer = 0;
    // Records each question, so the test can check who was asked and with what.
    const TSysButtonQuestion ask = [&](int visibility, int action) {
        asked.emplace_back(visibility, action);
        return answer;
    };
    const TSysButtonFacts facts;
    // An answer of 0 is not above 0, so the button is hidden.
    EXPECT_FALSE(SysButtonShow(Button(40, 1500), facts, ask).Visible);
    answer = 1;
    EXPECT_TRUE(SysButtonShow(Button(40, 1500), facts, ask).Visible);
    // Without a callback, a first condition in 1000..2000 fails.
    EXPECT_FALSE(SysButtonShow(Button(40, 1500), facts, nullptr).Visible);
    EXPECT_TRUE(SysButtonShow(Button(40, 0, 1200), facts, ask).Visible) << "the second condition always holds";
    // Only the two calls that passed a callback with 1500 as the first condition reached it, each
    // with visibility and then action.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1500, 40}, {1500, 40}}));
}

TEST(SkinFrameLayout, ActionsHaveTheirOwnRules) {
    TSysButtonFacts facts;
    facts.FrameKind = fkSizeable;
    // Condition 0 holds, but close still hides without a system menu.
    EXPECT_FALSE(SysButtonShow(Button(0, 0), facts, nullptr).Visible) << "close without a system menu";
    facts.SystemMenu = true;
    EXPECT_TRUE(SysButtonShow(Button(0, 0), facts, nullptr).Visible);
    // Maximize shows, but stays disabled until MaximizeBox is set.
    EXPECT_EQ(SysButtonShow(Button(1, 0), facts, nullptr), (TSysButtonShow{true, false}));
    facts.MaximizeBox = true;
    EXPECT_EQ(SysButtonShow(Button(1, 0), facts, nullptr), (TSysButtonShow{true, true}));
    // Minimize with no MinimizeBox is visible but disabled.
    EXPECT_EQ(SysButtonShow(Button(2, 0), facts, nullptr), (TSysButtonShow{true, false}));
    facts.FrameKind = fkDialog;
    // Dialog frames hide the icon and system-menu actions, while custom action 40 stays.
    for (int action : {3, 11, 12}) EXPECT_FALSE(SysButtonShow(Button(action, 0), facts, nullptr).Visible) << action;
    EXPECT_TRUE(SysButtonShow(Button(40, 0), facts, nullptr).Visible);

    struct TActionCase {
        int Action;
        TSysButtonAction Expected;
    };
    // Each built-in outcome has two codes. Action 4, unlisted, is Custom, and -1 is None.
    for (const TActionCase c : {TActionCase{0, TSysButtonAction::Close},
                                TActionCase{1, TSysButtonAction::MaximizeOrRestore},
                                TActionCase{22, TSysButtonAction::MaximizeOrRestore},
                                TActionCase{2, TSysButtonAction::MinimizeOrRestore},
                                TActionCase{23, TSysButtonAction::MinimizeOrRestore},
                                TActionCase{3, TSysButtonAction::SystemMenu},
                                TActionCase{11, TSysButtonAction::SystemMenu},
                                TActionCase{12, TSysButtonAction::SystemMenu},
                                TActionCase{7, TSysButtonAction::MdiChildMinimize},
                                TActionCase{60, TSysButtonAction::MdiChildMinimize},
                                TActionCase{8, TSysButtonAction::MdiChildRestore},
                                TActionCase{61, TSysButtonAction::MdiChildRestore},
                                TActionCase{9, TSysButtonAction::MdiChildClose},
                                TActionCase{62, TSysButtonAction::MdiChildClose},
                                TActionCase{40, TSysButtonAction::Custom},
                                TActionCase{4, TSysButtonAction::Custom},
                                TActionCase{-1, TSysButtonAction::None}})
        EXPECT_EQ(SysButtonActionOf(c.Action), c.Expected) << c.Action;
}

TEST(SkinFrameLayout, ButtonsArePlacedByTheirAlign) {
    // The window is 300 wide, the caption text spans 20..120, the borders are 4 and 6, and the
    // menu strip is 19 high with a 3-pixel margin. Every button is 35 x 21.
    TSysButtonPlaceFacts f;
    f.WindowWidth = 300;
    f.CaptionText = Rect(20, 9, 120, 22);
    f.Metrics = TSkinFrameMetrics{4, 31, 6, 5};
    f.MenuBarHeight = 19;
    f.MenuBarLeftWidth = 3;
    struct TCase {
        int Align, X, Y;
        bool RightToLeft;
        TRect Expected;
    };
    // Align 1: 300 - 35 = 265. Align 2 and 8: 20 - 35 - 4 = -19, off the left edge. Align 3 and 9:
    // 120 + 4 = 124. Align 100 left to right: 300 - 17 - 6 - 3 = 274; right to left: 17 + 3 + 4 =
    // 24. Unknown Align 42 ignores X and Y.
    const TCase cases[] = {
        {0, 8, 7, false, Rect(8, 7, 43, 28)},
        {1, 35, 5, false, Rect(265, 5, 300, 26)},
        {2, 4, 5, false, Rect(-19, 5, 16, 26)},
        {8, 4, 5, false, Rect(-19, 5, 16, 26)},
        {3, 4, 5, false, Rect(124, 5, 159, 26)},
        {9, 4, 5, false, Rect(124, 5, 159, 26)},
        {100, 17, 0, false, Rect(274, 30, 309, 51)},  // y: 31 + (19 - 21) / 2
        {100, 17, 0, true, Rect(24, 30, 59, 51)},
        {42, 17, 9, false, Rect(0, 0, 35, 21)},
    };
    for (const TCase& c : cases) {
        TSkinSysButtonElement b;
        b.Align = c.Align;
        b.XCoord = c.X;
        b.YCoord = c.Y;
        f.RightToLeft = c.RightToLeft;
        EXPECT_EQ(SysButtonBounds(b, Point(35, 21), f), c.Expected) << "Align " << c.Align;
    }
}

TEST(SkinFrameLayout, ButtonSizeIsOneFrameOrTheIcon) {
    TSkinSysButtonElement close;
    close.Image = Strip(210, 21);
    close.Frame = 6;
    // 210 / 6 = 35 wide, and the full 21 high.
    EXPECT_EQ(SysButtonSize(close, 16), Point(35, 21));
    close.Frame = 0;
    // Frame 0 counts as one frame, giving the whole strip.
    EXPECT_EQ(SysButtonSize(close, 16), Point(210, 21));
    TSkinSysButtonElement icon;
    icon.Action = 3;
    // Action 3 without an image takes the 16-pixel icon size.
    EXPECT_EQ(SysButtonSize(icon, 16), Point(16, 16));
    icon.Action = 40;
    EXPECT_EQ(SysButtonSize(icon, 16), Point(0, 0)) << "no image: nothing to place";
}

TEST(SkinFrameLayout, TheCaptionClipIsTheLargestLeftEdgeOfTheRightAlignedButtons) {
    TSkinSysButtonElement right, left;
    right.Align = 1;
    left.Align = 0;
    // The right-aligned lefts are 265 and 241, so the largest is 265; the left-aligned button at
    // 280 is ignored.
    EXPECT_EQ(CaptionClipOf({&right, &left, &right}, {Rect(265, 5, 300, 26), Rect(280, 0, 290, 5), Rect(241, 5, 276, 26)}),
              265);
    EXPECT_EQ(CaptionClipOf({&left}, {Rect(280, 0, 290, 5)}), std::nullopt);
    // A right-aligned button at -5 leaves the clip at 0, which counts as none.
    EXPECT_EQ(CaptionClipOf({&right}, {Rect(-5, 0, 30, 5)}), std::nullopt);
}

TEST(SkinFrameLayout, ACaptionDoubleClickRestoresMaximizesOrIsTheWindows) {
    // States 1 and 2 restore whether or not there is a maximize box.
    EXPECT_EQ(CaptionDoubleClick(1, true), TCaptionDoubleClick::Restore);
    EXPECT_EQ(CaptionDoubleClick(2, false), TCaptionDoubleClick::Restore);
    EXPECT_EQ(CaptionDoubleClick(0, true), TCaptionDoubleClick::Maximize);
    EXPECT_EQ(CaptionDoubleClick(0, false), TCaptionDoubleClick::Default);
}

// A double click away from the skin's buttons: the caption and every border act alike; the menu
// strip, the system's own buttons, scroll bars and what is not the frame stay the window's.
TEST(SkinFrameLayout, AFrameDoubleClickActsOnTheCaptionAndTheBordersAlike) {
    using enum TCaptionDoubleClick;
    // The system's hit codes (HTCAPTION and so on, which the native build has no header for).
    enum : int { htError = -2, htNowhere = 0, htClient, htCaption, htSysmenu, htGrowbox, htMenu, htHscroll, htVscroll,
                 htMinbutton, htMaxbutton, htLeft, htRight, htTop, htTopleft, htTopright, htBottom, htBottomleft,
                 htBottomright, htBorder, htClose = 20, htHelp };
    struct TCase {
        const char* Name;
        int Hit;
        TCaptionDoubleClick Normal, NormalWithoutBox, Maximized, Minimized;
    };
    // Only the caption and codes 10 to 18 act as the caption. The four columns pass window states
    // 0, 0, 1 and 2 with the maximize box true, false, true and false.
    const TCase cases[] = {
        {"caption", htCaption, Maximize, Default, Restore, Restore},
        {"left border", htLeft, Maximize, Default, Restore, Restore},
        {"right border", htRight, Maximize, Default, Restore, Restore},
        {"top border", htTop, Maximize, Default, Restore, Restore},
        {"top-left corner", htTopleft, Maximize, Default, Restore, Restore},
        {"top-right corner", htTopright, Maximize, Default, Restore, Restore},
        {"bottom border", htBottom, Maximize, Default, Restore, Restore},
        {"bottom-left corner", htBottomleft, Maximize, Default, Restore, Restore},
        {"bottom-right corner", htBottomright, Maximize, Default, Restore, Restore},
        {"thin border", htBorder, Maximize, Default, Restore, Restore},
        {"menu strip", htMenu, Default, Default, Default, Default},
        {"system menu box", htSysmenu, Default, Default, Default, Default},
        {"minimize box", htMinbutton, Default, Default, Default, Default},
        {"maximize box", htMaxbutton, Default, Default, Default, Default},
        {"close box", htClose, Default, Default, Default, Default},
        {"help box", htHelp, Default, Default, Default, Default},
        {"size grip", htGrowbox, Default, Default, Default, Default},
        {"horizontal scroll bar", htHscroll, Default, Default, Default, Default},
        {"vertical scroll bar", htVscroll, Default, Default, Default, Default},
        {"client area", htClient, Default, Default, Default, Default},
        {"nowhere", htNowhere, Default, Default, Default, Default},
        {"error", htError, Default, Default, Default, Default},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FrameDoubleClick(c.Hit, 0, true), c.Normal) << c.Name;
        EXPECT_EQ(FrameDoubleClick(c.Hit, 0, false), c.NormalWithoutBox) << c.Name;
        EXPECT_EQ(FrameDoubleClick(c.Hit, 1, true), c.Maximized) << c.Name;
        EXPECT_EQ(FrameDoubleClick(c.Hit, 2, false), c.Minimized) << c.Name;
    }
}

// A maximized mode takes the skin's region off every child and gives the caption back; leaving it,
// a minimized child keeps its caption and every other child is normal again in the skin's frame.
TEST(SkinFrameLayout, AnMdiChildsFrameFollowsTheChildrensMode) {
    struct TCase {
        const char* Name;
        bool Maximized;
        int WindowState;
        bool OwnsRegion;
        TMdiChildFrameSteps Steps;
    };
    // Entering maximized mode, only a child with its own region clears it. Leaving it, a normal or
    // maximized child returns to normal with a region update, and asks for its frame again only
    // when it had no region.
    const TCase cases[] = {
        {"to maximized, shaped", true, 0, true, {true, 1, false, false, false}},
        {"to maximized, unshaped", true, 1, false, {false, 1, false, false, false}},
        {"to maximized, minimized", true, 2, false, {false, 1, false, false, false}},
        {"back, minimized", false, 2, true, {false, 1, false, false, false}},
        {"back, maximized, unshaped", false, 1, false, {false, 0, true, true, true}},
        {"back, normal, shaped", false, 0, true, {false, 0, true, true, false}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MdiChildFrameSteps(c.Maximized, c.WindowState, c.OwnsRegion), c.Steps) << c.Name;
}

// Our frame around a client area, with a 19-pixel menu strip. A minimized window is a bar of
// title alone (160 x 24 without a window manager), whose client area lies wherever its last frame
// calculation left it (here at its bottom edge): its points count from its corner, and all of it is
// caption, wherever the window's own procedure finds borders on it.
TEST(SkinFrameLayout, APointIsTheFramesOrTheMinimizedBarsOwn) {
    // Each client point is the window point less 4 across, and less the caption and any menu strip
    // down: for example, -48 + 31 + 19 = 2.
    const TSkinFrameMetrics m{4, 31, 4, 5};
    using enum TDefaultHit;
    struct TCase {
        const char* Name;
        TPoint FromWindow, FromClient;
        TDefaultHit ByDefault;
        int MenuBar;
        bool Minimized;
        TPoint Frame;
        TFrameHit Hit;
    };
    // Y 2 lies in the top rows, so a caption hit goes back to the default. Y 31 equals the caption
    // height and is still caption. Y 40 is in the menu strip when the strip is 19 high, and
    // caption when there is none. The minimized rows use window offsets directly, and only Nowhere
    // beside the bar stays Default.
    const TCase cases[] = {
        {"top rows", Point(60, 2), Point(56, -48), Caption, 19, false, Point(60, 2), TFrameHit::Default},
        {"caption", Point(60, 20), Point(56, -30), Caption, 19, false, Point(60, 20), TFrameHit::Caption},
        {"last caption row", Point(60, 31), Point(56, -19), Caption, 19, false, Point(60, 31), TFrameHit::Caption},
        {"menu strip", Point(60, 40), Point(56, -10), Nowhere, 19, false, Point(60, 40), TFrameHit::MenuBar},
        {"no menu strip", Point(60, 40), Point(56, 9), Caption, 0, false, Point(60, 40), TFrameHit::Caption},
        {"left border", Point(1, 100), Point(-3, 50), Other, 19, false, Point(1, 100), TFrameHit::Default},
        {"minimized, title", Point(40, 12), Point(36, -12), Caption, 19, true, Point(40, 12), TFrameHit::Caption},
        {"minimized, top row on a border", Point(90, 1), Point(86, -23), Other, 19, true, Point(90, 1),
         TFrameHit::Caption},
        {"minimized, bottom row on a border", Point(90, 23), Point(86, -1), Other, 19, true, Point(90, 23),
         TFrameHit::Caption},
        {"minimized, beside the bar", Point(170, 12), Point(166, -12), Nowhere, 19, true, Point(170, 12),
         TFrameHit::Default},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPoint frame = FramePoint(c.FromWindow, c.FromClient, m, c.MenuBar, c.Minimized);
        EXPECT_EQ(frame.X, c.Frame.X);
        EXPECT_EQ(frame.Y, c.Frame.Y);
        EXPECT_EQ(FrameHitAt(frame, c.ByDefault, m.Caption, c.MenuBar, c.Minimized), c.Hit);
    }
}

TEST(SkinFrameLayout, TheRegionIsTheClientAndEachPieceWholeOrByItsPixels) {
    const TSkinFrameMetrics m{4, 31, 4, 5};
    const TSkinRegionPlan none = SkinRegionPlan(300, 200, m, fkSizeable, {0, 0, 0, 0});
    EXPECT_TRUE(none.WholeWindow);

    // A Trans of 1 on the bottom alone is enough to build the areas, and only the bottom is cut.
    const TSkinRegionPlan bottomOnly = SkinRegionPlan(300, 200, m, fkSizeable, {0, 0, 0, 1});
    EXPECT_FALSE(bottomOnly.WholeWindow) << "a skin whose only transparent piece is the bottom one is shaped";
    EXPECT_EQ(bottomOnly.Inner, Rect(4, 31, 296, 195));
    const std::vector<TSkinRegionArea> expected = {{bpLeft, Rect(0, 0, 4, 200), true},
                                                   {bpRight, Rect(296, 0, 300, 200), true},
                                                   {bpBottom, Rect(4, 195, 296, 200), false},
                                                   {bpTop, Rect(4, 0, 296, 31), true}};
    EXPECT_EQ(bottomOnly.Areas, expected);

    struct TCase {
        const char* Name;
        int Width, Height;
        TSkinFrameMetrics Metrics;
        bool Whole[4];  // left, right, bottom, top
    };
    // Every piece has Trans 1 here. Height 1 keeps the sides whole, a one-row bottom or caption
    // stays whole, and width 8 with borders of 4 + 4 leaves an empty top, which stays whole.
    const TCase cases[] = {
        {"all transparent", 300, 200, m, {false, false, false, false}},
        {"one row high", 300, 1, m, {true, true, false, false}},
        {"a bottom of one row", 300, 200, TSkinFrameMetrics{4, 31, 4, 1}, {false, false, true, false}},
        {"a caption of one row", 300, 200, TSkinFrameMetrics{4, 1, 4, 5}, {false, false, false, true}},
        {"no room for the top", 8, 200, m, {false, false, false, true}},
    };
    for (const TCase& c : cases) {
        const TSkinRegionPlan plan = SkinRegionPlan(c.Width, c.Height, c.Metrics, fkSizeable, {1, 1, 1, 1});
        ASSERT_EQ(plan.Areas.size(), 4u) << c.Name;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(plan.Areas[i].Whole, c.Whole[i]) << c.Name << " area " << i;
    }
    // Trans 2 is not 0, so the areas are built, but only 1 cuts a piece.
    EXPECT_TRUE(SkinRegionPlan(300, 200, m, fkSizeable, {2, 0, 0, 0}).Areas[0].Whole) << "only Trans 1 cuts";
    EXPECT_TRUE(SkinRegionPlan(300, 200, m, fkNone, {1, 1, 1, 1}).Areas.empty()) << "a window without frame";
}

}  // namespace

TEST(SkinFrameLayout, MenuBarItemsStartPastTheBarsMarginOrAt6) {
    // Margins of 7 and 9 give starts of 11 and 17.
    TSkinElement bar;
    bar.LeftWidth = 7;
    bar.RightWidth = 9;
    struct TCase {
        const char* Name;
        int Width;
        const TSkinElement* Element;
        bool RightToLeft;
        int Expected;
    };
    const TCase cases[] = {
        {"no MenuBar element", 300, nullptr, false, 6},
        {"no MenuBar element, right to left", 300, nullptr, true, 6},
        {"left margin + 4", 300, &bar, false, 11},
        {"right margin + 8", 300, &bar, true, 17},
        {"bar narrower than the start", 10, &bar, false, 12},
        {"bar exactly as wide as the start", 11, &bar, false, 11},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MenuBarItemStart(c.Width, c.Element, c.RightToLeft), c.Expected);
    }
}

TEST(SkinFrameLayout, MenuBarItemsAreTheirTextPlus10Wide) {
    // The bar spans x 4 to 304 with a start of 6, so left to right begins at 10 and right to left
    // at 298.
    const TRect bar = Rect(4, 31, 304, 50);
    const std::vector<TMenuBarItemFacts> items = {
        {true, false, 40}, {false, false, 30}, {true, true, 0}, {true, false, 25}};
    struct TCase {
        const char* Name;
        bool RightToLeft;
        std::vector<TRect> Expected;
    };
    // The invisible item is an empty TRect; the empty caption sits zero-wide at the running edge.
    // Every item spans 31..49, one row short of the bar.
    const TCase cases[] = {
        {"left to right", false,
         {Rect(10, 31, 60, 49), TRect{}, Rect(60, 31, 60, 49), Rect(60, 31, 95, 49)}},
        {"right to left", true,
         {Rect(248, 31, 298, 49), TRect{}, Rect(248, 31, 248, 49), Rect(213, 31, 248, 49)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MenuBarItemBounds(bar, items, 6, c.RightToLeft), c.Expected);
    }
}
