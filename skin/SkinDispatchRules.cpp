/*
 * Decides how a framework control or a raw window is skinned, as a TSkinDecision: a skin kind, the
 * table row that chose it, and extras such as the children mode, a follow-up action, skin colour
 * and mode. SkinControlDecision tries these in order: the disable tag, a Skin3rd line for the
 * control's own class, a short exclusion list, then the kRows tests from row 1 to 34. A row whose
 * switch is off hands the control on to the next row. Class tests work on the name chain from
 * SkinClassChainOf: SkinClassNamed and NamedAny see only the object's own class, while SkinClassIs
 * sees every class in the chain. SkinRawWindowDecision works instead from a window class name and
 * its style bits.
 */
#include "skin/SkinDispatchRules.h"

#include <algorithm>
#include <array>

#include "framework/rtl/StringUtils.h"

namespace {

using TBaseEntry = std::pair<const wchar_t*, std::vector<const wchar_t*>>;

// Maps a base class to the standard classes that stand in for it. SkinClassIs with a listed base
// matches those names only, never the base name itself. It is a function-local static, built once
// on first use.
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

// Published as kSkinUnskinnedClasses. A name added here also needs the size raised, or the
// initializer fails to compile.
constexpr std::array<const wchar_t*, 10> kUnskinned{
    L"TLabel", L"TImage", L"TBevel", L"TSplitter", L"TVideoWindow",
    // Bases without a look of their own, and the hint window, a top-level window of its own.
    L"TControl", L"TGraphicControl", L"TWinControl", L"TCustomControl", L"THintWindow"};

bool Has(TSkinControlTypes switches, TSkinControlType member) { return switches.Contains(member); }

// A decision for row with kind and the skin-colour flag; every other field keeps its default.
TSkinDecision Skin(int row, TSkinKind kind, bool colour = false) {
    TSkinDecision d;
    d.Row = row;
    d.Kind = kind;
    d.UseSkinColor = colour;
    return d;
}

// Takes the decision by value and returns the changed copy, so the helpers nest, as in
// WithAction(Skin(...), ...).
TSkinDecision WithChildren(TSkinDecision d, TSkinChildren children) {
    d.Children = children;
    return d;
}

TSkinDecision WithAction(TSkinDecision d, TSkinDispatchAction action) {
    d.Action = action;
    return d;
}

// True when the object's own class matches any of names, case-insensitively; ancestors are not
// looked at.
bool NamedAny(const std::vector<String>& ancestry, std::initializer_list<const wchar_t*> names) {
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* n) { return SkinClassNamed(ancestry, n); });
}

// The table's control tests, in row order; each row's decision given that its switch is set.
struct TRow {
    // Passed to ApplyRow, where it becomes the decision's Row.
    int Number;
    // Tests read only the class chain, plus HasScrollStyle for row 30; the switches are checked
    // later, in ApplyRow.
    bool (*Test)(const TSkinControlFacts&);
};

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
// A form placed as a control matches row 33, except a DC edit, which is left to row 34.
bool IsEmbeddedForm(const TSkinControlFacts& f) { return !IsDcEdit(f) && SkinClassIs(f.Ancestry, L"TCustomForm"); }

// Scanned in this order: the first row whose test passes and whose ApplyRow gives a decision wins,
// so the order settles overlaps. For example, a TBitBtn, which is also a TButton, is settled at
// row 24 before row 31 is tried, and scrolling controls are settled before buttons and edits.
constexpr TRow kRows[] = {
    {1, IsTabControl},   {2, IsToolButton},    {3, IsTabSet},      {4, IsTabSheet},     {5, IsTabbedNotebook},
    {6, IsMvcPanel},     {7, IsCheckBox},      {8, IsSpin},        {9, IsMediaPlayer},  {10, IsNavigator},
    {11, IsRzCheck},     {12, IsRzRadio},      {13, IsCxCheck},    {14, IsGroupBox},    {15, IsRadioButton},
    {16, IsToolBar},     {17, IsStatusBar},    {18, IsProgressBar}, {19, IsTntCombo},   {20, IsComboBox},
    {21, IsDateTimePicker}, {22, IsRichEdit},  {23, IsOtherRichEdit}, {24, IsBitBtn},   {25, IsSpeedButton},
    {26, IsPanel},       {27, IsTreeList},     {28, IsMemo},       {29, IsGrid},        {30, IsScrolling},
    {31, IsButton},      {32, IsEdit},         {33, IsEmbeddedForm}, {34, IsDcEdit},
};

// The row's decision when its switch is set; nothing when it is missing (the row is passed over).
std::optional<TSkinDecision> ApplyRow(int row, const TSkinControlFacts& f, const TSkinDispatchContext& c) {
    const TSkinControlTypes s = c.Switches;
    // Tab rows need both the xcTab switch and a tabs element in the skin.
    const bool tabs = Has(s, xcTab) && c.HasTabsElement;
    // Rows 6, 24, 33 and 34 always give a decision, whatever the switches, so the scan ends there.
    // Every other row gives nothing when its condition is off, and the scan goes on.
    switch (row) {
    case 1: {
        if (!tabs) return std::nullopt;
        if (!SkinClassIs(f.Ancestry, L"TPageControl")) {
            TSkinDecision d = Skin(row, TSkinKind::Tab);
            d.Mode = 2;
            return d;
        }
        // A page control gets Tab when TabsStyle is set and TabBtn otherwise.
        return Skin(row, f.TabsStyle ? TSkinKind::Tab : TSkinKind::TabBtn);
    }
    case 2:
        // Settled only when the frame is skinned: no skin object, just the menu-item handlers
        // action.
        if (!c.FrameSkinned) return std::nullopt;
        return WithAction(Skin(row, TSkinKind::None), TSkinDispatchAction::MenuItemHandlers);
    case 3: return tabs ? std::optional(Skin(row, TSkinKind::Tab31)) : std::nullopt;
    case 4: return tabs ? std::optional(Skin(row, TSkinKind::TabSheet)) : std::nullopt;
    case 5: return tabs ? std::optional(Skin(row, TSkinKind::Tab)) : std::nullopt;
    // Always settled: no skin for the panel itself, with its children handled after it.
    case 6: return WithChildren(Skin(row, TSkinKind::None), TSkinChildren::After);
    case 7: return Has(s, xcCheckBox) ? std::optional(Skin(row, TSkinKind::CheckBox)) : std::nullopt;
    case 8: return Has(s, xcSpin) ? std::optional(Skin(row, TSkinKind::UpDown)) : std::nullopt;
    case 9: return Has(s, xcButton) ? std::optional(Skin(row, TSkinKind::MediaPlayer)) : std::nullopt;
    case 10:
        if (!Has(s, xcPanel)) return std::nullopt;
        return WithChildren(Skin(row, TSkinKind::Box, true), TSkinChildren::After);
    case 11:
    case 12:
    case 13: {
        // Rows 11 to 13 share one shape: row 12 (radio buttons) needs xcRadioButton, and rows 11
        // and 13 need xcCheckBox.
        const TSkinControlType needed = row == 12 ? xcRadioButton : xcCheckBox;
        if (!Has(s, needed)) return std::nullopt;
        TSkinDecision d = Skin(row, TSkinKind::ObjImage, true);
        // Row 11 gives glyph 1, row 12 glyph 2 and row 13 glyph 3; NewSkin copies the value into
        // the TSkinObjImage.
        d.GlyphKind = row - 10;
        return d;
    }
    case 14:
        if (!Has(s, xcPanel)) return std::nullopt;
        return WithChildren(Skin(row, TSkinKind::GroupBox), TSkinChildren::Before);
    case 15: return Has(s, xcRadioButton) ? std::optional(Skin(row, TSkinKind::RadioButton)) : std::nullopt;
    case 16:
        if (!Has(s, xcToolbar)) return std::nullopt;
        // A plain box, plus the ToolBarSetup action.
        return WithAction(Skin(row, TSkinKind::Box), TSkinDispatchAction::ToolBarSetup);
    case 17: return Has(s, xcStatusBar) ? std::optional(Skin(row, TSkinKind::StatusBar)) : std::nullopt;
    case 18: return Has(s, xcProgress) ? std::optional(Skin(row, TSkinKind::Progress)) : std::nullopt;
    case 19:
    case 20: return Has(s, xcCombo) ? std::optional(Skin(row, TSkinKind::ComBox)) : std::nullopt;
    case 21:
        if (!Has(s, xcEdit)) return std::nullopt;
        // UpDownOrTime picks the edit skin; otherwise the date-time skin.
        return Skin(row, f.UpDownOrTime ? TSkinKind::Edit : TSkinKind::DateTime);
    case 22:
    case 23:
    case 27:
    case 28:
    case 29:
    // Rich edits, tree lists, memos, grids and scrolling controls all get the scroll-bar kind,
    // which MakeControlSkin turns into TSkinListView for a list view.
    case 30: return Has(s, xcScrollbar) ? std::optional(Skin(row, TSkinKind::Scrollbar)) : std::nullopt;
    case 24:
        // Without its switch a bit button stays as it is: the push-button row below must not take it.
        return Skin(row, Has(s, xcBitBtn) ? TSkinKind::BitButton : TSkinKind::None);
    case 25: return Has(s, xcSpeedButton) ? std::optional(Skin(row, TSkinKind::SpeedButton)) : std::nullopt;
    case 26:
        if (!Has(s, xcPanel)) return std::nullopt;
        return WithChildren(Skin(row, TSkinKind::Box, true), TSkinChildren::Before);
    case 31: return Has(s, xcButton) ? std::optional(Skin(row, TSkinKind::Button)) : std::nullopt;
    case 32: return Has(s, xcEdit) ? std::optional(Skin(row, TSkinKind::Edit)) : std::nullopt;
    // No switch is checked: a form inside a form is always boxed in skin colour, with children
    // mode Owned.
    case 33: return WithChildren(Skin(row, TSkinKind::Box, true), TSkinChildren::Owned);
    case 34:
        // One button with the combo switch gives a combo skin, and no buttons with the edit switch
        // gives an edit skinned through its handle. Any other case, such as two buttons, settles
        // on no skin and ends the scan.
        if (f.NumButtons == 1 && Has(s, xcCombo)) return Skin(row, TSkinKind::ComBox);
        if (f.NumButtons == 0 && Has(s, xcEdit)) {
            TSkinDecision d = Skin(row, TSkinKind::Edit);
            d.ByHandle = true;
            return d;
        }
        return Skin(row, TSkinKind::None);
    default: return std::nullopt;
    }
}

// The kind word of the first Skin3rd line for the class; empty when there is none.
String ThirdPartyKind(const TStrings& lines, const String& className) {
    // Both the class name and each line are lowercased, so matching ignores case and the result is
    // lowercase. For example, class TMyEdit and line TMYEDIT=Edit give the key tmyedit= and return
    // edit.
    const String key = LowerCase(className) + L"=";
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = LowerCase(lines[i]);
        // Lines shorter than the key, or for another class, are passed over; the first match wins.
        if (line.compare(0, key.size(), key) != 0) continue;
        // At most 50 characters after the equals sign, taken as they stand with no trimming.
        return line.substr(key.size(), 50);
    }
    return {};
}

// Every third-party decision carries kSkinRowThirdParty as its row.
TSkinDecision Third(TSkinKind kind, bool colour = false) { return Skin(kSkinRowThirdParty, kind, colour); }

TSkinDecision ThirdPartyByKind(const String& kind, const TSkinControlFacts& f, const TSkinDispatchContext& c) {
    const TSkinControlTypes s = c.Switches;
    // A switched-off or unknown kind still returns this decision, so a class listed in Skin3rd
    // never reaches the standard rows.
    const TSkinDecision none = Third(TSkinKind::None);
    auto when = [&](bool on, TSkinDecision d) { return on ? d : none; };
    if (kind == L"combobox") return when(Has(s, xcCombo), Third(TSkinKind::ComBox));
    // An edit also needs Bordered.
    if (kind == L"edit") return when(Has(s, xcEdit) && f.Bordered, Third(TSkinKind::Edit));
    if (kind == L"radiobutton") return when(Has(s, xcRadioButton), Third(TSkinKind::RadioButton));
    if (kind == L"panel")
        return when(Has(s, xcPanel), WithAction(Third(TSkinKind::Box, true), TSkinDispatchAction::Transparent));
    // The trackbar, button, mediaplayer, bitbtn, pngbitbtn and menubtn kinds depend on xcButton,
    // and datetimepicker depends on xcCombo.
    if (kind == L"trackbar")
        return when(Has(s, xcButton), WithAction(Third(TSkinKind::TrackBar), TSkinDispatchAction::Transparent));
    if (kind == L"button") return when(Has(s, xcButton), Third(TSkinKind::Button));
    if (kind == L"datetimepicker") return when(Has(s, xcCombo), Third(TSkinKind::DateTime));
    if (kind == L"mediaplayer") return when(Has(s, xcButton), Third(TSkinKind::MediaPlayer));
    if (kind == L"bitbtn") {
        // A TcxButton (own class only) whose Kind property reads cxbkDropDownButton, in any case,
        // becomes a menu button.
        const bool dropDown = SkinClassNamed(f.Ancestry, L"TcxButton") && SameText(f.KindProperty, L"cxbkDropDownButton");
        return when(Has(s, xcButton), Third(dropDown ? TSkinKind::MenuButton : TSkinKind::BitButton));
    }
    if (kind == L"pngbitbtn") {
        TSkinDecision d = Third(TSkinKind::BitButton);
        // NewSkin copies this property name into the TSkinBitButton.
        d.GraphicPropName = L"PngImage";
        return when(Has(s, xcButton), d);
    }
    if (kind == L"menubtn") return when(Has(s, xcButton), Third(TSkinKind::MenuButton));
    if (kind == L"speedbutton") return when(Has(s, xcSpeedButton), Third(TSkinKind::SpeedButton));
    if (kind == L"tab") return when(Has(s, xcTab) && c.HasTabsElement, Third(TSkinKind::Tab));
    if (kind == L"progress") return when(Has(s, xcProgress), Third(TSkinKind::Progress));
    if (kind == L"scrollbar")
        return when(Has(s, xcScrollbar), WithChildren(Third(TSkinKind::Scrollbar), TSkinChildren::After));
    if (kind == L"singlescrollbar") {
        TSkinDecision d = Third(TSkinKind::Scrollbar);
        d.Mode = 1;
        return when(Has(s, xcScrollbar), d);
    }
    // No skin of its own; with the scroll-bar switch the decision carries children mode
    // ScrollingOnly.
    if (kind == L"embedscrollbar") return when(Has(s, xcScrollbar), WithChildren(none, TSkinChildren::ScrollingOnly));
    // Applies whatever the switches.
    if (kind == L"container") return WithChildren(none, TSkinChildren::After);
    if (kind == L"groupbox") return when(Has(s, xcGroupBox), Third(TSkinKind::GroupBox, true));
    if (kind == L"advpagecontrol") {
        TSkinDecision d = Third(TSkinKind::AdvPage, true);
        // NewSkin copies PageKind 4 into the TSkinAdvPage.
        d.PageKind = 4;
        return when(Has(s, xcTab), d);
    }
    if (kind == L"radiogroup") {
        if (!Has(s, xcGroupBox)) return none;
        TSkinDecision d = Third(TSkinKind::GroupBox, true);
        // The group box needs the group-box switch; its items join only when radio buttons are
        // skinned too.
        if (Has(s, xcRadioButton)) d.Children = TSkinChildren::RadioGroupItems;
        return d;
    }
    if (kind == L"checkgroup") {
        if (!Has(s, xcPanel)) return none;
        // The panel switch admits a check group. Without xcGroupBox it gets no skin, but with
        // xcRadioButton it still carries CheckGroupItems.
        TSkinDecision d = Has(s, xcGroupBox) ? Third(TSkinKind::GroupBox, true) : none;
        if (Has(s, xcRadioButton)) d.Children = TSkinChildren::CheckGroupItems;
        return d;
    }
    if (kind == L"checkbox") return when(Has(s, xcCheckBox), Third(TSkinKind::CheckBox));
    return none;
}

}  // namespace

const std::span<const wchar_t* const> kSkinUnskinnedClasses{kUnskinned};

// Names the skin class for a kind, using the enum value as the index; None gives the empty string.
const wchar_t* SkinKindClassName(TSkinKind kind) {
    static constexpr const wchar_t* names[] = {
        L"",               L"TSkinTab",      L"TSkinTabBtn",      L"TSkinTab31",      L"TSkinTabSheet",
        L"TSkinAdvPage",   L"TSkinCheckBox", L"TSkinRadioButton", L"TSkinObjImage",   L"TSkinUpDown",
        L"TSkinMP",        L"TSkinBox",      L"TSkinBoxH",        L"TSkinGroupBox",   L"TSkinStatusBar",
        L"TSkinProgress",  L"TSkinComBox",   L"TSkinEdit",        L"TSkinDateTime",   L"TSkinScrollbar",
        L"TSkinSizer",     L"TSkinTrackBar", L"TSkinButton",      L"TSkinBitButton",  L"TSkinMenuButton",
        L"TSkinSpeedButton",
    };
    // Holds the table to one entry per kind, from None (0) through SpeedButton, which must stay
    // the last kind.
    static_assert(std::size(names) == static_cast<std::size_t>(TSkinKind::SpeedButton) + 1);
    return names[static_cast<int>(kind)];
}

bool SkinClassNamed(const std::vector<String>& ancestry, const wchar_t* name) {
    // Own class only, case-insensitively; an empty chain never matches.
    return !ancestry.empty() && SameText(ancestry.front(), name);
}

bool SkinClassIs(const std::vector<String>& ancestry, const wchar_t* base) {
    std::vector<const wchar_t*> standIns{base};
    for (const TBaseEntry& entry : BaseTable())
        if (SameText(entry.first, base)) standIns = entry.second;
    return std::any_of(ancestry.begin(), ancestry.end(), [&](const String& cls) {
        return std::any_of(standIns.begin(), standIns.end(), [&](const wchar_t* n) { return SameText(cls, n); });
    });
}

bool IsScrollingControl(const TSkinControlFacts& facts) {
    const auto& a = facts.Ancestry;
    return facts.HasScrollStyle || SkinClassIs(a, L"TListBox") || SkinClassIs(a, L"TCustomListBox") ||
           SkinClassIs(a, L"TCustomTreeView") || SkinClassIs(a, L"TScrollBox");
}

std::optional<TSkinDecision> SkinThirdPartyDecision(const TSkinControlFacts& facts,
                                                     const TSkinDispatchContext& context) {
    // Nothing without a Skin3rd list or a class chain; the lookup uses only the control's own
    // class name.
    if (context.Skin3rd == nullptr || facts.Ancestry.empty()) return std::nullopt;
    const String kind = ThirdPartyKind(*context.Skin3rd, facts.Ancestry.front());
    // No line, or nothing after the equals sign, leaves the control to the standard rules.
    if (kind.empty()) return std::nullopt;
    // nil settles the control on no skin and keeps the standard rows off it.
    if (kind == L"nil") return Third(TSkinKind::None);
    return ThirdPartyByKind(kind, facts, context);
}

TSkinDecision SkinControlDecision(const TSkinControlFacts& facts, const TSkinDispatchContext& context) {
    // The disable tag comes before everything else, including Skin3rd lines.
    if (facts.Tag == context.DisableTag) {
        TSkinDecision d = Skin(kSkinRowDisabled, TSkinKind::None);
        const String name = facts.Ancestry.empty() ? String() : LowerCase(facts.Ancestry.front());
        // An own class name containing radiogroup or checkgroup, such as TMyRadioGroup lowered to
        // tmyradiogroup, that has children also gets the action that disables those children.
        if (facts.HasChildren && (Pos(L"radiogroup", name) > 0 || Pos(L"checkgroup", name) > 0))
            d.Action = TSkinDispatchAction::DisableGroupChildren;
        return d;
    }
    if (std::optional<TSkinDecision> third = SkinThirdPartyDecision(facts, context)) return *third;
    // These own classes are excluded outright, but only after Skin3rd, so a Skin3rd line can still
    // skin them.
    if (NamedAny(facts.Ancestry, {L"TDBCOMBOBOXEH", L"TFRDESIGNERPAGE", L"TFRPBOX"}))
        return Skin(kSkinRowExcluded, TSkinKind::None);
    // A row whose test passes but whose ApplyRow declines yields nothing, and the scan continues.
    for (const TRow& row : kRows) {
        if (!row.Test(facts)) continue;
        if (std::optional<TSkinDecision> d = ApplyRow(row.Number, facts, context)) return *d;
    }
    // No row matched, or every matching row declined.
    return Skin(kSkinRowNone, TSkinKind::None);
}

int SkinTableRowOf(const std::vector<String>& ancestry) {
    // Only the chain is set; every other fact keeps its default and no switches are involved. The
    // result is the first row whose test passes, even one that ApplyRow would decline, and 0 when
    // none passes.
    TSkinControlFacts facts;
    facts.Ancestry = ancestry;
    for (const TRow& row : kRows)
        if (row.Test(facts)) return row.Number;
    return 0;
}

TSkinDecision SkinGroupItemDecision(const String& itemClassName, bool radioGroup) {
    // An item class containing TRZ, in any case, gets the image-glyph skin: glyph 2 for a radio
    // group and 1 for a check group, the same numbers rows 12 and 11 use.
    if (Pos(L"TRZ", UpperCase(itemClassName)) > 0) {
        TSkinDecision d = Third(TSkinKind::ObjImage, true);
        d.GlyphKind = radioGroup ? 2 : 1;
        return d;
    }
    return Third(radioGroup ? TSkinKind::RadioButton : TSkinKind::CheckBox);
}

namespace {

// The window tab-stop style bit.
constexpr std::uint32_t kTabStop = 0x10000;
constexpr std::uint32_t kSizeBoxOrGrip = 0x18;  // SBS_SIZEBOX, SBS_SIZEGRIP

// Reads the button type in the style's low bits, and the order of the tests matters. Type 5 has
// bit 4 set, but (style & 5) == 5 catches it as a check box before the radio test. Type 9 passes
// the owner-drawn test, since 9 & 0xB is 9, and then (style & 9) == 9 makes it a radio button.
// Types 0 and 1 fall through to Button.
TSkinKind RawButtonKind(std::uint32_t style) {
    // Split buttons and command links (types 0xC to 0xF) would pass the bit tests below as check
    // boxes and radio buttons and lose their text: they keep their own drawing.
    if ((style & 0xF) >= 0xC) return TSkinKind::None;
    if ((style & 0xB) == 0xB) return TSkinKind::None;  // owner-drawn
    if ((style & 7) == 7 || (style & 0x80) != 0) return TSkinKind::None;  // group box, bitmap button
    // Types 2, 3, 6 and 0xA are caught here.
    if ((style & 3) == 3 || (style & 2) != 0) return TSkinKind::CheckBox;
    if ((style & 5) == 5) return TSkinKind::CheckBox;
    if ((style & 9) == 9 || (style & 4) != 0) return TSkinKind::RadioButton;
    return TSkinKind::Button;
}

TSkinKind RawKind(const String& name, std::uint32_t style) {
    if (name == L"button") return RawButtonKind(style);
    // A value of 1 in the low two bits stays unskinned; 0, 2 and 3 get the combo skin.
    if (name == L"combobox") return (style & 3) != 1 ? TSkinKind::ComBox : TSkinKind::None;
    if (name == L"comboboxex32") return TSkinKind::ComBox;
    // A size grip or size box is a scroll bar without a tab stop; a plain scroll bar without one
    // is no grip, and painting it as one would blank it out.
    if (name == L"scrollbar")
        return (style & kTabStop) == 0 && (style & kSizeBoxOrGrip) != 0 ? TSkinKind::Sizer : TSkinKind::None;
    // A dialog-class window without the tab-stop bit gets BoxH, which also sets children Before
    // below.
    if (name == L"#32770") return (style & kTabStop) == 0 ? TSkinKind::BoxH : TSkinKind::None;
    if (name == L"tcheckbox") return TSkinKind::CheckBox;
    if (name == L"tcombobox") return TSkinKind::ComBox;
    if (name == L"tbutton") return TSkinKind::Button;
    if (name == L"tprogressbar") return TSkinKind::Progress;
    // A tab control with style bit 0x2000 set stays unskinned.
    if (name == L"systabcontrol32") return (style & 0x2000) == 0 ? TSkinKind::Tab : TSkinKind::None;
    if (name == L"edit") return TSkinKind::Edit;
    return TSkinKind::None;
}

}  // namespace

TSkinDecision SkinRawWindowDecision(const String& className, std::uint32_t style) {
    // Names are compared lowercased, so the class name's case does not matter.
    const String name = LowerCase(className);
    TSkinDecision d;
    d.Kind = RawKind(name, style);
    // Any chosen kind is applied through the window handle.
    d.ByHandle = d.Kind != TSkinKind::None;
    d.OnFirstChild = name == L"comboboxex32";
    if (d.Kind == TSkinKind::BoxH) d.Children = TSkinChildren::Before;
    // These panel classes keep kind None, so ByHandle stays false, but they get children Before
    // and the Recolour action.
    if (name == L"tpanel" || name == L"ttntpanel.unicodeclass" || name == L"ttntsilentpaintpanel.unicodeclass") {
        d.Children = TSkinChildren::Before;
        d.Action = TSkinDispatchAction::Recolour;
    }
    // Recolour only, with no children mode.
    if (name == L"tsilentpaintpanel") d.Action = TSkinDispatchAction::Recolour;
    return d;
}
