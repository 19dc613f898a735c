/*
 * Keeps one skin manager per application scope, stored as a scope service, plus a stateless link
 * through which skin components reach whichever manager is current. A CBT hook reports window
 * creation, activation and destruction. AttachWindow filters each window and builds a
 * skinned-window object through factory_ into skinForms_; popup-menu windows go to popupMenus_
 * instead. SetAction defers skin-all, unskin-all and refresh to a one-shot timer that ActionTimer
 * runs for requestingSkinData_. Entries whose SkinState is ssDestroyed are purged lazily, and
 * their objects are freed after dispatch; once state_ is msEnding, removal paths do nothing.
 */
#include "skin/window/SkinManage.h"

#include <algorithm>

#include "framework/controls/ControlsScope.h"
#include "framework/forms/Forms.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinFormFactory.h"
#include "skin/window/SkinPopMenu.h"

namespace {

// The scope service's key.
const char kManagerKey = 0;

// The buffer starts zeroed, so a failed GetClassNameW yields an empty name; longer class names are
// cut to 255 characters.
String ClassNameOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Lowers each character with towlower, so callers compare against lowercase literals
// case-insensitively.
String Lower(String text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(towlower(c)); });
    return text;
}

// The search is case-sensitive; callers lower the text first where case must not matter.
bool Contains(const String& text, const wchar_t* part) { return text.find(part) != String::npos; }

// The skin components' way to the manager of the scope in force.
class TManagerLink final : public TSkinManagerLink {
public:
    // Every method looks the manager up again, so it always acts on the current scope's manager,
    // and does nothing when there is none.
    bool Exists() const override { return SkinManager() != nullptr; }
    void Create() override {
        // The manager lives in an application scope; without one the components stay unskinned.
        if (TApplicationScope::Current() != nullptr) CreateSkinManager();
    }
    void AddSkinData(TSkinData* data) override {
        if (TSkinManage* manager = SkinManager()) manager->AddSkinData(data);
    }
    void RemoveSkinData(TSkinData* data) override {
        if (TSkinManage* manager = SkinManager()) manager->RemoveSkinData(data);
    }
    void InstallHook() override {
        if (TSkinManage* manager = SkinManager()) manager->InstallHook();
    }
    bool Active() const override {
        const TSkinManage* manager = SkinManager();
        return manager != nullptr && manager->Active();
    }
    void SetActive(bool active) override {
        if (TSkinManage* manager = SkinManager()) manager->SetActive(active);
    }
    int State() const override {
        const TSkinManage* manager = SkinManager();
        // With no manager, components see msWaiting, as if no window had been activated yet.
        return manager == nullptr ? msWaiting : manager->State();
    }
    void SetState(int state) override {
        if (TSkinManage* manager = SkinManager()) manager->SetState(state);
    }
    void SkinWindow(HWND window) override {
        if (TSkinManage* manager = SkinManager()) manager->SkinWindow(window);
    }
    void SetRequestingSkinData(TSkinData* data) override {
        if (TSkinManage* manager = SkinManager()) manager->SetRequestingSkinData(data);
    }
    void SetAction(TSkinAction action, int delayMs) override {
        if (TSkinManage* manager = SkinManager()) manager->SetAction(action, delayMs);
    }
    void ResetTitleButtons(TSkinData* data) override {
        if (TSkinManage* manager = SkinManager()) manager->ResetTitleButtons(data);
    }
};

// Only this thread's windows are ours to skin: Wine's hook may name another thread's, or another
// program's, window being activated, and a window procedure can only be replaced by its thread.
bool IsOwnThreadWindow(HWND window) {
    return window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

}  // namespace

// ---- the manager of the application scope ----

TSkinManage* SkinManager() {
    // The service is keyed by the address of kManagerKey, not its value, so no other key can
    // collide with it.
    const TApplicationScope* scope = TApplicationScope::Current();
    return scope == nullptr ? nullptr : static_cast<TSkinManage*>(scope->Service(&kManagerKey));
}

TSkinManage& CreateSkinManager() {
    // Calling again returns the existing manager rather than making a second one.
    if (TSkinManage* manager = SkinManager()) return *manager;
    TApplicationScope* scope = TApplicationScope::Current();
    if (scope == nullptr) throw EInvalidOperation(L"The skin manager needs an application scope");
    // The scope takes ownership of the new manager, which lives as long as the scope keeps the
    // service.
    return static_cast<TSkinManage&>(scope->PutService(&kManagerKey, std::make_unique<TSkinManage>()));
}

bool SkinBeforeShowing(TCustomForm& form) {
    TSkinManage* manager = SkinManager();
    // Without a manager, the form is reported as not skinned.
    return manager != nullptr && manager->SkinBeforeShowing(form);
}

void InstallSkinManager() {
    // The link holds no state, so one static instance serves every scope.
    static TManagerLink link;
    RegisterSkinManagerLink(&link);
}

// ---- TSkinManage ----

TSkinManage::TSkinManage() : factory_(&MakeSkinForm), scratchBitmap_(std::make_unique<TBitmap>()) {
    // The scratch bitmap is stretched with COLORONCOLOR, which drops eliminated pixel rows and
    // columns rather than blending them.
    scratchBitmap_->Canvas().SetStretchMode(COLORONCOLOR);
}

TSkinManage::~TSkinManage() {
    // msEnding goes first, so RemoveSkinForm, PurgeForms and UnskinMenuWindow return at once if
    // teardown calls back into them.
    state_ = msEnding;
    active_ = false;
    // The timer stops before any form is released, so ActionTimer cannot run on a half-torn-down
    // manager.
    StopTimer();
    if (!skinForms_.empty()) ReleaseAllForms();
    skinForms_.clear();
    for (const auto& menu : popupMenus_) menu->Detach();
    popupMenus_.clear();
    skinDataList_.clear();
    // The hook goes last; until then no new window can be attached, because active_ is already
    // false.
    hook_.reset();
}

void TSkinManage::InstallHook() {
    // Only one subscription exists; later calls do nothing.
    if (hook_ == nullptr) hook_ = std::make_unique<THookSubscription>(hkCbt, this, [this](THookCall& call) { CbtHook(call); });
}

void TSkinManage::CbtHook(THookCall& call) {
    // For each of the three codes handled below, the CBT hook's WParam is the window's handle.
    const auto window = reinterpret_cast<HWND>(call.WParam);
    switch (call.Code) {
    case HCBT_CREATEWND: {
        // The class by name: lpszClass may be an atom (it is for menus).
        const CREATESTRUCTW& create = *reinterpret_cast<const CBT_CREATEWNDW*>(call.LParam)->lpcs;
        const String className = ClassNameOf(window);
        // A size-grip scroll bar is skinned by its parent's skinned window, and only when that
        // parent is already registered.
        if (className == L"ScrollBar" && (create.style & SBS_SIZEGRIP) != 0) {
            if (TSkinnedWindow* parent = FindSkinForm(create.hwndParent)) parent->SkinChildWindow(window);
        } else if ((create.style & WS_CHILD) == 0 && className == L"#32768") {
            SkinMenuWindow(window);
        } else if ((create.dwExStyle & WS_EX_MDICHILD) != 0) {
            // MDI children are attached while they are created; AttachWindow exempts them from its
            // size check for this reason.
            SkinWindow(window);
        }
        break;
    }
    case HCBT_DESTROYWND:
        UnskinMenuWindow(window);
        break;
    case HCBT_ACTIVATE:
        // The first activation moves waiting to running; from then on, SetAction goes through the
        // timer.
        if (state_ == msWaiting) state_ = msRunning;
        SkinWindow(window);
        break;
    default:
        break;
    }
}

// ---- components ----

void TSkinManage::AddSkinData(TSkinData* data) {
    // Null and already-listed data are ignored; the first sfMainform data added becomes the
    // default.
    if (data == nullptr || std::find(skinDataList_.begin(), skinDataList_.end(), data) != skinDataList_.end()) return;
    skinDataList_.push_back(data);
    if (defaultSkinData_ == nullptr && data->SkinFormtype() == sfMainform) defaultSkinData_ = data;
}

void TSkinManage::RemoveSkinData(TSkinData* data) {
    if (data == nullptr) return;
    // Both pointers are cleared first so that neither refers to data that is leaving.
    if (defaultSkinData_ == data) defaultSkinData_ = nullptr;
    if (requestingSkinData_ == data) requestingSkinData_ = nullptr;
    // Walks backwards; the bound check skips indices that fall past the end if the vector has
    // shrunk by more than one meanwhile.
    for (std::size_t i = skinForms_.size(); i-- > 0;) {
        if (i >= skinForms_.size() || skinForms_[i]->SkinData() != data) continue;
        UnskinEntry(i);
    }
    for (std::size_t i = popupMenus_.size(); i-- > 0;) {
        if (i >= popupMenus_.size() || popupMenus_[i]->SkinData() != data) continue;
        // The menu leaves the list before Detach runs, so during Detach it can no longer be found
        // there.
        const std::unique_ptr<TSkinPopMenu> menu = std::move(popupMenus_[i]);
        popupMenus_.erase(popupMenus_.begin() + static_cast<std::ptrdiff_t>(i));
        menu->Detach();
        // With no menus left, the menu kind falls back to mkPopupMenu.
        if (popupMenus_.empty()) menuKind_ = mkPopupMenu;
    }
    std::erase(skinDataList_, data);
}

// ---- deferred actions ----

void TSkinManage::SetAction(TSkinAction action, int interval) {
    // The action is always recorded. While waiting, skin-all and unskin-all only set active_, and
    // any other action waits until a later SetAction.
    actionCode_ = action;
    if (state_ != msWaiting) {
        StartTimer(interval);
        return;
    }
    // No window was activated yet: each is skinned by the hook when it is.
    if (action == saSkinAll) active_ = true;
    else if (action == saUnskinAll) active_ = false;
}

void TSkinManage::StartTimer(int interval) {
    StopTimer();
    // Any pending timer is dropped first. The interval is at least 1 ms: SetAction(saRefresh, 0)
    // while running fires after 1 ms.
    timerId_ = TControlsScope::Required().StartTimer(static_cast<UINT>(std::max(interval, 1)), this, [this] { ActionTimer(); });
}

void TSkinManage::StopTimer() {
    // A timerId_ of 0 means no timer. Without a controls scope, the id is only forgotten.
    if (timerId_ == 0) return;
    if (TControlsScope* scope = TControlsScope::Current()) scope->StopTimer(timerId_);
    timerId_ = 0;
}

void TSkinManage::ActionTimer() {
    // One-shot: the timer is stopped before the action runs.
    StopTimer();
    // A copy is kept because RemoveSkinData may clear requestingSkinData_ while the action runs.
    TSkinData* const requesting = requestingSkinData_;
    if (requesting == nullptr) return;
    const bool onlyThisForm = requesting->SkinFormtype() == sfOnlyThisForm;
    switch (actionCode_) {
    case saSkinAll: {
        active_ = true;
        skinAllRunning_ = true;
        if (!onlyThisForm) PurgeForms();
        // Goes from the last form down and rechecks the count, since skinning may change the form
        // list. For sfOnlyThisForm, only the owner form is skinned, then the loop stops.
        for (int i = Screen().FormCount() - 1; i >= 0; --i) {
            if (i >= Screen().FormCount()) continue;
            TCustomForm* form = Screen().Forms(i);
            if (onlyThisForm && requesting->Owner() != form) continue;
            SkinForm(form);
            if (onlyThisForm) break;
        }
        skinAllRunning_ = false;
        break;
    }
    case saUnskinAll:
        active_ = false;
        PurgeForms();
        if (onlyThisForm) {
            // For sfOnlyThisForm, only the last entry that uses the requesting data is unskinned.
            for (std::size_t i = skinForms_.size(); i-- > 0;)
                if (skinForms_[i]->SkinData() == requesting) {
                    UnskinEntry(i);
                    break;
                }
        } else {
            while (!skinForms_.empty()) UnskinEntry(0);
        }
        break;
    case saRefresh: {
        PurgeForms();
        std::vector<TSkinnedWindow*> using_ = WindowsUsing(requesting);
        // For sfOnlyThisForm, only the first window using the data is refreshed.
        if (onlyThisForm && using_.size() > 1) using_.erase(using_.begin() + 1, using_.end());
        for (TSkinnedWindow* window : using_) {
            window->ClearSysButtons();
            window->UpdateBorderMetrics();
        }
        // A window that went meanwhile is no longer listed.
        for (TSkinnedWindow* window : WindowsUsing(requesting))
            if (std::find(using_.begin(), using_.end(), window) != using_.end()) window->ReskinColors();
        break;
    }
    default:
        break;
    }
    // The component may be gone when an action freed its form.
    if (std::find(skinDataList_.begin(), skinDataList_.end(), requesting) != skinDataList_.end())
        requesting->DoSkinChanged();
    // The request is consumed whatever the action was.
    requestingSkinData_ = nullptr;
}

// ---- skinned windows ----

bool TSkinManage::IsPlainChildWindow(HWND window) {
    // A plain child is a WS_CHILD window that is not an MDI child and whose parent's class is not
    // mdiclient (compared case-insensitively).
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) return false;
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0) return false;
    return Lower(ClassNameOf(GetParent(window))) != L"mdiclient";
}

TWinControl* TSkinManage::FindFrameworkForm(HWND window) const {
    TScreen& screen = Screen();
    // Matches forms by handle first, then falls back to FindControl for any other framework
    // control.
    for (int i = 0; i < screen.FormCount(); ++i) {
        TCustomForm* form = screen.Forms(i);
        if (form->HandleAllocated() && form->Handle() == window) return form;
    }
    return FindControl(window);
}

TSkinData* TSkinManage::SelectSkinData(HWND window) const {
    // Searches from the end, so the most recently added matching data wins.
    auto lastOf = [this](auto&& matches) -> TSkinData* {
        for (auto it = skinDataList_.rbegin(); it != skinDataList_.rend(); ++it)
            if (matches(**it)) return *it;
        return nullptr;
    };
    // Order of preference: sfOnlyThisForm data whose owner has this handle; sfDialog data for
    // message and dialog classes; sfMainform data; then the first data added. With an empty list,
    // the result is null.
    if (TSkinData* own = lastOf([window](TSkinData& data) {
            auto* form = dynamic_cast<TWinControl*>(data.Owner());
            return data.SkinFormtype() == sfOnlyThisForm && form != nullptr && form->HandleAllocated() &&
                   form->Handle() == window;
        }))
        return own;
    const String className = Lower(ClassNameOf(window));
    if (className == L"tmessageform" || className == L"#32770")
        if (TSkinData* dialog = lastOf([](TSkinData& data) { return data.SkinFormtype() == sfDialog; })) return dialog;
    if (TSkinData* main = lastOf([](TSkinData& data) { return data.SkinFormtype() == sfMainform; })) return main;
    return skinDataList_.empty() ? nullptr : skinDataList_.front();
}

bool TSkinManage::AcceptWindowClass(HWND window, const String& className) const {
    // With no default data, every window is accepted. Class names containing preview are refused
    // unless xoPreview is set; DoFormSkin may then refuse through doSkin.
    if (defaultSkinData_ == nullptr) return true;
    if (!defaultSkinData_->Options().Contains(xoPreview) && Contains(Lower(className), L"preview")) return false;
    bool doSkin = true;
    defaultSkinData_->DoFormSkin(window, className, doSkin);
    return doSkin;
}

bool TSkinManage::SkinWindow(HWND window) {
    if (!AttachWindow(window)) return false;
    // Posted, so skinning starts after the current message, such as the activation being hooked.
    PostMessageW(window, CM_SKINSTART, 0, 1000);
    return true;
}

bool TSkinManage::SkinBeforeShowing(TCustomForm& form) {
    if (!form.HandleAllocated()) return false;
    const HWND window = form.Handle();
    // Visible and child windows are refused; only a top-level form not yet shown is skinned here.
    if (IsWindowVisible(window) || (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0) return false;
    if (!AttachWindow(window)) return false;
    // Sent rather than posted, so the form is skinned before it first appears.
    SendMessageW(window, CM_SKINSTART, 0, 1000);
    return true;
}

bool TSkinManage::AttachWindow(HWND window) {
    // Refuses when inactive or when the window belongs to another thread. Destroyed entries are
    // purged before the duplicate check.
    if (!active_ || !IsOwnThreadWindow(window)) return false;
    PurgeForms();
    // Already skinned if the window answers CM_SKINQUERY with 1, or if it is registered here.
    if (SendMessageW(window, CM_SKINQUERY, 0, 0) == 1 || FindSkinForm(window) != nullptr) return false;
    TWinControl* form = FindFrameworkForm(window);
    // Plain child windows are only taken while ActionTimer runs skin-all.
    if (!skinAllRunning_ && IsPlainChildWindow(window)) return false;
    const String className = ClassNameOf(window);
    const bool ours = form != nullptr ||
                      GetWindowLongPtrW(window, GWLP_HINSTANCE) == reinterpret_cast<LONG_PTR>(GetModuleHandleW(nullptr)) ||
                      className == L"#32770";
    if (!ours) return false;
    // An MDI child is skinned while it is made, before it has a size.
    RECT r{};
    // A non-MDI window whose rectangle can't be read, or has zero width or height, is not skinned.
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0 &&
        (!GetWindowRect(window, &r) || r.right - r.left <= 0 || r.bottom - r.top <= 0))
        return false;
    if (form != nullptr && form->Tag() == kNoSkinTag) return false;
    if (Contains(className, L"TcxPopupEditPopupWindow") || className == L"TApplication") return false;
    if (!AcceptWindowClass(window, className)) return false;
    TSkinData* skin = SelectSkinData(window);
    if (skin == nullptr || skin->SkinNotLoaded() || !factory_) return false;
    // The factory may return null to decline the window.
    std::unique_ptr<TSkinnedWindow> made = factory_(window, className, *skin, form);
    if (made == nullptr) return false;
    skinForms_.push_back(std::move(made));
    return true;
}

void TSkinManage::SkinForm(TCustomForm* form) {
    // Only visible top-level forms with a handle are skinned.
    if (form == nullptr || !form->Visible() || !form->HandleAllocated()) return;
    if ((GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_CHILD) != 0) return;
    SkinWindow(form->Handle());
}

TSkinnedWindow* TSkinManage::FindSkinForm(HWND window) const {
    if (window == nullptr) return nullptr;
    for (const auto& entry : skinForms_)
        if (entry->WindowHandle() == window) return entry.get();
    return nullptr;
}

void TSkinManage::RemoveSkinForm(HWND window, const TComponent* object) {
    // During teardown, entries are left for the destructor. A null object matches any entry with
    // the handle; only the first match is removed.
    if (state_ == msEnding) return;
    for (auto it = skinForms_.begin(); it != skinForms_.end(); ++it)
        if ((*it)->WindowHandle() == window && (object == nullptr || &(*it)->Object() == object)) {
            skinForms_.erase(it);
            return;
        }
}

std::unique_ptr<TSkinnedWindow> TSkinManage::TakeEntry(std::size_t index) {
    // The index must be valid; the entry leaves the vector and its ownership goes to the caller.
    std::unique_ptr<TSkinnedWindow> link = std::move(skinForms_[index]);
    skinForms_.erase(skinForms_.begin() + static_cast<std::ptrdiff_t>(index));
    return link;
}

void TSkinManage::FreeObject(std::unique_ptr<TSkinnedWindow> link) {
    // The object is taken before the link is destroyed, and it is freed only after the link is
    // gone.
    TComponent& object = link->Object();
    link.reset();
    // Never inside the object's own window procedure: after the message being handled.
    if (TControlsScope* scope = TControlsScope::Current()) scope->FreeAfterDispatch(&object);
    else delete &object;
}

void TSkinManage::UnskinEntry(std::size_t index) {
    std::unique_ptr<TSkinnedWindow> link = TakeEntry(index);
    // A window already destroyed is not unskinned or redrawn; its object is still freed.
    if (link->SkinState() != ssDestroyed) {
        link->Unskin();
        link->RefreshWindow();
    }
    FreeObject(std::move(link));
}

std::vector<TSkinnedWindow*> TSkinManage::WindowsUsing(const TSkinData* data) const {
    std::vector<TSkinnedWindow*> found;
    for (const auto& entry : skinForms_)
        if (entry->SkinData() == data) found.push_back(entry.get());
    return found;
}

void TSkinManage::PurgeForms() {
    if (state_ == msEnding) return;
    // Walks backwards with a bound check, since freeing may shrink the vector further.
    for (std::size_t i = skinForms_.size(); i-- > 0;)
        if (i < skinForms_.size() && skinForms_[i]->SkinState() == ssDestroyed) FreeObject(TakeEntry(i));
}

void TSkinManage::ReleaseAllForms() {
    active_ = false;
    while (!skinForms_.empty()) {
        // Takes entries from the end and only unhooks them, with no unskinning or redrawing.
        std::unique_ptr<TSkinnedWindow> link = TakeEntry(skinForms_.size() - 1);
        link->Unhook();
        FreeObject(std::move(link));
    }
}

void TSkinManage::ResetTitleButtons(TSkinData* data) {
    for (TSkinnedWindow* window : WindowsUsing(data)) window->ClearSysButtons();
}

// ---- MDI children ----

void TSkinManage::UpdateMDIChildFrames(bool maximized) {
    // Only a change in the mode acts; with xoMDIChildBorder set, the children are left as they
    // are.
    if (maximized == maximizedChildMode_) return;
    maximizedChildMode_ = maximized;
    if (defaultSkinData_ != nullptr && defaultSkinData_->Options().Contains(xoMDIChildBorder)) return;
    // A child may leave the registry while it follows.
    std::vector<TSkinnedWindow*> children;
    // Snapshots the children, then skips any that is no longer registered when its turn comes.
    for (const auto& entry : skinForms_)
        if (entry->MDIKind() == mdChild) children.push_back(entry.get());
    for (TSkinnedWindow* child : children)
        if (std::any_of(skinForms_.begin(), skinForms_.end(), [child](const auto& e) { return e.get() == child; }))
            child->FollowMaximizedChildMode(maximized);
}

// ---- popup-menu windows ----

bool TSkinManage::IsMenuWindowSkinned(HWND window) const {
    return std::any_of(popupMenus_.begin(), popupMenus_.end(),
                       [window](const auto& menu) { return menu->Window() == window; });
}

bool TSkinManage::SkinMenuWindow(HWND window) {
    // Same gates as for forms: active, own thread, not already skinned here or by its own answer.
    if (!active_ || !IsOwnThreadWindow(window) || SendMessageW(window, CM_SKINQUERY, 0, 0) == 1 || IsMenuWindowSkinned(window)) return false;
    TSkinData* skin = SelectSkinData(window);
    if (skin == nullptr || skin->SkinNotLoaded()) return false;
    const TSkinControlTypes kinds = skin->SkinControls();
    // menuKind_ picks which control type the data must enable; an unknown kind is refused.
    switch (menuKind_) {
    case mkPopupMenu:
        if (!kinds.Contains(xcPopupMenu)) return false;
        break;
    case mkWindowMenu:
        if (!kinds.Contains(xcMainMenu) && !kinds.Contains(xcMenuItem)) return false;
        break;
    case mkSystemMenu:
        if (!kinds.Contains(xcSystemMenu)) return false;
        break;
    default:
        return false;
    }
    auto menu = std::make_unique<TSkinPopMenu>();
    // The menu gets a callback rather than a value, so it reads the manager's active flag when it
    // asks.
    menu->Attach(window, skin, nullptr, [this] { return Active(); });
    popupMenus_.push_back(std::move(menu));
    return true;
}

bool TSkinManage::UnskinMenuWindow(HWND window) {
    if (state_ == msEnding) return false;
    for (auto it = popupMenus_.begin(); it != popupMenus_.end(); ++it) {
        if ((*it)->Window() != window) continue;
        // A message of the window still on its way goes no further in the object (TSkinPopMenu).
        const std::unique_ptr<TSkinPopMenu> menu = std::move(*it);
        // Erased before Detach, as in RemoveSkinData.
        popupMenus_.erase(it);
        menu->Detach();
        if (popupMenus_.empty()) menuKind_ = mkPopupMenu;
        return true;
    }
    return false;
}

void TSkinManage::AssignMenuHandle(HMENU menu) {
    // The newest menu without a handle gets it; if every menu has one, the handle is dropped.
    for (auto it = popupMenus_.rbegin(); it != popupMenus_.rend(); ++it)
        if ((*it)->MenuHandle == nullptr) {
            (*it)->MenuHandle = menu;
            return;
        }
}

TBitmap* TSkinManage::GetMenuBackground(HMENU menu) const {
    // The first menu with this handle gives its background; null when none matches.
    for (const auto& entry : popupMenus_)
        if (entry->MenuHandle == menu) return entry->Background();
    return nullptr;
}
