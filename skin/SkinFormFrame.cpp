// TSkinForm's frame: painting, the title-bar buttons and their mouse, the window's region.
#include <algorithm>
#include <exception>

#include "framework/controls/Messages.h"
#include "framework/controls/Timer.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/graphics/Bitmap.h"
#include "skin/SkinData.h"
#include "skin/SkinForm.h"
#include "skin/SkinManage.h"
#include "skin/SkinPrimitives.h"

namespace {

// Reads the window's style word. Only single flag bits are tested on it, as PaintCaption does with
// WS_POPUP.
LONG Style(HWND window) { return static_cast<LONG>(GetWindowLongPtrW(window, GWL_STYLE)); }

String WindowText(HWND window) {
    // The buffer is one wider than the reported length to hold the terminating null that
    // GetWindowTextW writes. The string is then cut to the count actually copied, which can be
    // shorter. The count is clamped at 0, so a failing call gives an empty string.
    String text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

void FillSolid(HDC dc, const TRect& rect, TColor colour) {
    // A new brush is made on each call, and UniqueBrush releases it when the function returns.
    const UniqueBrush brush(CreateSolidBrush(ColorToRGB(colour)));
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    FillRect(dc, &r, brush.get());
}

TRect Margins(const TSkinElement& element) {
    // Packs the element's four edge sizes into a TRect as left, top, right and bottom, the form in
    // which DrawSkinImage takes its margins.
    return Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
}

TPoint ToPoint(POINT p) { return Point(p.x, p.y); }

}  // namespace

TSkinFrameMetrics TSkinForm::FrameMetrics() const {
    // The four cached sizes are set only by UpdateBorderMetrics. Until a skin is loaded they keep
    // whatever values they had before.
    return TSkinFrameMetrics{borderLeftWidth_, captionHeight_, borderRightWidth_, borderBottomHeight_};
}

// ---- metrics and buttons ----

void TSkinForm::UpdateBorderMetrics() {
    // With no loaded skin, nothing changes: the metrics, buttons and icon stay as they were.
    if (skinData_ == nullptr || skinData_->SkinNotLoaded()) return;
    const TSkinDescription& skin = skinData_->Description();
    const TSkinFrameMetrics metrics = SkinFrameMetrics(skin, frameKind_);
    borderLeftWidth_ = metrics.Left;
    captionHeight_ = metrics.Caption;
    borderRightWidth_ = metrics.Right;
    borderBottomHeight_ = metrics.Bottom;
    // A frameless window paints no menu strip, so the strip's height goes to zero with the frame.
    if (frameKind_ == fkNone) menuBarHeight_ = 0;

    // The buttons are rebuilt from scratch, one per skin definition, and index i ties each one to
    // its entry in skin.SysButtons. Clearing first drops the hot object if it was one of them.
    ClearSysButtons();
    for (std::size_t i = 0; i < skin.SysButtons.size(); ++i)
        sysButtons_.push_back(std::make_unique<TWinSysButton>(*this, i));
    const bool hasIconButton = std::any_of(skin.SysButtons.begin(), skin.SysButtons.end(),
                                           [](const TSkinSysButtonElement& b) { return ShowsWindowIcon(b.Action); });
    if (hasIconButton) {
        // The icon is loaded only when at least one button shows it, so its size and handle stay
        // unset otherwise.
        LoadWindowIcon();
        // The skinned system menu shows the first window's icon when the application has none.
        if (skinData_->AppIcon().Empty() && iconHandle_ != nullptr) {
            // The copy takes the key colour as fixed transparent, so the key-coloured fill that
            // LoadWindowIcon puts behind the icon does not show.
            skinData_->AppIcon().Assign(*iconBitmap_);
            skinData_->AppIcon().SetTransparentColor(kSkinKeyColor);
            skinData_->AppIcon().SetTransparentMode(tmFixed);
            skinData_->AppIcon().SetTransparent(true);
        }
    }
}

// The hover timer may tick after the buttons went: it must not find one as the hot object.
void TSkinForm::ClearSysButtons() {
    // The pointers are compared while the buttons still exist; after clear() they would dangle.
    for (const std::unique_ptr<TWinSysButton>& button : sysButtons_)
        if (hotObject_ == button.get()) hotObject_ = nullptr;
    sysButtons_.clear();
}

TSysButtonFacts TSkinForm::ButtonFacts() const {
    TSysButtonFacts facts;
    // windowState_ codes as this file uses them: 0 normal, 1 maximized, 2 minimized.
    facts.Maximized = windowState_ == 1;
    facts.Active = isActive_;
    facts.MaximizeBox = (captionFlags_ & cfMaximizeBox) != 0;
    facts.MinimizeBox = (captionFlags_ & cfMinimizeBox) != 0;
    facts.SystemMenu = (captionFlags_ & cfSystemMenu) != 0;
    facts.FrameKind = frameKind_;
    facts.DialogClass = isDialog_;
    // Short-circuiting means IsMDIChildMaximized is called only when mdiKind_ is 1 and there is a
    // menu bar.
    facts.MdiChildMaximized = mdiKind_ == 1 && menuBar_ != nullptr && IsMDIChildMaximized();
    return facts;
}

// Writes its verdict into the button's Visible and Enabled, which SysButtonAt, PaintSysButtons and
// DoSysButtonAction read later. An index past the end, or a button without a definition, counts as
// hidden.
bool TSkinForm::IsSysButtonVisible(std::size_t index) {
    if (index >= sysButtons_.size()) return false;
    TWinSysButton& button = *sysButtons_[index];
    const TSkinSysButtonElement* definition = button.Definition();
    if (definition == nullptr) {
        button.Visible = false;
        return false;
    }
    // The handle is copied so the callback captures an HWND by value rather than this. The
    // callback lets the window answer CM_SKINBUTTONVISIBLE with the button's visibility code and
    // action.
    const HWND window = window_;
    const TSysButtonShow show = SysButtonShow(*definition, ButtonFacts(), [window](int visibility, int action) {
        return static_cast<long long>(SendMessageW(window, CM_SKINBUTTONVISIBLE, static_cast<WPARAM>(visibility),
                                                   static_cast<LPARAM>(action)));
    });
    button.Visible = show.Visible;
    button.Enabled = show.Enabled;
    return show.Visible;
}

// Runs inside PaintTitleBar after PaintCaption, so captionTextRect_ is this paint's. PaintCaption
// itself used the captionClip_ left by the previous layout.
void TSkinForm::LayoutSysButtons() {
    const TSkinDescription& skin = skinData_->Description();
    TSysButtonPlaceFacts facts;
    facts.WindowWidth = paintedWidth_;
    facts.CaptionText = captionTextRect_;
    facts.Metrics = FrameMetrics();
    facts.MenuBarHeight = menuBarHeight_;
    facts.MenuBarLeftWidth = skin.MenuBar ? skin.MenuBar->LeftWidth : 0;
    facts.RightToLeft = rightToLeft_;
    std::vector<const TSkinSysButtonElement*> placed;
    std::vector<TRect> bounds;
    for (std::size_t i = 0; i < sysButtons_.size(); ++i) {
        TWinSysButton& button = *sysButtons_[i];
        if (!IsSysButtonVisible(i)) continue;
        const TSkinSysButtonElement& definition = *button.Definition();
        const TPoint size = SysButtonSize(definition, iconSize_);
        // A button sized zero in either direction keeps its old Bounds and is left out of the
        // caption clip.
        if (size.X <= 0 || size.Y <= 0) continue;
        button.Bounds = SysButtonBounds(definition, size, facts);
        placed.push_back(&definition);
        bounds.push_back(button.Bounds);
    }
    // captionClip_ changes only when CaptionClipOf returns a value; otherwise the previous clip
    // stays.
    if (const std::optional<int> clip = CaptionClipOf(placed, bounds)) captionClip_ = *clip;
}

// The point is in frame coordinates, as every caller passes it through ScreenToFrame. The first
// visible button with a definition and an action of 0 or more whose bounds hold the point wins.
// Buttons with a negative action are never hit.
TWinSysButton* TSkinForm::SysButtonAt(TPoint point) const {
    for (const std::unique_ptr<TWinSysButton>& button : sysButtons_) {
        const TSkinSysButtonElement* definition = button->Definition();
        if (button->Visible && definition != nullptr && definition->Action >= 0 && RectContains(button->Bounds, point))
            return button.get();
    }
    return nullptr;
}

// The title-bar buttons come first, then the menu-bar items; a minimized window shows no menu bar.
TNCObject* TSkinForm::NCObjectAt(TPoint point) const {
    if (TWinSysButton* button = SysButtonAt(point)) return button;
    return menuBar_ && windowState_ != 2 ? menuBar_->ItemAt(point) : nullptr;
}

// ---- painting ----

void TSkinForm::PaintNonClient(HDC dc) {
    // Without the manager's scratch bitmap (the program ends) the frame is left as it is.
    if (SkinScratchBitmap() == nullptr) return;
    // Painting happens only while the skin is running or recolouring, and never for a frameless
    // window.
    if ((skinState_ != ssRunning && skinState_ != ssRecolouring) || frameKind_ == fkNone || skinData_ == nullptr)
        return;
    if (IsMaximizedMDIChild()) return;
    // own holds a window DC only when the caller gave none, and releases it at the end of the
    // function.
    UniqueWindowDC own;
    if (dc == nullptr) {
        own = WindowDC(window_);
        dc = own.get();
    }
    // The cached window rect is later used by DoSysButtonAction to turn frame coordinates into
    // screen ones. The width and height drive the layout and the title bitmap's size.
    GetWindowRect(window_, &paintedWindowRect_);
    paintedWidth_ = paintedWindowRect_.right - paintedWindowRect_.left;
    paintedHeight_ = paintedWindowRect_.bottom - paintedWindowRect_.top;
    // A frame that cannot be painted (no memory for a bitmap) is left as it is.
    try {
        // A minimized window gets no side pieces: its title bitmap covers the whole window height.
        if (windowState_ != 2) {
            for (const TSkinPiecePlace& place : SidePiecePlaces(paintedWidth_, paintedHeight_, FrameMetrics()))
                PaintBorder(place.Piece, place.Rect, dc);
        }
        PaintTitleBar(dc);
        if (windowState_ != 2 && menuBarHeight_ > 0) {
            const TRect strip = MenuStripRect(paintedWidth_, FrameMetrics(), menuBarHeight_);
            if (menuBar_) {
                menuBar_->PaintBar(dc, strip);
            } else {
                const RECT r{strip.Left, strip.Top, strip.Right, strip.Bottom};
                FillRect(dc, &r, skinData_->FaceBrush());
            }
        }
    } catch (const std::exception&) {
    }
    // A full repaint draws the buttons without any hover state, so nothing is left hot. The next
    // mouse move picks the object again.
    hotObject_ = nullptr;
}

void TSkinForm::PaintBorder(TSkinBorderPiece piece, const TRect& rect, HDC dc) {
    // Negative sizes are skipped, but a zero size still reaches DrawSkinImage.
    if (rect.Width() < 0 || rect.Height() < 0) return;
    const TSkinBorderElement& element = BorderPieceElement(skinData_->Description(), piece);
    TBitmap& strip = skinData_->Elements().Images(element).Bitmap;
    // BorderPieceFrame picks the frame for the active or inactive state from the element's frame
    // count.
    DrawSkinImage(dc, rect, strip, Margins(element), BorderPieceFrame(isActive_, element.Frame), element.Frame, false,
                  element.Tile != 1, BorderPieceVertical(piece));
}

void TSkinForm::PaintTitleBar(HDC dc) {
    // The bitmap is created once and kept, because PaintSysButton later copies button backgrounds
    // out of it.
    if (!titleBitmap_) titleBitmap_ = std::make_unique<TBitmap>();
    TBitmap& title = *titleBitmap_;
    const bool minimized = windowState_ == 2;
    const TSkinFrameMetrics metrics = FrameMetrics();
    const TRect titleRect = TitleRect(paintedWidth_, metrics, minimized);
    // The height is the caption height, or the whole window when it is minimized.
    title.SetSize(paintedWidth_, minimized ? paintedHeight_ : captionHeight_);
    // A zero width or height leaves the bitmap empty, and nothing is painted.
    if (title.Empty()) return;
    HDC canvas = title.Canvas().Handle();
    if (minimized) {
        FillSolid(canvas, Rect(0, 0, title.Width(), title.Height()), skinData_->Description().Colours.ButtonFace);
    } else {
        // The side pieces run along the title bar: their top rows are painted here too, rather than
        // read back from a screen that may show another window there.
        for (const TSkinPiecePlace& place : SidePiecePlaces(paintedWidth_, paintedHeight_, metrics))
            if (place.Piece != bpBottom) PaintBorder(place.Piece, place.Rect, canvas);
    }
    // The top piece goes over the side pieces' top rows drawn just above.
    PaintBorder(bpTop, titleRect, canvas);
    PaintCaption(title.Canvas(), titleRect);
    // The caption is painted first: it sets captionTextRect_, which the layout reads. The buttons
    // are then drawn over the caption.
    LayoutSysButtons();
    PaintSysButtons(title);
    // The whole title reaches the screen in one blit, so a half-painted title bar is never shown.
    BitBlt(dc, 0, 0, title.Width(), title.Height(), canvas, 0, 0, SRCCOPY);
}

void TSkinForm::PaintCaption(TCanvas& canvas, const TRect& title) {
    const TSkinDescription& skin = skinData_->Description();
    const TSkinTitleElement& element = skin.Title;
    const String text = String(CaptionPrefix) + WindowText(window_) + CaptionSuffix;
    HDC dc = canvas.Handle();
    // The canvas gets its font, background mode and text colour back however the painting ends.
    const SavedDCState saved(dc);
    SelectObject(dc, captionFont_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(isActive_ ? skin.Colours.TitleTextActive : skin.Colours.TitleTextNoActive));

    // With DT_CALCRECT nothing is drawn. extent starts as an empty rect at the title's top-left
    // corner, and DrawTextW grows it to the text's size.
    RECT extent{title.Left, title.Top, title.Left, title.Top};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_NOCLIP);
    TCaptionFacts facts;
    facts.RightToLeft = rightToLeft_;
    facts.Popup = (Style(window_) & WS_POPUP) != 0;
    facts.CaptionClip = captionClip_;
    facts.FrameKind = frameKind_;
    TRect t = CaptionTextPlacement(title, extent.right - extent.left, extent.bottom - extent.top, element, facts);
    captionTextRect_ = t;

    // The text backing spans the placed text's width over the full title height. Frame 1 of 2 is
    // used when the window is active and frame 2 when it is not.
    TBitmap& backing = skinData_->Elements().Images(element).Bitmap;
    if (!backing.Empty())
        DrawSkinBar(canvas, Rect(t.Left, title.Top, t.Right, title.Bottom), backing,
                    Rect(element.TextBackLeft, 0, element.TextBackRight, 0), isActive_ ? 1 : 2, 2, true, true);
    // The text is inset by the backing's edges. For example, t from 100 to 300 with TextBackLeft 8
    // and TextBackRight 8 leaves 108 to 292.
    t.Left += element.TextBackLeft;
    t.Right -= element.TextBackRight;
    RECT r{t.Left, t.Top, t.Right, t.Bottom};
    // An over-long caption is cut with an ellipsis, and right-to-left windows align it right.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_END_ELLIPSIS | (rightToLeft_ ? DT_RIGHT : 0u));
}

void TSkinForm::PaintSysButtons(TBitmap& title) {
    for (const std::unique_ptr<TWinSysButton>& button : sysButtons_) {
        const TSkinSysButtonElement* definition = button->Definition();
        // The menu bar draws the MDI child's buttons.
        if (!button->Visible || definition == nullptr || definition->Visibility == 100) continue;
        // The icon button is drawn as the icon itself rather than as a frame of a strip.
        if (ShowsWindowIcon(definition->Action)) {
            DrawWindowIcon(title.Canvas().Handle(), button->Bounds);
            continue;
        }
        // A button is one frame of its strip at the frame's own size.
        TBitmap& strip = skinData_->Elements().Images(*definition).Bitmap;
        DrawSkinFrameOnBitmap(title, button->Bounds.Left, button->Bounds.Top, strip,
                              SysButtonFrame(isActive_, definition->Frame), definition->Frame);
    }
}

// Repaints one button on the window DC for a state change, without repainting the whole title bar.
void TSkinForm::PaintSysButton(TWinSysButton& button, int state) {
    const TSkinSysButtonElement* definition = button.Definition();
    if (definition == nullptr || skinData_ == nullptr) return;
    const UniqueWindowDC dc = WindowDC(window_);
    // What lies under the button comes back from the last title bar painted (the menu bar's for
    // a maximized MDI child's button), so that neither a frame's transparent pixels nor an icon's
    // soft edges pile up over the previous state.
    if (definition->Visibility == 100) {
        if (menuBar_) menuBar_->PaintBackground(dc.get(), button.Bounds);
    } else if (titleBitmap_ && !titleBitmap_->Empty()) {
        const TRect& b = button.Bounds;
        // The bounds are clamped to the bitmap. For example, bounds (-2,3)-(20,21) on a 200×24
        // bitmap copy x 0..20 and y 3..21; a button wholly outside copies nothing.
        const int left = std::max(b.Left, 0), top = std::max(b.Top, 0);
        const int right = std::min(b.Right, titleBitmap_->Width()), bottom = std::min(b.Bottom, titleBitmap_->Height());
        if (right > left && bottom > top)
            BitBlt(dc.get(), left, top, right - left, bottom - top, titleBitmap_->Canvas().Handle(), left, top, SRCCOPY);
    }
    if (ShowsWindowIcon(definition->Action)) return;  // the title bar holds the icon already
    TBitmap& strip = skinData_->Elements().Images(*definition).Bitmap;
    // The frame comes from the state, the button's enabled flag and whether the button belongs to
    // the menu bar.
    DrawSkinFrame(dc.get(), button.Bounds, strip, SysButtonStateFrame(state, button.Enabled, definition->Visibility == 100),
                  definition->Frame, true);
}

// ---- the window's icon ----

void TSkinForm::LoadWindowIcon() {
    // Only the small icon's width is kept. DrawWindowIcon uses it for both sides, while the bitmap
    // here uses the real height.
    iconSize_ = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    iconBitmap_ = std::make_unique<TBitmap>(iconSize_, height, pf24bit);
    HDC dc = iconBitmap_->Canvas().Handle();
    // The key colour goes down first, so the pixels the icon leaves uncovered drop out when
    // AppIcon is made transparent.
    FillSolid(dc, Rect(0, 0, iconSize_, height), static_cast<TColor>(kSkinKeyColor));
    // The icon is looked up in this order: the window's small icon, its big icon, the class's
    // small icon, the class's icon.
    iconHandle_ = reinterpret_cast<HICON>(SendMessageW(window_, WM_GETICON, ICON_SMALL, 0));
    if (iconHandle_ == nullptr) iconHandle_ = reinterpret_cast<HICON>(SendMessageW(window_, WM_GETICON, ICON_BIG, 0));
    // A window that was never given one shows its class's, as the system's caption does.
    if (iconHandle_ == nullptr) iconHandle_ = reinterpret_cast<HICON>(GetClassLongPtrW(window_, GCLP_HICONSM));
    if (iconHandle_ == nullptr) iconHandle_ = reinterpret_cast<HICON>(GetClassLongPtrW(window_, GCLP_HICON));
    // Any earlier copy is released before the new lookup is used, including when no icon is found.
    smallIcon_.reset();
    if (iconHandle_ == nullptr) return;
    // The copy is made at the small-icon size, and smallIcon_ owns it. When copying fails, the
    // original handle is drawn instead.
    smallIcon_.reset(static_cast<HICON>(CopyImage(iconHandle_, IMAGE_ICON, iconSize_, height, LR_COPYFROMRESOURCE)));
    DrawIconEx(dc, 0, 0, smallIcon_ ? smallIcon_.get() : iconHandle_, iconSize_, height, 0, nullptr, DI_NORMAL);
}

// Without an icon IconBitmap is all magenta: nothing shows.
void TSkinForm::DrawWindowIcon(HDC dc, const TRect& rect) {
    if (iconHandle_ == nullptr) return;
    DrawIconEx(dc, rect.Left, rect.Top, smallIcon_ ? smallIcon_.get() : iconHandle_, iconSize_, iconSize_, 0, nullptr,
               DI_NORMAL);
}

// ---- what the buttons do ----

bool TSkinForm::CanClose() const {
    // The skinned system menu's own handle is preferred, and the window's system menu is the
    // fallback. GetMenuState returns -1 when the menu has no SC_CLOSE item, and then closing is
    // refused.
    HMENU menu = systemMenu_->Native() != nullptr ? systemMenu_->Native() : GetSystemMenu(window_, FALSE);
    return menu != nullptr && GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

void TSkinForm::DoSysButtonAction(int x, int y) {
    // The hit test is run again on the release point. Any button found has a definition, so the
    // dereference below holds.
    TWinSysButton* button = SysButtonAt(Point(x, y));
    if (button == nullptr) return;
    const int action = button->Definition()->Action;
    switch (SysButtonActionOf(action)) {
    case TSysButtonAction::Close:
        if (!CanClose()) return;
        CloseWindow(WM_SYSCOMMAND);
        return;
    case TSysButtonAction::MaximizeOrRestore:
        if (button->Enabled) MaximizeOrRestore();
        return;
    case TSysButtonAction::MinimizeOrRestore:
        if (button->Enabled) MinimizeOrRestore();
        return;
    case TSysButtonAction::SystemMenu: {
        // Window origin plus frame point gives screen coordinates; the menu opens one pixel below
        // and to the right of the click.
        systemMenu_->Show(POINT{paintedWindowRect_.left + x + 1, paintedWindowRect_.top + y + 1});
        return;
    }
    case TSysButtonAction::MdiChildMinimize: MDIChildCommand(SC_MINIMIZE); return;
    case TSysButtonAction::MdiChildRestore: MDIChildCommand(SC_RESTORE); return;
    case TSysButtonAction::MdiChildClose: MDIChildCommand(SC_CLOSE); return;
    // The skin's raw action code goes to the window, posted so it is handled after this mouse
    // message.
    case TSysButtonAction::Custom: PostMessageW(window_, CM_SKINBUTTONACTION, static_cast<WPARAM>(action), 0); return;
    case TSysButtonAction::None: return;
    }
}

// windowState_ is set before the command is posted, so painting and hit tests see the new state
// before the system acts on it.
void TSkinForm::MaximizeOrRestore() {
    if (windowState_ == 1) {
        RestoreWindow();
        return;
    }
    // For mdiKind_ 2 the manager updates the MDI child frames before the maximize.
    if (mdiKind_ == 2)
        if (TSkinManage* manager = SkinManager()) manager->UpdateMDIChildFrames(true);
    windowState_ = 1;
    PostMessageW(window_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    hotObject_ = nullptr;
}

void TSkinForm::MinimizeOrRestore() {
    if (windowState_ == 2) {
        RestoreWindow();
        return;
    }
    windowState_ = 2;
    SetSysMenuStyle(false);
    PostMessageW(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void TSkinForm::RestoreWindow() {
    windowState_ = 0;
    PostMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void TSkinForm::CloseWindow(UINT message) {
    // The timer stops first, so no hover tick runs while the window closes.
    hoverTimer_->SetEnabled(false);
    // Only WM_SYSCOMMAND gets SC_CLOSE as its wParam; any other message gets 0.
    PostMessageW(window_, message, message == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
}

// ---- the mouse in the frame ----

void TSkinForm::HoverTimerTick(TObject*) {
    // Hover is left alone while a menu is tracking.
    if (MenuTracking()) return;
    POINT cursor;
    if (!GetCursorPos(&cursor)) return;
    // Leaving is found by polling. Once the cursor, in frame coordinates, is outside the hot
    // object's bounds, the object gets MouseLeave and stops being hot.
    if (hotObject_ != nullptr && !RectContains(hotObject_->Bounds, ToPoint(ScreenToFrame(cursor)))) {
        hotObject_->MouseLeave();
        hotObject_ = nullptr;
    }
    if (hoverControl_ != nullptr) {
        RECT r{};
        // The hover control is left when its window is gone, its rect cannot be read, or the
        // cursor, in screen coordinates, is outside it.
        if (hoverControl_->Handle() == nullptr || !GetWindowRect(hoverControl_->Handle(), &r) || !PtInRect(&r, cursor))
            LeaveHoverControl();
    }
}

void TSkinForm::LeaveHoverControl() {
    TSkinControl* skin = hoverControl_;
    // The field is cleared before the message is sent, so a tick that runs during the send cannot
    // send it twice.
    hoverControl_ = nullptr;
    if (skin != nullptr && skin->Handle() != nullptr) SendMessageW(skin->Handle(), CM_MOUSELEAVE, 0, 0);
}

void TSkinForm::WMNCMouseMove(TChainedMessage& m) {
    // An inactive window does no hot tracking; the move goes to default handling.
    if (!isActive_) {
        m.PassOn();
        return;
    }
    if (TNCObject* object = NCObjectAt(ToPoint(ScreenToFrame(POINT{m.XPos(), m.YPos()})))) {
        object->MouseEnter();
        // A result of 0 without PassOn keeps the default non-client handling from seeing moves
        // over skinned objects.
        m.Result = 0;
        return;
    }
    if (hotObject_ != nullptr) hotObject_->MouseLeave();
    hotObject_ = nullptr;
    m.PassOn();
}

void TSkinForm::WMNCLButtonDown(TChainedMessage& m) {
    if (TNCObject* object = NCObjectAt(ToPoint(ScreenToFrame(POINT{m.XPos(), m.YPos()})))) {
        // Clicking an object in an inactive window first brings the window to the foreground.
        if (!isActive_) SetForegroundWindow(window_);
        object->MouseDown();
        m.Result = 0;
        // The popup's loop runs in here; this object may be gone when it returns.
        if (auto* item = dynamic_cast<TMenuBtn*>(object)) item->Bar.Tracking().Track(*item);
        return;
    }
    // A maximized window is not dragged by its title.
    if (windowState_ == 1 && isActive_ && m.WParam == HTCAPTION) m.WParam = HTMENU;
    m.PassOn();
}

void TSkinForm::WMNCLButtonUp(TChainedMessage& m) {
    const POINT point = ScreenToFrame(POINT{m.XPos(), m.YPos()});
    TNCObject* object = NCObjectAt(ToPoint(point));
    if (object == nullptr) {
        m.PassOn();
        return;
    }
    // The action fires only when the release lands on the object that is hot, normally the one
    // pressed. A release over another object is swallowed without any action.
    if (object == hotObject_) {
        object->MouseUp();
        DoSysButtonAction(point.x, point.y);
    }
    m.Result = 0;
}

void TSkinForm::WMNCLButtonDblClk(TChainedMessage& m) {
    if (TWinSysButton* button = SysButtonAt(ToPoint(ScreenToFrame(POINT{m.XPos(), m.YPos()})))) {
        // A double click on the icon button closes the window. Double clicks on other buttons are
        // swallowed.
        if (ShowsWindowIcon(button->Definition()->Action)) {
            CloseWindow(WM_SYSCOMMAND);
        }
        m.Result = 0;
        return;
    }
    // FrameDoubleClick chooses from the hit-test code, the window state and whether the caption
    // has a maximize box.
    switch (FrameDoubleClick(static_cast<int>(m.WParam), windowState_, (captionFlags_ & cfMaximizeBox) != 0)) {
    case TCaptionDoubleClick::Restore: RestoreWindow(); break;
    case TCaptionDoubleClick::Maximize: MaximizeOrRestore(); break;
    case TCaptionDoubleClick::Default: m.PassOn(); return;
    }
    m.Result = 0;
}

void TSkinForm::WMNCRButtonDown(TChainedMessage& m) {
    if (m.WParam != HTCAPTION) {
        m.PassOn();
        return;
    }
    // The message's coordinates are screen ones, so the system menu opens at the cursor.
    systemMenu_->Show(POINT{m.XPos(), m.YPos()});
    m.Result = 0;
}

// ---- the region ----

UniqueRegion TSkinForm::PieceRegion(TSkinBorderPiece piece, const TRect& area) {
    // The piece is painted into a scratch bitmap of the area's size. BitmapToRegion then keeps the
    // pixels that are not the key colour, offset to the area's place in the window.
    TBitmap scratch(area.Width(), area.Height(), pf24bit);
    PaintBorder(piece, Rect(0, 0, area.Width(), area.Height()), scratch.Canvas().Handle());
    return BitmapToRegion(scratch, area.Left, area.Top, static_cast<TColor>(kSkinKeyColor), 1, 1, 1);
}

void TSkinForm::UpdateRegion() {
    if (skinState_ == ssDestroyed || !frameSkinned_ || skinData_ == nullptr) return;
    RECT outer;
    GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // A zero-sized window gets no region.
    if (width == 0 || height == 0) return;
    // A maximized or minimized MDI child has the system's frame.
    if (mdiKind_ == 2 && windowState_ != 0) return;
    // The same size skips the work, unless the skin is recolouring or the window has mdiKind_ 2,
    // which are always cut again.
    if (width == regionWidth_ && height == regionHeight_ && skinState_ != ssRecolouring && mdiKind_ != 2) return;

    const TSkinDescription& skin = skinData_->Description();
    const int trans[4] = {skin.BorderLeft.Trans, skin.BorderRight.Trans, skin.BorderTop.Trans, skin.BorderBottom.Trans};
    const TSkinRegionPlan plan = SkinRegionPlan(width, height, FrameMetrics(), frameKind_, trans);
    UniqueRegion region;
    // A whole-window region does not record its size, so the next call builds the region again.
    if (plan.WholeWindow) {
        region.reset(CreateRectRgn(0, 0, width, height));
    } else {
        regionWidth_ = width;
        regionHeight_ = height;
        const TRect inner = plan.Inner.IsEmpty() ? TRect{} : plan.Inner;
        region.reset(CreateRectRgn(inner.Left, inner.Top, inner.Right, inner.Bottom));
        for (const TSkinRegionArea& area : plan.Areas) {
            // Empty areas are skipped, and so is every area once creating the inner region has
            // failed.
            if (area.Rect.IsEmpty() || !region) continue;
            const UniqueRegion part =
                area.Whole ? UniqueRegion(CreateRectRgn(area.Rect.Left, area.Rect.Top, area.Rect.Right, area.Rect.Bottom))
                           : PieceRegion(area.Piece, area.Rect);
            // Each piece's opaque pixels are added to the region by union.
            if (part) CombineRgn(region.get(), region.get(), part.get(), RGN_OR);
        }
    }
    if (!region) return;
    // From here on the system owns the region; a refused one stays ours and is deleted.
    if (SetWindowRgn(window_, region.get(), TRUE) != 0) {
        (void)region.release();
        // ownsRegion_ tells ClearRegion that there is a region to take off.
        ownsRegion_ = true;
    }
}

void TSkinForm::ClearRegion() {
    if (!ownsRegion_) return;
    // Only MDI children are redrawn when the region is removed.
    SetWindowRgn(window_, nullptr, mdiKind_ == 2 ? TRUE : FALSE);
    ownsRegion_ = false;
    regionWidth_ = regionHeight_ = 0;  // the next update cuts it again
}
