#include "skin/rules/SkinDispatchRules.h"

#include <algorithm>
#include <array>

#include "framework/rtl/StringUtils.h"

namespace {

using TBaseEntry = std::pair<const wchar_t*, std::vector<const wchar_t*>>;

// Maps each base class a rule names to the framework classes that stand for it; SkinClassIs tests
// against the right-hand list instead of the base itself. As a function-local static it is built
// on first call, so no global initialisation order is involved.
const std::vector<TBaseEntry>& BaseTable() {
    static const std::vector<TBaseEntry> table{
        {L"TCustomTabControl", {L"TPageControl"}},
        {L"TCustomComboBox", {L"TComboBox", L"TColorBox", L"TDriveComboBox"}},
        {L"TCustomListBox", {L"TListBox", L"TDirectoryListBox"}},
        {L"TCustomGroupBox", {L"TGroupBox"}},
        {L"TCustomPanel", {L"TPanel"}},
        {L"TCustomGrid", {L"TDrawGrid"}},
        {L"TCustomStatusBar", {L"TStatusBar"}},
        {L"TCustomCheckBox", {L"TCheckBox"}},
    };
    return table;
}

// The declared size of 10 must match the names listed: one more name without raising it fails to
// compile.
constexpr std::array<const wchar_t*, 10> kUnskinned{
    L"TLabel", L"TImage", L"TBevel", L"TSplitter", L"TVideoWindow",
    // Bases without a look of their own, and the hint window, a top-level window of its own.
    L"TControl", L"TGraphicControl", L"TWinControl", L"TCustomControl", L"THintWindow"};

bool Has(TSkinControlTypes switches, TSkinControlType member) { return switches.Contains(member); }

// Every other field keeps its default. Rule functions pass row 0 because the table walk overwrites
// it with the rule's number; the third-party and special paths pass their own negative rows.
TSkinDecision Skin(int row, TSkinKind kind, bool colour = false) {
    TSkinDecision d;
    d.Row = row;
    d.Kind = kind;
    d.UseSkinColor = colour;
    return d;
}

// This helper and WithAction take the decision by value and return the changed copy, so they wrap
// a Skin(...) call in one expression.
TSkinDecision WithChildren(TSkinDecision d, TSkinChildren children) {
    d.Children = children;
    return d;
}

TSkinDecision WithAction(TSkinDecision d, TSkinDispatchAction action) {
    d.Action = action;
    return d;
}

// Compares only the control's own class, the chain's first entry, ignoring case; later chain
// entries are never looked at.
bool NamedAny(const std::vector<String>& ancestry, std::initializer_list<const wchar_t*> names) {
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* n) { return SkinClassNamed(ancestry, n); });
}

bool IsTabControl(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomTabControl"); }
bool IsToolButton(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TToolButton"); }
bool IsTabSet(const TSkinControlFacts& f) { return SkinClassNamed(f.Ancestry, L"TTABSET"); }
bool IsTabSheet(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TTabSheet"); }
bool IsTabbedNotebook(const TSkinControlFacts& f) { return SkinClassNamed(f.Ancestry, L"TTABBEDNOTEBOOK"); }
bool IsMvcPanel(const TSkinControlFacts& f) { return SkinClassNamed(f.Ancestry, L"TMVCPANEL"); }
bool IsCheckBox(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomCheckBox"); }
bool IsSpin(const TSkinControlFacts& f) { return NamedAny(f.Ancestry, {L"TUPDOWN", L"TSPINBUTTON"}); }
bool IsMediaPlayer(const TSkinControlFacts& f) { return SkinClassNamed(f.Ancestry, L"TMEDIAPLAYER"); }
bool IsNavigator(const TSkinControlFacts& f) { return SkinClassNamed(f.Ancestry, L"TDBNAVIGATOR"); }
bool IsRzCheck(const TSkinControlFacts& f) { return NamedAny(f.Ancestry, {L"TRZDBCHECKBOX", L"TRZCHECKBOX"}); }
bool IsRzRadio(const TSkinControlFacts& f) { return NamedAny(f.Ancestry, {L"TRZRADIOBUTTON", L"TRZDBRADIOBUTTON"}); }
bool IsCxCheck(const TSkinControlFacts& f) { return NamedAny(f.Ancestry, {L"TCXDBCHECKBOX", L"TCXCHECKBOX"}); }
bool IsGroupBox(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomGroupBox"); }
bool IsRadioButton(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TRadioButton"); }
bool IsToolBar(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TToolBar"); }
bool IsStatusBar(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomStatusBar"); }
bool IsProgressBar(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TProgressBar"); }
bool IsTntCombo(const TSkinControlFacts& f) { return SkinClassNamed(f.Ancestry, L"TTNTCOMBOBOX"); }
bool IsComboBox(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomComboBox"); }
bool IsDateTimePicker(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TDateTimePicker"); }
bool IsRichEdit(const TSkinControlFacts& f) { return SkinClassNamed(f.Ancestry, L"TRICHEDIT"); }
bool IsOtherRichEdit(const TSkinControlFacts& f) { return NamedAny(f.Ancestry, {L"TWWDBRICHEDIT", L"TDXDBMEMO"}); }
bool IsBitBtn(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TBitBtn"); }
bool IsSpeedButton(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TSpeedButton"); }
bool IsPanel(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomPanel"); }
bool IsTreeList(const TSkinControlFacts& f) {
    return NamedAny(f.Ancestry, {L"TDXTREELIST", L"TDXDBTREELIST", L"TDXDBGRID"});
}
bool IsMemo(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomMemo"); }
bool IsGrid(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomGrid"); }
bool IsScrolling(const TSkinControlFacts& f) { return IsScrollingControl(f); }
bool IsButton(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TButton"); }
bool IsEdit(const TSkinControlFacts& f) { return SkinClassIs(f.Ancestry, L"TCustomEdit"); }
bool IsDcEdit(const TSkinControlFacts& f) { return NamedAny(f.Ancestry, {L"TDCEDIT", L"TDCDBEDIT"}); }
// A DC edit whose chain also holds TCustomForm is kept out of row 33, which always decides, so
// that row 34 can take it.
bool IsEmbeddedForm(const TSkinControlFacts& f) { return !IsDcEdit(f) && SkinClassIs(f.Ancestry, L"TCustomForm"); }

// A rule's decision when its control test holds: nothing when its switch is missing (the rule is
// passed over). The table stamps the rule's number on it.
using TRuleDecision = std::optional<TSkinDecision> (*)(const TSkinControlFacts&, const TSkinDispatchContext&);

// Number is what lands in TSkinDecision::Row. Test reads only the facts and is shared with
// SkinTableRowOf; Decide also reads the context and may decline.
struct TRule {
    int Number;
    bool (*Test)(const TSkinControlFacts&);
    TRuleDecision Decide;
};

// Needs both the xcTab switch and a Tabs element in the loaded skin. With either missing, the tab
// rules decline and the control falls through to later rows; the page-control and tab-sheet test
// cases end at row 0.
bool TabsOn(const TSkinDispatchContext& c) { return Has(c.Switches, xcTab) && c.HasTabsElement; }

// The kind's skin while the switch is set.
template <TSkinControlType Switch, TSkinKind Kind, bool Colour = false>
std::optional<TSkinDecision> SkinWhen(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    if (!Has(c.Switches, Switch)) return std::nullopt;
    return Skin(0, Kind, Colour);
}

// The kind's skin while tab controls are skinned and the skin has tabs.
template <TSkinKind Kind>
std::optional<TSkinDecision> TabsWhen(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    if (!TabsOn(c)) return std::nullopt;
    return Skin(0, Kind);
}

// A container's skin in the skin's face colour (with the switch, when there is one), and its children.
template <TSkinKind Kind, TSkinChildren Children, bool Colour = true>
std::optional<TSkinDecision> ContainerWhen(TSkinControlType needed, const TSkinDispatchContext& c) {
    if (!Has(c.Switches, needed)) return std::nullopt;
    return WithChildren(Skin(0, Kind, Colour), Children);
}

// A vendor's check box or radio button drawn from the skin's glyphs.
template <TSkinControlType Switch, int GlyphKind>
std::optional<TSkinDecision> GlyphWhen(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    // GlyphKind tells TSkinObjImage which glyph set to use. The table passes 1 for the TRZ check
    // boxes, 2 for the TRZ radio buttons and 3 for the TCX check boxes; SkinGroupItemDecision uses
    // the same 1 and 2.
    if (!Has(c.Switches, Switch)) return std::nullopt;
    TSkinDecision d = Skin(0, TSkinKind::ObjImage, true);
    d.GlyphKind = GlyphKind;
    return d;
}

std::optional<TSkinDecision> TabControlSkin(const TSkinControlFacts& f, const TSkinDispatchContext& c) {
    if (!TabsOn(c)) return std::nullopt;
    if (!SkinClassIs(f.Ancestry, L"TPageControl")) {
        TSkinDecision d = Skin(0, TSkinKind::Tab);
        d.Mode = 2;
        return d;
    }
    // A page control in tab style gets the tab skin, and any other style gets the button-tab skin,
    // both with Mode 0.
    return Skin(0, f.TabsStyle ? TSkinKind::Tab : TSkinKind::TabBtn);
}

std::optional<TSkinDecision> ToolButtonMenu(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    // Declines unless the window frame is skin-drawn, so the tool button then falls through to row
    // 0. When it applies it names no skin; the action wires the drawing of the button's menu
    // items.
    if (!c.FrameSkinned) return std::nullopt;
    return WithAction(Skin(0, TSkinKind::None), TSkinDispatchAction::MenuItemHandlers);
}

// Decides whatever the switches: the control keeps its own look, and its children are dispatched
// after it.
std::optional<TSkinDecision> ChildrenOnly(const TSkinControlFacts&, const TSkinDispatchContext&) {
    return WithChildren(Skin(0, TSkinKind::None), TSkinChildren::After);
}

// The same face-coloured box a panel gets, but the children are dispatched after the box is made,
// where PanelBox dispatches them before.
std::optional<TSkinDecision> NavigatorBox(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    return ContainerWhen<TSkinKind::Box, TSkinChildren::After>(xcPanel, c);
}

// Gated by xcPanel, not xcGroupBox, and without the face colour. A group box with xcGroupBox
// cleared still gets this skin.
std::optional<TSkinDecision> GroupBoxSkin(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    return ContainerWhen<TSkinKind::GroupBox, TSkinChildren::Before, false>(xcPanel, c);
}

std::optional<TSkinDecision> PanelBox(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    return ContainerWhen<TSkinKind::Box, TSkinChildren::Before>(xcPanel, c);
}

std::optional<TSkinDecision> ToolBarBox(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    if (!Has(c.Switches, xcToolbar)) return std::nullopt;
    return WithAction(Skin(0, TSkinKind::Box), TSkinDispatchAction::ToolBarSetup);
}

// Under xcEdit, an up-down or time-kind picker gets the plain edit skin and any other picker gets
// the date-time skin. Without xcEdit the picker falls through, and the tests show it ending at row
// 0.
std::optional<TSkinDecision> DateTimeSkin(const TSkinControlFacts& f, const TSkinDispatchContext& c) {
    if (!Has(c.Switches, xcEdit)) return std::nullopt;
    return Skin(0, f.UpDownOrTime ? TSkinKind::Edit : TSkinKind::DateTime);
}

// Always decides. A TBitBtn chain, which also holds TButton, therefore stops at row 24 with no
// skin when xcBitBtn is cleared, and never reaches row 31.
std::optional<TSkinDecision> BitButtonSkin(const TSkinControlFacts&, const TSkinDispatchContext& c) {
    // Without its switch a bit button stays as it is: the push-button rule below must not take it.
    return Skin(0, Has(c.Switches, xcBitBtn) ? TSkinKind::BitButton : TSkinKind::None);
}

// No switch gates it: any chain holding TCustomForm that is not a DC edit gets a face-coloured
// box, and the components it owns are dispatched.
std::optional<TSkinDecision> EmbeddedFormBox(const TSkinControlFacts&, const TSkinDispatchContext&) {
    return WithChildren(Skin(0, TSkinKind::Box, true), TSkinChildren::Owned);
}

// NumButtons chooses. One button with xcCombo gives the combo skin; no buttons with xcEdit gives
// an edit skin attached by handle. Anything else, such as -1 for no property or 2 buttons, still
// decides with no skin, so row 34 is recorded.
std::optional<TSkinDecision> DcEditSkin(const TSkinControlFacts& f, const TSkinDispatchContext& c) {
    const TSkinControlTypes s = c.Switches;
    if (f.NumButtons == 1 && Has(s, xcCombo)) return Skin(0, TSkinKind::ComBox);
    if (f.NumButtons == 0 && Has(s, xcEdit)) {
        TSkinDecision d = Skin(0, TSkinKind::Edit);
        d.ByHandle = true;
        return d;
    }
    return Skin(0, TSkinKind::None);
}

using K = TSkinKind;

// The table, in the order the rules are tried; the numbers are the rules' names elsewhere.
constexpr TRule kRules[] = {
    {1, IsTabControl, TabControlSkin},
    {2, IsToolButton, ToolButtonMenu},
    {3, IsTabSet, TabsWhen<K::Tab31>},
    {4, IsTabSheet, TabsWhen<K::TabSheet>},
    {5, IsTabbedNotebook, TabsWhen<K::Tab>},
    {6, IsMvcPanel, ChildrenOnly},
    {7, IsCheckBox, SkinWhen<xcCheckBox, K::CheckBox>},
    {8, IsSpin, SkinWhen<xcSpin, K::UpDown>},
    {9, IsMediaPlayer, SkinWhen<xcButton, K::MediaPlayer>},
    {10, IsNavigator, NavigatorBox},
    {11, IsRzCheck, GlyphWhen<xcCheckBox, 1>},
    {12, IsRzRadio, GlyphWhen<xcRadioButton, 2>},
    {13, IsCxCheck, GlyphWhen<xcCheckBox, 3>},
    {14, IsGroupBox, GroupBoxSkin},
    {15, IsRadioButton, SkinWhen<xcRadioButton, K::RadioButton>},
    {16, IsToolBar, ToolBarBox},
    {17, IsStatusBar, SkinWhen<xcStatusBar, K::StatusBar>},
    {18, IsProgressBar, SkinWhen<xcProgress, K::Progress>},
    {19, IsTntCombo, SkinWhen<xcCombo, K::ComBox>},
    {20, IsComboBox, SkinWhen<xcCombo, K::ComBox>},
    {21, IsDateTimePicker, DateTimeSkin},
    {22, IsRichEdit, SkinWhen<xcScrollbar, K::Scrollbar>},
    {23, IsOtherRichEdit, SkinWhen<xcScrollbar, K::Scrollbar>},
    {24, IsBitBtn, BitButtonSkin},
    {25, IsSpeedButton, SkinWhen<xcSpeedButton, K::SpeedButton>},
    {26, IsPanel, PanelBox},
    {27, IsTreeList, SkinWhen<xcScrollbar, K::Scrollbar>},
    {28, IsMemo, SkinWhen<xcScrollbar, K::Scrollbar>},
    {29, IsGrid, SkinWhen<xcScrollbar, K::Scrollbar>},
    {30, IsScrolling, SkinWhen<xcScrollbar, K::Scrollbar>},
    {31, IsButton, SkinWhen<xcButton, K::Button>},
    {32, IsEdit, SkinWhen<xcEdit, K::Edit>},
    {33, IsEmbeddedForm, EmbeddedFormBox},
    {34, IsDcEdit, DcEditSkin},
};

// Checked at compile time: each rule's Number must equal its position plus one. A rule inserted in
// the middle therefore needs every later rule renumbered, and the row numbers quoted in the tests
// shift with them.
constexpr bool NumberedInOrder() {
    for (std::size_t i = 0; i < std::size(kRules); ++i)
        if (kRules[i].Number != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(NumberedInOrder(), "the rules are numbered 1, 2, ... in the order they are tried");

// The kind word of the first Skin3rd line for the class; empty when there is none.
String ThirdPartyKind(const TStrings& lines, const String& className) {
    // The trailing '=' keeps a longer class name from matching. For TOtherEdit the key is
    // "totheredit=", and the line "tothereditx=combobox" fails at its eleventh character; both
    // sides are lowercased, so case never matters.
    const String key = LowerCase(className) + L"=";
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = LowerCase(lines[i]);
        if (line.compare(0, key.size(), key) != 0) continue;
        // The first matching line wins even if later lines name the class again. The kind is
        // whatever follows '=', cut to at most 50 characters, and may be empty; 49 x's followed by
        // "panel" gives 49 x's and a 'p'.
        return line.substr(key.size(), 50);
    }
    return {};
}

// Every Skin3rd decision carries kSkinRowThirdParty, whether or not it names a skin, so "handled
// and left alone" differs from "not handled".
TSkinDecision Third(TSkinKind kind, bool colour = false) { return Skin(kSkinRowThirdParty, kind, colour); }

TSkinDecision ThirdPartyByKind(const String& kind, const TSkinControlFacts& f, const TSkinDispatchContext& c) {
    const TSkinControlTypes s = c.Switches;
    const TSkinDecision none = Third(TSkinKind::None);
    // When the switch test fails, this yields the plain third-party "none" rather than nothing, so
    // a line whose switch is off still keeps the table from taking the control.
    auto when = [&](bool on, TSkinDecision d) { return on ? d : none; };
    if (kind == L"combobox") return when(Has(s, xcCombo), Third(TSkinKind::ComBox));
    // Besides xcEdit, the control must have a border: a borderless edit is handled with no skin.
    if (kind == L"edit") return when(Has(s, xcEdit) && f.Bordered, Third(TSkinKind::Edit));
    if (kind == L"radiobutton") return when(Has(s, xcRadioButton), Third(TSkinKind::RadioButton));
    if (kind == L"panel")
        return when(Has(s, xcPanel), WithAction(Third(TSkinKind::Box, true), TSkinDispatchAction::Transparent));
    if (kind == L"trackbar")
        return when(Has(s, xcButton), WithAction(Third(TSkinKind::TrackBar), TSkinDispatchAction::Transparent));
    if (kind == L"button") return when(Has(s, xcButton), Third(TSkinKind::Button));
    if (kind == L"datetimepicker") return when(Has(s, xcCombo), Third(TSkinKind::DateTime));
    if (kind == L"mediaplayer") return when(Has(s, xcButton), Third(TSkinKind::MediaPlayer));
    // Only an own class of TcxButton whose Kind property is cxbkDropDownButton (any case) becomes
    // a menu button; the same Kind on another class stays a bit button.
    if (kind == L"bitbtn") {
        const bool dropDown = SkinClassNamed(f.Ancestry, L"TcxButton") && SameText(f.KindProperty, L"cxbkDropDownButton");
        return when(Has(s, xcButton), Third(dropDown ? TSkinKind::MenuButton : TSkinKind::BitButton));
    }
    if (kind == L"pngbitbtn") {
        TSkinDecision d = Third(TSkinKind::BitButton);
        d.GraphicPropName = L"PngImage";
        return when(Has(s, xcButton), d);
    }
    if (kind == L"menubtn") return when(Has(s, xcButton), Third(TSkinKind::MenuButton));
    if (kind == L"speedbutton") return when(Has(s, xcSpeedButton), Third(TSkinKind::SpeedButton));
    if (kind == L"tab") return when(Has(s, xcTab) && c.HasTabsElement, Third(TSkinKind::Tab));
    if (kind == L"progress") return when(Has(s, xcProgress), Third(TSkinKind::Progress));
    if (kind == L"scrollbar")
        return when(Has(s, xcScrollbar), WithChildren(Third(TSkinKind::Scrollbar), TSkinChildren::After));
    // Unlike "scrollbar", this sets Mode 1 and leaves the children alone.
    if (kind == L"singlescrollbar") {
        TSkinDecision d = Third(TSkinKind::Scrollbar);
        d.Mode = 1;
        return when(Has(s, xcScrollbar), d);
    }
    // Makes no skin for the control itself; only its scrolling children get scroll bars, and only
    // under xcScrollbar.
    if (kind == L"embedscrollbar") return when(Has(s, xcScrollbar), WithChildren(none, TSkinChildren::ScrollingOnly));
    // Ignores every switch, including an empty set.
    if (kind == L"container") return WithChildren(none, TSkinChildren::After);
    if (kind == L"groupbox") return when(Has(s, xcGroupBox), Third(TSkinKind::GroupBox, true));
    if (kind == L"advpagecontrol") {
        TSkinDecision d = Third(TSkinKind::AdvPage, true);
        d.PageKind = 4;
        return when(Has(s, xcTab), d);
    }
    // xcGroupBox gates the whole kind; the radio items are added only when xcRadioButton is also
    // set, otherwise just the group box is skinned.
    if (kind == L"radiogroup") {
        if (!Has(s, xcGroupBox)) return none;
        TSkinDecision d = Third(TSkinKind::GroupBox, true);
        if (Has(s, xcRadioButton)) d.Children = TSkinChildren::RadioGroupItems;
        return d;
    }
    // xcPanel gates the whole kind. The group-box skin also needs xcGroupBox, and the item pass
    // needs xcRadioButton. With only xcGroupBox cleared, the result names no skin yet still asks
    // for CheckGroupItems.
    if (kind == L"checkgroup") {
        if (!Has(s, xcPanel)) return none;
        TSkinDecision d = Has(s, xcGroupBox) ? Third(TSkinKind::GroupBox, true) : none;
        if (Has(s, xcRadioButton)) d.Children = TSkinChildren::CheckGroupItems;
        return d;
    }
    if (kind == L"checkbox") return when(Has(s, xcCheckBox), Third(TSkinKind::CheckBox));
    // An unknown kind is still handled, with no skin, so the table never sees the control.
    return none;
}

}  // namespace

// A read-only view of kUnskinned for other files; its length comes from the array.
const std::span<const wchar_t* const> kSkinUnskinnedClasses{kUnskinned};

const wchar_t* SkinKindClassName(TSkinKind kind) {
    // Slot 0 is the empty name for None, and each macro row appends its class name as a wide
    // literal. The enum takes the same rows from the same macro in the same order, so indexing by
    // the enum value lines up.
    static constexpr const wchar_t* names[] = {
        L"",
#define FV_SKIN_KIND(kind, skinClass) L"" #skinClass,
        FV_CONTROL_SKINS(FV_SKIN_KIND)
#undef FV_SKIN_KIND
    };
    return names[static_cast<int>(kind)];
}

bool SkinClassNamed(const std::vector<String>& ancestry, const wchar_t* name) {
    // Looks only at the first entry; an empty chain never matches.
    return !ancestry.empty() && SameText(ancestry.front(), name);
}

bool SkinClassIs(const std::vector<String>& ancestry, const wchar_t* base) {
    // Starts as just base, but a base listed in BaseTable is replaced by its framework classes, so
    // the base name alone stops matching. For example, L"TCustomComboBox" holds for a chain
    // containing TColorBox and fails for one holding only TCustomComboBox.
    std::vector<const wchar_t*> standIns{base};
    for (const TBaseEntry& entry : BaseTable())
        if (SameText(entry.first, base)) standIns = entry.second;
    // Any entry of the chain may match, which is how descendants count: kColorBox holds TComboBox
    // second, and the test passes through its first entry, TColorBox.
    return std::any_of(ancestry.begin(), ancestry.end(), [&](const String& cls) {
        return std::any_of(standIns.begin(), standIns.end(), [&](const wchar_t* n) { return SameText(cls, n); });
    });
}

bool IsScrollingControl(const TSkinControlFacts& facts) {
    const auto& a = facts.Ancestry;
    // TCustomListBox stands for TListBox and TDirectoryListBox, so the TListBox test only repeats
    // part of it. The scroll style alone makes any windowed control a scrolling one.
    return facts.HasScrollStyle || SkinClassIs(a, L"TListBox") || SkinClassIs(a, L"TCustomListBox") ||
           SkinClassIs(a, L"TCustomTreeView") || SkinClassIs(a, L"TScrollBox");
}

std::optional<TSkinDecision> SkinThirdPartyDecision(const TSkinControlFacts& facts,
                                                     const TSkinDispatchContext& context) {
    // With no Skin3rd list, or no class name to look up, the line check does not apply and the
    // table decides.
    if (context.Skin3rd == nullptr || facts.Ancestry.empty()) return std::nullopt;
    const String kind = ThirdPartyKind(*context.Skin3rd, facts.Ancestry.front());
    if (kind.empty()) return std::nullopt;
    // "nil" is the explicit way to keep a class unskinned; it also keeps the table from taking it.
    if (kind == L"nil") return Third(TSkinKind::None);
    return ThirdPartyByKind(kind, facts, context);
}

TSkinDecision SkinControlDecision(const TSkinControlFacts& facts, const TSkinDispatchContext& context) {
    // Checked first, so a tagged control is left alone even when a Skin3rd line or a rule would
    // skin it. With the default DisableTag of 99, a Tag of 98 is skinned normally.
    if (facts.Tag == context.DisableTag) {
        TSkinDecision d = Skin(kSkinRowDisabled, TSkinKind::None);
        const String name = facts.Ancestry.empty() ? String() : LowerCase(facts.Ancestry.front());
        // A group is spotted by "radiogroup" or "checkgroup" anywhere in its lowercased own class
        // name, so TcxCheckGroup counts. The action only applies when it has children to retag.
        if (facts.HasChildren && (Pos(L"radiogroup", name) > 0 || Pos(L"checkgroup", name) > 0))
            d.Action = TSkinDispatchAction::DisableGroupChildren;
        return d;
    }
    // Skin3rd lines come before the excluded classes, so a line can still skin TDBComboBoxEh.
    if (std::optional<TSkinDecision> third = SkinThirdPartyDecision(facts, context)) return *third;
    // Exact own-class names only: a descendant of these classes is not excluded, while a chain
    // that holds TComboBox under one of them is.
    if (NamedAny(facts.Ancestry, {L"TDBCOMBOBOXEH", L"TFRDESIGNERPAGE", L"TFRPBOX"}))
        return Skin(kSkinRowExcluded, TSkinKind::None);
    // The first rule whose test holds and whose decide function does not decline wins. A masked
    // edit with a scroll style hits row 30 before row 32; only with xcScrollbar cleared does it
    // reach the edit skin.
    for (const TRule& rule : kRules) {
        if (!rule.Test(facts)) continue;
        if (std::optional<TSkinDecision> d = rule.Decide(facts, context)) {
            // The decide functions leave Row at 0, so the rule's number is written here.
            d->Row = rule.Number;
            return *d;
        }
    }
    return Skin(kSkinRowNone, TSkinKind::None);
}

int SkinTableRowOf(const std::vector<String>& ancestry) {
    // Only the chain is set, and the other facts keep their defaults. HasScrollStyle is therefore
    // false, and row 30 can hold only through its list-box, tree-view and scroll-box classes.
    TSkinControlFacts facts;
    facts.Ancestry = ancestry;
    for (const TRule& rule : kRules)
        if (rule.Test(facts)) return rule.Number;
    return 0;
}

TSkinDecision SkinGroupItemDecision(const String& itemClassName, bool radioGroup) {
    // "TRZ" anywhere in the uppercased class name picks the glyph skin, with kind 1 for a check
    // item and 2 for a radio item, as rows 11 and 12 use. Any other item gets the plain check or
    // radio skin.
    if (Pos(L"TRZ", UpperCase(itemClassName)) > 0) {
        TSkinDecision d = Third(TSkinKind::ObjImage, true);
        d.GlyphKind = radioGroup ? 2 : 1;
        return d;
    }
    return Third(radioGroup ? TSkinKind::RadioButton : TSkinKind::CheckBox);
}

namespace {

// WS_TABSTOP.
constexpr std::uint32_t kTabStop = 0x10000;
constexpr std::uint32_t kSizeBoxOrGrip = 0x18;  // SBS_SIZEBOX, SBS_SIZEGRIP

// The low four bits hold the button type and are tested in this order. BS_AUTO3STATE (6) passes
// the owner-draw, group and bitmap tests, and 6 & 2 is set, so it becomes a check box.
// BS_USERBUTTON (8) fails every test and ends as a push button. BS_AUTORADIOBUTTON (9) gives 9 & 9
// == 9, a radio button.
TSkinKind RawButtonKind(std::uint32_t style) {
    // Split buttons and command links (types 0xC to 0xF) would pass the bit tests below as check
    // boxes and radio buttons and lose their text: they keep their own drawing.
    if ((style & 0xF) >= 0xC) return TSkinKind::None;
    if ((style & 0xB) == 0xB) return TSkinKind::None;  // owner-drawn
    if ((style & 7) == 7 || (style & 0x80) != 0) return TSkinKind::None;  // group box, bitmap button
    if ((style & 3) == 3 || (style & 2) != 0) return TSkinKind::CheckBox;
    if ((style & 5) == 5) return TSkinKind::CheckBox;
    if ((style & 9) == 9 || (style & 4) != 0) return TSkinKind::RadioButton;
    return TSkinKind::Button;
}

TSkinKind RawKind(const String& name, std::uint32_t style) {
    if (name == L"button") return RawButtonKind(style);
    // Only CBS_SIMPLE, low bits 1, is left without a skin; drop-down and drop-down-list combos are
    // skinned.
    if (name == L"combobox") return (style & 3) != 1 ? TSkinKind::ComBox : TSkinKind::None;
    if (name == L"comboboxex32") return TSkinKind::ComBox;
    // A size grip or size box is a scroll bar without a tab stop; a plain scroll bar without one
    // is no grip, and painting it as one would blank it out.
    if (name == L"scrollbar")
        return (style & kTabStop) == 0 && (style & kSizeBoxOrGrip) != 0 ? TSkinKind::Sizer : TSkinKind::None;
    // The system dialog class gets the box skin only without WS_TABSTOP.
    if (name == L"#32770") return (style & kTabStop) == 0 ? TSkinKind::BoxH : TSkinKind::None;
    if (name == L"tcheckbox") return TSkinKind::CheckBox;
    if (name == L"tcombobox") return TSkinKind::ComBox;
    if (name == L"tbutton") return TSkinKind::Button;
    if (name == L"tprogressbar") return TSkinKind::Progress;
    // A tab control with TCS_OWNERDRAWFIXED keeps its own drawing.
    if (name == L"systabcontrol32") return (style & 0x2000) == 0 ? TSkinKind::Tab : TSkinKind::None;
    if (name == L"edit") return TSkinKind::Edit;
    return TSkinKind::None;
}

}  // namespace

TSkinDecision SkinRawWindowDecision(const String& className, std::uint32_t style) {
    // Lowercased once, so every comparison below matches the class name in any case.
    const String name = LowerCase(className);
    TSkinDecision d;
    d.Kind = RawKind(name, style);
    // ByHandle is set exactly when a kind was chosen. Row stays 0, because no rule table applies
    // to these windows.
    d.ByHandle = d.Kind != TSkinKind::None;
    // Set by class name alone; the combo skin is attached to the inner child window.
    d.OnFirstChild = name == L"comboboxex32";
    if (d.Kind == TSkinKind::BoxH) d.Children = TSkinChildren::Before;
    // These panel classes get no kind from RawKind, so ByHandle stays false. Their child windows
    // are dispatched first, and their framework control is recoloured.
    if (name == L"tpanel" || name == L"ttntpanel.unicodeclass" || name == L"ttntsilentpaintpanel.unicodeclass") {
        d.Children = TSkinChildren::Before;
        d.Action = TSkinDispatchAction::Recolour;
    }
    // Only recoloured: its child windows are not dispatched.
    if (name == L"tsilentpaintpanel") d.Action = TSkinDispatchAction::Recolour;
    return d;
}
