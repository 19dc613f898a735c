/*
 * Skins tab and page controls by drawing their row of tabs from the skin's tab image and their
 * pane from the pane image. Initialization and WindowRecreated read the window style to set
 * Orientation and CloseBoxes, let PrepareImages build 24-bit copies of the images turned for that
 * orientation, and attach a skin to any up-down child. PaintControl sizes CloseRects to the tab
 * count. When the skin has a tab image, DrawTabRow draws every tab lying flat in StripBitmap and
 * turns the strip to its side; PaintControl copies it out and then draws the pane. HitCloseBox
 * tests a button-down against the close-box rectangles kept from that paint.
 */
#include "skin/controls/SkinTabControl.h"

#include <algorithm>
#include <commctrl.h>
#include <functional>
#include <string>
#include <utility>

#include "framework/classes/Properties.h"
#include "framework/controls/ComCtrls.h"
#include "framework/rtl/StringList.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/window/SkinMessages.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/controls/SkinUpDown.h"

namespace {

// Tab texts are read into buffers of 80 characters plus one for the terminator.
constexpr int kTabTextMax = 80;

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

void TurnImage(TBitmap& image, Byte orientation, bool pane) {
    if (image.Empty()) return;
    // Bottom tabs use the top image flipped upside down.
    if (orientation == kSkinTabsBottom) FlipBitmap(image);
    if (!pane) return;  // the row of tabs is drawn lying and turned whole
    if (orientation == kSkinTabsLeft) RotateBitmapLeft(image);
    if (orientation == kSkinTabsRight) RotateBitmapRight(image);
}

// The tab's rectangle in the lying strip (control coordinates in, see PaintControl).
TRect StripTabRect(const RECT& r, Byte orientation, const TRect& pane, int stripWidth, int controlRight) {
    // For a bottom row with pane.Bottom 200, a tab top of 201 lands at strip y 0; left and right
    // swap x and y because their strip lies flat until it is rotated.
    switch (orientation) {
    case kSkinTabsBottom: return Rect(r.left, r.top - pane.Bottom - 1, r.right, r.bottom - pane.Bottom - 1);
    case kSkinTabsLeft: return Rect(stripWidth - r.bottom, r.left, stripWidth - r.top, r.right);
    case kSkinTabsRight: return Rect(r.top - 1, controlRight - r.right, r.bottom - 1, controlRight - r.left);
    default: return Rect(r.left, r.top + 1, r.right, r.bottom + 1);
    }
}

// A page control tagged for them, with its tabs on top, draws close boxes on its tabs.
bool HasCloseBoxes(TControl* control, LONG_PTR style) {
    return control != nullptr && control->Tag() == kSkinTabCloseTag && dynamic_cast<TPageControl*>(control) != nullptr &&
           SkinTabOrientation(style) == kSkinTabsTop;
}

}  // namespace

TRect ElementMargins(const TSkinElement& element) {
    // The margins are widths packed into a TRect: Left, Top, Right and Bottom each hold that
    // edge's width, not a coordinate.
    return Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
}

TRect TurnedMargins(const TRect& m, Byte orientation) {
    switch (orientation) {
    // Margins move with the image: bottom swaps top and bottom, e.g. (2,5,2,1) becomes (2,1,2,5).
    case kSkinTabsBottom: return Rect(m.Left, m.Bottom, m.Right, m.Top);
    case kSkinTabsLeft: return Rect(m.Top, m.Right, m.Bottom, m.Left);    // anticlockwise
    case kSkinTabsRight: return Rect(m.Bottom, m.Left, m.Top, m.Right);   // clockwise
    default: return m;
    }
}

std::unique_ptr<TBitmap> CopyTo24Bit(TBitmap& source) {
    // An empty source gives a new empty bitmap, so the result is never null.
    if (source.Empty()) return std::make_unique<TBitmap>();
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(&source);
    copy->SetPixelFormat(pf24bit);
    return copy;
}

bool AttachUpDownChild(HWND window, TSkinUpDown*& skin, TComponent* owner, TSkinControl& watcher) {
    if (window == nullptr) return false;
    // Only the first up-down child found is used.
    const HWND upDown = FindWindowExW(window, nullptr, UPDOWN_CLASSW, nullptr);
    if (upDown == nullptr) return false;
    // A skin is created only when none is held; the result is true only for an up-down that exists
    // and is visible.
    if (skin == nullptr) skin = SkinUpDownChild(upDown, owner, watcher);
    return (GetWindowLongPtrW(upDown, GWL_STYLE) & WS_VISIBLE) != 0;
}

Byte SkinTabOrientation(LONG_PTR style) {
    // TCS_BOTTOM and TCS_VERTICAL together mean tabs on the right; vertical alone means left.
    const bool bottom = (style & TCS_BOTTOM) != 0, vertical = (style & TCS_VERTICAL) != 0;
    if (bottom && vertical) return kSkinTabsRight;
    if (bottom) return kSkinTabsBottom;
    if (vertical) return kSkinTabsLeft;
    return kSkinTabsTop;
}

// ---------------------------------------------------------------------------------------------
// TSkinTab

TSkinTab::TSkinTab(TComponent* owner)
    : TSkinControl(owner),
      TabImage(std::make_unique<TBitmap>()),
      PaneImage(std::make_unique<TBitmap>()),
      StripBitmap(std::make_unique<TBitmap>()) {}

TSkinTab::~TSkinTab() = default;

void TSkinTab::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    // Nothing more is done when the base initialization leaves no window handle.
    if (Handle() == nullptr) return;
    const LONG_PTR style = GetWindowLongAW(Handle(), GWL_STYLE);
    SetEnabled((style & WS_DISABLED) == 0);
    CloseBoxes = HasCloseBoxes(Control(), style);
    PrepareImages();
    AttachUpDown();
    // SetActive comes last, after the images and the up-down skin are ready.
    SetActive(true);
}

void TSkinTab::InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitHandle(handle, skinData, form, canvas);
    // A bare window has no framework control, so focus, enabled state and text are read from the
    // window itself.
    SetFocused(GetFocus() == Handle());
    SetEnabled((GetWindowLongAW(Handle(), GWL_STYLE) & WS_DISABLED) == 0);
    SetText(GetWindowTextWide(Handle()));
    PrepareImages();
    AttachUpDown();
    SetActive(true);
}

void TSkinTab::SkinChanged() {
    TSkinControl::SkinChanged();
    // The turned image copies are rebuilt from the new skin before the redraw.
    PrepareImages();
    Redraw();
}

void TSkinTab::PrepareImages() {
    if (SkinData() == nullptr || Handle() == nullptr) return;
    const TSkinDescription& d = SkinData()->Description();
    if (!d.Tabs) return;
    // Orientation is read again from the style on each call, so a restyled window picks up its new
    // side.
    Orientation = SkinTabOrientation(GetWindowLongAW(Handle(), GWL_STYLE));
    TSkinElementBitmaps& tabs = SkinData()->Elements().Images(*d.Tabs);
    TabImage = CopyTo24Bit(tabs.Bitmap);
    // The row of tabs is drawn lying on the left and right: only the bottom turns its image.
    margins_ = TurnedMargins(ElementMargins(*d.Tabs), Orientation == kSkinTabsBottom ? kSkinTabsBottom : kSkinTabsTop);
    // The pane image starts empty, so a skin without a matching pane draws no pane.
    PaneImage = std::make_unique<TBitmap>();
    if (d.Tabs->Style == 0 && !tabs.Bitmap2.Empty()) {
        PaneImage = CopyTo24Bit(tabs.Bitmap2);
        // Style 0 takes the pane from the tab element's second bitmap with margins of 4, 5, 4 and
        // 4; style 1 uses the separate pane element and its own margins.
        paneMargins_ = Rect(4, 5, 4, 4);
    } else if (d.Tabs->Style == 1 && d.TabPane) {
        PaneImage = CopyTo24Bit(SkinData()->Elements().Images(*d.TabPane).Bitmap);
        paneMargins_ = ElementMargins(*d.TabPane);
    }
    // Pane margins follow every orientation because the pane image is rotated too, unlike the tab
    // image.
    paneMargins_ = TurnedMargins(paneMargins_, Orientation);
    TurnImage(*TabImage, Orientation, false);
    TurnImage(*PaneImage, Orientation, true);
}

bool TSkinTab::AttachUpDown() { return AttachUpDownChild(Handle(), UpDown, Owner(), *this); }

void TSkinTab::WindowRecreated() {
    TakeNewWindow();
    const LONG_PTR style = GetWindowLongAW(Handle(), GWL_STYLE);
    SetEnabled((style & WS_DISABLED) == 0);
    CloseBoxes = HasCloseBoxes(Control(), style);
    PrepareImages();
    // UpDown is cleared before its skin is released, so the member never points at the released
    // skin; a new one is then attached for the new window.
    ReleaseChildSkin(std::exchange(UpDown, nullptr));
    AttachUpDown();
    Redraw();
}

void TSkinTab::Notification(TComponent* component, TOperation operation) {
    // Dropping the removed up-down skin makes the next AttachUpDown create a fresh one.
    if (operation == opRemove && component == UpDown) UpDown = nullptr;
    TSkinControl::Notification(component, operation);
}

bool TSkinTab::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        PaintOnWMPaint(message);
        return false;
    case WM_LBUTTONDOWN:
        // A click inside a close box gets result 0 and is not passed on.
        if (CloseBoxes && HitCloseBox(Point(message.XPos(), message.YPos()))) {
            message.Result = 0;
            return false;
        }
        return TSkinControl::BeforeProc(message);
    default:
        return TSkinControl::BeforeProc(message);
    }
}

bool TSkinTab::HitCloseBox(TPoint point) {
    const auto hit = std::find_if(CloseRects.begin(), CloseRects.end(), [&](const TRect& r) {
        // Boxes are half-open, so a point on the right or bottom edge misses.
        return point.X >= r.Left && point.X < r.Right && point.Y >= r.Top && point.Y < r.Bottom;
    });
    if (hit == CloseRects.end()) return false;
    const int index = static_cast<int>(hit - CloseRects.begin());
    // The boxes are those of the last paint; tabs may have gone since.
    if (index >= static_cast<int>(SendMessageW(Handle(), TCM_GETITEMCOUNT, 0, 0))) return false;
    const HWND window = GetAncestor(Handle(), GA_ROOT);
    // The root window is asked with the tab control's handle and the tab index; only an answer of
    // 0 frees the page, and the click counts as handled either way.
    const LRESULT answer = SendMessageW(window, CM_SKINTABCLOSE, reinterpret_cast<WPARAM>(Handle()), index);
    if (answer == 0) FreePageOfTab(index);
    return true;
}

void TSkinTab::FreePageOfTab(int index) {
    auto* pages = dynamic_cast<TPageControl*>(Control());
    if (pages == nullptr) return;
    for (int i = 0; i < pages->PageCount(); ++i) {
        TTabSheet* page = pages->Pages(i);
        // Pages are matched by TabIndex, not by their position in Pages, since the boxes are
        // numbered by tab.
        if (page->TabIndex() != index) continue;
        // Until the next paint the boxes of the tabs that moved up are not known.
        CloseRects.clear();
        delete page;
        return;
    }
}

TRect TSkinTab::PaneRect(const TRect& rect) const {
    RECT display{rect.Left, rect.Top, rect.Right, rect.Bottom};
    SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // The display area grows by 4 pixels and moves 1 pixel toward the tabs; e.g. top tabs with a
    // display top of 24 give a pane top of 21.
    InflateRect(&display, 4, 4);
    switch (Orientation) {
    case kSkinTabsBottom: OffsetRect(&display, 0, -1); break;
    case kSkinTabsLeft: OffsetRect(&display, 1, 0); break;
    case kSkinTabsRight: OffsetRect(&display, -1, 0); break;
    default: OffsetRect(&display, 0, 1); break;
    }
    return ToRect(display);
}

bool TSkinTab::ReadTab(int index, String& text, int& image) const {
    // Unicode windows are asked with TCM_GETITEMW; others with TCM_GETITEMA, with the text
    // converted from the ANSI code page.
    if (Unicode()) {
        wchar_t buffer[kTabTextMax + 1] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
        item.pszText = buffer;
        item.cchTextMax = kTabTextMax + 1;
        // A failed query returns false and leaves text and image as they were.
        if (!SendMessageW(Handle(), TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return false;
        text = buffer;
        image = item.iImage;
        return true;
    }
    char buffer[kTabTextMax + 1] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
    item.pszText = buffer;
    item.cchTextMax = kTabTextMax + 1;
    if (!SendMessageA(Handle(), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item))) return false;
    wchar_t wide[kTabTextMax + 1] = {};
    MultiByteToWideChar(CP_ACP, 0, buffer, -1, wide, kTabTextMax + 1);
    text = wide;
    image = item.iImage;
    return true;
}

void TSkinTab::DrawTabs(TCanvas& canvas, int count, const std::function<TRect(int, const RECT&, bool)>& drawFace) {
    // Only the tab with keyboard focus is drawn as focused; tabs whose text or rectangle cannot be
    // read are skipped.
    const int focus = static_cast<int>(SendMessageW(Handle(), TCM_GETCURFOCUS, 0, 0));
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Handle(), TCM_GETIMAGELIST, 0, 0));
    for (int i = 0; i < count; ++i) {
        String text;
        int image = -1;
        if (!ReadTab(i, text, image)) continue;
        RECT r{};
        if (!SendMessageW(Handle(), TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
        // drawFace draws the face and sets the text colour, and returns the rectangle where
        // DrawGlyphText puts the image and text.
        DrawGlyphText(canvas, drawFace(i, r, i == focus), 1, text, image, images);
    }
}

void TSkinTab::SelectStripFont() {
    TCanvas& canvas = StripBitmap->Canvas();
    // A framework control's font is used as it is; a bare window's WM_GETFONT font gives name,
    // height and charset, and without a font the canvas keeps its current one.
    if (Control() != nullptr) {
        canvas.SetFont(*Control()->Font());
        return;
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    LOGFONTW log{};
    if (font == nullptr || GetObjectW(font, sizeof(log), &log) == 0) return;
    canvas.Font().SetName(log.lfFaceName);
    canvas.Font().SetHeight(log.lfHeight);
    canvas.Font().SetCharset(log.lfCharSet);
}

void TSkinTab::DrawCloseBox(HDC dc, const TRect& tab) {
    // The box is 6 pixels square, 2 in from the tab's right and top; e.g. a tab right of 100 gives
    // x 92 to 98.
    const TRect box = Rect(tab.Right - 8, tab.Top + 2, tab.Right - 2, tab.Top + 8);
    const SavedDCState saved(dc);
    SelectObject(dc, StripBitmap->Canvas().Pen().Handle());
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle and LineTo leave out their right, bottom or end pixel, hence the +1 and -1 that
    // carry the outline and both diagonals to the corners.
    Rectangle(dc, box.Left, box.Top, box.Right + 1, box.Bottom + 1);
    MoveToEx(dc, box.Left, box.Top, nullptr);
    LineTo(dc, box.Right + 1, box.Bottom + 1);
    MoveToEx(dc, box.Right, box.Top, nullptr);
    LineTo(dc, box.Left - 1, box.Bottom + 1);
}

void TSkinTab::DrawTabRow(const TRect& rect, const TRect& strip) {
    const TSkinBorderElement& tabs = *SkinData()->Description().Tabs;
    const bool lying = Orientation == kSkinTabsLeft || Orientation == kSkinTabsRight;
    // Left and right rows are drawn lying flat, so the bitmap swaps the strip's width and height.
    const int width = lying ? strip.Height() : strip.Width();
    const int height = lying ? strip.Width() : strip.Height();
    StripBitmap->SetPixelFormat(pf24bit);
    StripBitmap->SetSize(width, height);
    TCanvas& canvas = StripBitmap->Canvas();
    HDC dc = canvas.Handle();
    FillParentColor(dc, Rect(0, 0, width, height));
    SelectStripFont();

    const TRect pane = PaneRect(rect);
    // The tab count is CloseRects.size(), so PaintControl must size CloseRects before calling
    // this.
    DrawTabs(canvas, static_cast<int>(CloseRects.size()), [&](int index, const RECT& r, bool focused) {
        const TRect tab = StripTabRect(r, Orientation, pane, width, rect.Right);
        DrawSkinImage(dc, tab, *TabImage, margins_, focused ? 2 : 1, SkinFrameCount(tabs.Frame), tabs.Trans == 1,
                      tabs.Tile == 1, false);
        if (CloseBoxes) {
            DrawCloseBox(dc, tab);
            // Each box is kept under its tab index for HitCloseBox.
            CloseRects[static_cast<std::size_t>(index)] = Rect(tab.Right - 8, tab.Top + 2, tab.Right - 2, tab.Top + 8);
        }
        // The focused tab's text uses the skin's mouse-over colour.
        canvas.Font().SetColor(focused ? TColor(tabs.MouseOverColour2) : TColor(tabs.NormalColour2));
        return tab;
    });
    // Turning the lying strip stands left and right rows on their side.
    if (Orientation == kSkinTabsRight) RotateBitmapRight(*StripBitmap);
    if (Orientation == kSkinTabsLeft) RotateBitmapLeft(*StripBitmap);
}

void TSkinTab::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr || Handle() == nullptr || rect.IsEmpty()) return;
    const TSkinDescription& d = SkinData()->Description();
    const TRect pane = PaneRect(rect);
    // A negative count from the window is treated as no tabs.
    const int count = std::max(0, static_cast<int>(SendMessageW(Handle(), TCM_GETITEMCOUNT, 0, 0)));
    // CloseRects is reset on every paint, so boxes of removed tabs do not last.
    CloseRects.assign(static_cast<std::size_t>(count), TRect{});

    if (d.Tabs && !TabImage->Empty()) {
        // The strip is the part of the control between its edge and the pane, on the side the tabs
        // are on.
        TRect strip = Rect(rect.Left, rect.Top, rect.Right, pane.Top);
        if (Orientation == kSkinTabsBottom) strip = Rect(rect.Left, pane.Bottom, rect.Right, rect.Bottom);
        if (Orientation == kSkinTabsLeft) strip = Rect(rect.Left, rect.Top, pane.Left, rect.Bottom);
        if (Orientation == kSkinTabsRight) strip = Rect(pane.Right, rect.Top, rect.Right, rect.Bottom);
        if (!strip.IsEmpty()) {
            DrawTabRow(rect, strip);
            const SavedDCState saved(dc);
            // A visible up-down is clipped out so the blit does not paint over it.
            if (AttachUpDown()) {
                RECT upDown{};
                GetWindowRect(FindWindowExW(Handle(), nullptr, UPDOWN_CLASSW, nullptr), &upDown);
                // The up-down's screen rectangle is mapped to client coordinates before it is
                // clipped out.
                MapWindowPoints(HWND_DESKTOP, Handle(), reinterpret_cast<POINT*>(&upDown), 2);
                ExcludeClipRect(dc, upDown.left, upDown.top, upDown.right, upDown.bottom);
            }
            BitBlt(dc, strip.Left, strip.Top, strip.Width(), strip.Height(), StripBitmap->Canvas().Handle(), 0, 0,
                   SRCCOPY);
        }
    }
    // The pane is drawn after the tabs, as frame 1 of 1 with its turned margins.
    if (!PaneImage->Empty())
        DrawSkinImage(dc, pane, *PaneImage, paneMargins_, 1, 1, false, false, false);
    // Windowless children are painted here only in smTabControl mode.
    if (auto* windowed = dynamic_cast<TWinControl*>(Control()); windowed != nullptr && Mode() == smTabControl)
        PaintWindowlessChildren(*windowed, dc);
}
