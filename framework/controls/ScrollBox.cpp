/*
 * A container that scrolls by moving its child controls, keeping horizontal and vertical positions
 * that record how far the children have been shifted. Content extents add that position back to
 * each child's current place. The position setters clamp the value, move the children by the
 * difference, and then refresh the bars. UpdateScrollBars runs on size changes as well: it sets
 * the range, page and position of both bars, then pulls a position back when the box has grown
 * past the content. WM_HSCROLL and WM_VSCROLL reach the setters through HandleScroll.
 */
#include "framework/controls/ScrollBox.h"

#include <algorithm>

TScrollBox::TScrollBox(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TScrollBox::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.Style |= WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

int TScrollBox::ContentWidth() const {
    int extent = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        // Hidden children are ignored. A child now at Left -20 with width 50, while horzPosition_
        // is 30, counts as -20+30+50 = 60.
        if (child->Visible()) extent = std::max(extent, child->Left() + horzPosition_ + child->Width());
    }
    return extent;
}

int TScrollBox::ContentHeight() const {
    int extent = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (child->Visible()) extent = std::max(extent, child->Top() + vertPosition_ + child->Height());
    }
    return extent;
}

void TScrollBox::ScrollBy(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        // Children move opposite to the scroll: dx 20 shifts each one 20 pixels to the left.
        child->SetBounds(child->Left() - dx, child->Top() - dy, child->Width(), child->Height());
    }
    Invalidate();
}

void TScrollBox::SetVertRange(int range) {
    vertRange_ = std::max(range, 0);
    UpdateScrollBars();
}

void TScrollBox::SetVertIncrement(int increment) { vertIncrement_ = std::max(increment, 1); }

void TScrollBox::SetHorzPosition(int position) {
    // Clamps into 0 to content minus client width: content 300 with client 200 caps the position
    // at 100, and content narrower than the client gives 0.
    position = std::max(0, std::min(position, ContentWidth() - ClientWidth()));
    // The delta is taken before storing, because ScrollBy moves the children by the change, not by
    // the new position.
    const int delta = position - horzPosition_;
    horzPosition_ = position;
    ScrollBy(delta, 0);
    UpdateScrollBars();
}

void TScrollBox::SetVertPosition(int position) {
    position = std::max(0, std::min(position, VertExtent() - ClientHeight()));
    const int delta = position - vertPosition_;
    vertPosition_ = position;
    ScrollBy(0, delta);
    UpdateScrollBars();
}

void TScrollBox::UpdateScrollBars() {
    if (!HandleAllocated() || updatingBars_) return;
    // The flag keeps a WM_SIZE caused by ShowScrollBar from running OnResize and this update
    // again.
    updatingBars_ = true;
    // Showing or hiding one bar changes the room of the other: two rounds settle it.
    for (int round = 0; round < 2; ++round) {
        const int bars[2] = {SB_HORZ, SB_VERT};
        const int contents[2] = {ContentWidth(), VertExtent()};
        const int pages[2] = {ClientWidth(), ClientHeight()};
        const int positions[2] = {horzPosition_, vertPosition_};
        for (int i = 0; i < 2; ++i) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            // With no overflow, range and page are zero. With content 500 and page 200, the range
            // is 0 to 499 and the page is 200, so the thumb covers positions 0 to 300.
            info.nMax = contents[i] > pages[i] ? contents[i] - 1 : 0;
            info.nPage = contents[i] > pages[i] ? static_cast<UINT>(std::max(pages[i], 1)) : 0;
            info.nPos = positions[i];
            SetScrollInfo(Handle(), bars[i], &info, TRUE);
            ShowScrollBar(Handle(), bars[i], contents[i] > pages[i]);
        }
    }
    updatingBars_ = false;
    // A larger box may leave the content scrolled past its end.
    const int maxH = std::max(0, ContentWidth() - ClientWidth());
    const int maxV = std::max(0, VertExtent() - ClientHeight());
    // This runs after the flag is cleared, so the setter's own UpdateScrollBars call is not
    // skipped.
    if (horzPosition_ > maxH) SetHorzPosition(maxH);
    if (vertPosition_ > maxV) SetVertPosition(maxV);
}

void TScrollBox::HandleScroll(int bar, int code, int trackPosition) {
    const bool horizontal = bar == SB_HORZ;
    const int current = horizontal ? horzPosition_ : vertPosition_;
    const int page = horizontal ? ClientWidth() : ClientHeight();
    // A horizontal line step is a fixed 16 pixels; a vertical one is vertIncrement_, which its
    // setter keeps at 1 or more.
    const int line = horizontal ? 16 : vertIncrement_;
    int target = current;
    switch (code) {
        case SB_LINEUP: target = current - line; break;
        case SB_LINEDOWN: target = current + line; break;
        case SB_PAGEUP: target = current - page; break;
        case SB_PAGEDOWN: target = current + page; break;
        case SB_TOP: target = 0; break;
        // Asks for the whole extent; the setter clamps it to extent minus page.
        case SB_BOTTOM: target = horizontal ? ContentWidth() : VertExtent(); break;
        case SB_THUMBTRACK:
            // Drag moves are followed only while tracking_ is set; otherwise the content moves on
            // SB_THUMBPOSITION when the thumb is released.
            if (!tracking_) return;
            target = trackPosition;
            break;
        case SB_THUMBPOSITION: target = trackPosition; break;
        default: return;
    }
    if (horizontal)
        SetHorzPosition(target);
    else
        SetVertPosition(target);
}

void TScrollBox::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const int bar = message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
            // The 16-bit position of the message is too small for long content: ask the bar.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(Handle(), bar, &info);
            HandleScroll(bar, message.WParamLo(), info.nTrackPos);
            message.Result = 0;
            return;
        }
        case WM_SIZE:
            TCustomControl::WndProc(message);
            // A resize caused by bars appearing inside UpdateScrollBars is already settled by its
            // two rounds, so OnResize and a further update are skipped here.
            if (!updatingBars_) {
                Resize();
                UpdateScrollBars();
            }
            return;
        default: TCustomControl::WndProc(message);
    }
}

void TScrollBox::Resize() {
    if (OnResize) OnResize(this);
}

void TScrollBox::Paint() {
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}
