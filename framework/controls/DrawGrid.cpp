/*
 * Implements an owner-drawn grid whose layout comes from a few fields: per-column widths, one row
 * height, the count of fixed rows, and topRow_, the first scrolling row on screen. Setters clamp
 * these values, then refresh the scroll bar and repaint. CellRect and MouseToCell convert between
 * rows and screen lines with the same formula run in opposite directions, and Paint walks screen
 * lines, drawing each cell's background and grid lines before handing a clipped rectangle to
 * DrawCell. Clicks and keys go through SelectCell, which asks OnSelectCell and scrolls the new row
 * into view; scroll-bar, wheel and resize messages all end in SetTopRow.
 */
#include "framework/controls/DrawGrid.h"

#include <algorithm>

#include "framework/graphics/GdiHandles.h"

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
}

void TDrawGrid::Publish(TPublisher<TDrawGrid>& p) {
    // These defaults match the field initializers in the class declaration.
    p.Property(L"ColCount", &TDrawGrid::ColCount, &TDrawGrid::SetColCount).Default(5);
    p.Property(L"RowCount", &TDrawGrid::RowCount, &TDrawGrid::SetRowCount).Default(5);
    p.Property(L"DefaultColWidth", &TDrawGrid::DefaultColWidth, &TDrawGrid::SetDefaultColWidth).Default(64);
    p.Property(L"DefaultRowHeight", &TDrawGrid::DefaultRowHeight, &TDrawGrid::SetDefaultRowHeight).Default(24);
    p.Property(L"FixedRows", &TDrawGrid::FixedRows, &TDrawGrid::SetFixedRows).Default(0);
    p.Property(L"RowSelect", &TDrawGrid::RowSelect, &TDrawGrid::SetRowSelect).Default(false);
    p.Event(L"OnDrawCell", &TDrawGrid::OnDrawCell);
    p.Event(L"OnSelectCell", &TDrawGrid::OnSelectCell);
}

void TDrawGrid::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // Only a vertical bar is added; columns wider than the client area are never scrolled into
    // view.
    params.Style |= WS_VSCROLL | WS_TABSTOP;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDrawGrid::CreateHandleDone() {
    TCustomControl::CreateHandleDone();
    // UpdateScrollBar does nothing before the window exists, so setters called earlier only store
    // values; the bar gets its range here.
    UpdateScrollBar();
}

void TDrawGrid::SetColCount(int value) {
    // At least one column, so colCount_ - 1 below is never negative.
    colCount_ = std::max(value, 1);
    // resize keeps widths already set for the surviving columns and gives new columns the default
    // width.
    colWidths_.resize(static_cast<size_t>(colCount_), colWidth_);
    col_ = std::min(col_, colCount_ - 1);
    Invalidate();
}

void TDrawGrid::SetRowCount(int value) {
    rowCount_ = std::max(value, 1);
    // fixedRows_ is clamped first because row_ and topRow_ use it as their lower bound. Example:
    // 10 rows cut to 3 with 1 fixed and row_ 8 gives row_ = max(1, min(8, 2)) = 2; if all 3 rows
    // are fixed, row_ becomes 3, i.e. RowCount().
    fixedRows_ = std::min(fixedRows_, rowCount_);
    row_ = std::max(fixedRows_, std::min(row_, rowCount_ - 1));
    // When fewer rows exist than fit, rowCount_ - VisibleRowCount() is negative and the fixedRows_
    // bound wins.
    topRow_ = std::max(fixedRows_, std::min(topRow_, rowCount_ - VisibleRowCount()));
    UpdateScrollBar();
    Invalidate();
}

void TDrawGrid::SetDefaultColWidth(int value) {
    colWidth_ = std::max(value, 1);
    // Unlike SetColCount, assign overwrites every width set by SetColWidths.
    colWidths_.assign(static_cast<size_t>(colCount_), colWidth_);
    Invalidate();
}

int TDrawGrid::ColWidths(int col) const {
    if (col < 0 || col >= colCount_) return 0;
    // colWidths_ can be shorter than colCount_ (the constructor never fills it), so missing
    // entries fall back to the default width.
    return static_cast<size_t>(col) < colWidths_.size() ? colWidths_[static_cast<size_t>(col)] : colWidth_;
}

void TDrawGrid::SetColWidths(int col, int value) {
    if (col < 0 || col >= colCount_) return;
    // Grows the vector first so the index exists even if no width was ever set.
    colWidths_.resize(static_cast<size_t>(colCount_), colWidth_);
    colWidths_[static_cast<size_t>(col)] = std::max(value, 1);
    Invalidate();
}

int TDrawGrid::ColLeft(int col) const {
    int left = 0;
    // Sums the widths of the columns before col; with widths 64, 64 and 100, ColLeft(2) is 128.
    // Paint calls it once per cell through CellRect.
    for (int c = 0; c < col; ++c) left += ColWidths(c);
    return left;
}

void TDrawGrid::SetFixedRows(int value) {
    // Clamped to the range 0 to rowCount_.
    fixedRows_ = std::max(0, std::min(value, rowCount_));
    row_ = std::max(row_, fixedRows_);
    topRow_ = std::max(topRow_, fixedRows_);
    // VisibleRowCount depends on fixedRows_, so topRow_ is clamped again. SetTopRow returns early
    // when the value does not move, which is why the scroll bar update and repaint follow
    // explicitly.
    SetTopRow(topRow_);
    UpdateScrollBar();
    Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int value) {
    rowHeight_ = std::max(value, 1);
    UpdateScrollBar();
    Invalidate();
}

void TDrawGrid::SetRowSelect(bool value) {
    rowSelect_ = value;
    Invalidate();
}

// Whole rows that fit, minus the fixed ones. A 120-pixel client area with 24-pixel rows and 1
// fixed row gives 120 / 24 - 1 = 4.
int TDrawGrid::VisibleRowCount() const { return std::max(1, ClientHeight() / rowHeight_ - fixedRows_); }

void TDrawGrid::SetTopRow(int row) {
    // Allowed range is fixedRows_ to rowCount_ - VisibleRowCount(). With 20 rows, 1 fixed and 4
    // visible, the top row is at most 16, so rows 16 to 19 fill the view.
    row = std::max(fixedRows_, std::min(row, rowCount_ - VisibleRowCount()));
    // Callers such as WM_SIZE pass topRow_ itself just to re-clamp; an unchanged value skips the
    // scroll bar update and repaint.
    if (row == topRow_) return;
    topRow_ = row;
    UpdateScrollBar();
    Invalidate();
}

TRect TDrawGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return Rect(0, 0, 0, 0);
    // Scrolling rows above topRow_ are off screen.
    if (row >= fixedRows_ && row < topRow_) return Rect(0, 0, 0, 0);
    const int line = row < fixedRows_ ? row : fixedRows_ + row - topRow_;
    const int top = line * rowHeight_;
    // Rows starting below the bottom edge are empty; a partly visible row still gets its full
    // rectangle.
    if (top >= ClientHeight()) return Rect(0, 0, 0, 0);
    const int left = ColLeft(col);
    return Rect(left, top, left + ColWidths(col), top + rowHeight_);
}

bool TDrawGrid::MouseToCell(int x, int y, int& col, int& row) const {
    if (x < 0 || y < 0) return false;
    col = 0;
    // Accumulates left edges until x falls inside a column; an x past the last column leaves col
    // at colCount_, which makes the result false.
    for (int left = 0; col < colCount_ && x >= left + ColWidths(col); ++col) left += ColWidths(col);
    const int line = y / rowHeight_;
    row = line < fixedRows_ ? line : topRow_ + line - fixedRows_;
    return col < colCount_ && row < rowCount_;
}

bool TDrawGrid::SelectCell(int col, int row) {
    // With every row fixed there is nothing selectable, and OnSelectCell is not asked.
    if (fixedRows_ >= rowCount_) return false;
    col = std::max(0, std::min(col, colCount_ - 1));
    // Moves past either end stop at the first scrolling row or the last row; Up on row fixedRows_
    // clamps to the same cell and returns true below.
    row = std::max(fixedRows_, std::min(row, rowCount_ - 1));
    bool canSelect = true;
    // The handler sees the clamped coordinates and may clear canSelect to refuse.
    if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
    if (!canSelect) return false;
    if (col == col_ && row == row_) return true;
    // Uses the old col_ and row_, so it must run before they are assigned.
    InvalidateBounds(CellRect(rowSelect_ ? 0 : col_, row_));
    col_ = col;
    row_ = row;
    // A row above the view becomes the top row; a row below becomes the last visible one. With
    // topRow_ 1 and 4 visible rows, selecting row 7 calls SetTopRow(4), showing rows 4 to 7.
    if (row_ < topRow_)
        SetTopRow(row_);
    else if (row_ >= topRow_ + VisibleRowCount())
        SetTopRow(row_ - VisibleRowCount() + 1);
    Invalidate();
    return true;
}

void TDrawGrid::UpdateScrollBar() {
    // Without a window there is no bar; CreateHandleDone and WM_SIZE call this again later.
    if (!HandleAllocated()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL keeps the bar shown but disabled when every row fits.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // Positions count scrolling rows only. With 20 rows, 1 fixed and a page of 4, nMax is 19 and
    // the highest position is 15, which maps to topRow_ 16, the same bound SetTopRow allows.
    info.nMax = std::max(rowCount_ - fixedRows_ - 1, 0);
    info.nPage = static_cast<UINT>(VisibleRowCount());
    info.nPos = topRow_ - fixedRows_;
    SetScrollInfo(HandleIfAllocated(), SB_VERT, &info, TRUE);
}

void TDrawGrid::Scroll(int code) {
    switch (code) {
    case SB_LINEUP: SetTopRow(topRow_ - 1); break;
    case SB_LINEDOWN: SetTopRow(topRow_ + 1); break;
    case SB_PAGEUP: SetTopRow(topRow_ - VisibleRowCount()); break;
    case SB_PAGEDOWN: SetTopRow(topRow_ + VisibleRowCount()); break;
    // SetTopRow's clamping turns 0 into fixedRows_, and rowCount_ in SB_BOTTOM into the last full
    // page.
    case SB_TOP: SetTopRow(0); break;
    case SB_BOTTOM: SetTopRow(rowCount_); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(HandleIfAllocated(), SB_VERT, &info);
        // The thumb position is in scrolling-row units, so fixedRows_ is added back to get a row
        // index.
        SetTopRow(info.nTrackPos + fixedRows_);
        break;
    }
    default: break;
    }
}

void TDrawGrid::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_VSCROLL:
        // The low word of wParam carries the scroll code.
        Scroll(message.WParamLo());
        message.Result = 0;
        return;
    case WM_MOUSEWHEEL:
        // The high word is the signed wheel delta; each WHEEL_DELTA scrolls one row, and a
        // positive delta moves toward the top. A delta of -240 moves topRow_ down by 2; deltas
        // under one notch divide to 0 and are ignored.
        SetTopRow(topRow_ - static_cast<short>(HIWORD(message.WParam)) / WHEEL_DELTA);
        message.Result = 0;
        return;
    // Makes the dialog manager pass arrow keys to KeyDown instead of using them for navigation.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    case WM_SIZE:
        // The base runs first so the client size is current; SetTopRow then re-clamps to the new
        // VisibleRowCount, and UpdateScrollBar follows because the page size can change while
        // topRow_ does not.
        TCustomControl::WndProc(message);
        SetTopRow(topRow_);
        UpdateScrollBar();
        if (OnResize) OnResize(this);
        return;
    default: TCustomControl::WndProc(message);
    }
}

void TDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        // Focus is taken on click so the arrow keys act on this grid and Paint marks the selection
        // gdFocused.
        if (CanFocus() && !Focused()) SetFocus();
        int col = 0;
        int row = 0;
        // A click on a fixed row selects row fixedRows_, since SelectCell clamps upward.
        if (MouseToCell(x, y, col, row)) SelectCell(col, row);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TDrawGrid::KeyDown(Word& key, TShiftState shift) {
    // The base handler runs first; key is zeroed only for the navigation keys handled here, and
    // other keys return unchanged.
    TCustomControl::KeyDown(key, shift);
    switch (key) {
    case VK_UP: SelectCell(col_, row_ - 1); break;
    case VK_DOWN: SelectCell(col_, row_ + 1); break;
    case VK_LEFT: SelectCell(col_ - 1, row_); break;
    case VK_RIGHT: SelectCell(col_ + 1, row_); break;
    // Page keys move by one screen of rows; SelectCell clamps the result into the grid.
    case VK_PRIOR: SelectCell(col_, row_ - VisibleRowCount()); break;
    case VK_NEXT: SelectCell(col_, row_ + VisibleRowCount()); break;
    case VK_HOME: SelectCell(col_, fixedRows_); break;
    case VK_END: SelectCell(col_, rowCount_ - 1); break;
    default: return;
    }
    key = 0;
}

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    // Derived grids can override this; the base only forwards to OnDrawCell.
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

void TDrawGrid::Paint() {
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    canvas.Brush().SetColor(Color());
    // Clears the whole client area so space beyond the last column or row shows the grid color.
    canvas.FillRect(client);
    // Walks screen lines with the same line-to-row mapping as CellRect; the loop ends when the row
    // runs past the last row or the next line would start below the bottom edge.
    for (int line = 0; line < rowCount_; ++line) {
        const int row = line < fixedRows_ ? line : topRow_ + line - fixedRows_;
        if (row >= rowCount_) break;
        for (int col = 0; col < colCount_; ++col) {
            const TRect cell = CellRect(col, row);
            // An empty rectangle means the row is off screen, so the rest of its columns are
            // skipped.
            if (cell.Width() <= 0) break;
            TGridDrawState state;
            if (row < fixedRows_) state = state + gdFixed;
            // With RowSelect every cell of the selected row is marked; fixed rows are never marked
            // because row_ is at least fixedRows_.
            if (row == row_ && (rowSelect_ || col == col_)) state = state + gdSelected;
            if (state.Contains(gdSelected) && Focused()) state = state + gdFocused;
            canvas.Brush().SetColor(state.Contains(gdSelected) ? clHighlight
                                    : state.Contains(gdFixed)  ? clBtnFace
                                                               : Color());
            // The background leaves the last pixel column and row of the cell for the grid lines.
            canvas.FillRect(Rect(cell.Left, cell.Top, cell.Right - 1, cell.Bottom - 1));
            // Grid lines on the right and bottom of each cell.
            canvas.Pen().SetColor(state.Contains(gdFixed) ? clBtnShadow : clBtnFace);
            // Draws the right edge, then the bottom edge back to Left - 1, so the bottom line
            // still covers column Left even though GDI leaves out a line's end point.
            canvas.Polyline({Point(cell.Right - 1, cell.Top), Point(cell.Right - 1, cell.Bottom - 1),
                             Point(cell.Left - 1, cell.Bottom - 1)});
            {
                // The canvas lets go of its objects on both sides of the saved state, so that
                // whatever the handler selects is never restored into the DC after it is freed.
                canvas.Refresh();
                SavedDCState saved(canvas.Handle());
                // The clip includes the grid lines, but the rectangle passed to DrawCell excludes
                // them, so a handler drawing within rect leaves the lines intact.
                IntersectClipRect(canvas.Handle(), cell.Left, cell.Top, cell.Right, cell.Bottom);
                DrawCell(col, row, Rect(cell.Left, cell.Top, cell.Right - 1, cell.Bottom - 1), state);
                canvas.Refresh();
            }
        }
        if ((line + 1) * rowHeight_ >= client.Height()) break;
    }
}
