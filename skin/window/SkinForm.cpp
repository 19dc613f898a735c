#include "skin/window/SkinForm.h"

#include <algorithm>
#include <cstddef>

#include "framework/controls/ControlsScope.h"
#include "framework/controls/Menus.h"
#include "framework/graphics/Canvas.h"
#include "framework/controls/Timer.h"
#include "framework/controls/WindowProcLink.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Form.h"
#include "framework/rtl/Format.h"
#include "skin/window/SkinControlRegistry.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinManagerLink.h"
#include "skin/window/SkinSupport.h"

namespace {

constexpr UINT WM_NCUAHDRAWCAPTION = 0xAE;  // the themed caption; the skin draws its own
constexpr UINT kSwpFrameOnly = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

LONG Style(HWND window) { return static_cast<LONG>(GetWindowLongPtrW(window, GWL_STYLE)); }
LONG ExStyle(HWND window) { return static_cast<LONG>(GetWindowLongPtrW(window, GWL_EXSTYLE)); }

String ClassNameOf(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    return String(name, static_cast<std::size_t>(std::max(length, 0)));
}

String WindowText(HWND window) {
    String text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

}  // namespace

TSkinForm::TSkinForm(TComponent* owner)
    : TComponent(owner),
      controlCanvas_(std::make_unique<TCanvas>()),
      controls_(std::make_unique<TSkinControlRegistry>(*this)),
      toolBars_(std::make_unique<TSkinToolBars>(*this)),
      frame_(std::make_unique<TSkinFormFrame>(*this)),
      systemMenu_(std::make_unique<TSkinSystemMenu>(*this)) {}

TSkinForm::~TSkinForm() = default;

void TSkinForm::BeforeDestruction() {
    ReleaseControlSkins();
    formLink_.reset();
    windowSubclass_.reset();
    if (TSkinManage* manager = SkinManager()) manager->RemoveSkinForm(window_, this);
    TComponent::BeforeDestruction();
}

bool TSkinForm::Attached() const { return windowSubclass_ != nullptr && windowSubclass_->Attached(); }

void TSkinForm::ReleaseAfterDispatch() { TControlsScope::Required().FreeAfterDispatch(this); }

TSkinColour TSkinForm::ButtonFaceColour() const { return skinData_->Description().Colours.ButtonFace; }

// ---- attaching ----

void TSkinForm::AttachForm(TSkinData* skinData, TCustomForm* form) {
    form_ = form;
    skinData->OnBeforeSkinForm(form, window_, className_);
    if (skinData->SkinControls().Contains(xcMenuItem)) form->SetAutoScroll(false);
    InitSkin(skinData);
    if (frameSkinned_ && formLink_ == nullptr)
        formLink_ = std::make_unique<TWindowProcLink>(*form, [this](TChainedMessage& m) { ControlWndProc(m); });
    // A window that keeps its own frame may still have its menus drawn by the skin: the items'
    // handlers draw them wherever the window's procedure lets them.
    if (skinData->SkinControls().Contains(xcMenuItem)) SetMainMenusOwnerDraw(form, true);
    savedColor_ = form->Color();
    form->SetColor(ButtonFaceColour());
}

void TSkinForm::AttachWindow(TSkinData* skinData) { InitSkin(skinData); }

void TSkinForm::InitSkin(TSkinData* skinData) {
    if (windowSubclass_ != nullptr) return;
    SkinManagerLink().SetState(msRunning);
    skinData_ = skinData;
    if (hoverTimer_ == nullptr) {
        hoverTimer_ = new TTimer(this);
        hoverTimer_->SetEnabled(false);
        hoverTimer_->SetInterval(250);
        hoverTimer_->OnTimer = TNotifyEvent(this, &TSkinForm::HoverTimerTick);
    }
    HWND window = window_;
    frameSkinned_ = skinData->SkinControls().Contains(xcMainMenu);
    windowStyle_ = Style(window);
    const LONG ex = ExStyle(window);
    rightToLeft_ = (ex & WS_EX_LEFTSCROLLBAR) != 0;
    isChild_ = (windowStyle_ & WS_CHILD) != 0;
    className_ = ClassNameOf(window);
    ownerWindow_ = GetWindow(window, GW_OWNER);

    captionFlags_ = 0;
    if ((windowStyle_ & WS_SYSMENU) != 0 || systemMenu_->Native() != nullptr) captionFlags_ |= cfSystemMenu;
    if ((windowStyle_ & WS_MINIMIZEBOX) != 0) captionFlags_ |= cfMinimizeBox;
    if ((windowStyle_ & WS_MAXIMIZEBOX) != 0) captionFlags_ |= cfMaximizeBox;
    UpdateWindowState();
    sizeable_ = (windowStyle_ & WS_THICKFRAME) != 0;
    DetectMDIClient();
    if (mdiKind_ == mdOrdinary && (ex & WS_EX_MDICHILD) != 0) {
        mdiKind_ = mdChild;
        if (skinData->Options().Contains(xoMDIChildBorder)) frameSkinned_ = false;
    }

    frameKind_ = fkFixed;
    if ((windowStyle_ & WS_CAPTION) != WS_CAPTION) frameKind_ = fkNone;
    else if ((windowStyle_ & WS_THICKFRAME) != 0) frameKind_ = fkSizeable;
    else if ((windowStyle_ & DS_MODALFRAME) != 0) frameKind_ = fkDialog;
    if ((ex & WS_EX_DLGMODALFRAME) != 0) frameKind_ = fkDialog;
    isDialog_ = className_ == L"#32770" || className_ == L"TMessageForm";
    if (isDialog_) frameKind_ = fkDialog;

    const TSkinPlatform& platform = SkinPlatform();
    if (platform.Major >= 5 && platform.Minor == 0 &&
        ((platform.NT && (ex & WS_EX_APPWINDOW) != 0) || (ownerWindow_ == nullptr && mdiKind_ != mdChild)))
        captionFlags_ |= cfCaptionRemoved;
    isUnicode_ = IsWindowUnicode(window) != FALSE;

    // The window's own frame, menu bar included, before the skin takes caption and menu away:
    // unskinning gives exactly this back.
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    nativeFrameWidth_ = (outer.right - outer.left) - client.right;
    nativeFrameHeight_ = (outer.bottom - outer.top) - client.bottom;

    if (mdiKind_ == mdFrame) {
        savedMenuUpdate_ = skinData->MenuUpdate();
        clientSubclass_ =
            std::make_unique<TWindowSubclass>(mdiClient_, this, [this](TChainedMessage& m) { ClientWndProc(m); });
    }
    windowSubclass_ = std::make_unique<TWindowSubclass>(window, this, [this](TChainedMessage& m) { FormWndProc(m); });

    TSkinManage* manager = SkinManager();
    const bool childMode = manager != nullptr && manager->MaximizedChildMode();
    if (frameSkinned_) {
        // A child window's GetMenu is its identifier.
        if (!isChild_ && GetMenu(window) != nullptr) {
            frame_->SetMenuBarHeight(GetSystemMetrics(SM_CYMENU));
            TakeNativeMenu();
        }
        if (windowState_ != swMinimized && !(mdiKind_ == mdChild && childMode)) SetCaptionStyle(false);
        frame_->UpdateMetrics();
    } else {
        skinState_ = ssRunning;
    }
    // A child whose skinned caption is lower than the system's caption and frame fills the
    // difference with a strip below it.
    if (mdiKind_ == mdChild) {
        const int native = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
        if (frame_->Metrics().Caption < native) frame_->SetMenuBarHeight(native - frame_->Metrics().Caption);
        if (windowState_ == swMaximized && manager != nullptr && !childMode) manager->UpdateMDIChildFrames(true);
    }
}

void TSkinForm::DetectMDIClient() {
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (lstrcmpiW(ClassNameOf(child).c_str(), L"MDIClient") == 0) {
            mdiKind_ = mdFrame;
            mdiClient_ = child;
            return;
        }
    }
}

// The skinned frame draws the menu strip: the native bar leaves the window. The client grows by
// the bar's height meanwhile (the start takes that back).
void TSkinForm::TakeNativeMenu() {
    RECT before, after;
    GetClientRect(window_, &before);
    menuBar_ = std::make_unique<TSkinMenuBar>(*this);
    // Where the native menu reads less, the bar is built from the form's menu items.
    const TSkinPlatform& platform = SkinPlatform();
    if ((platform.NT && platform.Major < 5) || (!platform.NT && platform.Major == 4 && platform.Minor == 0))
        menuBar_->BuildFromMenuItems();
    else
        menuBar_->BuildFromMenu();
    GetClientRect(window_, &after);
    menuGrowth_ = after.bottom - before.bottom;
}

TBitmap* TSkinForm::ScratchBitmap() {
    TSkinManage* manager = SkinManager();
    return manager == nullptr ? nullptr : &manager->ScratchBitmap();
}

void TSkinForm::TakeWindowMenu() { nativeMenu_.TakeFrom(window_, form_ == nullptr); }

void TSkinForm::SetCaptionStyle(bool withCaption) {
    if ((captionFlags_ & cfCaptionRemoved) == 0) return;
    windowStyle_ = Style(window_);
    if (withCaption) windowStyle_ |= WS_CAPTION;
    else windowStyle_ &= ~WS_CAPTION;
    SetWindowLongPtrW(window_, GWL_STYLE, windowStyle_);
}

// Every painting of the frame takes the system menu style out, so that the window's own caption
// buttons are never drawn; it comes back when skinning ends.
void TSkinForm::SetSysMenuStyle(bool remove) {
    if ((captionFlags_ & cfCaptionRemoved) != 0) return;
    windowStyle_ = Style(window_);
    if (remove) windowStyle_ &= ~WS_SYSMENU;
    else if ((captionFlags_ & cfSystemMenu) != 0) windowStyle_ |= WS_SYSMENU;
    SetWindowLongPtrW(window_, GWL_STYLE, windowStyle_);
}

void TSkinForm::UpdateWindowState() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window_, &placement)) return;
    switch (placement.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: windowState_ = swMinimized; break;
    case SW_SHOWMAXIMIZED: windowState_ = swMaximized; break;
    default: windowState_ = swNormal;
    }
}

// ---- start ----

void TSkinForm::RecordFrameSize() {
    GetClientRect(window_, &clientArea_);
    if (skinState_ == ssAttached) clientArea_.bottom -= menuGrowth_;
}

void TSkinForm::Start() {
    systemMenu_->ReadNative();
    frame_->LoadWindowIcon();
    if (form_ != nullptr) controls_->SkinAllControls(*form_);
    else controls_->SkinChildWindows(window_);
    RecordFrameSize();
    if (skinState_ == ssAttached && frameSkinned_ && mdiKind_ == mdChild) {
        // Made while skinned: its own frame is the one the system gave it on its creation.
        RECT outer;
        GetWindowRect(window_, &outer);
        nativeFrameWidth_ = (outer.right - outer.left) - clientArea_.right;
        nativeFrameHeight_ = (outer.bottom - outer.top) - clientArea_.bottom;
        if (windowState_ == swMaximized) {
            PostMessageW(GetParent(window_), CM_SKINMDIREDRAW, reinterpret_cast<WPARAM>(window_), 0);
        } else if (windowState_ == swMinimized) {
            SetCaptionStyle(true);
        } else {
            skinState_ = ssSizing;
            FitToSkinFrame(false);
            skinState_ = ssRunning;
            frame_->UpdateRegion();
        }
    } else if (skinState_ == ssAttached && frameSkinned_ && !isChild_ && frameKind_ != fkNone && windowState_ != swMinimized) {
        skinState_ = ssSizing;
        // A maximized window is laid out in the skinned frame unpainted: the frame change below
        // repaints it and its children once, after the layout.
        if (windowState_ == swMaximized) SetWindowPos(window_, nullptr, 0, 0, 0, 0, kSwpFrameOnly | SWP_NOREDRAW);
        else FitToSkinFrame(false);
        skinState_ = ssRunning;
        if (windowState_ == swMaximized) {
            FrameChanged();
        } else {
            frame_->UpdateRegion();
            // The client kept bits of the window's own frame and menu bar where it moved: it is
            // painted anew.
            RefreshWindow();
        }
    }
    NotifySkinDone();
    skinState_ = ssRunning;
    hoverTimer_->SetEnabled(true);
}

void TSkinForm::NotifySkinDone() {
    SendMessageW(window_, CM_SKINDONE, 0, kSkinHandshake);
    skinData_->OnAfterSkinForm(form_, window_, className_);
}

void TSkinForm::FitToSkinFrame(bool keepClient) {
    HWND window = window_;
    if (windowState_ == swMaximized) {
        FrameChanged();
        return;
    }
    RECT outer;
    GetWindowRect(window, &outer);
    if (isDialog_ || skinState_ == ssRecolouring) GetClientRect(window, &clientArea_);
    const TSkinFrameMetrics& metrics = frame_->Metrics();
    int width = clientArea_.right + metrics.Left + metrics.Right;
    if (keepClient) {
        GetClientRect(window, &clientArea_);
    } else if (form_ != nullptr) {
        width = form_->ClientWidth() + metrics.Left + metrics.Right;
        clientArea_.bottom = form_->ClientHeight() - menuGrowth_;
    }
    const int height = clientArea_.bottom + metrics.Caption + metrics.Bottom + frame_->MenuBarHeight();

    if (isDialog_ && !keepClient) {
        captionText_ = WindowText(window);
        {
            const UniqueWindowDC dc = WindowDC(window);
            const HGDIOBJ old = SelectObject(dc.get(), frame_->CaptionFont());
            SIZE extent{};
            GetTextExtentPoint32W(dc.get(), captionText_.c_str(), static_cast<int>(captionText_.size()), &extent);
            SelectObject(dc.get(), old);
            captionTextWidth_ = extent.cx;
        }
        const TSkinTitleElement& title = skinData_->Description().Title;
        const int needed = title.LeftWidth + captionTextWidth_ + title.RightWidth;
        if (width < needed) {
            // The controls keep their place in the middle of the wider window; their order (the
            // dialog's tab order) stays.
            const int shift = (needed - width) / 2;
            for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(child, &r);
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
                SetWindowPos(child, nullptr, r.left + shift, r.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING | SWP_NOOWNERZORDER);
            }
            width = needed;
        }
    }
    SetWindowPos(window, nullptr, outer.left, outer.top, width, height,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
}

void TSkinForm::FrameChanged() { SetWindowPos(window_, nullptr, 0, 0, 0, 0, kSwpFrameOnly); }

void TSkinForm::RefreshWindow() {
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
}

// ---- recolouring and the ways out ----

void TSkinForm::ReskinColors() {
    if (form_ != nullptr) {
        const TColor face = ButtonFaceColour();
        form_->SetColor(face);
        // The forms it owns take the face colour too, and so do the fixed cells of its grids,
        // found by the FixedColor they publish.
        for (int i = 0; i < form_->ComponentCount(); ++i) {
            TComponent* owned = form_->Components(i);
            if (auto* form = dynamic_cast<TCustomForm*>(owned)) form->SetColor(face);
            else if (GetOrdPropByName(owned, L"FixedColor") != -1) SetPropByName(owned, L"FixedColor", IntToStr(face));
        }
    }
    // A skin may leave the list while it re-applies itself.
    const std::vector<TSkinControl*>& skins = controls_->Skins();
    for (TSkinControl* skin : std::vector<TSkinControl*>(skins))
        if (std::find(skins.begin(), skins.end(), skin) != skins.end()) skin->SkinChanged();
    skinState_ = ssRecolouring;
    if (frameSkinned_ && form_ != nullptr) {
        SetPopupMenusOwnerDraw(form_, true);
        FitToSkinFrame(true);
        // A re-layout of the form's controls in the new client area.
        form_->SetHeight(form_->Height() + 1);
        form_->SetHeight(form_->Height() - 1);
    }
    NotifySkinDone();
    skinState_ = ssRunning;
}

void TSkinForm::RestoreFormColours() {
    if (form_ != nullptr && skinState_ != ssDestroying) form_->SetColor(savedColor_);
}

// What taking the skin off and unhooking share. A window that kept its own frame has only its
// controls' skins to give back (false); an attached one lets go of its timer, its procedures and
// its control skins (true).
bool TSkinForm::LetGoOfWindow() {
    if (!frameSkinned_) {
        UnskinControlsOnly();
        return false;
    }
    systemMenu_->Clear();
    if (hoverTimer_ != nullptr) hoverTimer_->SetEnabled(false);
    if (!Attached()) return false;
    formLink_.reset();
    windowSubclass_.reset();
    clientSubclass_.reset();
    ReleaseControlSkins();
    return true;
}

void TSkinForm::Unskin() {
    if (!LetGoOfWindow()) return;
    RestoreFormColours();
    SetSysMenuStyle(false);
    SetCaptionStyle(true);
    GiveMenuBack();
    if (form_ != nullptr && skinState_ != ssDestroying) {
        SetMainMenusOwnerDraw(form_, false);
        SetPopupMenusOwnerDraw(form_, false);
    }
    HWND window = window_;
    if (skinState_ != ssDestroying && (!isChild_ || mdiKind_ == mdChild)) {
        if (IsZoomed(window)) {
            // The system chose the maximised size (the start kept it): it fits the own frame again.
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
        } else {
            RECT outer;
            GetWindowRect(window, &outer);
            // An MDI child stays where it is in its MDI client.
            if (isChild_) MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&outer), 2);
            const TSkinFrameMetrics& metrics = frame_->Metrics();
            const int width = outer.right - outer.left - metrics.Left - metrics.Right + nativeFrameWidth_;
            const int height = outer.bottom - outer.top - metrics.Caption - metrics.Bottom - frame_->MenuBarHeight() +
                               nativeFrameHeight_;
            SetWindowPos(window, nullptr, outer.left, outer.top, width, height,
                         SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    frame_->DropRegion();
    if (skinState_ == ssDestroying) return;
    RepaintUnskinned();
    // The default procedure saw none of the activations while skinned and would paint the own
    // caption as it last knew it: it learns the window's state now.
    if (!isChild_) SendMessageW(window, WM_NCACTIVATE, GetActiveWindow() == window ? TRUE : FALSE, 0);
}

// A window being destroyed gets nothing back: the system would not destroy a bar put on it now.
void TSkinForm::GiveMenuBack() {
    if (nativeMenu_.Get() == nullptr) return;
    if (skinState_ == ssDestroying) nativeMenu_.WindowDestroyed();
    else nativeMenu_.GiveBack(window_, form_ != nullptr && form_->Menu() != nullptr ? form_->Menu()->Handle() : nullptr);
    menuBar_.reset();
}

void TSkinForm::Unhook() {
    if (!LetGoOfWindow()) return;
    GiveMenuBack();
    menuBar_.reset();
}

void TSkinForm::UnskinControlsOnly() {
    if (hoverTimer_ != nullptr) hoverTimer_->SetEnabled(false);
    ReleaseControlSkins();
    if (form_ != nullptr && skinState_ != ssDestroying) {
        SetPopupMenusOwnerDraw(form_, false);
        if (skinData_ != nullptr && skinData_->SkinControls().Contains(xcMenuItem)) SetMainMenusOwnerDraw(form_, false);
    }
    RestoreFormColours();
    formLink_.reset();
    windowSubclass_.reset();
    clientSubclass_.reset();
    if (skinState_ != ssDestroying) RepaintUnskinned();
}

// The controls paint as their own again, those of a window that clips its children (whose own
// invalidation leaves them out) included.
void TSkinForm::RepaintUnskinned() {
    if (window_ != nullptr && IsWindow(window_))
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// ---- control skins ----

void TSkinForm::AddSkinControl(TSkinControl* skin) { controls_->Add(skin); }

void TSkinForm::RemoveSkinControl(TSkinControl* skin) {
    if (skin == hoverControl_) hoverControl_ = nullptr;
    controls_->Remove(skin);
}

void TSkinForm::PageShowing(TWinControl& page) { controls_->PageShowing(page); }

void TSkinForm::PointerEntered(TSkinControl& skin) {
    if (form_ == nullptr) SetHoverControl(&skin);
}

const std::vector<TSkinControl*>& TSkinForm::ControlSkins() const { return controls_->Skins(); }

void TSkinForm::ReleaseControlSkins() {
    toolBars_->ClearHandlers();
    hoverControl_ = nullptr;
    controls_->ReleaseAll();
}

// ---- the window procedure ----

void TSkinForm::FormWndProc(TChainedMessage& m) {
    switch (m.Msg) {
    case WM_NCPAINT:
        if (skinState_ == ssAttached) {
            m.Result = 0;
            return;
        }
        break;
    case WM_NCACTIVATE:
        // Before the start nothing of the frame is painted, but the window may go inactive. An MDI
        // child's own procedure keeps the MDI client's idea of the active child.
        if (skinState_ == ssAttached) {
            isActive_ = m.WParam != 0;
            if (mdiKind_ == mdChild) {
                m.PassOn();
                return;
            }
            m.Result = TRUE;
            return;
        }
        break;
    case WM_ERASEBKGND:
        m.PassOn();
        if (form_ == nullptr) {
            RECT client;
            GetClientRect(window_, &client);
            FillRect(reinterpret_cast<HDC>(m.WParam), &client, skinData_->FaceBrush());
            m.Result = 1;
        }
        return;
    case WM_MENUSELECT:
        if (MenuTracking()) menuBar_->Tracking().MenuSelect(m.WParam, m.LParam);
        m.PassOn();
        return;
    case WM_NCDESTROY:
        if (MenuTracking()) EndMenu();
        skinState_ = ssDestroying;
        Unhook();
        m.PassOn();
        skinState_ = ssDestroyed;
        return;
    case WM_NCUAHDRAWCAPTION: m.Result = 0; return;
    case WM_INITMENUPOPUP:
        // The skinned system menu is the system menu too: its window is skinned as one.
        if (TSkinManage* manager = SkinManager()) {
            const auto menu = reinterpret_cast<HMENU>(m.WParam);
            manager->SetMenuKind(systemMenu_->IsSystemMenu(menu) ? mkSystemMenu : mkWindowMenu);
        }
        m.PassOn();
        return;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_MENUCHAR:
        // A window without a form has no framework procedure to draw the skinned system menu's
        // items, which are the framework's, nor to find their letters.
        if (form_ == nullptr && DispatchMenuItemMessage(m)) return;
        break;
    case WM_CTLCOLORBTN:
        m.PassOn();
        if (form_ == nullptr) SetBkMode(reinterpret_cast<HDC>(m.WParam), TRANSPARENT);
        return;
    case WM_CTLCOLORSTATIC:
        m.PassOn();
        if (form_ == nullptr) {
            SetBkMode(reinterpret_cast<HDC>(m.WParam), TRANSPARENT);
            m.Result = reinterpret_cast<LRESULT>(skinData_->FaceBrush());
        }
        return;
    case CM_SKINSTART: Start(); return;
    case CM_SKINQUERY: m.Result = 1; return;
    case CM_SKINSCROLLBARRESET:
        controls_->ResetScrollbarSkin(reinterpret_cast<HWND>(m.WParam));
        m.Result = 0;
        return;
    default: break;
    }
    if (!frameSkinned_ || (isChild_ && mdiKind_ != mdChild)) {
        m.PassOn();
        return;
    }
    if (!FramePhase(m)) NonClientPhase(m);
}

// Top-level windows whose frame the skin draws: size, state and commands. False: the message
// goes on to the frame itself.
bool TSkinForm::FramePhase(TChainedMessage& m) {
    switch (m.Msg) {
    case WM_SIZE: WMSize(m); return true;
    case WM_ACTIVATE:
    case WM_NCACTIVATE: isActive_ = (m.WParam & 0xFF) != 0; return false;
    case WM_GETMINMAXINFO:
        m.PassOn();
        UpdateWindowState();
        // A maximized MDI child keeps its caption: the system's frame is the one it has then.
        SetCaptionStyle(windowState_ == swMinimized || IsMaximizedMDIChild());
        return true;
    case WM_WINDOWPOSCHANGED:
        UpdateWindowState();
        m.PassOn();
        return true;
    case WM_COMMAND:
        switch (LOWORD(m.WParam)) {
        case SC_SIZE:
        case SC_MOVE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_CLOSE:
        case SC_RESTORE: PostMessageW(window_, WM_SYSCOMMAND, LOWORD(m.WParam), 0); return true;
        default: m.PassOn(); return true;
        }
    case WM_SYSCOMMAND: WMSysCommand(m); return true;
    case CM_SKINOPENMENUITEM: OpenMenuItemAt(m); return true;
    default: return false;
    }
}

void TSkinForm::WMSize(TChainedMessage& m) {
    m.PassOn();
    switch (m.WParam) {
    case SIZE_RESTORED: windowState_ = swNormal; break;
    case SIZE_MAXIMIZED: windowState_ = swMaximized; break;
    case SIZE_MINIMIZED: windowState_ = swMinimized; break;
    default: break;
    }
    if (windowState_ == swMinimized || (skinState_ != ssRunning && skinState_ != ssRecolouring)) return;
    if (mdiKind_ == mdChild) {
        TSkinManage* manager = SkinManager();
        if (windowState_ != swNormal || (manager != nullptr && manager->MaximizedChildMode())) return;
    }
    frame_->UpdateRegion();
}

void TSkinForm::WMSysCommand(TChainedMessage& m) {
    const UINT command = static_cast<UINT>(m.WParam & 0xFFF0);
    // The native menu bar is gone: Alt or F10 alone opens the skin-drawn bar's first item (nothing
    // without one), Alt and a letter the item of that accelerator; the system's menu mode never
    // starts on the bar.
    const auto key = static_cast<wchar_t>(m.LParam);
    if (command == SC_KEYMENU && !MenuTracking() && key == L' ') {
        // Alt+Space: the skinned system menu at the client area's top-left. It is not passed on:
        // the default procedure would start the window's own system menu after it.
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        m.Result = 0;
        systemMenu_->Show(origin);
        return;
    }
    if (command == SC_KEYMENU && !MenuTracking() && key != L' ' && key != L'-' && GetCapture() == nullptr) {
        TMenuBtn* item = !menuBar_ ? nullptr : key == 0 ? (menuBar_->ItemCount() > 0 ? &menuBar_->Items(0) : nullptr)
                                                        : menuBar_->ItemByAccel(key);
        if (key == 0 || item != nullptr) {
            m.Result = 1;
            // The popup's loop runs in here; this object may be gone when it returns.
            if (item != nullptr) item->Bar.Tracking().Track(*item);
            return;
        }
    }
    switch (command) {
    case SC_MINIMIZE:
        windowState_ = swMinimized;
        if (mdiKind_ == mdChild) SetCaptionStyle(true);
        break;
    case SC_MAXIMIZE: windowState_ = swMaximized; break;
    case SC_RESTORE:
        windowState_ = swNormal;
        if (mdiKind_ == mdChild) {
            SetCaptionStyle(false);
            TSkinManage* manager = SkinManager();
            if (manager != nullptr && manager->MaximizedChildMode()) manager->UpdateMDIChildFrames(false);
        }
        break;
    default: break;
    }
    m.PassOn();
}

// The frame itself, once the start has fitted the window to it.
void TSkinForm::NonClientPhase(TChainedMessage& m) {
    if (skinState_ == ssAttached) {
        m.PassOn();
        return;
    }
    // The MDI client maximizes and restores a child by its style before it places it: the frame
    // is asked for in the new state.
    if (mdiKind_ == mdChild && m.Msg == WM_NCCALCSIZE) UpdateWindowState();
    // A maximized MDI child has the system's frame, outside the MDI client's view; its title is
    // shown in the MDI frame's caption, which is drawn again.
    if (IsMaximizedMDIChild()) {
        m.PassOn();
        if (m.Msg == WM_SETTEXT) PostMessageW(GetParent(window_), CM_SKINMDIREDRAW, reinterpret_cast<WPARAM>(window_), 0);
        return;
    }
    switch (m.Msg) {
    case WM_NCCALCSIZE: WMNCCalcSize(m); return;
    case WM_NCHITTEST: WMNCHitTest(m); return;
    case WM_NCPAINT:
        SetSysMenuStyle(true);
        if (!skinData_->NCPaintEnabled()) {
            m.Result = 0;
        } else if (frameKind_ == fkNone) {
            m.PassOn();
        } else {
            frame_->Paint(nullptr);
            m.Result = 0;
        }
        return;
    case WM_NCACTIVATE: WMNCActivate(m); return;
    case WM_NCMOUSEMOVE: WMNCMouseMove(m); return;
    case WM_NCLBUTTONDOWN: WMNCLButtonDown(m); return;
    case WM_NCLBUTTONUP: WMNCLButtonUp(m); return;
    case WM_NCLBUTTONDBLCLK: WMNCLButtonDblClk(m); return;
    case WM_NCRBUTTONDOWN: WMNCRButtonDown(m); return;
    case WM_SETTEXT:
    case WM_SETICON: WMSetText(m); return;
    case WM_MEASUREITEM: WMMeasureItem(m); return;
    case WM_DRAWITEM: WMDrawItem(m); return;
    case CM_SKINNCPAINT:
        frame_->Paint(nullptr);
        m.Result = 0;
        return;
    default: m.PassOn(); return;
    }
}

void TSkinForm::WMNCCalcSize(TChainedMessage& m) {
    m.PassOn();
    if (m.WParam == FALSE) {
        m.Result = 0;
        return;
    }
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam);
    // A minimized MDI child keeps the system's bar.
    if (frameKind_ != fkNone && !(mdiKind_ == mdChild && windowState_ != swNormal)) {
        const WINDOWPOS& pos = *params->lppos;
        // A window smaller than its frame gets an empty client area inside it, never a negative one.
        RECT client;
        const TSkinFrameMetrics& metrics = frame_->Metrics();
        client.left = std::min<LONG>(pos.x + metrics.Left, pos.x + pos.cx);
        client.top = std::min<LONG>(pos.y + metrics.Caption + frame_->MenuBarHeight(), pos.y + pos.cy);
        client.right = std::max<LONG>(client.left, pos.x + pos.cx - metrics.Right);
        client.bottom = std::max<LONG>(client.top, pos.y + pos.cy - metrics.Bottom);
        params->rgrc[0] = client;
    }
    params->rgrc[1] = params->rgrc[0];
    m.Result = WVR_VALIDRECTS;
}

void TSkinForm::WMNCHitTest(TChainedMessage& m) {
    m.PassOn();
    const TDefaultHit byDefault = m.Result == HTNOWHERE  ? TDefaultHit::Nowhere
                                  : m.Result == HTCAPTION ? TDefaultHit::Caption
                                                          : TDefaultHit::Other;
    const POINT point = frame_->ScreenToFrame(POINT{m.XPos(), m.YPos()});
    switch (FrameHitAt(Point(point.x, point.y), byDefault, frame_->Metrics().Caption, frame_->MenuBarHeight(),
                       windowState_ == swMinimized)) {
    case TFrameHit::Caption: m.Result = HTCAPTION; break;
    case TFrameHit::MenuBar: m.Result = HTMENU; break;
    case TFrameHit::Default: break;
    }
}

void TSkinForm::WMNCActivate(TChainedMessage& m) {
    isActive_ = m.WParam != 0;
    if (hoverTimer_ != nullptr) hoverTimer_->SetEnabled(isActive_);
    // No more ticks will tell the control under the mouse that it left.
    if (!isActive_) LeaveHoverControl();
    // The frame's own procedure would tell the MDI client, and so the active child, which is
    // drawn active only with its frame; a child's own procedure keeps the MDI client's record.
    if (mdiKind_ == mdFrame) SendMessageW(mdiClient_, WM_NCACTIVATE, m.WParam, 0);
    else if (mdiKind_ == mdChild) m.PassOn();
    frame_->Paint(nullptr);
    m.Result = TRUE;
}

// The default procedure paints a caption of its own for a new title or icon: it gets the message
// while the window reads as invisible, and the skinned frame is painted again.
void TSkinForm::WMSetText(TChainedMessage& m) {
    const bool visible = IsWindowVisible(window_) != FALSE;
    PassOnWithoutVisible(m);
    if (m.Msg == WM_SETICON) frame_->LoadWindowIcon();
    if (!visible) return;
    if (windowState_ == swMinimized) frame_->Paint(nullptr);
    else FrameChanged();
}

// ---- the form procedure ----

void TSkinForm::ControlWndProc(TChainedMessage& m) {
    switch (m.Msg) {
    case CM_SKINRECOLOR:
        ReskinColors();
        m.Result = 0;
        return;
    case CM_SKINPAINTFRAME:
        m.Result = 0;
        if (m.LParam != kSkinHandshake) return;
        if (m.WParam != 0) {
            const HDC dc = reinterpret_cast<HDC>(m.WParam);
            const SavedDCState saved(dc);
            frame_->Paint(dc);
        }
        m.Result = kSkinHandshake;
        return;
    case CM_SKINPING: m.Result = m.LParam == kSkinHandshake ? kSkinHandshake : 1; return;
    case CM_MENUCHANGED: MenuChanged(m); return;
    case CM_DIALOGCHAR: DialogCharToMenu(m); return;
    default: m.PassOn(); return;
    }
}

// The framework has put the form's menu on the window again: no frame is painted meanwhile, and
// the native bar leaves again.
void TSkinForm::MenuChanged(TChainedMessage& m) {
    const bool painting = skinData_->NCPaintEnabled();
    skinData_->SetNCPaintEnabled(false);
    try {
        m.PassOn();
    } catch (...) {
        skinData_->SetNCPaintEnabled(painting);
        throw;
    }
    skinData_->SetNCPaintEnabled(painting);
    if (GetMenu(window_) != nullptr) {
        // MenuUpdate cleared: the bar keeps the items it has; the native bar goes either way.
        if (menuBar_ && skinData_->MenuUpdate()) menuBar_->BuildFromMenu();
        else TakeWindowMenu();
        frame_->Paint(nullptr);
    }
}

// ---- MDI ----

// The MDI client of a skinned frame.
void TSkinForm::ClientWndProc(TChainedMessage& m) {
    TSkinManage* manager = SkinManager();
    switch (m.Msg) {
    case WM_NCCALCSIZE:
        // The client shows no scroll bars of its own unless the skin wants them.
        if (frameSkinned_ && !skinData_->Options().Contains(xoMDIScrollbar)) {
            const LONG style = Style(mdiClient_);
            if ((style & (WS_HSCROLL | WS_VSCROLL)) != 0)
                SetWindowLongPtrW(mdiClient_, GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
        }
        m.PassOn();
        return;
    case WM_MDICREATE:
        skinData_->SetMenuUpdate(false);
        m.PassOn();
        return;
    case WM_MDIDESTROY:
        m.PassOn();
        if (!frameSkinned_) return;
        if (manager != nullptr) manager->UpdateMDIChildFrames(IsMDIChildMaximized());
        // The last child gone: the bar reads the frame's menu again.
        if (SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, 0) == 0 && menuBar_) {
            skinData_->SetMenuUpdate(savedMenuUpdate_);
            menuBar_->BuildFromMenu();
        }
        frame_->Paint(nullptr);
        return;
    case WM_MDITILE:
    case WM_MDICASCADE:
        if (frameSkinned_ && manager != nullptr && manager->MaximizedChildMode()) manager->UpdateMDIChildFrames(false);
        m.PassOn();
        return;
    case WM_MDISETMENU:
        m.PassOn();
        if (!frameSkinned_) return;
        if (m.WParam != 0 && menuBar_) menuBar_->RefreshFromMenu();
        SetMenu(window_, nullptr);
        frame_->Paint(nullptr);
        return;
    case CM_SKINMDIREDRAW:
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        m.Result = 0;
        return;
    default: m.PassOn(); return;
    }
}

bool TSkinForm::IsMDIChildMaximized() const {
    if (mdiKind_ != mdFrame) return false;
    BOOL maximized = FALSE;
    const LRESULT active = SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    return active != 0 && maximized != FALSE;
}

void TSkinForm::MDIChildCommand(UINT command) {
    if (mdiKind_ != mdFrame) return;
    const auto active = reinterpret_cast<HWND>(SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, 0));
    if (active != nullptr) SendMessageW(active, WM_SYSCOMMAND, command, 0);
}

void TSkinForm::FollowMaximizedChildMode(bool maximized) {
    const TMdiChildFrameSteps steps = MdiChildFrameSteps(maximized, windowState_, frame_->OwnsRegion());
    if (steps.ClearRegion) frame_->ClearRegion();
    if (steps.ToNormalState) windowState_ = swNormal;
    if (steps.UpdateRegion) frame_->UpdateRegion();
    if (steps.CaptionStyle >= 0) SetCaptionStyle(steps.CaptionStyle == 1);
    if (steps.FrameChanged) FrameChanged();
}

// ---- the skin manager's link ----

namespace {

class TSkinFormLink : public TSkinnedWindow {
public:
    explicit TSkinFormLink(TSkinForm& form) : form_(form) {}
    TComponent& Object() override { return form_; }
    HWND WindowHandle() const override { return form_.WindowHandle(); }
    TSkinData* SkinData() const override { return form_.SkinData(); }
    int SkinState() const override { return form_.SkinState(); }
    void Unskin() override { form_.Unskin(); }
    void Unhook() override { form_.Unhook(); }
    void RefreshWindow() override { form_.RefreshWindow(); }
    void ClearSysButtons() override { form_.Frame().ClearSysButtons(); }
    void UpdateBorderMetrics() override { form_.Frame().UpdateMetrics(); }
    void ReskinColors() override { form_.ReskinColors(); }
    void SkinChildWindow(HWND child) override { form_.Controls().SkinChildWindow(child); }
    TSkinMDIKind MDIKind() const override { return form_.MDIKind(); }
    void FollowMaximizedChildMode(bool maximized) override { form_.FollowMaximizedChildMode(maximized); }

private:
    TSkinForm& form_;
};

}  // namespace

std::unique_ptr<TSkinnedWindow> MakeSkinForm(HWND window, const String& className, TSkinData& skin, TWinControl* form) {
    // Owned by the form; without one by the manager, through the link, once attached.
    auto* made = new TSkinForm(form);
    std::unique_ptr<TSkinForm> unowned(form == nullptr ? made : nullptr);
    made->SetWindowHandle(window);
    made->SetWindowClassName(className);
    if (auto* customForm = dynamic_cast<TCustomForm*>(form)) made->AttachForm(&skin, customForm);
    else made->AttachWindow(&skin);
    auto link = std::make_unique<TSkinFormLink>(*made);
    (void)unowned.release();
    return link;
}
