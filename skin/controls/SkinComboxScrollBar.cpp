/*
 * Skins the vertical scroll bar of a list window reached by handle. The message hooks repaint the
 * bar after the list's non-client painting, after scrolls and after paints, answer non-client
 * mouse moves themselves, and take over presses on the thumb. PaintControl reads the system's bar
 * geometry, keeps TrackLength, ThumbStart and ThumbEnd, and reuses a cached bitmap until the size,
 * thumb, arrow size, enabled state or skin changes. DragThumb runs a message loop of its own while
 * holding the capture. Message handlers end that loop through dragEnded_, and the destructor ends
 * it through the liveness token alive_.
 */
#include "skin/controls/SkinComboxScrollBar.h"

#include <algorithm>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinScrollBarPaint.h"
#include "skin/window/SkinSupport.h"

namespace {

// The short casts keep coordinates left of or above the screen origin negative: a HIWORD of 0xFFF6
// gives y = -10, not 65526.
POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The code goes in the low word and the position in the high word, so a position is cut to 16
// bits.
WPARAM ScrollRequest(int code, int pos) {
    return MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
}

}  // namespace

// The arrow buttons' size starts as the system's scroll arrow metric, and the drag geometry
// subtracts it twice from the bar's length.
TComboxScrollBar::TComboxScrollBar(TComponent* owner) : TSkinControl(owner), ArrowSize(GetSystemMetrics(SM_CXHSCROLL)) {}

// Any token a running DragThumb loop holds now tests false, so the loop stops touching this
// object's members.
TComboxScrollBar::~TComboxScrollBar() { alive_.End(); }

// Returns false when the message is handled here and true to let it go on to the list.
bool TComboxScrollBar::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_NCPAINT:
        // The list's own border first; the bar the system just drew is painted over at once.
        CallOldProc(message);
        PaintWindow(nullptr);
        return false;
    // Non-client moves are answered with 0 and never reach the list, so the system gets no chance
    // to draw a hot part.
    case WM_NCMOUSEMOVE:
        message.Result = 0;
        return false;
    case WM_NCLBUTTONDOWN:
        // Presses on the arrows or the track, presses that miss the thumb, and presses while a
        // drag already runs go on to the system.
        if (message.WParam == HTVSCROLL && !dragging_ && DragThumb(message)) {
            message.Result = 0;
            return false;
        }
        return true;
    // A lost capture or a cancel only raises the flag; the drag loop sees it after its next peek
    // and stops.
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (dragging_) dragEnded_ = true;
        return TSkinControl::BeforeProc(message);
    case WM_NCDESTROY:
        if (dragging_) dragEnded_ = true;
        return TSkinControl::BeforeProc(message);
    default:
        return TSkinControl::BeforeProc(message);
    }
}

// Runs after the list has handled the message, when the system may just have drawn its own bar, so
// the skin's bar goes back over it.
void TComboxScrollBar::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case kListScrollMessage:
    case WM_PAINT:  // the bar sits in the non-client area: the window's DC, whatever wParam holds
        PaintWindow(nullptr);
        return;
    default:
        TSkinControl::AfterProc(message);
    }
}

void TComboxScrollBar::PaintControl(HDC dc, const TRect&) {
    // Without skin data, a handle or bar images nothing is drawn, and the system's bar stays.
    if (SkinData() == nullptr || Handle() == nullptr || !HasScrollBarImages(*SkinData())) return;
    SCROLLBARINFO info{};
    if (!GetScrollBarInfoSafe(Handle(), OBJID_VSCROLL, info)) return;
    if ((info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0) return;
    RECT window{};
    if (!GetWindowRect(Handle(), &window)) return;
    const int width = info.rcScrollBar.right - info.rcScrollBar.left;
    const int height = info.rcScrollBar.bottom - info.rcScrollBar.top;
    if (width <= 0 || height <= 0) return;
    // Measured on the bar itself: the list's border lies outside it.
    TrackLength = height;
    ThumbStart = info.xyThumbTop;
    ThumbEnd = info.xyThumbBottom;
    TScrollBarLook look;
    look.Vertical = true;
    look.Enabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
    look.ArrowSize = ArrowSize;
    look.Thumb = {ThumbStart, ThumbEnd};
    // The cache key includes the skin pointer, so switching to other skin data rebuilds the image
    // even when the geometry matches.
    const TBarLook wanted{width, height, ThumbStart, ThumbEnd, ArrowSize, look.Enabled, SkinData()};
    if (paintedBar_ == nullptr || !(paintedLook_ == wanted)) {
        paintedBar_.reset();
        auto image = std::make_unique<TBitmap>(width, height);
        PaintScrollBarImage(*image, *SkinData(), look);
        paintedBar_ = std::move(image);
        paintedLook_ = wanted;
    }
    // rcScrollBar is in screen coordinates and the DC's origin is the window's corner: a bar at
    // left 500 in a window at left 380 is drawn at x 120.
    BitBlt(dc, info.rcScrollBar.left - window.left, info.rcScrollBar.top - window.top, width, height,
           paintedBar_->Canvas().Handle(), 0, 0, SRCCOPY);
}

// Drops the cached image, so the next paint rebuilds it even when the key it was stored under
// still matches.
void TComboxScrollBar::SkinChanged() {
    paintedBar_.reset();
    TSkinControl::SkinChanged();
}

// Returns false, letting the press go on, when the bar can't be read or the press misses the
// thumb; it returns true once a drag has run.
bool TComboxScrollBar::DragThumb(const TMessage& message) {
    SCROLLBARINFO info{};
    if (!GetScrollBarInfoSafe(Handle(), OBJID_VSCROLL, info)) return false;
    const POINT start = PointOf(message.LParam);
    // xyThumbTop and xyThumbBottom are measured from the bar's top: with the bar at y 300, a press
    // at 350 gives offset 50, which hits a thumb spanning 40 to 70.
    const int offset = start.y - info.rcScrollBar.top;
    if (offset < info.xyThumbTop || offset > info.xyThumbBottom) return false;

    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(scroll);
    scroll.fMask = SIF_ALL;
    if (!GetScrollInfo(Handle(), SB_VERT, &scroll)) return false;
    const TScrollRange range{scroll.nMin, scroll.nMax, static_cast<int>(scroll.nPage), scroll.nPos};
    // The track leaves out both arrows: a bar 200 high with 17-pixel arrows has a track of 166,
    // and a thumb top of 40 gives thumbOffset 23.
    const int track = (info.rcScrollBar.bottom - info.rcScrollBar.top) - 2 * ArrowSize;
    const int thumbLength = info.xyThumbBottom - info.xyThumbTop;
    const int thumbOffset = info.xyThumbTop - ArrowSize;

    const HWND list = Handle();
    // The token is taken before the loop starts, because any dispatched message may destroy this
    // object.
    const TLivenessToken alive = alive_.Token();
    // A dropped list holds the capture already (it closes on a press outside); it keeps it.
    const bool hadCapture = GetCapture() == list;
    SetCapture(list);
    dragging_ = true;
    dragEnded_ = false;
    int pos = scroll.nPos;
    bool released = false;
    bool quit = false;
    WPARAM quitCode = 0;
    // The pointer's movement moves the thumb's start: a drag 30 pixels down from thumbOffset 23
    // asks DraggedListPosition about 53. The lambda sends SB_THUMBTRACK only when the position
    // changes.
    const auto follow = [&](POINT screen) {
        const int next = DraggedListPosition(thumbOffset + screen.y - start.y, track, thumbLength, range);
        if (next == pos) return;
        pos = next;
        SendMessageW(list, WM_VSCROLL, ScrollRequest(SB_THUMBTRACK, pos), 0);
    };
    for (;;) {
        // Checked before every peek, so a cancel or destruction handled during the last dispatch
        // ends the loop.
        if (!alive || dragEnded_ || !IsWindow(list) || GetCapture() != list) break;
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Sent messages (a lost capture, a cancel) were handled inside the peek.
            if (!alive || dragEnded_ || !IsWindow(list) || GetCapture() != list) break;
            // Sleeps until any message arrives; MWMO_INPUTAVAILABLE also wakes it for input
            // already seen but not yet removed.
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        // The quit is taken off the queue here and posted again after cleanup, so the outer loop
        // still exits.
        if (msg.message == WM_QUIT) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        // The move is dispatched first so the list sees it. WM_MOUSEMOVE carries client
        // coordinates and is turned into screen coordinates; the non-client move is in screen
        // coordinates already.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            DispatchMessageW(&msg);
            POINT p = PointOf(msg.lParam);
            if (msg.message == WM_MOUSEMOVE) ClientToScreen(msg.hwnd, &p);
            if (alive && IsWindow(list)) follow(p);
            continue;
        }
        // The release ends the loop without being dispatched.
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            released = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Members are reset only while the object still lives.
    if (alive) {
        dragging_ = false;
        dragEnded_ = false;
    }
    // A cancelled drag gets no SB_THUMBPOSITION, only the SB_ENDSCROLL. The capture is released
    // only when this loop took it, so a dropped list keeps its own capture.
    if (IsWindow(list)) {
        if (released) SendMessageW(list, WM_VSCROLL, ScrollRequest(SB_THUMBPOSITION, pos), 0);
        PostMessageW(list, WM_VSCROLL, ScrollRequest(SB_ENDSCROLL, 0), 0);
        if (!hadCapture && GetCapture() == list) ReleaseCapture();
    }
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return true;
}
