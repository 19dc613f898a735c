// The skinned window's controls: each gets the control skin SkinDispatchRules decides for it.
//
// The walks go over a snapshot of the controls taken before the first one is dispatched, and
// skip a control freed meanwhile: the application's OnSkinControl may free controls.
#include <algorithm>
#include <unordered_set>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/Control.h"
#include "framework/controls/Menus.h"
#include "framework/controls/WinControl.h"
#include "framework/forms/Form.h"
#include "framework/rtl/StringUtils.h"
#include "skin/SkinButton.h"
#include "skin/SkinCheckBox.h"
#include "skin/SkinComBox.h"
#include "skin/SkinContainers.h"
#include "skin/SkinData.h"
#include "skin/SkinDateTime.h"
#include "skin/SkinDispatchRules.h"
#include "skin/SkinEdit.h"
#include "skin/SkinForm.h"
#include "skin/SkinListView.h"
#include "skin/SkinMediaPlayer.h"
#include "skin/SkinProgress.h"
#include "skin/SkinScrollbar.h"
#include "skin/SkinSizer.h"
#include "skin/SkinTab.h"
#include "skin/SkinTrackBar.h"
#include "skin/SkinUpDown.h"

namespace {

// Remembers which of the components it watches were freed.
class TFreeWatch : public TComponent {
public:
    explicit TFreeWatch(TComponent* owner) : TComponent(owner) {}
    template <class T>
    void Watch(const std::vector<T*>& components) {
        for (T* c : components) FreeNotification(c);
    }
    bool Freed(const TComponent* component) const { return freed_.contains(component); }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove) freed_.insert(component);
        TComponent::Notification(component, operation);
    }

private:
    std::unordered_set<const TComponent*> freed_;
};

std::vector<String> AncestryOf(const TPersistent& object) {
    std::vector<String> names;
    for (TClass c = object.ClassType(); c != nullptr; c = c->Parent) names.emplace_back(c->Name);
    return names;
}

TSkinControlFacts FactsOf(TControl& control) {
    TSkinControlFacts f;
    f.Ancestry = AncestryOf(control);
    f.Tag = control.Tag();
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    f.HasChildren = windowed != nullptr && windowed->ControlCount() > 0;
    if (windowed != nullptr && windowed->HandleAllocated()) {
        HWND handle = windowed->HandleIfAllocated();
        const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
        f.HasScrollStyle = (style & (WS_HSCROLL | WS_VSCROLL)) != 0;
        RECT window, client;
        GetWindowRect(handle, &window);
        GetClientRect(handle, &client);
        f.Bordered = window.right - window.left != client.right || window.bottom - window.top != client.bottom;
    }
    const String style = GetEnumPropByName(&control, L"Style");
    f.TabsStyle = style.empty() || SameText(style, L"tsTabs");
    f.UpDownOrTime = SameText(GetEnumPropByName(&control, L"DateMode"), L"dmUpDown") ||
                     SameText(GetEnumPropByName(&control, L"Kind"), L"dtkTime");
    f.NumButtons = GetOrdPropByName(&control, L"NumButtons");
    f.KindProperty = GetEnumPropByName(&control, L"Kind");
    return f;
}

TSkinDispatchContext ContextOf(TSkinData& skinData, bool frameSkinned) {
    TSkinDispatchContext context;
    context.Switches = skinData.SkinControls();
    context.DisableTag = skinData.DisableTag();
    context.Skin3rd = skinData.Skin3rd();
    context.HasTabsElement = skinData.Description().Tabs.has_value();
    context.FrameSkinned = frameSkinned;
    return context;
}

}  // namespace

// ---- the walks ----

void TSkinForm::SkinAllControls(TCustomForm& form) {
    // Any earlier control skins are purged and the set of pages waiting to be shown is emptied
    // before the walk starts again.
    PurgeControlSkins();
    waitingPages_.clear();
    // Owned controls go first. The tab-order pass then picks up what they did not reach.
    SkinChildren(form);
    // Controls the form does not own (made at run time by another owner) are in its tab order.
    const std::vector<TWinControl*> tabOrder = form.GetTabOrderList();
    // The watch is armed on the whole list before the first SkinControl call, so a control freed
    // by the application's handler is skipped rather than touched.
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(tabOrder);
    // IsHandleSkinned also counts a control without a handle, or one carrying the disable tag, as
    // done, so the tab-order pass skips both.
    for (TWinControl* control : tabOrder)
        if (!watch.Freed(control) && !IsHandleSkinned(*control)) SkinControl(*control, &form);
}

void TSkinForm::PageShowing(TWinControl& page) {
    // This acts once per page: erase returns 0 for a page that was never deferred or was already
    // handled. The page leaves the set even when form_ is null.
    if (waitingPages_.erase(&page) == 0 || form_ == nullptr) return;
    // These are controls owned by the form anywhere inside the page, however deeply nested.
    std::vector<TControl*> controls;
    for (int i = 0; i < form_->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(form_->Components(i)); control != nullptr && page.ContainsControl(control))
            controls.push_back(control);
    std::vector<TWinControl*> tabOrder = form_->GetTabOrderList();
    // The tab-order list is narrowed to the windows inside this page only.
    std::erase_if(tabOrder, [&](TWinControl* control) { return !page.ContainsControl(control); });
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(controls);
    // Both lists are watched, because skinning the owned controls may free controls that are also
    // in the tab order.
    watch.Watch(tabOrder);
    for (TControl* control : controls)
        if (!watch.Freed(control)) SkinControl(*control, form_);
    for (TWinControl* control : tabOrder)
        if (!watch.Freed(control) && !IsHandleSkinned(*control)) SkinControl(*control, form_);
}

// The snapshot comes from ownership (Components), not from parentage (Controls).
void TSkinForm::SkinChildren(TComponent& component) {
    std::vector<TControl*> controls;
    for (int i = 0; i < component.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(component.Components(i))) controls.push_back(control);
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(controls);
    // The owner is handed to OnSkinControl as the form only when it is itself a control; otherwise
    // null is passed.
    auto* form = dynamic_cast<TControl*>(&component);
    for (TControl* control : controls)
        if (!watch.Freed(control)) SkinControl(*control, form);
    // Popup menus are switched to owner-draw only after every owned control has been dispatched.
    SetPopupMenusOwnerDraw(&component, true);
}

// This walks by parentage (Controls), so it reaches children that the container does not own.
void TSkinForm::SkinContainedControls(TWinControl& control) {
    std::vector<TControl*> children;
    for (int i = 0; i < control.ControlCount(); ++i) children.push_back(control.Controls(i));
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(children);
    for (TControl* child : children)
        if (!watch.Freed(child)) SkinControl(*child, &control);
}

// ---- one control ----

void TSkinForm::SkinControl(TControl& control, TControl* form) {
    // The context is rebuilt on every call, so it reflects the skin data's settings as they stand
    // at this moment.
    const TSkinDispatchContext context = ContextOf(*skinData_, frameSkinned_);

    // A control carrying the disable tag skips the parent, already-skinned and hidden-page checks
    // and the OnSkinControl hook. The rules still get to decide what happens to it.
    if (control.Tag() == context.DisableTag) {
        ApplyDecision(control, SkinControlDecision(FactsOf(control), context));
        return;
    }
    // A control inside a hidden, skinned tab sheet is deferred here. PageShowing comes back to it
    // once that page is shown.
    if (control.Parent() == nullptr || IsControlSkinned(control) || WaitsForPage(control)) return;
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
        try {
            // The handle is forced so that FactsOf below can read the window style and border. A
            // failure to create it skips the control instead of propagating the exception.
            windowed->HandleNeeded();
        } catch (const Exception&) {
            return;
        }
        if (!windowed->HandleAllocated()) return;
    }
    // Facts are taken only after the handle exists; otherwise HasScrollStyle and Bordered would
    // keep their defaults.
    const TSkinControlFacts facts = FactsOf(control);
    if (skinData_->OnSkinControl) {
        TComponent* answer = nullptr;
        // The application sees the control's own class name in upper case and may answer with a
        // skin component of its own.
        skinData_->OnSkinControl(this, skinData_, form, &control, UpperCase(facts.Ancestry.front()), answer);
        if (auto* skin = dynamic_cast<TSkinControl*>(answer)) {
            // Only a skin not already listed in controlSkins_ is initialised; it keeps the colour
            // setting it reports itself.
            if (std::find(controlSkins_.begin(), controlSkins_.end(), skin) == controlSkins_.end())
                skin->InitControl(this, skinData_, skin->ColorApplied(), &ControlCanvas());
            // Returning here bypasses ApplyDecision's child handling, so a panel's children are
            // walked explicitly.
            if (SkinClassIs(facts.Ancestry, L"TCustomPanel"))
                if (auto* panel = dynamic_cast<TWinControl*>(&control)) SkinContainedControls(*panel);
            return;
        }
    }
    ApplyDecision(control, SkinControlDecision(facts, context));
}

bool TSkinForm::SkinThirdParty(const String& className, TControl& control) {
    TSkinControlFacts facts = FactsOf(control);
    // The given class name replaces the control's own as the most-derived entry, so the
    // third-party rules match on that name while the remaining facts stay the control's.
    facts.Ancestry.front() = className;
    const TSkinDispatchContext context = ContextOf(*skinData_, frameSkinned_);
    const std::optional<TSkinDecision> decision = SkinThirdPartyDecision(facts, context);
    // When the rules give no decision, nothing is applied and the caller learns that from the
    // false result.
    if (!decision) return false;
    ApplyDecision(control, *decision);
    return true;
}

bool TSkinForm::IsControlSkinned(TControl& control) const {
    // A control can report itself as skinned by answering CM_SKINQUERY with 1. Otherwise a listed
    // skin must target it as its Control or its Overlay.
    if (control.Perform(CM_SKINQUERY) == 1) return true;
    return std::any_of(controlSkins_.begin(), controlSkins_.end(),
                       [&](const TSkinControl* skin) { return skin->Control() == &control || skin->Overlay() == &control; });
}

// A missing handle and the disable tag both count as skinned here, which keeps the tab-order
// passes off those windows.
bool TSkinForm::IsHandleSkinned(TWinControl& control) const {
    return !control.HandleAllocated() || control.Tag() == skinData_->DisableTag() ||
           control.Perform(CM_SKINQUERY) == 1;
}

bool TSkinForm::WaitsForPage(TControl& control) {
    // Every ancestor is checked, not only the nearest page. A hidden page without a TSkinTabSheet
    // skin does not defer the control, and the search continues outward. For example, a control on
    // a hidden unskinned page inside a hidden skinned page records the outer page.
    for (TWinControl* parent = control.Parent(); parent != nullptr; parent = parent->Parent()) {
        auto* page = dynamic_cast<TTabSheet*>(parent);
        if (page == nullptr || page->Visible()) continue;
        // Only a page with a skin hears its showing.
        const bool skinned = std::any_of(controlSkins_.begin(), controlSkins_.end(), [&](const TSkinControl* skin) {
            return skin->Control() == page && dynamic_cast<const TSkinTabSheet*>(skin) != nullptr;
        });
        if (!skinned) continue;
        waitingPages_.insert(page);
        return true;
    }
    return false;
}

void TSkinForm::DisableGroupChildren(TWinControl& control) {
    // Only direct children are tagged. Each one later goes through SkinControl's disable-tag
    // branch.
    for (int i = 0; i < control.ControlCount(); ++i) control.Controls(i)->SetTag(skinData_->DisableTag());
}

// ---- windows without a framework control ----

void TSkinForm::SkinChildWindows(HWND window) {
    // A snapshot: skinning a child may make windows (an up-down, a list).
    std::vector<HWND> children;
    // Only direct children are listed, in Z order.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        if (IsWindow(child) && (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) != 0) SkinChildWindow(child);
}

void TSkinForm::SkinChildWindow(HWND window) {
    // A window that already has a skin is never skinned twice.
    if (window == nullptr || FindSkinByHandle(window) != nullptr) return;
    // The buffer keeps one slot beyond the 100 passed in, so the class name always ends in a zero.
    wchar_t name[101]{};
    GetClassNameW(window, name, 100);
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    const TSkinDecision decision = SkinRawWindowDecision(name, style);
    // With Before, the children are skinned ahead of the window itself.
    if (decision.Children == TSkinChildren::Before) SkinChildWindows(window);
    if (decision.Action == TSkinDispatchAction::Recolour)
        if (TWinControl* control = FindControl(window)) control->SetColor(static_cast<TColor>(ButtonFaceColour()));
    // With OnFirstChild, the skin goes on the window's first child. A missing or already skinned
    // child stops the work here.
    const HWND target = decision.OnFirstChild ? GetWindow(window, GW_CHILD) : window;
    if (target == nullptr || (target != window && FindSkinByHandle(target) != nullptr)) return;
    // The skin is owned by this form, since there is no control to own it.
    if (TSkinControl* skin = MakeSkinOf(decision, this, nullptr)) skin->InitHandle(target, skinData_, this, &ControlCanvas());
}

// This is a linear search that returns the first skin bound to the handle.
TSkinControl* TSkinForm::FindSkinByHandle(HWND window) const {
    for (TSkinControl* skin : controlSkins_)
        if (skin->Handle() == window) return skin;
    return nullptr;
}

// ---- carrying a decision out ----

void TSkinForm::ApplyDecision(TControl& control, const TSkinDecision& decision) {
    // The order is: the decision's action, then children that must come before, then the control's
    // own skin, then children that come after, and finally owned components.
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    switch (decision.Action) {
    case TSkinDispatchAction::DisableGroupChildren:
        if (windowed != nullptr) DisableGroupChildren(*windowed);
        break;
    case TSkinDispatchAction::ToolBarSetup:
        // Flat is set through the property by name, so any control the rules send here gets it,
        // toolbar or not.
        SetPropByName(&control, L"Flat", L"True");
        if (auto* bar = dynamic_cast<TToolBar*>(&control)) {
            SetToolBarHandlers(*bar);
            // Every top-level item of the bar's main menu gets its handlers installed, together
            // with its submenu tree.
            if (TMainMenu* menu = bar->Menu())
                for (int i = 0; i < menu->Items()->Count(); ++i) SetItemTreeHandlers(menu->Items()->Items(i), true);
        }
        break;
    case TSkinDispatchAction::Transparent: SetPropByName(&control, L"Transparent", L"True"); break;
    case TSkinDispatchAction::MenuItemHandlers:
        if (auto* button = dynamic_cast<TToolButton*>(&control)) SetItemTreeHandlers(button->MenuItem(), true);
        break;
    // Recolour is carried out only by SkinChildWindow and does nothing here.
    case TSkinDispatchAction::Recolour:  // raw windows only
    case TSkinDispatchAction::None: break;
    }
    if (windowed != nullptr) {
        switch (decision.Children) {
        case TSkinChildren::Before: SkinContainedControls(*windowed); break;
        case TSkinChildren::RadioGroupItems: SkinGroupItems(*windowed, true); break;
        case TSkinChildren::CheckGroupItems: SkinGroupItems(*windowed, false); break;
        case TSkinChildren::ScrollingOnly: SkinScrollingChildren(*windowed); break;
        // After and Owned are handled once the skin is attached; they fall through here.
        default: break;
        }
    }
    if (TSkinControl* skin = MakeSkin(decision, control)) AttachSkin(*skin, decision, control);
    if (decision.Children == TSkinChildren::After && windowed != nullptr) SkinContainedControls(*windowed);
    // Owned children are dispatched even when the control is not windowed.
    if (decision.Children == TSkinChildren::Owned) SkinChildren(control);
}

TSkinControl* TSkinForm::MakeSkin(const TSkinDecision& decision, TControl& control) {
    // A handle-based skin is owned by the form; any other skin is owned by the control, and so
    // goes when the control is freed.
    TComponent* owner = decision.ByHandle ? static_cast<TComponent*>(this) : &control;
    return MakeSkinOf(decision, owner, &control);
}

TSkinControl* TSkinForm::MakeSkinOf(const TSkinDecision& decision, TComponent* owner, TControl* control) {
    switch (decision.Kind) {
    case TSkinKind::CheckBox: return new TSkinCheckBox(owner);
    case TSkinKind::RadioButton: return new TSkinRadioButton(owner);
    case TSkinKind::ObjImage: {
        auto* skin = new TSkinObjImage(owner);
        skin->GlyphKind = decision.GlyphKind;
        return skin;
    }
    case TSkinKind::MediaPlayer: return new TSkinMP(owner);
    case TSkinKind::Box: return new TSkinBox(owner);
    case TSkinKind::BoxH: return new TSkinBoxH(owner);
    case TSkinKind::GroupBox: return new TSkinGroupBox(owner);
    case TSkinKind::StatusBar: return new TSkinStatusBar(owner);
    case TSkinKind::Button: return new TSkinButton(owner);
    case TSkinKind::BitButton: {
        auto* skin = new TSkinBitButton(owner);
        skin->GraphicPropName = decision.GraphicPropName;
        return skin;
    }
    case TSkinKind::MenuButton: return new TSkinMenuButton(owner);
    case TSkinKind::SpeedButton: return new TSkinSpeedButton(owner);
    case TSkinKind::Tab: return new TSkinTab(owner);
    case TSkinKind::TabBtn: return new TSkinTabBtn(owner);
    case TSkinKind::Tab31: return new TSkinTab31(owner);
    case TSkinKind::TabSheet: return new TSkinTabSheet(owner);
    case TSkinKind::AdvPage: {
        auto* skin = new TSkinAdvPage(owner);
        skin->PageKind = decision.PageKind;
        return skin;
    }
    case TSkinKind::ComBox: return new TSkinComBox(owner);
    // A raw window has no control whose class could be checked, so it gets the plain scroll-bar
    // skin.
    case TSkinKind::Scrollbar: return control != nullptr ? MakeScrollbarSkin(*control, owner) : new TSkinScrollbar(owner);
    case TSkinKind::Sizer: return new TSkinSizer(owner);
    case TSkinKind::UpDown: return new TSkinUpDown(owner);
    case TSkinKind::Progress: return new TSkinProgress(owner);
    case TSkinKind::Edit: return new TSkinEdit(owner);
    case TSkinKind::DateTime: return new TSkinDateTime(owner);
    case TSkinKind::TrackBar: return new TSkinTrackBar(owner);
    case TSkinKind::None: return nullptr;
    }
    // Any value not listed in the switch gives no skin.
    return nullptr;
}

// A list view's scroll-bar skin also skins its header.
TSkinControl* TSkinForm::MakeScrollbarSkin(TControl& control, TComponent* owner) {
    // The whole class chain is checked, so descendants of TCustomListView qualify too.
    if (SkinClassIs(AncestryOf(control), L"TCustomListView")) return new TSkinListView(owner);
    return new TSkinScrollbar(owner);
}

void TSkinForm::ResetScrollbarSkin(HWND window) {
    // The walk runs backwards by index, so erasing an entry cannot shift one not yet visited; the
    // newest skins are seen first.
    for (std::size_t i = controlSkins_.size(); i-- > 0;) {
        auto* old = dynamic_cast<TSkinScrollbar*>(controlSkins_[i]);
        if (old == nullptr || old->Control() == nullptr) continue;
        // The skin still knows the window that was replaced; its control has the new one.
        auto* windowed = dynamic_cast<TWinControl*>(old->Control());
        // A skin matches either by the handle it still holds or by its control's current handle.
        if (old->Handle() != window && (windowed == nullptr || windowed->HandleIfAllocated() != window)) continue;
        TControl& control = *old->Control();
        // The skin's type and mode are read before it is released, since the replacement must copy
        // both.
        const bool listView = dynamic_cast<TSkinListView*>(old) != nullptr;
        const int mode = old->Mode();
        // The skin leaves the list before it restores and releases itself.
        controlSkins_.erase(controlSkins_.begin() + static_cast<std::ptrdiff_t>(i));
        if (old->State() != TSkinControlState::Destroyed) old->RestoreControl();
        old->ReleaseDelisted();
        // The new skin is owned by the control. Only the first match is replaced, because the
        // function returns right after.
        TSkinScrollbar* skin = listView ? new TSkinListView(&control) : new TSkinScrollbar(&control);
        skin->SetMode(mode);
        skin->InitScrollbar(&control, skinData_, this, &ControlCanvas());
        return;
    }
}

void TSkinForm::AttachSkin(TSkinControl& skin, const TSkinDecision& decision, TControl& control) {
    // A Mode of 0 leaves the skin's own default mode in place.
    if (decision.Mode != 0) skin.SetMode(decision.Mode);
    // Speed-button skins always use their own initialiser, whatever ByHandle says.
    if (auto* speed = dynamic_cast<TSkinSpeedButton*>(&skin)) {
        speed->InitSpeedButton(this, skinData_, &ControlCanvas());
    } else if (decision.ByHandle) {
        if (auto* windowed = dynamic_cast<TWinControl*>(&control))
            skin.InitHandle(windowed->Handle(), skinData_, this, &ControlCanvas());
    } else {
        skin.InitControl(this, skinData_, decision.UseSkinColor, &ControlCanvas());
    }
}

// radio is true for radio groups and false for check groups. Items are snapshotted but not
// watched, and each decision comes from the item's class name alone.
void TSkinForm::SkinGroupItems(TWinControl& group, bool radio) {
    std::vector<TControl*> items;
    for (int i = 0; i < group.ControlCount(); ++i) items.push_back(group.Controls(i));
    for (TControl* item : items) {
        const TSkinDecision decision = SkinGroupItemDecision(item->ClassName(), radio);
        if (TSkinControl* skin = MakeSkin(decision, *item)) AttachSkin(*skin, decision, *item);
    }
}

void TSkinForm::SkinScrollingChildren(TWinControl& control) {
    // Only direct children that pass IsScrollingControl get a skin.
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl& child = *control.Controls(i);
        if (!IsScrollingControl(FactsOf(child))) continue;
        // The decision is built here rather than by the rules: a scroll-bar skin on the
        // third-party row, with every other field left at its default.
        TSkinDecision decision;
        decision.Kind = TSkinKind::Scrollbar;
        decision.Row = kSkinRowThirdParty;
        if (TSkinControl* skin = MakeSkin(decision, child)) AttachSkin(*skin, decision, child);
    }
}
