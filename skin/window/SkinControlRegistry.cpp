// The walks go over a snapshot of the controls taken before the first one is dispatched, and
// skip a control freed meanwhile: the application's OnSkinControl may free controls.
#include "skin/window/SkinControlRegistry.h"

#include <algorithm>
#include <unordered_set>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/Control.h"
#include "framework/controls/Menus.h"
#include "framework/controls/WinControl.h"
#include "framework/forms/Form.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinControlFactory.h"
#include "skin/window/SkinData.h"
#include "skin/rules/SkinDispatchRules.h"
#include "skin/window/SkinForm.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinScrollbar.h"
#include "skin/controls/SkinSpeedButton.h"
#include "skin/controls/SkinTabSheet.h"

namespace {

// Remembers which of the components it watches were freed.
class TFreeWatch : public TComponent {
public:
    explicit TFreeWatch(TComponent* owner) : TComponent(owner) {}
    template <class T>
    void Watch(const std::vector<T*>& components) {
        // FreeNotification registers this watcher with each component, so the component's removal
        // reaches Notification. A watcher is made with a null owner for a single walk and is gone
        // when the walk's scope ends.
        for (T* c : components) FreeNotification(c);
    }
    bool Freed(const TComponent* component) const { return freed_.contains(component); }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        // Every opRemove notice counts as freed. The address is only compared later and is never
        // used to reach the component.
        if (operation == opRemove) freed_.insert(component);
        TComponent::Notification(component, operation);
    }

private:
    std::unordered_set<const TComponent*> freed_;
};

// Collects what the dispatch rules read of a control: its class chain, its Tag, whether it has
// child controls and, for a windowed control that already has a handle, whether that window has a
// scroll style and a border. The remaining facts come from published properties read by name.
TSkinControlFacts FactsOf(TControl& control) {
    TSkinControlFacts f;
    f.Ancestry = SkinClassChainOf(control);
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
        // A border is inferred whenever the window rectangle is bigger than the client rectangle:
        // 100x50 outside with a 96x46 client gives Bordered. Visible scroll bars shrink the client
        // too, so they also count.
        f.Bordered = window.right - window.left != client.right || window.bottom - window.top != client.bottom;
    }
    const String style = GetEnumPropByName(&control, L"Style");
    // An empty Style counts as tab style, the same as tsTabs.
    f.TabsStyle = style.empty() || SameText(style, L"tsTabs");
    // True for a control in up-down date mode or of time kind.
    f.UpDownOrTime = SameText(GetEnumPropByName(&control, L"DateMode"), L"dmUpDown") ||
                     SameText(GetEnumPropByName(&control, L"Kind"), L"dtkTime");
    f.NumButtons = GetOrdPropByName(&control, L"NumButtons");
    f.KindProperty = GetEnumPropByName(&control, L"Kind");
    return f;
}

// Copies into the context the rules read the skin component's switches, its disable tag and
// third-party setting, and whether the skin's description has a Tabs element. It is built afresh
// for each control, so a change to the component applies from the next dispatch on.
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

TSkinControlRegistry::TSkinControlRegistry(TSkinForm& window) : window_(window) {}

TSkinData* TSkinControlRegistry::SkinData() const { return window_.SkinData(); }

TCanvas* TSkinControlRegistry::Canvas() const { return &window_.ControlCanvas(); }

// ---- the list ----

void TSkinControlRegistry::Add(TSkinControl* skin) {
    // A skin that is already listed is ignored, so Add never makes a duplicate.
    if (std::find(skins_.begin(), skins_.end(), skin) == skins_.end()) skins_.push_back(skin);
}

void TSkinControlRegistry::Remove(TSkinControl* skin) {
    // Searches from the end and removes only the last occurrence; a skin that is not listed is
    // ignored.
    auto found = std::find(skins_.rbegin(), skins_.rend(), skin);
    if (found != skins_.rend()) skins_.erase(std::next(found).base());
}

void TSkinControlRegistry::ReleaseAll() {
    // The list is moved out before the loop, so a skin that calls Add or Remove during its release
    // works on the empty member list, not on the one being iterated.
    const std::vector<TSkinControl*> skins = std::move(skins_);
    skins_.clear();
    for (TSkinControl* skin : skins) {
        // A skin whose control is already destroyed has nothing to restore.
        if (skin->State() != TSkinControlState::Destroyed) skin->RestoreControl();
        // Its procedure stays in the chain until the release: it lets every message pass by
        // from now on, so what paints before then (the refresh that follows) paints natively.
        skin->SetActive(false);
        skin->ReleaseDelisted();
    }
}

void TSkinControlRegistry::Purge() {
    // The walk goes backwards, so erasing index i leaves the indices still to visit unchanged.
    for (std::size_t i = skins_.size(); i-- > 0;) {
        TSkinControl* skin = skins_[i];
        if (skin->State() != TSkinControlState::Destroyed) continue;
        // The window's hover pointer must not keep pointing at a skin that is about to be
        // released.
        if (skin == window_.HoverControl()) window_.SetHoverControl(nullptr);
        skins_.erase(skins_.begin() + static_cast<std::ptrdiff_t>(i));
        skin->ReleaseDelisted();
    }
}

// ---- the walks ----

void TSkinControlRegistry::SkinAllControls(TCustomForm& form) {
    // Destroyed skins are dropped first, so the IsControlSkinned checks during the walk cannot
    // match a dead skin's control. Waiting pages are cleared because this walk records them
    // afresh.
    Purge();
    waitingPages_.clear();
    SkinChildren(form);
    // Controls the form does not own (made at run time by another owner) are in its tab order.
    const std::vector<TWinControl*> tabOrder = form.GetTabOrderList();
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(tabOrder);
    for (TWinControl* control : tabOrder)
        if (!watch.Freed(control) && !IsHandleSkinned(*control)) SkinControl(*control, &form);
}

void TSkinControlRegistry::PageShowing(TWinControl& page) {
    TCustomForm* form = window_.Form();
    // Acts only for a page that a walk left waiting, and the erase makes that happen once per
    // wait. The page is dropped from the set even when the form is gone.
    if (waitingPages_.erase(&page) == 0 || form == nullptr) return;
    std::vector<TControl*> controls;
    // First the form's owned controls that lie inside the page, then the tab-order controls inside
    // it, which the form may not own. Both lists are watched before the first dispatch.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(form->Components(i)); control != nullptr && page.ContainsControl(control))
            controls.push_back(control);
    std::vector<TWinControl*> tabOrder = form->GetTabOrderList();
    std::erase_if(tabOrder, [&](TWinControl* control) { return !page.ContainsControl(control); });
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(controls);
    watch.Watch(tabOrder);
    for (TControl* control : controls)
        if (!watch.Freed(control)) SkinControl(*control, form);
    for (TWinControl* control : tabOrder)
        if (!watch.Freed(control) && !IsHandleSkinned(*control)) SkinControl(*control, form);
}

void TSkinControlRegistry::SkinChildren(TComponent& component) {
    std::vector<TControl*> controls;
    for (int i = 0; i < component.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(component.Components(i))) controls.push_back(control);
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(controls);
    // This is the form argument passed to each dispatch; it is null when component is not a
    // control.
    auto* form = dynamic_cast<TControl*>(&component);
    for (TControl* control : controls)
        if (!watch.Freed(control)) SkinControl(*control, form);
    window_.SetPopupMenusOwnerDraw(&component, true);
}

void TSkinControlRegistry::SkinContainedControls(TWinControl& control) {
    std::vector<TControl*> children;
    // Controls lists the parent's child controls whoever owns them, so this also reaches controls
    // that another owner made.
    for (int i = 0; i < control.ControlCount(); ++i) children.push_back(control.Controls(i));
    TLocal<TFreeWatch> watch(nullptr);
    watch.Watch(children);
    for (TControl* child : children)
        if (!watch.Freed(child)) SkinControl(*child, &control);
}

// ---- one control ----

void TSkinControlRegistry::SkinControl(TControl& control, TControl* form) {
    // The context is read again for every control, so it follows changes to the skin component.
    const TSkinDispatchContext context = ContextOf(*SkinData(), window_.FrameSkinned());

    // A control carrying the disable tag bypasses every check below and the application's handler,
    // and goes straight to the rules, which decide what it gets.
    if (control.Tag() == context.DisableTag) {
        ApplyDecision(control, SkinControlDecision(FactsOf(control), context));
        return;
    }
    // A control without a parent, one already skinned, or one on a hidden skinned page is not
    // dispatched. For the last case WaitsForPage records the page, so PageShowing dispatches the
    // control later.
    if (control.Parent() == nullptr || IsControlSkinned(control) || WaitsForPage(control)) return;
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
        try {
            // The handle is forced now because the facts read the window's style and rectangles. A
            // control that throws here, or still has no handle, is left unskinned.
            windowed->HandleNeeded();
        } catch (const Exception&) {
            return;
        }
        if (!windowed->HandleAllocated()) return;
    }
    const TSkinControlFacts facts = FactsOf(control);
    if (SkinData()->OnSkinControl) {
        TComponent* answer = nullptr;
        // The control's own class name goes to the handler in upper case, so TButton is passed as
        // TBUTTON. answer stays null unless the handler sets it.
        SkinData()->OnSkinControl(&window_, SkinData(), form, &control, UpperCase(facts.Ancestry.front()), answer);
        if (auto* skin = dynamic_cast<TSkinControl*>(answer)) {
            // A skin the application returns is initialised only if it is not listed yet, and it
            // keeps its own ColorApplied setting. For a control descending from TCustomPanel, the
            // contained controls are then dispatched one by one.
            if (std::find(skins_.begin(), skins_.end(), skin) == skins_.end())
                skin->InitControl(&window_, SkinData(), skin->ColorApplied(), Canvas());
            if (SkinClassIs(facts.Ancestry, L"TCustomPanel"))
                if (auto* panel = dynamic_cast<TWinControl*>(&control)) SkinContainedControls(*panel);
            return;
        }
    }
    // With no handler, or an answer that is not a skin, the rules decide.
    ApplyDecision(control, SkinControlDecision(facts, context));
}

// Dispatches control as if its own class were className, keeping its ancestors, through the
// third-party rules. It returns false and does nothing when those rules give no decision.
bool TSkinControlRegistry::SkinThirdParty(const String& className, TControl& control) {
    TSkinControlFacts facts = FactsOf(control);
    facts.Ancestry.front() = className;
    const TSkinDispatchContext context = ContextOf(*SkinData(), window_.FrameSkinned());
    const std::optional<TSkinDecision> decision = SkinThirdPartyDecision(facts, context);
    if (!decision) return false;
    ApplyDecision(control, *decision);
    return true;
}

bool TSkinControlRegistry::IsControlSkinned(TControl& control) const {
    // A control counts as skinned when it answers CM_SKINQUERY with 1, or when a listed skin holds
    // it as its control or its overlay.
    if (control.Perform(CM_SKINQUERY) == 1) return true;
    return std::any_of(skins_.begin(), skins_.end(),
                       [&](const TSkinControl* skin) { return skin->Control() == &control || skin->Overlay() == &control; });
}

// Counts as handled when there is no handle to skin, when the control carries the disable tag, or
// when it answers CM_SKINQUERY with 1; the skin list is not searched.
bool TSkinControlRegistry::IsHandleSkinned(TWinControl& control) const {
    return !control.HandleAllocated() || control.Tag() == SkinData()->DisableTag() ||
           control.Perform(CM_SKINQUERY) == 1;
}

bool TSkinControlRegistry::WaitsForPage(TControl& control) {
    // Climbs through every ancestor. The first hidden tab sheet that has a listed TSkinTabSheet
    // holds the control back; a hidden sheet without such a skin is passed over.
    for (TWinControl* parent = control.Parent(); parent != nullptr; parent = parent->Parent()) {
        auto* page = dynamic_cast<TTabSheet*>(parent);
        if (page == nullptr || page->Visible()) continue;
        // Only a page with a skin hears its showing.
        const bool skinned = std::any_of(skins_.begin(), skins_.end(), [&](const TSkinControl* skin) {
            return skin->Control() == page && dynamic_cast<const TSkinTabSheet*>(skin) != nullptr;
        });
        if (!skinned) continue;
        waitingPages_.insert(page);
        return true;
    }
    return false;
}

void TSkinControlRegistry::DisableGroupChildren(TWinControl& control) {
    // Puts the disable tag on each direct child, so each child takes the disable-tag path when it
    // is dispatched; grandchildren keep their tags.
    for (int i = 0; i < control.ControlCount(); ++i) control.Controls(i)->SetTag(SkinData()->DisableTag());
}

// ---- windows without a framework control ----

void TSkinControlRegistry::SkinChildWindows(HWND window) {
    // A snapshot: skinning a child may make windows (an up-down, a list).
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        if (IsWindow(child) && (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) != 0) SkinChildWindow(child);
}

void TSkinControlRegistry::SkinChildWindow(HWND window) {
    // A window that a listed skin already holds by handle is left as it is.
    if (window == nullptr || FindSkinByHandle(window) != nullptr) return;
    // Class names are cut at 100 characters, and the extra element keeps the buffer terminated.
    wchar_t name[101]{};
    GetClassNameW(window, name, 100);
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    const TSkinDecision decision = SkinRawWindowDecision(name, style);
    // When the decision asks for children first, they are skinned before the window itself, and
    // the recursion reaches their children too.
    if (decision.Children == TSkinChildren::Before) SkinChildWindows(window);
    if (decision.Action == TSkinDispatchAction::Recolour)
        if (TWinControl* control = FindControl(window))
            control->SetColor(static_cast<TColor>(SkinData()->Description().Colours.ButtonFace));
    // When the decision targets the first child, a window without children gets no skin, and a
    // child that is already skinned is not skinned twice.
    const HWND target = decision.OnFirstChild ? GetWindow(window, GW_CHILD) : window;
    if (target == nullptr || (target != window && FindSkinByHandle(target) != nullptr)) return;
    // A None decision makes no skin. Any other skin is owned by the skinned window object and
    // hooks the target by handle.
    if (TSkinControl* skin = MakeControlSkin(decision, &window_, nullptr))
        skin->InitHandle(target, SkinData(), &window_, Canvas());
}

TSkinControl* TSkinControlRegistry::FindSkinByHandle(HWND window) const {
    // A linear search that returns the first skin holding the handle.
    for (TSkinControl* skin : skins_)
        if (skin->Handle() == window) return skin;
    return nullptr;
}

// ---- carrying a decision out ----

void TSkinControlRegistry::ApplyDecision(TControl& control, const TSkinDecision& decision) {
    // Carries out a decision in a fixed order: its side action, the children the rules want
    // handled before the control, the control's own skin, then the children after it or the
    // components it owns.
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    switch (decision.Action) {
    case TSkinDispatchAction::DisableGroupChildren:
        if (windowed != nullptr) DisableGroupChildren(*windowed);
        break;
    case TSkinDispatchAction::ToolBarSetup:
        // Flat is set by name, so any control that publishes Flat gets it; the handlers are set
        // only for a TToolBar.
        SetPropByName(&control, L"Flat", L"True");
        if (auto* bar = dynamic_cast<TToolBar*>(&control)) {
            window_.ToolBars().SetHandlers(*bar);
            if (TMainMenu* menu = bar->Menu())
                for (int i = 0; i < menu->Items()->Count(); ++i)
                    window_.SetItemTreeHandlers(menu->Items()->Items(i), true);
        }
        break;
    case TSkinDispatchAction::Transparent: SetPropByName(&control, L"Transparent", L"True"); break;
    case TSkinDispatchAction::MenuItemHandlers:
        if (auto* button = dynamic_cast<TToolButton*>(&control))
            window_.SetItemTreeHandlers(button->MenuItem(), true);
        break;
    // Recolour takes effect only in SkinChildWindow; for a framework control it does nothing here.
    case TSkinDispatchAction::Recolour:  // raw windows only
    case TSkinDispatchAction::None: break;
    }
    if (windowed != nullptr) {
        switch (decision.Children) {
        case TSkinChildren::Before: SkinContainedControls(*windowed); break;
        case TSkinChildren::RadioGroupItems: SkinGroupItems(*windowed, true); break;
        case TSkinChildren::CheckGroupItems: SkinGroupItems(*windowed, false); break;
        case TSkinChildren::ScrollingOnly: SkinScrollingChildren(*windowed); break;
        default: break;
        }
    }
    if (TSkinControl* skin = MakeSkin(decision, control)) AttachSkin(*skin, decision, control);
    // After children are dispatched once the control's own skin is attached. Owned dispatches the
    // components the control owns, the same way SkinChildren does for a form.
    if (decision.Children == TSkinChildren::After && windowed != nullptr) SkinContainedControls(*windowed);
    if (decision.Children == TSkinChildren::Owned) SkinChildren(control);
}

TSkinControl* TSkinControlRegistry::MakeSkin(const TSkinDecision& decision, TControl& control) {
    // A by-handle skin is owned by the skinned window object and any other skin by its control.
    TComponent* owner = decision.ByHandle ? static_cast<TComponent*>(&window_) : &control;
    return MakeControlSkin(decision, owner, &control);
}

void TSkinControlRegistry::ResetScrollbarSkin(HWND window) {
    // Replaces the scroll-bar skin of a recreated window. Searching from the end, it takes the
    // first scroll-bar skin whose old handle, or whose control's current handle, is window. That
    // skin gives way to a fresh one of the same class and mode on the same control, and the search
    // stops there.
    for (std::size_t i = skins_.size(); i-- > 0;) {
        auto* old = dynamic_cast<TSkinScrollbar*>(skins_[i]);
        if (old == nullptr || old->Control() == nullptr) continue;
        // The skin still knows the window that was replaced; its control has the new one.
        auto* windowed = dynamic_cast<TWinControl*>(old->Control());
        if (old->Handle() != window && (windowed == nullptr || windowed->HandleIfAllocated() != window)) continue;
        TControl& control = *old->Control();
        const bool listView = dynamic_cast<TSkinListView*>(old) != nullptr;
        const int mode = old->Mode();
        // The old skin is taken off the list before its release, as every release in this class
        // is.
        skins_.erase(skins_.begin() + static_cast<std::ptrdiff_t>(i));
        if (old->State() != TSkinControlState::Destroyed) old->RestoreControl();
        old->ReleaseDelisted();
        // The new skin is owned by the control, and InitScrollbar hooks it to the current window.
        TSkinScrollbar* skin = listView ? new TSkinListView(&control) : new TSkinScrollbar(&control);
        skin->SetMode(mode);
        skin->InitScrollbar(&control, SkinData(), &window_, Canvas());
        return;
    }
}

void TSkinControlRegistry::AttachSkin(TSkinControl& skin, const TSkinDecision& decision, TControl& control) {
    // A Mode of 0 keeps the skin's own mode.
    if (decision.Mode != 0) skin.SetMode(decision.Mode);
    // A speed-button skin takes its own initialisation whatever ByHandle says.
    if (auto* speed = dynamic_cast<TSkinSpeedButton*>(&skin)) {
        speed->InitSpeedButton(&window_, SkinData(), Canvas());
    } else if (decision.ByHandle) {
        if (auto* windowed = dynamic_cast<TWinControl*>(&control))
            skin.InitHandle(windowed->Handle(), SkinData(), &window_, Canvas());
    } else {
        skin.InitControl(&window_, SkinData(), decision.UseSkinColor, Canvas());
    }
}

void TSkinControlRegistry::SkinGroupItems(TWinControl& group, bool radio) {
    std::vector<TControl*> items;
    for (int i = 0; i < group.ControlCount(); ++i) items.push_back(group.Controls(i));
    for (TControl* item : items) {
        // Each item gets the group-item decision for its class name, radio or check. The skin is
        // attached straight away, without SkinControl's checks for parent, tag or existing skin.
        const TSkinDecision decision = SkinGroupItemDecision(item->ClassName(), radio);
        if (TSkinControl* skin = MakeSkin(decision, *item)) AttachSkin(*skin, decision, *item);
    }
}

void TSkinControlRegistry::SkinScrollingChildren(TWinControl& control) {
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl& child = *control.Controls(i);
        // ControlCount is read on every pass, so children added meanwhile are visited too. Only
        // children the rules call scrolling get a skin, and that skin is a plain scroll-bar
        // decision in the third-party row.
        if (!IsScrollingControl(FactsOf(child))) continue;
        TSkinDecision decision;
        decision.Kind = TSkinKind::Scrollbar;
        decision.Row = kSkinRowThirdParty;
        if (TSkinControl* skin = MakeSkin(decision, child)) AttachSkin(*skin, decision, child);
    }
}
