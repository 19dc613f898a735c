/*
 * Runs the editor of named expressions: a form whose grid shows the entries of either the caller's
 * local environment or the global one, chosen by two radio buttons. FillGrid rebuilds the grid
 * from CurrentEnvironment. In-place edits, the Edit button and the New-entry panel all write back
 * into that same environment. AskNewEntry waits in a local message loop for newResult_. After
 * ShowModal, EditUserFunctions keeps handling messages until closeFlag_ is set, either by the OK
 * button or by a close query.
 */
#include "report/builder/QREnvironmentEditor.h"

#include <memory>

#include "framework/controls/SpeedButton.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StringGrid.h"
#include "framework/forms/Application.h"
#include "framework/rtl/StringUtils.h"
#include "report/builder/QRDialogWait.h"
#include "report/builder/QRExpressionBuilder.h"
#include "report/expressions/QREvEnvironment.h"

TQREnvironmentEditor::TQREnvironmentEditor(TComponent* owner) : TForm(owner) {
    ReadForm([this] {
        FV_BIND(AvailableGB);
        FV_BIND(UDFGrid);
        FV_BIND(LocalCB);
        FV_BIND(GlobalCB);
        FV_BIND(VariableOKBtn);
        FV_BIND(DeleteBtn);
        FV_BIND(EditBtn);
        FV_BIND(AddBtn);
        FV_BIND(NewEntryGB);
        Bind(NameEdit, L"Name");
        FV_BIND(Expression);
        FV_BIND(SpeedButton1);
        FV_BIND(NewOKBtn);
        FV_BIND(NewCancelBtn);
    });
}

void TQREnvironmentEditor::Publish(TPublisher<TQREnvironmentEditor>& p) {
    using E = TQREnvironmentEditor;
    p.Handler(L"FormCreate", &E::FormCreate);
    p.Handler(L"FormCloseQuery", &E::FormCloseQuery);
    p.Handler(L"UDFGridSetEditText", &E::UDFGridSetEditText);
    p.Handler(L"EditBtnClick", &E::EditBtnClick);
    p.Handler(L"LocalCBClick", &E::LocalCBClick);
    p.Handler(L"AddBtnClick", &E::AddBtnClick);
    p.Handler(L"VariableOKBtnClick", &E::VariableOKBtnClick);
    p.Handler(L"NewOKBtnClick", &E::NewOKBtnClick);
    p.Handler(L"NewCancelBtnClick", &E::NewCancelBtnClick);
    p.Handler(L"SpeedButton1Click", &E::SpeedButton1Click);
}

void TQREnvironmentEditor::FormCreate(TObject*) {
    // Column widths are not part of a stored description.
    UDFGrid->SetColWidths(0, 123);
    UDFGrid->SetColWidths(1, 165);
    AvailableGB->BringToFront();
}

void TQREnvironmentEditor::FormCloseQuery(TObject*, bool& canClose) {
    // A close query ends both waits. closeFlag_ ends the one in EditUserFunctions, and newResult_
    // 2 makes a pending AskNewEntry return false, as Cancel would.
    closeFlag_ = true;
    newResult_ = 2;
    canClose = true;
}

TQREvEnvironment* TQREnvironmentEditor::CurrentEnvironment() const {
    return LocalCB->Checked() ? localEnvironment_ : GetGlobalEnvironment();
}

void TQREnvironmentEditor::FillGrid() {
    TQREvEnvironment* environment = CurrentEnvironment();
    // With no environment the count is 0 and the grid keeps only its header row. With 3 entries
    // the grid has rows 0..3, and row r shows entry r-1.
    const int count = environment != nullptr ? environment->Count() : 0;
    UDFGrid->SetRowCount(count + 1);
    // The header stays a header over an empty list too: nothing there to select or edit.
    UDFGrid->SetFixedRows(1);
    UDFGrid->SetCells(0, 0, L"Name");
    UDFGrid->SetCells(1, 0, L"Expression");
    for (int r = 1; r <= count; ++r) {
        UDFGrid->SetCells(0, r, environment->Strings(r - 1));
        TQREvEmbeddedFunction* function = environment->EntryFunction(r - 1);
        // An entry without a function object shows an empty expression cell.
        UDFGrid->SetCells(1, r, function != nullptr ? function->SourceText() : String());
    }
    UDFGrid->Invalidate();
}

// A name must be there and be no other entry's: a refused one puts the old name back.
void TQREnvironmentEditor::UDFGridSetEditText(TObject*, int col, int row, const String& value) {
    TQREvEnvironment* environment = CurrentEnvironment();
    const int entry = row - 1;
    // Grid row r stands for entry r-1, and row 0 is the header, so row 0 or a row past the last
    // entry just redraws the grid.
    if (environment == nullptr || entry < 0 || entry >= environment->Count()) {
        FillGrid();  // a row whose entry is gone
        return;
    }
    if (col == 0) {
        // Names are trimmed and upper-cased before the lookup. With entries A and B, typing "a"
        // over B gives "A", found at 0 rather than 1, so it is refused. Retyping "b" on B's own
        // row finds the same entry and is accepted.
        const String name = UpperCase(Trim(value));
        const int existing = environment->IndexOf(name);
        if (name.empty() || (existing >= 0 && existing != entry)) {
            UDFGrid->SetCells(0, row, environment->Strings(entry));
            return;
        }
        environment->SetStrings(entry, name);
        UDFGrid->SetCells(0, row, name);
    } else if (col == 1) {
        ChangeExpression(entry, value);
    }
}

void TQREnvironmentEditor::ChangeExpression(int entry, const String& text) {
    TQREvEnvironment* environment = CurrentEnvironment();
    // A compiled environment keeps its functions: the edit is refused and the cell shows the
    // stored source again.
    if (environment->IsCompiled()) {
        TQREvEmbeddedFunction* function = environment->EntryFunction(entry);
        UDFGrid->SetCells(1, entry + 1, function != nullptr ? function->SourceText() : String());
        return;
    }
    auto replacement = std::make_unique<TQREvEmbeddedFunction>(text);
    // The environment's object slot is treated as owning. The old function is deleted when this
    // scope ends, after the replacement has been stored.
    const std::unique_ptr<TObject> old(environment->Objects(entry));
    environment->SetObjects(entry, replacement.release());
    UDFGrid->SetCells(1, entry + 1, text);
}

void TQREnvironmentEditor::EditBtnClick(TObject*) {
    TQREvEnvironment* environment = CurrentEnvironment();
    const int row = UDFGrid->Row();
    // Nothing happens when the selected row is the header or has no entry.
    if (environment == nullptr || row < 1 || row > environment->Count()) return;
    String text = UDFGrid->Cells(1, row);
    // The builder edits a copy of the cell text. Only when it returns true does ChangeExpression
    // store the copy, and a compiled environment still refuses it there.
    if (EditExpression(UDFGrid->Cells(0, row), text, this, localEnvironment_, this)) ChangeExpression(row - 1, text);
}

void TQREnvironmentEditor::LocalCBClick(TObject*) { FillGrid(); }

bool TQREnvironmentEditor::AskNewEntry() {
    newResult_ = 0;
    NameEdit->Clear();
    Expression->Clear();
    // The list's buttons are hidden while the panel is up, so none of them can be pressed during
    // the wait below.
    for (TButton* button : {AddBtn, EditBtn, DeleteBtn, VariableOKBtn}) button->SetVisible(false);
    NewEntryGB->BringToFront();
    if (NameEdit->CanFocus()) NameEdit->SetFocus();
    // The wait also ends on a close query or a modal result. It returns false if the form is
    // destroyed or released first, and either way the buttons come back below.
    const bool ended = HandleMessagesUntil(this, [this] { return newResult_ != 0 || closeFlag_ || ModalResult() != mrNone; });
    for (TButton* button : {AddBtn, EditBtn, DeleteBtn, VariableOKBtn}) button->SetVisible(true);
    AvailableGB->BringToFront();
    // Only OK (newResult_ 1) counts. Cancel, a close query (2) or a wait cut short all give false.
    return ended && newResult_ == 1;
}

void TQREnvironmentEditor::AddBtnClick(TObject*) {
    if (!AskNewEntry()) return;
    TQREvEnvironment* environment = CurrentEnvironment();
    const String name = Trim(NameEdit->Text());
    // An empty trimmed name adds nothing. Otherwise the name goes to DefineEntry trimmed only.
    if (environment == nullptr || name.empty()) return;
    environment->DefineEntry(name, Expression->Text());
    FillGrid();
}

// OK only sets the flag that EditUserFunctions waits on; it does not close the form itself.
void TQREnvironmentEditor::VariableOKBtnClick(TObject*) { closeFlag_ = true; }

void TQREnvironmentEditor::SpeedButton1Click(TObject*) {
    String text = Expression->Text();
    // The builder works on a copy; the panel's field changes only when it returns true.
    if (EditExpression(NameEdit->Text(), text, this, localEnvironment_, this)) Expression->SetText(text);
}

void EditUserFunctions(TQREvEnvironment* environment, bool globalAllowed, TCustomForm*) {
    // The application is the editor's owner, so the editor appears among its components, which is
    // where the screen tests look for it. The unique_ptr frees it when this function returns.
    const auto editor = std::make_unique<TQREnvironmentEditor>(&Application());
    if (!globalAllowed) editor->GlobalCB->SetEnabled(false);
    if (environment != nullptr) {
        editor->SetLocalEnvironment(environment);
    } else {
        editor->LocalCB->SetEnabled(false);
        editor->GlobalCB->SetChecked(true);
    }
    editor->FillGrid();
    // The flag is cleared before showing, so only an OK or a close query during this run ends the
    // wait below.
    editor->SetCloseFlag(false);
    editor->ShowModal();
    TQREnvironmentEditor& e = *editor;
    HandleMessagesUntil(&e, [&e] { return e.CloseFlag(); });
}
