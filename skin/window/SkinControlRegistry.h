// TSkinControlRegistry: the control skins of one skinned window, and the dispatch that gives each
// of the window's controls the skin SkinDispatchRules decides for it. The skinned window (TSkinForm)
// owns it: it is the list its control skins enter and leave (through TSkinControlList, which the
// window implements by handing on), and it skins the window's controls at the start.
//
// A framework form's controls are dispatched at the start: first the components the form owns,
// then whatever else sits in its tab order. The controls of a skinned page not shown yet wait for
// its showing (PageShowing), where the same two walks, kept to the page, skin them: each window
// made is a round trip to the system, and most pages of a window are never looked at. A window
// without a framework form has its child windows skinned by class name and style instead.
#pragma once

#include <unordered_set>
#include <vector>

#include "framework/rtl/System.h"
#include "framework/rtl/WinApi.h"

class TCanvas;
class TComponent;
class TControl;
class TCustomForm;
class TSkinControl;
class TSkinData;
class TSkinForm;
class TWinControl;
struct TSkinDecision;

class TSkinControlRegistry {
public:
    // window: the skinned window that owns this object and whose controls it skins.
    explicit TSkinControlRegistry(TSkinForm& window);
    TSkinControlRegistry(const TSkinControlRegistry&) = delete;
    TSkinControlRegistry& operator=(const TSkinControlRegistry&) = delete;

    // ---- the list: a skin enters once, and leaves when freed ----
    void Add(TSkinControl* skin);
    void Remove(TSkinControl* skin);
    const std::vector<TSkinControl*>& Skins() const { return skins_; }
    // Frees the skins whose controls are gone.
    void Purge();
    // Gives every control its own look back and frees the skins after the message being handled:
    // one of them may be what is running now. They forget the window first, which may be gone by
    // then.
    void ReleaseAll();

    // ---- the dispatch ----
    // Gives every control of the form its control skin (see above).
    void SkinAllControls(TCustomForm& form);
    // A skinned page is about to be shown: the controls that waited for it get their skins.
    void PageShowing(TWinControl& page);
    // Dispatches every control owned by component (with component as the form of the decision).
    void SkinChildren(TComponent& component);
    // Dispatches every child control of control (with control as the form of the decision).
    void SkinContainedControls(TWinControl& control);
    // Gives control its skin: OnSkinControl first, then the Skin3rd lines, then the table.
    void SkinControl(TControl& control, TControl* form);
    // Applies the Skin3rd line for className to control; false when there is none.
    bool SkinThirdParty(const String& className, TControl& control);
    // The control answers CM_SKINQUERY with 1, or a skin of this window belongs to it.
    bool IsControlSkinned(TControl& control) const;
    // True when the tab-order walk leaves control alone: it has no window yet, its Tag is
    // DisableTag, or it is skinned already.
    bool IsHandleSkinned(TWinControl& control) const;
    // True when control sits on a skinned page that is hidden; the page is then remembered.
    bool WaitsForPage(TControl& control);
    // A window without a form: each child window with WS_CHILD goes to SkinChildWindow.
    void SkinChildWindows(HWND window);
    // A child window without a framework control gets its skin by class name and style (no
    // switch applies); nothing when it has one already. Also the size grips made later.
    void SkinChildWindow(HWND window);
    // The skin of this window's list that is attached to window, or null.
    TSkinControl* FindSkinByHandle(HWND window) const;
    // CM_SKINSCROLLBARRESET: the scroll-bar skin of the control whose window is window (made
    // anew) is replaced by a new one of the same kind.
    void ResetScrollbarSkin(HWND window);

private:
    // Each child control's Tag becomes DisableTag.
    void DisableGroupChildren(TWinControl& control);
    void ApplyDecision(TControl& control, const TSkinDecision& decision);
    TSkinControl* MakeSkin(const TSkinDecision& decision, TControl& control);
    void AttachSkin(TSkinControl& skin, const TSkinDecision& decision, TControl& control);
    void SkinGroupItems(TWinControl& group, bool radio);
    void SkinScrollingChildren(TWinControl& control);

    TSkinData* SkinData() const;
    TCanvas* Canvas() const;

    TSkinForm& window_;
    std::vector<TSkinControl*> skins_;
    // The hidden skinned pages whose controls wait for them (only looked up, never dereferenced).
    std::unordered_set<const TWinControl*> waitingPages_;
};
