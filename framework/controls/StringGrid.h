// A draw grid that keeps a text per cell and paints it. With goEditing a person edits a cell in
// place: F2 or a typed character opens an editor over the selected scrolling cell; Enter, a click
// elsewhere or the focus leaving takes the text into the cell and then tells OnSetEditText, whose
// handler may put another text back into the cell (a refused value); Escape closes the editor and
// keeps the cell as it was.
#pragma once

#include <map>
#include <utility>

#include "framework/controls/DrawGrid.h"
#include "framework/controls/Edit.h"

FV_ENUM(TGridOption, goEditing)
using TGridOptions = TSet<TGridOption>;

using TSetEditEvent = TMethod<void(TObject* Sender, int ACol, int ARow, const String& Value)>;

class TStringGrid;

// The editor over a cell: a borderless edit that keeps every key it is given.
class TInplaceEdit : public TCustomEdit {
    FV_CLASS(TInplaceEdit, TCustomEdit)
public:
    explicit TInplaceEdit(TComponent* owner);
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    void DoExit() override;

private:
    friend class TStringGrid;
    TStringGrid* grid_ = nullptr;
};

class TStringGrid : public TDrawGrid {
    FV_CLASS(TStringGrid, TDrawGrid)
public:
    explicit TStringGrid(TComponent* owner);
    static void Publish(TPublisher<TStringGrid>& p);

    String Cells(int col, int row) const;
    void SetCells(int col, int row, const String& text);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);

    // Whether the in-place editor is open.
    bool EditorMode() const { return editCol_ >= 0; }
    // Opens the editor over the selected cell with its text, all of it selected (nothing happens
    // without goEditing or on a fixed row).
    void ShowEditor();
    // Closes the editor: with accept the text goes into the cell and OnSetEditText hears of it.
    void HideEditor(bool accept);
    TInplaceEdit* InplaceEditor() const { return editor_; }

    TSetEditEvent OnSetEditText;

    void WndProc(TMessage& message) override;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;

private:
    std::map<std::pair<int, int>, String> cells_;
    TGridOptions options_;
    TInplaceEdit* editor_ = nullptr;  // owned by the grid, made on first use
    int editCol_ = -1;
    int editRow_ = -1;
    bool closing_ = false;
};
