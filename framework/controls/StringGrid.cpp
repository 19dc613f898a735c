/*
 * Adds a text per cell and in-place editing to the draw grid. Texts live in a map keyed by (col,
 * row), and a cell never set reads as an empty string. ShowEditor creates one TInplaceEdit on
 * first use, records the edited cell in editCol_ and editRow_ (a column of 0 or more means editor
 * mode) and focuses the editor. The editor's key and exit handlers call back into HideEditor,
 * which clears that record before moving the focus and only then writes the text and raises
 * OnSetEditText.
 */
#include "framework/controls/StringGrid.h"

// ---- TInplaceEdit

TInplaceEdit::TInplaceEdit(TComponent* owner) : TCustomEdit(owner) {
    SetTabStop(false);
    SetVisible(false);
}

void TInplaceEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    // Without its own border the editor sits one pixel inside the cell and the grid lines frame
    // it. Dropping WS_TABSTOP keeps Tab from stopping on it.
    params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    params.Style &= ~static_cast<DWORD>(WS_BORDER | WS_TABSTOP);
}

// Enter and Escape belong to the cell, not to the dialog's default and cancel buttons.
void TInplaceEdit::WndProc(TMessage& message) {
    if (message.Msg == WM_GETDLGCODE) {
        TCustomEdit::WndProc(message);
        // The edit's own answer is kept, and DLGC_WANTALLKEYS is added so that the dialog manager
        // passes Enter and Escape on to KeyDown here.
        message.Result |= DLGC_WANTALLKEYS;
        return;
    }
    TCustomEdit::WndProc(message);
}

void TInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    if (grid_ != nullptr && (key == VK_RETURN || key == VK_ESCAPE)) {
        TStringGrid* grid = grid_;
        const bool accept = key == VK_RETURN;
        // The key is zeroed so nothing after this acts on it. Return accepts the text and Escape
        // discards it.
        key = 0;
        grid->HideEditor(accept);
        return;
    }
    TCustomEdit::KeyDown(key, shift);
}

// The edit window beeps at the characters of Enter and Escape.
void TInplaceEdit::KeyPress(wchar_t& key) {
    if (key == L'\r' || key == 27) {
        key = 0;
        return;
    }
    TCustomEdit::KeyPress(key);
}

void TInplaceEdit::DoExit() {
    TCustomEdit::DoExit();
    // EditorMode is checked because HideEditor clears the edited cell before it focuses the grid,
    // so the exit it causes lands here with editor mode already off.
    if (grid_ != nullptr && grid_->EditorMode()) grid_->HideEditor(true);
}

// ---- TStringGrid

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) {}

void TStringGrid::Publish(TPublisher<TStringGrid>& p) {
    p.Property(L"Options", &TStringGrid::Options, &TStringGrid::SetOptions);
    p.Event(L"OnSetEditText", &TStringGrid::OnSetEditText);
}

String TStringGrid::Cells(int col, int row) const {
    const auto found = cells_.find({col, row});
    return found != cells_.end() ? found->second : String();
}

void TStringGrid::SetCells(int col, int row, const String& text) {
    // Empty texts are erased instead of stored, so the map holds only cells that have text.
    if (text.empty())
        cells_.erase({col, row});
    else
        cells_[{col, row}] = text;
    // A change to the cell under an open editor shows in the editor as well.
    if (col == editCol_ && row == editRow_ && editor_ != nullptr) editor_->SetText(text);
    InvalidateBounds(CellRect(col, row));
}

void TStringGrid::SetOptions(TGridOptions value) {
    options_ = value;
    // Turning goEditing off discards an open edit without storing it.
    if (!options_.Contains(goEditing) && EditorMode()) HideEditor(false);
}

void TStringGrid::ShowEditor() {
    if (!options_.Contains(goEditing) || EditorMode() || Row() < FixedRows() || Row() >= RowCount() ||
        !HandleAllocated()) return;
    const TRect cell = CellRect(Col(), Row());
    // A cell that is not on screen has zero width, and no editor opens over it.
    if (cell.Width() <= 0) return;
    if (editor_ == nullptr) {
        // The editor is made once and kept. The grid owns it and is its parent, and grid_ lets its
        // handlers call back into the grid.
        editor_ = new TInplaceEdit(this);
        editor_->grid_ = this;
        editor_->SetParent(this);
    }
    editCol_ = Col();
    editRow_ = Row();
    // The editor is inset one pixel on every side. For example, a 64x20 cell at (0,20) gives an
    // editor at (1,21) sized 62x18.
    editor_->SetBounds(cell.Left + 1, cell.Top + 1, cell.Width() - 2, cell.Height() - 2);
    editor_->SetText(Cells(editCol_, editRow_));
    editor_->SetVisible(true);
    editor_->SetFocus();
    editor_->SelectAll();
}

void TStringGrid::HideEditor(bool accept) {
    if (!EditorMode() || closing_) return;
    // closing_ blocks re-entry while the focus and visibility change. The cell and text are saved
    // first, and editCol_ is cleared before SetFocus so the editor's DoExit finds no open editor.
    closing_ = true;
    const int col = editCol_;
    const int row = editRow_;
    const String text = editor_->Text();
    editCol_ = editRow_ = -1;
    if (editor_->Focused() && CanFocus()) SetFocus();
    editor_->SetVisible(false);
    closing_ = false;
    // With accept false (Escape) the cell and OnSetEditText are left untouched.
    if (!accept) return;
    SetCells(col, row, text);
    // The event comes after SetCells, so a handler may put another text into the cell and that
    // text stays.
    if (OnSetEditText) OnSetEditText(this, col, row, text);
}

void TStringGrid::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_VSCROLL:
    // Scrolling would leave the editor over the wrong cell, so it closes and keeps its text.
    case WM_MOUSEWHEEL: HideEditor(true); break;
    // Arrows and characters come to the grid instead of moving the dialog's focus. The base class
    // never sees this message.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    default: break;
    }
    TDrawGrid::WndProc(message);
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    TCanvas& canvas = Canvas();
    // The text is drawn with a clear brush, and the brush is set back to solid before the base
    // class draws.
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(*Font());
    if (state.Contains(gdSelected)) canvas.Font().SetColor(clHighlightText);
    canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    canvas.Brush().SetStyle(bsSolid);
    TDrawGrid::DrawCell(col, row, rect, state);
}

void TStringGrid::KeyDown(Word& key, TShiftState shift) {
    if (key == VK_F2 && shift.Empty() && options_.Contains(goEditing)) {
        key = 0;
        ShowEditor();
        return;
    }
    TDrawGrid::KeyDown(key, shift);
}

// A typed character starts editing with that character in place of the cell's text.
void TStringGrid::KeyPress(wchar_t& key) {
    TDrawGrid::KeyPress(key);
    // The base class sees the key first. Control characters below space never open the editor.
    if (key < L' ' || !options_.Contains(goEditing)) return;
    ShowEditor();
    if (!EditorMode()) return;
    // The typed character replaces the text that ShowEditor selected, with the caret after it. The
    // key is zeroed so the character is not typed a second time.
    editor_->SetText(String(1, key));
    editor_->SetSelStart(1);
    key = 0;
}
