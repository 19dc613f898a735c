// Which control skin a control gets, as plain functions of what can be read off the control: its
// class chain (names), a few facts about its state, the skin component's switches, DisableTag and
// Skin3rd lines. The skinned window (SkinForm) gathers the facts, asks here, and makes the skin
// the answer names; tables of cases test the decisions without a window.
//
// The order for a framework control: a Tag equal to DisableTag keeps it unskinned; a Skin3rd line
// for its class decides next; then the rows of a fixed table are tried in order, and the first
// that applies (its control test holds and its switch is set) decides. A row whose switch is
// missing is passed over, so a later row may still take the control; the bit-button row alone
// ends the table when its switch is missing. Windows without a framework control (system dialogs)
// are decided by window class name and style instead, and no switch applies to them.
//
// Class tests name the classes of the usual component library; one table (SkinDispatchRules.cpp)
// says which of this framework's classes stand for them (a TPageControl for any tab control, say). A class test
// holds for descendants too; a quoted name (SkinClassNamed) is an exact class name, any case.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/rtl/StringList.h"
#include "framework/rtl/System.h"
#include "skin/window/SkinSwitches.h"

// The control skins, one row each: the kind a decision names and the class made for it. The kind's
// enumerator and name come from here, and so does the skin made for it (SkinControlFactory.cpp):
// a new control skin is a row here, its files, and the rule rows that name it.
#define FV_CONTROL_SKINS(SKIN)              \
    SKIN(Tab, TSkinTab)                     \
    SKIN(TabBtn, TSkinTabBtn)               \
    SKIN(Tab31, TSkinTab31)                 \
    SKIN(TabSheet, TSkinTabSheet)           \
    SKIN(AdvPage, TSkinAdvPage)             \
    SKIN(CheckBox, TSkinCheckBox)           \
    SKIN(RadioButton, TSkinRadioButton)     \
    SKIN(ObjImage, TSkinObjImage)           \
    SKIN(UpDown, TSkinUpDown)               \
    SKIN(MediaPlayer, TSkinMP)              \
    SKIN(Box, TSkinBox)                     \
    SKIN(BoxH, TSkinBoxH)                   \
    SKIN(GroupBox, TSkinGroupBox)           \
    SKIN(StatusBar, TSkinStatusBar)         \
    SKIN(Progress, TSkinProgress)           \
    SKIN(ComBox, TSkinComBox)               \
    SKIN(Edit, TSkinEdit)                   \
    SKIN(DateTime, TSkinDateTime)           \
    SKIN(Scrollbar, TSkinScrollbar)         \
    SKIN(Sizer, TSkinSizer)                 \
    SKIN(TrackBar, TSkinTrackBar)           \
    SKIN(Button, TSkinButton)               \
    SKIN(BitButton, TSkinBitButton)         \
    SKIN(MenuButton, TSkinMenuButton)       \
    SKIN(SpeedButton, TSkinSpeedButton)

// The skin classes a decision can name: None, then one per row above, in its order.
enum class TSkinKind {
    None,
#define FV_SKIN_KIND(kind, skinClass) kind,
    FV_CONTROL_SKINS(FV_SKIN_KIND)
#undef FV_SKIN_KIND
};
// The kinds, None included.
constexpr int kSkinKindCount = 1
#define FV_SKIN_KIND(kind, skinClass) +1
    FV_CONTROL_SKINS(FV_SKIN_KIND)
#undef FV_SKIN_KIND
    ;
// "TSkinTab", ...; "" for None.
const wchar_t* SkinKindClassName(TSkinKind kind);

// What happens to a control's children besides (or instead of) its own skin.
enum class TSkinChildren {
    None,
    Before,           // each child control is dispatched, then the control's own skin is made
    After,            // the control's own skin first, then each child control is dispatched
    Owned,            // the components the control owns are dispatched (a form placed inside the window)
    ScrollingOnly,    // each child that is a scrolling control gets a TSkinScrollbar, nothing else
    RadioGroupItems,  // each child gets a radio skin (SkinGroupItemDecision), then the control's own
    CheckGroupItems,  // each child gets a check skin (SkinGroupItemDecision), then the control's own
};

// Things done to a control besides making its skin.
enum class TSkinDispatchAction {
    None,
    DisableGroupChildren,  // each child control's Tag becomes DisableTag
    MenuItemHandlers,      // the tool button's MenuItem tree gets the skinned draw and measure handlers
    ToolBarSetup,          // Flat := True; the custom-draw handlers where unassigned; Menu's items skinned
    Transparent,           // the published Transparent := True
    Recolour,              // a raw window's framework control gets the skin's face colour
};

struct TSkinDecision {
    TSkinKind Kind = TSkinKind::None;
    bool UseSkinColor = false;  // the control's Color becomes the skin's face colour
    bool ByHandle = false;      // attached by window handle, not through the framework control
    bool OnFirstChild = false;  // attached to the window's first child window instead
    int Mode = 0;
    int GlyphKind = 0;          // TSkinObjImage
    int PageKind = 0;           // TSkinAdvPage
    const wchar_t* GraphicPropName = L"";  // TSkinBitButton: the glyph comes from this graphic property
    TSkinChildren Children = TSkinChildren::None;
    TSkinDispatchAction Action = TSkinDispatchAction::None;
    // Which rule decided: the table's row (1 to 34), or one of the values below.
    int Row = 0;
    friend bool operator==(const TSkinDecision&, const TSkinDecision&) = default;
};
constexpr int kSkinRowNone = 0;        // no rule took the control
constexpr int kSkinRowDisabled = -1;   // its Tag is DisableTag
constexpr int kSkinRowThirdParty = -2; // a Skin3rd line decided
constexpr int kSkinRowExcluded = -3;   // a class that is always left alone

// What the dispatch reads off a framework control.
struct TSkinControlFacts {
    // The class chain, the control's own class first (any case).
    std::vector<String> Ancestry;
    int Tag = 0;
    bool HasChildren = false;
    // A windowed control with WS_HSCROLL or WS_VSCROLL.
    bool HasScrollStyle = false;
    // A page control whose Style is tsTabs.
    bool TabsStyle = true;
    // A date-time picker in up-down mode or of the time kind.
    bool UpDownOrTime = false;
    // The integer property NumButtons; -1 without one.
    Int64 NumButtons = -1;
    // The window rectangle differs in size from the client rectangle (the control has a border).
    bool Bordered = true;
    // The enumeration property Kind's identifier; empty without one.
    String KindProperty;
};

// What the dispatch reads off the skinned window and the skin.
struct TSkinDispatchContext {
    TSkinControlTypes Switches = kDefaultSkinControls;
    int DisableTag = 99;
    const TStrings* Skin3rd = nullptr;  // none: no line applies
    bool HasTabsElement = false;        // the skin has a Tabs element
    bool FrameSkinned = false;          // the window's frame is skin-drawn
};

// The framework classes that stay unskinned on purpose: they have no window or look of their own
// to skin (labels, images, bevels, splitters, the video window, the base classes) or are not
// controls inside a window (the hint window).
extern const std::span<const wchar_t* const> kSkinUnskinnedClasses;

// True when the chain holds base or one of the framework classes that stand for it.
bool SkinClassIs(const std::vector<String>& ancestry, const wchar_t* base);
// True when the control's own class is name (any case).
bool SkinClassNamed(const std::vector<String>& ancestry, const wchar_t* name);
// A scrolling control: a windowed control with a scroll-bar style, or a list box, tree view or
// scroll box.
bool IsScrollingControl(const TSkinControlFacts& facts);

// The whole decision for a framework control (after OnSkinControl passed on it).
TSkinDecision SkinControlDecision(const TSkinControlFacts& facts, const TSkinDispatchContext& context);
// The Skin3rd line for the class: handled (a decision, possibly no skin) or not (nothing).
std::optional<TSkinDecision> SkinThirdPartyDecision(const TSkinControlFacts& facts, const TSkinDispatchContext& context);
// The table's row whose control test holds for the chain, switches and state aside; 0 when only
// the catch-all row (anything but a form: nothing) would take it. Finds classes no row covers.
int SkinTableRowOf(const std::vector<String>& ancestry);
// The skin of an item of a radio or check group (Skin3rd kinds "radiogroup" and "checkgroup").
TSkinDecision SkinGroupItemDecision(const String& itemClassName, bool radioGroup);

// The decision for a child window without a framework control, by its class name (any case) and
// style. ByHandle is set on every skin made; Children Before dispatches its own child windows.
TSkinDecision SkinRawWindowDecision(const String& className, std::uint32_t style);
