/*
 * Skins an up-down control by painting the whole window itself. BeforeProc takes over WM_PAINT and
 * background erasing and repaints after each press and release. AfterProc tracks the hot half as
 * the pointer moves and leaves. PaintControl draws into an off-screen bitmap filled with
 * ButtonFace, asks SkinUpDownState for each half's state and DrawHalf for its picture, then copies
 * the result in one BitBlt. DrawHalf uses the skin's UpDownHorz or UpDownVert strip and falls back
 * to DrawPlainHalf's outlined rectangles and line arrows. The mouse flags set in the handlers are
 * the state that PaintControl reads.
 */
#include "skin/controls/SkinUpDown.h"

#include <commctrl.h>

#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

// LineTo leaves out its end point, so the pixel at x2, y2 is not drawn. The arrow shapes below
// count on this.
void Segment(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}  // namespace

bool TSkinUpDown::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        // The presses paint the whole window (a border too); so does every paint, or the two
        // would disagree by the border's width.
        if (message.WParam == 0 && Handle() != nullptr) {
            { const UniquePaintDC validated = BeginPaintDC(Handle()); }
            // The paint DC above is opened and closed only to validate the update region, so
            // WM_PAINT stops coming. The drawing itself goes through PaintWindow over the whole
            // window, border included.
            PaintWindow(nullptr);
            message.Result = 0;
        } else {
            PaintOnWMPaint(message);
        }
        return false;
    case WM_ERASEBKGND:
        // When no framework control stands behind this window, the client area is cleared to white
        // here. In either case Result 1 reports the background as erased, so nothing else erases
        // over the skin.
        if (Control() == nullptr && Handle() != nullptr) {
            RECT r;
            GetClientRect(Handle(), &r);
            FillSolidRect(reinterpret_cast<HDC>(message.WParam), ToRect(r), clWhite);
        }
        message.Result = 1;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The control's old procedure handles the press first, so its own behaviour runs. Then the
        // down flag is set and the window is repainted pressed.
        CallOldProc(message);
        SetMouseFlag(kSkinMouseDown, true);
        PaintWindow(nullptr);
        return false;
    case WM_LBUTTONUP:
        // On release the order is reversed: the flag is cleared before the old procedure runs,
        // then the window is repainted.
        SetMouseFlag(kSkinMouseDown, false);
        CallOldProc(message);
        PaintWindow(nullptr);
        return false;
    default:
        return TSkinControl::BeforeProc(message);
    }
}

void TSkinUpDown::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        // Only a change of the hot half repaints: the pointer moves within a half most of the time.
        const int half = CursorHalf();
        // The first move after entering always repaints, because the hot flag is still clear, and
        // it arms TrackMouseLeave so that WM_MOUSELEAVE will later undo the hot state.
        if ((MouseFlags() & kSkinMouseHot) == 0 || half != hotHalf_) {
            SetMouseFlag(kSkinMouseHot, true);
            hotHalf_ = half;
            if (Handle() != nullptr) TrackMouseLeave(Handle());
            PaintWindow(nullptr);
        }
        break;
    }
    case WM_MOUSELEAVE:
        // Leaving clears every mouse flag, a held down flag included, and forgets the hot half.
        SetMouseFlags(0);
        hotHalf_ = -1;
        PaintWindow(nullptr);
        break;
    default:
        TSkinControl::AfterProc(message);
        break;
    }
}

// Works in window coordinates. For example, a 16x24 window at screen 100, 200 with the cursor at
// 108, 205 tests the point 8, 5 against the halves of Rect(0, 0, 16, 24).
int TSkinUpDown::CursorHalf() const {
    RECT window;
    POINT cursor;
    if (Handle() == nullptr || !GetWindowRect(Handle(), &window) || !GetCursorPos(&cursor)) return -1;
    // Horizontal forces left and right halves even without UDS_HORZ.
    const bool horizontal = Horizontal || (GetWindowLongAW(Handle(), GWL_STYLE) & UDS_HORZ) != 0;
    const auto halves =
        SkinUpDownHalves(Rect(0, 0, window.right - window.left, window.bottom - window.top), horizontal);
    const POINT at{cursor.x - window.left, cursor.y - window.top};
    for (int i = 0; i < 2; ++i) {
        const RECT r{halves[i].Left, halves[i].Top, halves[i].Right, halves[i].Bottom};
        if (PtInRect(&r, at)) return i;
    }
    return -1;
}

void TSkinUpDown::PaintControl(HDC dc, const TRect& windowRect) {
    if (SkinData() == nullptr || Handle() == nullptr || windowRect.IsEmpty()) return;
    TRect rect = windowRect;
    // Inside an edit, the whole rectangle is first cleared to white, then narrowed by
    // SkinUpDownInEditRect from the up-down's and the edit's screen rectangles. If either
    // rectangle cannot be read, the full rectangle is kept. An empty result leaves only the white.
    if (InEdit) {
        FillSolidRect(dc, rect, clWhite);
        RECT self, parent;
        const HWND edit = GetParent(Handle());
        if (edit != nullptr && GetWindowRect(Handle(), &self) && GetWindowRect(edit, &parent))
            rect = SkinUpDownInEditRect(rect, ToRect(self), ToRect(parent));
        if (rect.IsEmpty()) return;
    }
    // Everything below draws at local coordinates into this bitmap, which is copied to rect in a
    // single BitBlt at the end.
    TBitmap image(rect.Width(), rect.Height());
    HDC target = image.Canvas().Handle();
    const TRect local = Rect(0, 0, rect.Width(), rect.Height());
    FillSolidRect(target, local, SkinData()->Description().Colours.ButtonFace);

    // The cursor in the drawing rectangle's coordinates.
    POINT cursor{-1, -1};
    GetCursorPos(&cursor);
    RECT window{};
    GetWindowRect(Handle(), &window);
    // The cursor is moved from screen coordinates to window coordinates, then to the drawing
    // rectangle's. With the window at 100, 200, rect.Left 2, rect.Top 0 and the cursor at 105,
    // 210, the result is 3, 10.
    const POINT at{cursor.x - window.left - rect.Left, cursor.y - window.top - rect.Top};
    const LONG_PTR style = GetWindowLongAW(Handle(), GWL_STYLE);
    // Enabled follows WS_DISABLED on every paint, so SkinUpDownState sees the current state.
    SetEnabled((style & WS_DISABLED) == 0);

    using D = TSkinUpDownDirection;
    const bool horizontal = Horizontal || (style & UDS_HORZ) != 0;
    const auto halves = SkinUpDownHalves(local, horizontal);
    // directions[i] goes with halves[i]: Up then Down, or Left then Right when horizontal.
    const D directions[2] = {horizontal ? D::Left : D::Up, horizontal ? D::Right : D::Down};
    for (int i = 0; i < 2; ++i) {
        const TRect& other = halves[1 - i];
        const RECT otherRect{other.Left, other.Top, other.Right, other.Bottom};
        const int state = SkinUpDownState(Enabled(), PtInRect(&otherRect, at) != FALSE,
                                          (MouseFlags() & kSkinMouseDown) != 0, (MouseFlags() & kSkinMouseHot) != 0);
        DrawHalf(target, halves[i], directions[i], state);
    }
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), target, 0, 0, SRCCOPY);
}

void TSkinUpDown::DrawHalf(HDC dc, const TRect& half, TSkinUpDownDirection direction, int state) {
    using D = TSkinUpDownDirection;
    const TSkinDescription& d = SkinData()->Description();
    // Left and Right use the UpDownHorz strip; Up and Down use UpDownVert.
    const auto& element = direction == D::Left || direction == D::Right ? d.UpDownHorz : d.UpDownVert;
    if (!element) {
        DrawPlainHalf(dc, half, direction, state);
        return;
    }
    TSkinElementBitmaps& images = SkinData()->Elements().Images(*element);
    if (images.Bitmap.Empty()) {
        DrawPlainHalf(dc, half, direction, state);
        return;
    }
    // SkinUpDownFrame picks the strip frame from the direction and the state. Bitmap fills the
    // half, and Bitmap2, when present, is drawn centred over it with the same frame.
    const int frame = SkinUpDownFrame(direction, state);
    DrawSkinFrame(dc, half, images.Bitmap, frame, element->Frame, true);
    if (!images.Bitmap2.Empty()) DrawSkinFrameCentered(dc, half, images.Bitmap2, frame, element->Frame, true);
}

void TSkinUpDown::DrawPlainHalf(HDC dc, const TRect& half, TSkinUpDownDirection direction, int state) {
    using D = TSkinUpDownDirection;
    const TSkinColours& colours = SkinData()->Description().Colours;
    const UniquePen pen(CreatePen(PS_SOLID, 1, ColorToRGB(colours.ButtonDkShadow)));
    // Normal and disabled halves are raised and filled with ButtonFace; every other state is
    // filled with ButtonShadow.
    const bool raised = state == kSkinUpDownNormal || state == kSkinUpDownDisabled;
    const UniqueBrush brush(CreateSolidBrush(ColorToRGB(raised ? colours.ButtonFace : colours.ButtonShadow)));
    // The guards are declared after the pen and brush, so they are destroyed first. Whatever they
    // undo on the DC therefore happens while the pen and brush still exist.
    const SelectionGuard penSelected(dc, pen.get());
    const SelectionGuard brushSelected(dc, brush.get());
    Rectangle(dc, half.Left, half.Top, half.Right, half.Bottom);

    const int x = half.Left + half.Width() / 2;
    int y = half.Top + half.Height() / 2;
    switch (direction) {
    case D::Up:
        // Up arrow: y is the centre minus 2. For a half 16 high at Top 0, y is 6, and the first
        // segment draws only row 6 as the tip. The three pairs of segments below then widen the
        // arrow to 4 pixels on each side by row 10.
        y -= 2;
        Segment(dc, x, y, x, y - 1);
        Segment(dc, x + 1, y + 1, x + 4, y + 4);
        Segment(dc, x, y + 1, x + 3, y + 4);
        Segment(dc, x, y + 2, x + 2, y + 4);
        Segment(dc, x - 1, y + 1, x - 4, y + 4);
        Segment(dc, x, y + 2, x - 3, y + 4);
        Segment(dc, x, y + 1, x - 2, y + 4);
        break;
    case D::Down: {
        y -= 2;
        // The up arrow turned over about y + 1.5: its tip comes to y + 3.
        const auto f = [y](int row) { return 2 * y + 3 - row; };
        // With y at 6, f maps row 6 to 9 and row 10 to 5, so the tip is at the bottom and the wide
        // end at the top.
        Segment(dc, x, f(y), x, f(y - 1));
        Segment(dc, x + 1, f(y + 1), x + 4, f(y + 4));
        Segment(dc, x, f(y + 1), x + 3, f(y + 4));
        Segment(dc, x, f(y + 2), x + 2, f(y + 4));
        Segment(dc, x - 1, f(y + 1), x - 4, f(y + 4));
        Segment(dc, x, f(y + 2), x - 3, f(y + 4));
        Segment(dc, x, f(y + 1), x - 2, f(y + 4));
        break;
    }
    case D::Left:
    case D::Right: {
        // s flips the outline. For Left, s is 1: the tip is at x - 1 and the base at x + 1, from y
        // - 2 to y + 2. Right mirrors it. The fifth point closes the triangle back at its second
        // corner.
        const int s = direction == D::Left ? 1 : -1;
        const POINT outline[] = {{x, y}, {x + s, y + 2}, {x + s, y - 2}, {x - s, y}, {x + s, y + 2}};
        Polyline(dc, outline, 5);
        break;
    }
    }
}

TSkinUpDown* SkinUpDownChild(HWND upDown, TComponent* owner, TSkinControl& watcher) {
    if (upDown == nullptr) return nullptr;
    auto* skin = new TSkinUpDown(owner);
    watcher.FreeNotification(skin);
    // The new skin is attached by handle and shares the watcher's skin data, form and canvas.
    skin->InitHandle(upDown, watcher.SkinData(), watcher.Form(), watcher.Canvas());
    return skin;
}
