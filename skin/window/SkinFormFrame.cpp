/*
 * Paints the non-client frame of a skinned window: border pieces, the title bar with caption and
 * system buttons, and the menu strip; it also cuts the window region from the border images.
 * UpdateMetrics runs first: it sets metrics_, rebuilds one TWinSysButton per skin definition and
 * loads the icon. Paint records the window size; PaintTitleBar then builds the title in
 * titleBitmap_ (caption, then button layout, then buttons) and copies it to the screen in one
 * blit. PaintSysButton later restores single buttons from that bitmap. hotObject_ points at the
 * button or menu item under the mouse and is cleared whenever that object can go away.
 */
#include "skin/window/SkinFormFrame.h"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "framework/controls/Messages.h"
#include "framework/graphics/Bitmap.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinMenuBar.h"
#include "skin/window/SkinManage.h"
#include "skin/drawing/SkinPrimitives.h"

namespace {

// Reads the style through the pointer-sized getter and narrows it to LONG; only flag bits such as
// WS_POPUP are tested.
LONG Style(HWND window) { return static_cast<LONG>(GetWindowLongPtrW(window, GWL_STYLE)); }

String WindowText(HWND window) {
    // One extra character for the terminator GetWindowTextW writes.
    String text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // Trims to the count actually copied; a negative result is clamped to 0, so a failed read
    // gives an empty string.
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

void FillSolid(HDC dc, const TRect& rect, TColor colour) {
    // UniqueBrush deletes the brush when the function returns.
    const UniqueBrush brush(CreateSolidBrush(ColorToRGB(colour)));
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    FillRect(dc, &r, brush.get());
}

TRect Margins(const TSkinElement& element) {
    // The rect holds the element's four edge widths, not coordinates; DrawSkinImage takes it as
    // the stretch margins.
    return Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
}

}  // namespace

// The caption font is made once, here, and reused by every PaintCaption.
TSkinFormFrame::TSkinFormFrame(TSkinForm& form) : form_(form), captionFont_(MakeCaptionFont()) {}

TSkinFormFrame::~TSkinFormFrame() = default;

UniqueFont TSkinFormFrame::MakeCaptionFont() {
    // The record without the padded border width: the size every system version accepts.
    NONCLIENTMETRICSW metrics{};
    // cbSize stops before iPaddedBorderWidth, and the same size is passed to
    // SystemParametersInfoW.
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    // On failure the frame keeps a null font.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return UniqueFont(static_cast<HFONT>(nullptr));
    return UniqueFont(CreateFontIndirectW(&metrics.lfCaptionFont));
}

// ---- metrics and buttons ----

void TSkinFormFrame::UpdateMetrics() {
    TSkinData* skinData = form_.SkinData();
    // Until a skin is loaded, the metrics and buttons stay as they were.
    if (skinData == nullptr || skinData->SkinNotLoaded()) return;
    const TSkinDescription& skin = skinData->Description();
    metrics_ = SkinFrameMetrics(skin, form_.FrameKind());
    // A frameless window has no menu strip, so its height is forced to 0.
    if (form_.FrameKind() == fkNone) menuBarHeight_ = 0;

    // Old buttons are cleared first, so repeated calls do not pile up buttons and no stale hot
    // pointer is left.
    ClearSysButtons();
    for (std::size_t i = 0; i < skin.SysButtons.size(); ++i)
        sysButtons_.push_back(std::make_unique<TWinSysButton>(form_, i));
    const bool hasIconButton = std::any_of(skin.SysButtons.begin(), skin.SysButtons.end(),
                                           [](const TSkinSysButtonElement& b) { return ShowsWindowIcon(b.Action); });
    // The icon is loaded only when some definition shows the window icon, so iconHandle_ stays as
    // it was otherwise.
    if (hasIconButton) {
        LoadWindowIcon();
        // The skinned system menu shows the first window's icon when the application has none.
        if (skinData->AppIcon().Empty() && iconHandle_ != nullptr) {
            skinData->AppIcon().Assign(*iconBitmap_);
            // The key colour that LoadWindowIcon fills behind the icon becomes transparent in the
            // copy.
            skinData->AppIcon().SetTransparentColor(kSkinKeyColor);
            skinData->AppIcon().SetTransparentMode(tmFixed);
            skinData->AppIcon().SetTransparent(true);
        }
    }
}

// The hover timer may tick after the buttons went: it must not find one as the hot object.
void TSkinFormFrame::ClearSysButtons() {
    // The hot pointer is dropped before the unique_ptrs free the buttons.
    for (const std::unique_ptr<TWinSysButton>& button : sysButtons_) ForgetHotObject(*button);
    sysButtons_.clear();
}

void TSkinFormFrame::ForgetHotObject(const TNCObject& object) {
    if (hotObject_ == &object) hotObject_ = nullptr;
}

void TSkinFormFrame::LeaveHotObject() {
    // The old hot object hears that the mouse left before the pointer is cleared.
    if (hotObject_ != nullptr) hotObject_->MouseLeave();
    hotObject_ = nullptr;
}

// Gathers, at call time, the window state that SysButtonShow needs.
TSysButtonFacts TSkinFormFrame::ButtonFacts() const {
    TSysButtonFacts facts;
    facts.Maximized = form_.WindowState() == swMaximized;
    facts.Active = form_.IsActive();
    const int caption = form_.CaptionFlags();
    facts.MaximizeBox = (caption & cfMaximizeBox) != 0;
    facts.MinimizeBox = (caption & cfMinimizeBox) != 0;
    facts.SystemMenu = (caption & cfSystemMenu) != 0;
    facts.FrameKind = form_.FrameKind();
    facts.DialogClass = form_.IsDialog();
    // Set only for an MDI frame that has a menu bar, whose child is maximized.
    facts.MdiChildMaximized = form_.MDIKind() == mdFrame && form_.MenuBar() != nullptr && form_.IsMDIChildMaximized();
    return facts;
}

bool TSkinFormFrame::IsSysButtonVisible(std::size_t index) {
    // An index past the rebuilt list is simply not visible.
    if (index >= sysButtons_.size()) return false;
    TWinSysButton& button = *sysButtons_[index];
    const TSkinSysButtonElement* definition = button.Definition();
    // A button without a definition is hidden and stays hidden in layout and painting.
    if (definition == nullptr) {
        button.Visible = false;
        return false;
    }
    const HWND window = form_.WindowHandle();
    // The callback asks the window itself with CM_SKINBUTTONVISIBLE; SendMessageW waits for its
    // answer.
    const TSysButtonShow show = SysButtonShow(*definition, ButtonFacts(), [window](int visibility, int action) {
        return static_cast<long long>(SendMessageW(window, CM_SKINBUTTONVISIBLE, static_cast<WPARAM>(visibility),
                                                   static_cast<LPARAM>(action)));
    });
    button.Visible = show.Visible;
    button.Enabled = show.Enabled;
    return show.Visible;
}

// Uses paintedWidth_ and captionTextRect_, so it must run after Paint has measured the window and
// PaintCaption has placed the text; PaintTitleBar calls it in that order.
void TSkinFormFrame::LayoutSysButtons() {
    const TSkinDescription& skin = form_.SkinData()->Description();
    TSysButtonPlaceFacts facts;
    facts.WindowWidth = paintedWidth_;
    facts.CaptionText = captionTextRect_;
    facts.Metrics = metrics_;
    facts.MenuBarHeight = menuBarHeight_;
    facts.MenuBarLeftWidth = skin.MenuBar ? skin.MenuBar->LeftWidth : 0;
    facts.RightToLeft = form_.RightToLeft();
    std::vector<const TSkinSysButtonElement*> placed;
    std::vector<TRect> bounds;
    for (std::size_t i = 0; i < sysButtons_.size(); ++i) {
        TWinSysButton& button = *sysButtons_[i];
        // Also refreshes the button's Visible and Enabled flags.
        if (!IsSysButtonVisible(i)) continue;
        const TSkinSysButtonElement& definition = *button.Definition();
        const TPoint size = SysButtonSize(definition, iconSize_);
        // A definition with no image size takes no place and no bounds.
        if (size.X <= 0 || size.Y <= 0) continue;
        button.Bounds = SysButtonBounds(definition, size, facts);
        placed.push_back(&definition);
        bounds.push_back(button.Bounds);
    }
    // captionClip_ changes only when CaptionClipOf returns a value. PaintCaption runs before this
    // layout, so the caption is placed with the clip from the previous layout.
    if (const std::optional<int> clip = CaptionClipOf(placed, bounds)) captionClip_ = *clip;
}

TWinSysButton* TSkinFormFrame::SysButtonAt(TPoint point) const {
    for (const std::unique_ptr<TWinSysButton>& button : sysButtons_) {
        const TSkinSysButtonElement* definition = button->Definition();
        // A button with a negative Action is drawn but is never hit.
        if (button->Visible && definition != nullptr && definition->Action >= 0 && RectContains(button->Bounds, point))
            return button.get();
    }
    return nullptr;
}

// The title-bar buttons come first, then the menu-bar items; a minimized window shows no menu bar.
TNCObject* TSkinFormFrame::ObjectAt(TPoint point) const {
    // A title-bar button wins over a menu item at the same point.
    if (TWinSysButton* button = SysButtonAt(point)) return button;
    return form_.MenuBar() && form_.WindowState() != swMinimized ? form_.MenuBar()->ItemAt(point) : nullptr;
}

POINT TSkinFormFrame::ScreenToFrame(POINT point) const {
    const HWND window = form_.WindowHandle();
    POINT client = point;
    ScreenToClient(window, &client);
    RECT outer{};
    GetWindowRect(window, &outer);
    // FramePoint gets the point both relative to the window's outer corner and relative to the
    // client area, together with the frame metrics.
    const TPoint frame = FramePoint(Point(point.x - outer.left, point.y - outer.top), Point(client.x, client.y),
                                    metrics_, menuBarHeight_, form_.WindowState() == swMinimized);
    return POINT{frame.X, frame.Y};
}

// ---- painting ----

RECT TSkinFormFrame::RecordWindowRect() {
    // Stores the rect as the last painted one, the same way Paint does, and returns it.
    GetWindowRect(form_.WindowHandle(), &paintedWindowRect_);
    return paintedWindowRect_;
}

void TSkinFormFrame::Paint(HDC dc) {
    // Without the manager's scratch bitmap (the program ends) the frame is left as it is.
    if (form_.ScratchBitmap() == nullptr) return;
    const int state = form_.SkinState();
    // Paints only while the skin is running or recolouring, on a window with a frame and skin
    // data.
    if ((state != ssRunning && state != ssRecolouring) || form_.FrameKind() == fkNone || form_.SkinData() == nullptr)
        return;
    if (form_.IsMaximizedMDIChild()) return;
    // A DC fetched here is released when own goes out of scope; a DC from the caller is left
    // alone.
    UniqueWindowDC own;
    if (dc == nullptr) {
        own = WindowDC(form_.WindowHandle());
        dc = own.get();
    }
    // Width and height are read by LayoutSysButtons and PaintTitleBar later in this paint.
    GetWindowRect(form_.WindowHandle(), &paintedWindowRect_);
    paintedWidth_ = paintedWindowRect_.right - paintedWindowRect_.left;
    paintedHeight_ = paintedWindowRect_.bottom - paintedWindowRect_.top;
    // A frame that cannot be painted (no memory for a bitmap) is left as it is.
    try {
        // A minimized window gets no side borders, only the title.
        if (form_.WindowState() != swMinimized) {
            for (const TSkinPiecePlace& place : SidePiecePlaces(paintedWidth_, paintedHeight_, metrics_))
                PaintBorder(place.Piece, place.Rect, dc);
        }
        PaintTitleBar(dc);
        // The strip is drawn by the menu bar when there is one; otherwise it is filled with the
        // face brush.
        if (form_.WindowState() != swMinimized && menuBarHeight_ > 0) {
            const TRect strip = MenuStripRect(paintedWidth_, metrics_, menuBarHeight_);
            if (form_.MenuBar()) {
                form_.MenuBar()->PaintBar(dc, strip);
            } else {
                const RECT r{strip.Left, strip.Top, strip.Right, strip.Bottom};
                FillRect(dc, &r, form_.SkinData()->FaceBrush());
            }
        }
    } catch (const std::exception&) {
    }
    // Cleared after every paint that gets past the early returns, so the next mouse move has to
    // find the hot object again.
    hotObject_ = nullptr;
}

void TSkinFormFrame::PaintBorder(TSkinBorderPiece piece, const TRect& rect, HDC dc) {
    // Negative sizes are skipped; a zero-sized rect still goes through.
    if (rect.Width() < 0 || rect.Height() < 0) return;
    TSkinData& skinData = *form_.SkinData();
    const TSkinBorderElement& element = BorderPieceElement(skinData.Description(), piece);
    TBitmap& strip = skinData.Elements().Images(element).Bitmap;
    // The frame is chosen by active state; the image is tiled unless Tile is 1.
    DrawSkinImage(dc, rect, strip, Margins(element), BorderPieceFrame(form_.IsActive(), element.Frame), element.Frame,
                  false, element.Tile != 1, BorderPieceVertical(piece));
}

void TSkinFormFrame::PaintTitleBar(HDC dc) {
    // Made once and kept between paints, because PaintSysButton copies from it.
    if (!titleBitmap_) titleBitmap_ = std::make_unique<TBitmap>();
    TBitmap& title = *titleBitmap_;
    const bool minimized = form_.WindowState() == swMinimized;
    const TRect titleRect = TitleRect(paintedWidth_, metrics_, minimized);
    // Caption height when normal (an 800-wide window with Caption 30 gives 800×30); the whole
    // window height when minimized.
    title.SetSize(paintedWidth_, minimized ? paintedHeight_ : metrics_.Caption);
    // An empty bitmap (for example zero width) means nothing to draw.
    if (title.Empty()) return;
    HDC canvas = title.Canvas().Handle();
    if (minimized) {
        const TSkinColour face = form_.SkinData()->Description().Colours.ButtonFace;
        FillSolid(canvas, Rect(0, 0, title.Width(), title.Height()), face);
    } else {
        // The side pieces run along the title bar: their top rows are painted here too, rather than
        // read back from a screen that may show another window there.
        for (const TSkinPiecePlace& place : SidePiecePlaces(paintedWidth_, paintedHeight_, metrics_))
            if (place.Piece != bpBottom) PaintBorder(place.Piece, place.Rect, canvas);
    }
    // The top piece is drawn over the side pieces' top rows.
    PaintBorder(bpTop, titleRect, canvas);
    PaintCaption(title.Canvas(), titleRect);
    // Layout comes after the caption, whose rect it reads, and before the buttons are drawn.
    LayoutSysButtons();
    PaintSysButtons(title);
    // One copy to the window, so the title never shows half drawn.
    BitBlt(dc, 0, 0, title.Width(), title.Height(), canvas, 0, 0, SRCCOPY);
}

void TSkinFormFrame::PaintCaption(TCanvas& canvas, const TRect& title) {
    const TSkinDescription& skin = form_.SkinData()->Description();
    const TSkinTitleElement& element = skin.Title;
    // The text sent to the measuring and the drawing calls includes CaptionPrefix and
    // CaptionSuffix.
    const String text = String(CaptionPrefix) + WindowText(form_.WindowHandle()) + CaptionSuffix;
    HDC dc = canvas.Handle();
    // The canvas gets its font, background mode and text colour back however the painting ends.
    const SavedDCState saved(dc);
    SelectObject(dc, captionFont_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(form_.IsActive() ? skin.Colours.TitleTextActive : skin.Colours.TitleTextNoActive));

    RECT extent{title.Left, title.Top, title.Left, title.Top};
    // DT_CALCRECT only measures into extent; nothing is drawn.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_NOCLIP);
    TCaptionFacts facts;
    facts.RightToLeft = form_.RightToLeft();
    facts.Popup = (Style(form_.WindowHandle()) & WS_POPUP) != 0;
    facts.CaptionClip = captionClip_;
    facts.FrameKind = form_.FrameKind();
    TRect t = CaptionTextPlacement(title, extent.right - extent.left, extent.bottom - extent.top, element, facts);
    // Kept for LayoutSysButtons, which places the buttons around it.
    captionTextRect_ = t;

    TBitmap& backing = form_.SkinData()->Elements().Images(element).Bitmap;
    // The backing strip is drawn under the text span only when the skin has one; the frame index
    // depends on whether the window is active.
    if (!backing.Empty())
        DrawSkinBar(canvas, Rect(t.Left, title.Top, t.Right, title.Bottom), backing,
                    Rect(element.TextBackLeft, 0, element.TextBackRight, 0), form_.IsActive() ? 1 : 2, 2, true, true);
    // The text is kept inside the backing's end caps.
    t.Left += element.TextBackLeft;
    t.Right -= element.TextBackRight;
    RECT r{t.Left, t.Top, t.Right, t.Bottom};
    // Single line with an ellipsis when too long; right-aligned for right-to-left windows.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_END_ELLIPSIS | (form_.RightToLeft() ? DT_RIGHT : 0u));
}

// Draws on the title bitmap, before it is copied to the screen.
void TSkinFormFrame::PaintSysButtons(TBitmap& title) {
    for (const std::unique_ptr<TWinSysButton>& button : sysButtons_) {
        const TSkinSysButtonElement* definition = button->Definition();
        // The menu bar draws the MDI child's buttons.
        if (!button->Visible || definition == nullptr || definition->Visibility == 100) continue;
        // Icon buttons are drawn from the window's icon, not from a skin strip.
        if (ShowsWindowIcon(definition->Action)) {
            DrawWindowIcon(title.Canvas().Handle(), button->Bounds);
            continue;
        }
        // A button is one frame of its strip at the frame's own size.
        TBitmap& strip = form_.SkinData()->Elements().Images(*definition).Bitmap;
        DrawSkinFrameOnBitmap(title, button->Bounds.Left, button->Bounds.Top, strip,
                              SysButtonFrame(form_.IsActive(), definition->Frame), definition->Frame);
    }
}

// Redraws one button straight onto the window DC, in the given hover or press state, without
// repainting the title.
void TSkinFormFrame::PaintSysButton(TWinSysButton& button, int state) {
    const TSkinSysButtonElement* definition = button.Definition();
    if (definition == nullptr || form_.SkinData() == nullptr) return;
    const UniqueWindowDC dc = WindowDC(form_.WindowHandle());
    // What lies under the button comes back from the last title bar painted (the menu bar's for
    // a maximized MDI child's button), so that neither a frame's transparent pixels nor an icon's
    // soft edges pile up over the previous state.
    if (definition->Visibility == 100) {
        if (form_.MenuBar()) form_.MenuBar()->PaintBackground(dc.get(), button.Bounds);
    } else if (titleBitmap_ && !titleBitmap_->Empty()) {
        const TRect& b = button.Bounds;
        // The copy is clipped to the bitmap: a button at Left -2 copies from column 0.
        const int left = std::max(b.Left, 0), top = std::max(b.Top, 0);
        const int right = std::min(b.Right, titleBitmap_->Width()), bottom = std::min(b.Bottom, titleBitmap_->Height());
        if (right > left && bottom > top)
            BitBlt(dc.get(), left, top, right - left, bottom - top, titleBitmap_->Canvas().Handle(), left, top, SRCCOPY);
    }
    if (ShowsWindowIcon(definition->Action)) return;  // the title bar holds the icon already
    TBitmap& strip = form_.SkinData()->Elements().Images(*definition).Bitmap;
    // The state frame also depends on Enabled and on whether the button belongs to the menu bar.
    DrawSkinFrame(dc.get(), button.Bounds, strip,
                  SysButtonStateFrame(state, button.Enabled, definition->Visibility == 100), definition->Frame, true);
}

// ---- the window's icon ----

void TSkinFormFrame::LoadWindowIcon() {
    // The bitmap takes the system's small-icon size.
    iconSize_ = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    iconBitmap_ = std::make_unique<TBitmap>(iconSize_, height, pf24bit);
    HDC dc = iconBitmap_->Canvas().Handle();
    // Filled with the key colour first, so the pixels the icon leaves uncovered count as
    // transparent.
    FillSolid(dc, Rect(0, 0, iconSize_, height), static_cast<TColor>(kSkinKeyColor));
    const HWND window = form_.WindowHandle();
    // Tries the window's small icon, then its big one, then the class's small and big icons.
    iconHandle_ = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    if (iconHandle_ == nullptr) iconHandle_ = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    // A window that was never given one shows its class's, as the system's caption does.
    if (iconHandle_ == nullptr) iconHandle_ = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    if (iconHandle_ == nullptr) iconHandle_ = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    // Any copy from an earlier load is freed before a new one is made.
    smallIcon_.reset();
    if (iconHandle_ == nullptr) return;
    // A copy at the small size; when it fails, the original handle is drawn below.
    smallIcon_.reset(static_cast<HICON>(CopyImage(iconHandle_, IMAGE_ICON, iconSize_, height, LR_COPYFROMRESOURCE)));
    DrawIconEx(dc, 0, 0, smallIcon_ ? smallIcon_.get() : iconHandle_, iconSize_, height, 0, nullptr, DI_NORMAL);
}

// Without an icon IconBitmap is all magenta: nothing shows.
void TSkinFormFrame::DrawWindowIcon(HDC dc, const TRect& rect) {
    if (iconHandle_ == nullptr) return;
    // Drawn square, iconSize_ on each side.
    DrawIconEx(dc, rect.Left, rect.Top, smallIcon_ ? smallIcon_.get() : iconHandle_, iconSize_, iconSize_, 0, nullptr,
               DI_NORMAL);
}

// ---- the region ----

UniqueRegion TSkinFormFrame::PieceRegion(TSkinBorderPiece piece, const TRect& area) {
    // The piece is painted at the scratch bitmap's origin; BitmapToRegion then shifts the region
    // to area's corner.
    TBitmap scratch(area.Width(), area.Height(), pf24bit);
    PaintBorder(piece, Rect(0, 0, area.Width(), area.Height()), scratch.Canvas().Handle());
    return BitmapToRegion(scratch, area.Left, area.Top, static_cast<TColor>(kSkinKeyColor), 1, 1, 1);
}

void TSkinFormFrame::UpdateRegion() {
    const int state = form_.SkinState();
    if (state == ssDestroyed || !form_.FrameSkinned() || form_.SkinData() == nullptr) return;
    const HWND window = form_.WindowHandle();
    RECT outer;
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // A window without width or height gets no region.
    if (width == 0 || height == 0) return;
    // A maximized or minimized MDI child has the system's frame.
    const bool mdiChild = form_.MDIKind() == mdChild;
    if (mdiChild && form_.WindowState() != swNormal) return;
    // The cached size skips work, except while recolouring and for MDI children, which are cut
    // again every time.
    if (width == regionWidth_ && height == regionHeight_ && state != ssRecolouring && !mdiChild) return;

    const TSkinDescription& skin = form_.SkinData()->Description();
    const int trans[4] = {skin.BorderLeft.Trans, skin.BorderRight.Trans, skin.BorderTop.Trans, skin.BorderBottom.Trans};
    const TSkinRegionPlan plan = SkinRegionPlan(width, height, metrics_, form_.FrameKind(), trans);
    UniqueRegion region;
    // The whole-window case leaves the cached size unchanged.
    if (plan.WholeWindow) {
        region.reset(CreateRectRgn(0, 0, width, height));
    } else {
        regionWidth_ = width;
        regionHeight_ = height;
        // An empty inner rect becomes an empty region, which the border areas are then added to.
        const TRect inner = plan.Inner.IsEmpty() ? TRect{} : plan.Inner;
        region.reset(CreateRectRgn(inner.Left, inner.Top, inner.Right, inner.Bottom));
        for (const TSkinRegionArea& area : plan.Areas) {
            // Empty areas add nothing; if the first region could not be made, nothing is combined.
            if (area.Rect.IsEmpty() || !region) continue;
            const UniqueRegion part =
                area.Whole ? UniqueRegion(CreateRectRgn(area.Rect.Left, area.Rect.Top, area.Rect.Right, area.Rect.Bottom))
                           : PieceRegion(area.Piece, area.Rect);
            // A piece region that could not be made is left out, and the rest still join.
            if (part) CombineRgn(region.get(), region.get(), part.get(), RGN_OR);
        }
    }
    if (!region) return;
    // From here on the system owns the region; a refused one stays ours and is deleted.
    if (SetWindowRgn(window, region.get(), TRUE) != 0) {
        (void)region.release();
        // Marks that ClearRegion has something to remove.
        ownsRegion_ = true;
    }
}

void TSkinFormFrame::ClearRegion() {
    if (!ownsRegion_) return;
    // Only a region this frame set is removed; only an MDI child is redrawn at once.
    SetWindowRgn(form_.WindowHandle(), nullptr, form_.MDIKind() == mdChild ? TRUE : FALSE);
    ownsRegion_ = false;
    regionWidth_ = regionHeight_ = 0;  // the next update cuts it again
}

void TSkinFormFrame::DropRegion() {
    // Removes the region whether or not this frame set it, and redraws.
    SetWindowRgn(form_.WindowHandle(), nullptr, TRUE);
    ownsRegion_ = false;
}
