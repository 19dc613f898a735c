/*
 * Table-driven tests of the dispatch rules, run without any window: each case fills
 * TSkinControlFacts and a TSkinDispatchContext through Decide and checks what SkinControlDecision
 * returns. Fixed chains stand for the framework's controls, Named builds a chain for classes
 * tested by exact name, and Without clears switches from the defaults. Further tests cover the
 * DisableTag, Skin3rd lines and their kinds, windows decided by class and style, the kind-to-class
 * names, and SkinTableRowOf.
 */
#include "skin/rules/SkinDispatchRules.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/rtl/StringUtils.h"

namespace {

// The framework's class chains (down to TControl; the rest never decides).
const std::vector<String> kPageControl{L"TPageControl", L"TWinControl", L"TControl"};
const std::vector<String> kTabSheet{L"TTabSheet", L"TWinControl", L"TControl"};
const std::vector<String> kCheckBox{L"TCheckBox", L"TWinControl", L"TControl"};
const std::vector<String> kRadioButton{L"TRadioButton", L"TWinControl", L"TControl"};
const std::vector<String> kGroupBox{L"TGroupBox", L"TCustomControl", L"TWinControl", L"TControl"};
const std::vector<String> kStatusBar{L"TStatusBar", L"TWinControl", L"TControl"};
const std::vector<String> kProgressBar{L"TProgressBar", L"TWinControl", L"TControl"};
const std::vector<String> kComboBox{L"TComboBox", L"TWinControl", L"TControl"};
const std::vector<String> kColorBox{L"TColorBox", L"TComboBox", L"TWinControl", L"TControl"};
const std::vector<String> kDriveCombo{L"TDriveComboBox", L"TWinControl", L"TControl"};
const std::vector<String> kDatePicker{L"TDateTimePicker", L"TWinControl", L"TControl"};
const std::vector<String> kRichEdit{L"TRichEdit", L"TWinControl", L"TControl"};
// Holds TButton as well, so row 31's test also holds; only the table order keeps it at row 24.
const std::vector<String> kBitBtn{L"TBitBtn", L"TButton", L"TWinControl", L"TControl"};
const std::vector<String> kButton{L"TButton", L"TWinControl", L"TControl"};
const std::vector<String> kSpeedButton{L"TSpeedButton", L"TGraphicControl", L"TControl"};
const std::vector<String> kPanel{L"TPanel", L"TCustomControl", L"TWinControl", L"TControl"};
const std::vector<String> kListBox{L"TListBox", L"TWinControl", L"TControl"};
const std::vector<String> kDirectoryList{L"TDirectoryListBox", L"TWinControl", L"TControl"};
// TStringGrid is in no table; TDrawGrid stands for TCustomGrid, which gives row 29.
const std::vector<String> kStringGrid{L"TStringGrid", L"TDrawGrid", L"TCustomControl", L"TWinControl", L"TControl"};
const std::vector<String> kScrollBox{L"TScrollBox", L"TCustomControl", L"TWinControl", L"TControl"};
// TCustomEdit is not a BaseTable base, so row 32's test matches this literal entry.
const std::vector<String> kMaskEdit{L"TMaskEdit", L"TCustomMaskEdit", L"TCustomEdit", L"TWinControl", L"TControl"};
// The own class is a user form type that no rule names; only TCustomForm further down brings it to
// row 33.
const std::vector<String> kForm{L"TForm1", L"TForm", L"TCustomForm", L"TCustomControl", L"TWinControl", L"TControl"};
const std::vector<String> kLabel{L"TLabel", L"TGraphicControl", L"TControl"};
const std::vector<String> kToolButton{L"TToolButton", L"TGraphicControl", L"TControl"};
const std::vector<String> kToolBar{L"TToolBar", L"TCustomControl", L"TWinControl", L"TControl"};
// An own class that no rule names, so only a scroll style can bring it to a row, row 30.
const std::vector<String> kWinControl{L"TWuPageView", L"TWinControl", L"TControl"};

// The given own class over the two windowed bases; rows that test exact names look only at the
// first entry.
std::vector<String> Named(const wchar_t* name) { return {name, L"TWinControl", L"TControl"}; }

// Starts from the default switches, so each case states only what it turns off.
TSkinControlTypes Without(std::initializer_list<TSkinControlType> members) {
    TSkinControlTypes s = kDefaultSkinControls;
    for (TSkinControlType m : members) s.Exclude(m);
    return s;
}

// Kind and Row are the expected results. TabsElement and FrameSkinned default to true, unlike the
// false defaults of TSkinDispatchContext, so the tab and tool-button rows apply unless a case
// clears them.
struct TCase {
    const char* What;
    std::vector<String> Ancestry;
    TSkinControlTypes Switches;
    TSkinKind Kind;
    int Row;
    TSkinControlFacts Facts{};  // Ancestry is filled from the case
    bool TabsElement = true;
    bool FrameSkinned = true;
};

// Positional: scroll style, tab style, up-down or time mode, then NumButtons. The DC edit cases
// pass all four to reach the button count.
TSkinControlFacts WithStyle(bool scroll, bool tabsStyle = true, bool upDown = false, Int64 numButtons = -1) {
    TSkinControlFacts f;
    f.HasScrollStyle = scroll;
    f.TabsStyle = tabsStyle;
    f.UpDownOrTime = upDown;
    f.NumButtons = numButtons;
    return f;
}

// Facts are copied so the chain can be filled from the case. DisableTag keeps its default of 99,
// and the Skin3rd list, when given, is only read during the call.
TSkinDecision Decide(const TCase& c, const TStrings* skin3rd = nullptr) {
    TSkinControlFacts facts = c.Facts;
    facts.Ancestry = c.Ancestry;
    TSkinDispatchContext context;
    context.Switches = c.Switches;
    context.HasTabsElement = c.TabsElement;
    context.FrameSkinned = c.FrameSkinned;
    context.Skin3rd = skin3rd;
    return SkinControlDecision(facts, context);
}

TEST(SkinDispatchRules, EachControlGetsTheSkinOfTheFirstRowThatApplies) {
    using K = TSkinKind;
    const TSkinControlTypes all = kDefaultSkinControls;
    // Cases worth tracing: the group box with xcGroupBox cleared is still skinned, because row 14
    // keys on xcPanel. The bit button with xcBitBtn cleared stops at row 24 with no skin. The
    // excluded class wins over the TComboBox in its chain.
    const TCase cases[] = {
        {"page control, tab style", kPageControl, all, K::Tab, 1},
        {"page control, button style", kPageControl, all, K::TabBtn, 1, WithStyle(false, false)},
        {"page control, skin without tabs", kPageControl, all, K::None, 0, {}, false},
        {"page control, xcTab clear", kPageControl, Without({xcTab}), K::None, 0},
        {"tool button, frame skinned", kToolButton, all, K::None, 2},
        {"tool button, frame not skinned", kToolButton, all, K::None, 0, {}, true, false},
        {"tab set", Named(L"TTabSet"), all, K::Tab31, 3},
        {"tab sheet", kTabSheet, all, K::TabSheet, 4},
        {"tab sheet, skin without tabs", kTabSheet, all, K::None, 0, {}, false},
        {"tabbed notebook", Named(L"TTabbedNotebook"), all, K::Tab, 5},
        {"mvc panel", Named(L"TMvcPanel"), Without({xcPanel}), K::None, 6},
        {"check box", kCheckBox, all, K::CheckBox, 7},
        {"check box, xcCheckBox clear", kCheckBox, Without({xcCheckBox}), K::None, 0},
        {"up-down", Named(L"TUpDown"), all, K::UpDown, 8},
        {"spin button", Named(L"TSpinButton"), all, K::UpDown, 8},
        {"media player", Named(L"TMediaPlayer"), all, K::MediaPlayer, 9},
        {"db navigator", Named(L"TDBNavigator"), all, K::Box, 10},
        {"rz check box", Named(L"TRzCheckBox"), all, K::ObjImage, 11},
        {"rz radio button", Named(L"TRzDBRadioButton"), all, K::ObjImage, 12},
        {"cx check box", Named(L"TcxCheckBox"), all, K::ObjImage, 13},
        {"group box, xcGroupBox clear", kGroupBox, Without({xcGroupBox}), K::GroupBox, 14},
        {"group box, xcPanel clear", kGroupBox, Without({xcPanel}), K::None, 0},
        {"radio button", kRadioButton, all, K::RadioButton, 15},
        {"tool bar", kToolBar, all, K::Box, 16},
        {"status bar", kStatusBar, all, K::StatusBar, 17},
        {"progress bar", kProgressBar, all, K::Progress, 18},
        {"tnt combo box", Named(L"TTntComboBox"), all, K::ComBox, 19},
        {"combo box", kComboBox, all, K::ComBox, 20},
        {"colour box", kColorBox, all, K::ComBox, 20},
        {"drive combo box", kDriveCombo, all, K::ComBox, 20},
        {"date picker, date mode", kDatePicker, all, K::DateTime, 21},
        {"date picker, time or up-down mode", kDatePicker, all, K::Edit, 21, WithStyle(false, true, true)},
        {"date picker, xcEdit clear", kDatePicker, Without({xcEdit}), K::None, 0},
        {"rich edit", kRichEdit, all, K::Scrollbar, 22, WithStyle(true)},
        // The framework's rich edit is no edit: without xcScrollbar nothing else takes it.
        {"rich edit, xcScrollbar clear", kRichEdit, Without({xcScrollbar}), K::None, 0, WithStyle(true)},
        {"wwdb rich edit", Named(L"TwwDBRichEdit"), all, K::Scrollbar, 23},
        {"bit button", kBitBtn, all, K::BitButton, 24},
        {"bit button, xcBitBtn clear, xcButton set", kBitBtn, Without({xcBitBtn}), K::None, 24},
        {"speed button", kSpeedButton, all, K::SpeedButton, 25},
        {"panel", kPanel, all, K::Box, 26},
        {"panel, xcPanel clear", kPanel, Without({xcPanel}), K::None, 0},
        {"dx tree list", Named(L"TdxDBGrid"), all, K::Scrollbar, 27},
        {"string grid", kStringGrid, all, K::Scrollbar, 29},
        {"list box", kListBox, all, K::Scrollbar, 30},
        {"directory list box", kDirectoryList, all, K::Scrollbar, 30},
        {"scroll box", kScrollBox, all, K::Scrollbar, 30},
        {"windowed control with a scroll bar", kWinControl, all, K::Scrollbar, 30, WithStyle(true)},
        {"windowed control without", kWinControl, all, K::None, 0},
        {"list box, xcScrollbar clear", kListBox, Without({xcScrollbar}), K::None, 0},
        {"button", kButton, all, K::Button, 31},
        {"masked edit", kMaskEdit, all, K::Edit, 32},
        {"masked edit with a scroll bar", kMaskEdit, all, K::Scrollbar, 30, WithStyle(true)},
        {"masked edit with a scroll bar, xcScrollbar clear", kMaskEdit, Without({xcScrollbar}), K::Edit, 32,
         WithStyle(true)},
        {"form inside the window", kForm, Without({xcPanel}), K::Box, 33},
        {"label", kLabel, all, K::None, 0},
        {"dc edit with one button", Named(L"TDCEdit"), all, K::ComBox, 34, WithStyle(false, true, false, 1)},
        {"dc edit without buttons", Named(L"TDCDBEdit"), all, K::Edit, 34, WithStyle(false, true, false, 0)},
        {"dc edit without buttons, xcEdit clear", Named(L"TDCEdit"), Without({xcEdit}), K::None, 34,
         WithStyle(false, true, false, 0)},
        {"dc edit with two buttons", Named(L"TDCEdit"), all, K::None, 34, WithStyle(false, true, false, 2)},
        {"excluded class, though a combo box", {L"TDBComboBoxEh", L"TComboBox", L"TWinControl"}, all, K::None,
         kSkinRowExcluded},
    };
    // Each case checks both the kind and the row, so a case that lands on the right skin through
    // the wrong row still fails.
    for (const TCase& c : cases) {
        const TSkinDecision d = Decide(c);
        // Prints the skin class name of the wrong kind, empty for None.
        EXPECT_EQ(d.Kind, c.Kind) << c.What << ": got " << StringToUtf8(SkinKindClassName(d.Kind));
        EXPECT_EQ(d.Row, c.Row) << c.What;
    }
}

TEST(SkinDispatchRules, RowsSayWhatHappensBesidesTheSkin) {
    const TSkinControlTypes all = kDefaultSkinControls;
    // The Kind and Row given in these cases are not read by Decide; only the chain, the switches
    // and the facts matter.
    const TSkinDecision page = Decide({"", kPageControl, all, TSkinKind::Tab, 0});
    EXPECT_EQ(page.Mode, 0);
    // A panel and a group box both dispatch children first, but only the panel takes the skin's
    // face colour.
    const TSkinDecision panel = Decide({"", kPanel, all, TSkinKind::Box, 0});
    EXPECT_TRUE(panel.UseSkinColor);
    EXPECT_EQ(panel.Children, TSkinChildren::Before);
    const TSkinDecision group = Decide({"", kGroupBox, all, TSkinKind::GroupBox, 0});
    EXPECT_FALSE(group.UseSkinColor);
    EXPECT_EQ(group.Children, TSkinChildren::Before);
    // The navigator gets the same coloured box as a panel, but its children come after the box is
    // made.
    const TSkinDecision navigator = Decide({"", Named(L"TDBNavigator"), all, TSkinKind::Box, 0});
    EXPECT_EQ(navigator.Children, TSkinChildren::After);
    EXPECT_TRUE(navigator.UseSkinColor);
    // Row 6 gives no skin yet still dispatches children, with all switches set.
    const TSkinDecision mvc = Decide({"", Named(L"TMVCPanel"), all, TSkinKind::None, 0});
    EXPECT_EQ(mvc.Children, TSkinChildren::After);
    // No switch gates row 33; the components the form owns are dispatched.
    const TSkinDecision form = Decide({"", kForm, all, TSkinKind::Box, 0});
    EXPECT_EQ(form.Children, TSkinChildren::Owned);
    EXPECT_TRUE(form.UseSkinColor);
    // FrameSkinned defaults to true in TCase, so row 2 applies and wires the menu handlers.
    EXPECT_EQ(Decide({"", kToolButton, all, TSkinKind::None, 0}).Action, TSkinDispatchAction::MenuItemHandlers);
    EXPECT_EQ(Decide({"", kToolBar, all, TSkinKind::Box, 0}).Action, TSkinDispatchAction::ToolBarSetup);
    // A DC edit without buttons is attached by handle, not through the framework control.
    EXPECT_TRUE(Decide({"", Named(L"TDCEdit"), all, TSkinKind::Edit, 0, WithStyle(false, true, false, 0)}).ByHandle);
    // Rows 11, 12 and 13 in order; the radio class here is TRzRadioButton, the other half of row
    // 12's pair.
    const int glyphKinds[] = {Decide({"", Named(L"TRzDBCheckBox"), all, {}, 0}).GlyphKind,
                              Decide({"", Named(L"TRzRadioButton"), all, {}, 0}).GlyphKind,
                              Decide({"", Named(L"TcxDBCheckBox"), all, {}, 0}).GlyphKind};
    EXPECT_EQ(glyphKinds[0], 1);
    EXPECT_EQ(glyphKinds[1], 2);
    EXPECT_EQ(glyphKinds[2], 3);
    // A tab control that is no page control would take the tab skin in mode 2; the framework has
    // none, so the mapping holds for page controls only.
    EXPECT_FALSE(SkinClassIs(kTabSheet, L"TCustomTabControl"));
    EXPECT_TRUE(SkinClassIs(kPageControl, L"TCustomTabControl"));
}

TEST(SkinDispatchRules, TheDisableTagKeepsAControlAndAGroupsItemsUnskinned) {
    TCase c{"", kCheckBox, kDefaultSkinControls, {}, 0};
    // 99 equals the default DisableTag in TSkinDispatchContext.
    c.Facts.Tag = 99;
    EXPECT_EQ(Decide(c).Row, kSkinRowDisabled);
    EXPECT_EQ(Decide(c).Kind, TSkinKind::None);
    // A check box's name holds neither group word, so no action is added.
    EXPECT_EQ(Decide(c).Action, TSkinDispatchAction::None);
    // Any other tag falls through to the usual rules, here row 7.
    c.Facts.Tag = 98;
    EXPECT_EQ(Decide(c).Kind, TSkinKind::CheckBox);

    // Lowercased, each name contains "radiogroup" or "checkgroup"; the TcxCheckGroup case shows
    // the match is a substring test, not a prefix test.
    for (const wchar_t* group : {L"TRadioGroup", L"TDBRadioGroup", L"TcxCheckGroup"}) {
        TCase g{"", Named(group), kDefaultSkinControls, {}, 0};
        g.Facts.Tag = 99;
        g.Facts.HasChildren = true;
        EXPECT_EQ(Decide(g).Action, TSkinDispatchAction::DisableGroupChildren) << StringToUtf8(group);
        // Without children there is nothing to retag, so no action.
        g.Facts.HasChildren = false;
        EXPECT_EQ(Decide(g).Action, TSkinDispatchAction::None);
    }
    // A panel with children is disabled without the group action, since its name holds neither
    // word.
    TCase panel{"", kPanel, kDefaultSkinControls, {}, 0};
    panel.Facts.Tag = 99;
    panel.Facts.HasChildren = true;
    EXPECT_EQ(Decide(panel).Action, TSkinDispatchAction::None);
}

TEST(SkinDispatchRules, AThirdPartyLineDecidesBeforeTheTable) {
    TStringList lines;
    lines.Add(L"TListBox=nil");
    lines.Add(L"TOtherEdit=Edit");
    lines.Add(L"tothereditx=combobox");
    lines.Add(L"TGrid=");
    lines.Add(L"TOtherEdit=button");  // a later line for the same class is never read
    lines.Add(L"TLong=" + String(49, L'x') + L"panel");  // the kind is cut at 50 characters
    TCase listBox{"", kListBox, kDefaultSkinControls, {}, 0, WithStyle(true)};
    // The "nil" line stops a scroll-styled list box that row 30 would otherwise skin, and records
    // the third-party row.
    const TSkinDecision nil = Decide(listBox, &lines);
    EXPECT_EQ(nil.Row, kSkinRowThirdParty);
    EXPECT_EQ(nil.Kind, TSkinKind::None);

    // Matches the "TOtherEdit=Edit" line in any case. The "tothereditx" line does not match, and
    // the later "button" line is never reached.
    TCase edit{"", Named(L"TOTHEREDIT"), kDefaultSkinControls, {}, 0};
    EXPECT_EQ(Decide(edit, &lines).Kind, TSkinKind::Edit);
    edit.Facts.Bordered = false;  // a borderless edit is left alone, and still handled
    EXPECT_EQ(Decide(edit, &lines).Kind, TSkinKind::None);
    EXPECT_EQ(Decide(edit, &lines).Row, kSkinRowThirdParty);

    // An empty kind hands the control on to the table; so does a class without a line.
    TCase grid{"", {L"TGrid", L"TDrawGrid", L"TCustomControl"}, kDefaultSkinControls, {}, 0};
    // "TGrid=" gives an empty kind, so the table decides, and TDrawGrid brings row 29.
    EXPECT_EQ(Decide(grid, &lines).Row, 29);
    TCase longKind{"", Named(L"TLong"), kDefaultSkinControls, {}, 0};
    // The cut kind is 49 x's and a 'p', which names no kind, so the control is handled with no
    // skin.
    EXPECT_EQ(Decide(longKind, &lines).Kind, TSkinKind::None);
    EXPECT_EQ(Decide(longKind, &lines).Row, kSkinRowThirdParty);
}

TEST(SkinDispatchRules, EachThirdPartyKindMakesItsSkinWhenItsSwitchIsSet) {
    using K = TSkinKind;
    struct TKindCase {
        const wchar_t* Kind;
        TSkinControlType Switch;
        K Skin;
        bool Colour;
    };
    // The on-cases rely on the default switches holding every switch listed here.
    const TKindCase cases[] = {
        {L"combobox", xcCombo, K::ComBox, false},        {L"edit", xcEdit, K::Edit, false},
        {L"radiobutton", xcRadioButton, K::RadioButton, false}, {L"panel", xcPanel, K::Box, true},
        {L"trackbar", xcButton, K::TrackBar, false},     {L"button", xcButton, K::Button, false},
        {L"datetimepicker", xcCombo, K::DateTime, false}, {L"mediaplayer", xcButton, K::MediaPlayer, false},
        {L"bitbtn", xcButton, K::BitButton, false},      {L"pngbitbtn", xcButton, K::BitButton, false},
        {L"menubtn", xcButton, K::MenuButton, false},    {L"speedbutton", xcSpeedButton, K::SpeedButton, false},
        {L"tab", xcTab, K::Tab, false},                  {L"progress", xcProgress, K::Progress, false},
        {L"scrollbar", xcScrollbar, K::Scrollbar, false}, {L"singlescrollbar", xcScrollbar, K::Scrollbar, false},
        {L"groupbox", xcGroupBox, K::GroupBox, true},    {L"advpagecontrol", xcTab, K::AdvPage, true},
        {L"radiogroup", xcGroupBox, K::GroupBox, true},  {L"checkbox", xcCheckBox, K::CheckBox, false},
    };
    for (const TKindCase& c : cases) {
        TStringList lines;
        // Written in upper case, since ThirdPartyKind lowercases the line before comparing kinds.
        lines.Add(L"TVendorThing=" + UpperCase(c.Kind));
        TCase control{"", Named(L"TVendorThing"), kDefaultSkinControls, {}, 0};
        const TSkinDecision on = Decide(control, &lines);
        EXPECT_EQ(on.Kind, c.Skin) << StringToUtf8(c.Kind);
        EXPECT_EQ(on.UseSkinColor, c.Colour) << StringToUtf8(c.Kind);
        // Clearing just the kind's own switch must leave the control handled: no skin, but still
        // the third-party row.
        control.Switches = Without({c.Switch});
        const TSkinDecision off = Decide(control, &lines);
        EXPECT_EQ(off.Kind, K::None) << StringToUtf8(c.Kind);
        EXPECT_EQ(off.Row, kSkinRowThirdParty) << StringToUtf8(c.Kind);
    }
}

TEST(SkinDispatchRules, ThirdPartyKindsWithChildrenAndExtras) {
    // Each call builds a one-line Skin3rd list for the class and sets the Kind property the
    // "bitbtn" kind reads.
    auto decide = [](const wchar_t* cls, const wchar_t* kind, TSkinControlTypes switches, const String& kindProp = {}) {
        TStringList lines;
        lines.Add(String(cls) + L"=" + kind);
        TCase c{"", Named(cls), switches, {}, 0};
        c.Facts.KindProperty = kindProp;
        return Decide(c, &lines);
    };
    const TSkinControlTypes all = kDefaultSkinControls;
    // A drop-down menu button needs both the TcxButton own class and the Kind identifier; the next
    // two lines drop each in turn.
    EXPECT_EQ(decide(L"TcxButton", L"bitbtn", all, L"cxbkDropDownButton").Kind, TSkinKind::MenuButton);
    EXPECT_EQ(decide(L"TcxButton", L"bitbtn", all, L"cxbkStandard").Kind, TSkinKind::BitButton);
    EXPECT_EQ(decide(L"TOtherButton", L"bitbtn", all, L"cxbkDropDownButton").Kind, TSkinKind::BitButton);
    // The glyph for this kind is read from the PngImage property.
    EXPECT_EQ(String(decide(L"TPngBitBtn", L"pngbitbtn", all).GraphicPropName), L"PngImage");
    // "singlescrollbar" differs from "scrollbar" only by Mode 1 and no children.
    EXPECT_EQ(decide(L"TX", L"singlescrollbar", all).Mode, 1);
    EXPECT_EQ(decide(L"TX", L"scrollbar", all).Children, TSkinChildren::After);
    EXPECT_EQ(decide(L"TX", L"panel", all).Action, TSkinDispatchAction::Transparent);
    EXPECT_EQ(decide(L"TX", L"trackbar", all).Action, TSkinDispatchAction::Transparent);
    EXPECT_EQ(decide(L"TX", L"advpagecontrol", all).PageKind, 4);

    const TSkinDecision embed = decide(L"TX", L"embedscrollbar", all);
    EXPECT_EQ(embed.Kind, TSkinKind::None);
    EXPECT_EQ(embed.Children, TSkinChildren::ScrollingOnly);
    // An empty switch set: "container" still dispatches the children.
    const TSkinDecision container = decide(L"TX", L"container", TSkinControlTypes{});
    EXPECT_EQ(container.Children, TSkinChildren::After);
    // An unknown kind is handled, so it keeps the table out.
    EXPECT_EQ(decide(L"TX", L"whatever", all).Kind, TSkinKind::None);
    EXPECT_EQ(decide(L"TX", L"whatever", all).Row, kSkinRowThirdParty);

    // The radio items need xcRadioButton on top of xcGroupBox; without it only the group box is
    // skinned.
    EXPECT_EQ(decide(L"TX", L"radiogroup", all).Children, TSkinChildren::RadioGroupItems);
    EXPECT_EQ(decide(L"TX", L"radiogroup", Without({xcRadioButton})).Children, TSkinChildren::None);
    EXPECT_EQ(decide(L"TX", L"radiogroup", Without({xcRadioButton})).Kind, TSkinKind::GroupBox);
    // xcPanel and xcRadioButton are still set, so the items are skinned, but no group-box skin is
    // made without xcGroupBox.
    const TSkinDecision checks = decide(L"TX", L"checkgroup", Without({xcGroupBox}));
    EXPECT_EQ(checks.Kind, TSkinKind::None);
    EXPECT_EQ(checks.Children, TSkinChildren::CheckGroupItems);
    EXPECT_EQ(decide(L"TX", L"checkgroup", all).Kind, TSkinKind::GroupBox);
    // xcPanel gates the whole "checkgroup" kind, items included.
    EXPECT_EQ(decide(L"TX", L"checkgroup", Without({xcPanel})).Children, TSkinChildren::None);

    // "TRZ" is matched after uppercasing, so the lowercase "Trz" in TrzCheckBox still picks the
    // glyph skin.
    EXPECT_EQ(SkinGroupItemDecision(L"TRzRadioButton", true).Kind, TSkinKind::ObjImage);
    EXPECT_EQ(SkinGroupItemDecision(L"TRzRadioButton", true).GlyphKind, 2);
    EXPECT_EQ(SkinGroupItemDecision(L"TrzCheckBox", false).GlyphKind, 1);
    EXPECT_EQ(SkinGroupItemDecision(L"TRadioButton", true).Kind, TSkinKind::RadioButton);
    EXPECT_EQ(SkinGroupItemDecision(L"TCheckBox", false).Kind, TSkinKind::CheckBox);
}

TEST(SkinDispatchRules, WindowsWithoutAControlAreDecidedByClassAndStyle) {
    using K = TSkinKind;
    struct TRawCase {
        const wchar_t* Class;
        std::uint32_t Style;
        K Kind;
    };
    // Button styles run through the type checks in order: group box (7), owner-drawn (0xB) and
    // bitmap (0x80) stay unskinned, while 0x10003 shows that the tab-stop bit does not change a
    // button's type.
    const TRawCase cases[] = {
        {L"Button", 0x0, K::Button},         // BS_PUSHBUTTON
        {L"Button", 0x1, K::Button},         // BS_DEFPUSHBUTTON
        {L"Button", 0x2, K::CheckBox},       // BS_CHECKBOX
        {L"Button", 0x3, K::CheckBox},       // BS_AUTOCHECKBOX
        {L"Button", 0x4, K::RadioButton},    // BS_RADIOBUTTON
        {L"Button", 0x5, K::CheckBox},       // BS_3STATE
        {L"Button", 0x6, K::CheckBox},       // BS_AUTO3STATE
        {L"Button", 0x7, K::None},           // BS_GROUPBOX
        {L"Button", 0x8, K::Button},         // BS_USERBUTTON
        {L"Button", 0x9, K::RadioButton},    // BS_AUTORADIOBUTTON
        {L"Button", 0xB, K::None},           // BS_OWNERDRAW
        {L"Button", 0x80, K::None},          // BS_BITMAP
        {L"Button", 0x10003, K::CheckBox},   // with WS_TABSTOP
        {L"ComboBox", 0x1, K::None},         // CBS_SIMPLE
        {L"ComboBox", 0x2, K::ComBox},       // CBS_DROPDOWN
        {L"ComboBox", 0x3, K::ComBox},       // CBS_DROPDOWNLIST
        {L"ComboBoxEx32", 0x2, K::ComBox},
        {L"Button", 0xC, K::None},           // BS_SPLITBUTTON
        {L"Button", 0xD, K::None},           // BS_DEFSPLITBUTTON
        {L"Button", 0xE, K::None},           // BS_COMMANDLINK
        {L"Button", 0xF, K::None},           // BS_DEFCOMMANDLINK
        {L"ScrollBar", 0x10, K::Sizer},      // SBS_SIZEGRIP
        {L"ScrollBar", 0x8, K::Sizer},       // SBS_SIZEBOX
        {L"ScrollBar", 0x0, K::None},        // a plain horizontal bar without a tab stop
        {L"ScrollBar", 0x1, K::None},        // a plain vertical bar
        {L"ScrollBar", 0x10000, K::None},
        {L"SysTreeView32", 0x0, K::None},
        {L"#32770", 0x0, K::BoxH},
        {L"#32770", 0x10000, K::None},
        {L"TPanel", 0x0, K::None},
        {L"TSilentPaintPanel", 0x0, K::None},
        {L"TCheckBox", 0x0, K::CheckBox},
        {L"TComboBox", 0x0, K::ComBox},
        {L"TButton", 0x0, K::Button},
        {L"TProgressBar", 0x0, K::Progress},
        {L"SysTabControl32", 0x0, K::Tab},
        {L"SysTabControl32", 0x2000, K::None},  // TCS_OWNERDRAWFIXED
        {L"Edit", 0x0, K::Edit},
        {L"SysListView32", 0x0, K::None},
        {L"ToolbarWindow32", 0x0, K::None},
        {L"Static", 0x0, K::None},
    };
    // ByHandle must follow the kind exactly: set for every skin made and clear otherwise.
    for (const TRawCase& c : cases) {
        const TSkinDecision d = SkinRawWindowDecision(c.Class, c.Style);
        EXPECT_EQ(d.Kind, c.Kind) << StringToUtf8(c.Class) << " style " << c.Style;
        EXPECT_EQ(d.ByHandle, c.Kind != K::None) << StringToUtf8(c.Class);
    }
    // ComboBoxEx32 is attached to its first child; a plain ComboBox is not.
    EXPECT_TRUE(SkinRawWindowDecision(L"ComboBoxEx32", 0).OnFirstChild);
    EXPECT_FALSE(SkinRawWindowDecision(L"ComboBox", 2).OnFirstChild);
    // The dialog box dispatches its child windows first; with WS_TABSTOP it gets neither a skin
    // nor child dispatch.
    EXPECT_EQ(SkinRawWindowDecision(L"#32770", 0).Children, TSkinChildren::Before);
    EXPECT_EQ(SkinRawWindowDecision(L"#32770", 0x10000).Children, TSkinChildren::None);
    // These panels get no kind, yet their children are dispatched and the framework control
    // recoloured.
    for (const wchar_t* panel : {L"TPanel", L"TTntPanel.UnicodeClass", L"TTntSilentPaintPanel.UnicodeClass"}) {
        EXPECT_EQ(SkinRawWindowDecision(panel, 0).Children, TSkinChildren::Before) << StringToUtf8(panel);
        EXPECT_EQ(SkinRawWindowDecision(panel, 0).Action, TSkinDispatchAction::Recolour) << StringToUtf8(panel);
    }
    // The silent-paint panel is only recoloured; its child windows are not dispatched.
    EXPECT_EQ(SkinRawWindowDecision(L"TSilentPaintPanel", 0).Children, TSkinChildren::None);
    EXPECT_EQ(SkinRawWindowDecision(L"TSilentPaintPanel", 0).Action, TSkinDispatchAction::Recolour);
}

// Each kind is made as the class its row names: two rows naming one class would make one of the
// kinds the other's skin.
TEST(SkinDispatchRules, EachSkinKindNamesItsOwnClass) {
    // None has the empty name.
    EXPECT_EQ(String(SkinKindClassName(TSkinKind::None)), L"");
    std::set<String> names;
    // kSkinKindCount counts None too, so the loop runs from 1 over exactly the macro rows.
    for (int k = 1; k < kSkinKindCount; ++k) {
        const String name = SkinKindClassName(static_cast<TSkinKind>(k));
        // Every skin class name starts with TSkin.
        EXPECT_EQ(name.compare(0, 5, L"TSkin"), 0) << StringToUtf8(name);
        // A second insert of the same name fails, which is how two rows naming one class are
        // caught.
        EXPECT_TRUE(names.insert(name).second) << StringToUtf8(name) << " names two kinds";
    }
    // The class name need not match the enumerator: MediaPlayer is made as TSkinMP.
    EXPECT_EQ(String(SkinKindClassName(TSkinKind::MediaPlayer)), L"TSkinMP");
    EXPECT_EQ(String(SkinKindClassName(TSkinKind::SpeedButton)), L"TSkinSpeedButton");
}

TEST(SkinDispatchRules, TheTableRowOfAClassIgnoresSwitchesAndState) {
    // Row 24, not 31, even though the chain holds TButton: the first test that holds wins, and
    // switches are not consulted.
    EXPECT_EQ(SkinTableRowOf(kBitBtn), 24);
    // The chain alone reaches row 30, because TListBox is a scrolling class without any scroll
    // style.
    EXPECT_EQ(SkinTableRowOf(kListBox), 30);
    EXPECT_EQ(SkinTableRowOf(kForm), 33);
    // No rule names TLabel or its bases, so no row holds.
    EXPECT_EQ(SkinTableRowOf(kLabel), 0);
    // HasScrollStyle is false in the default facts, so this chain reaches no row.
    EXPECT_EQ(SkinTableRowOf(kWinControl), 0);
}

}  // namespace
