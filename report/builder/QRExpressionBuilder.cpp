/*
 * Implements the expression builder form: a word-wrapping edit on the main page, handlers bound by
 * name in Publish, and pickers that each bring a panel forward and pump messages until that
 * panel's result field changes. A picked text goes through InsertPicked into InsertText, which
 * splices it over the edit's selection. PickFunction can go on to AskArguments, which builds a row
 * of controls per argument at run time; each row's "..." button calls EditExpression again with
 * this form as parent, nesting a second builder. The per-page result fields, leave_ and the form's
 * modal result are the shared state that ends the waits, and FormCloseQuery sets them all.
 * EditExpression creates and configures a builder, waits on it modally or as a child, and returns
 * its text on one line.
 */
#include "report/builder/QRExpressionBuilder.h"

#include <memory>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ScrollBox.h"
#include "framework/forms/Application.h"
#include "framework/forms/Dialogs.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Picture.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/ProgramResources.h"
#include "framework/rtl/Streams.h"
#include "report/bands/QRDataSet.h"
#include "report/builder/QRBuilderRules.h"
#include "report/builder/QRDataSetSearch.h"
#include "report/builder/QRDialogWait.h"
#include "report/builder/QREnvironmentEditor.h"
#include "report/expressions/QREvEnvironment.h"
#include "report/expressions/QRLibrary.h"

// The base parameters are taken first and only the style bits are changed, before the window
// exists, so the edit wraps at its width instead of scrolling sideways.
void TWordWrapEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style = (params.Style & ~static_cast<DWORD>(ES_AUTOHSCROLL)) | ES_MULTILINE;
}

// Each FV_BIND names one of the public control fields declared in the header; until ReadForm runs
// they are null.
TQRExpressionBuilder::TQRExpressionBuilder(TComponent* owner) : TForm(owner) {
    ReadForm([this] {
        FV_BIND(TopPanel);
        FV_BIND(HeaderImage);
        FV_BIND(Title);
        FV_BIND(MainPage);
        FV_BIND(Heading);
        FV_BIND(GroupBox1);
        FV_BIND(InsertDataFieldBtn);
        FV_BIND(InsertFunctionBtn);
        FV_BIND(InsertVariableBtn);
        FV_BIND(ValidateBtn);
        FV_BIND(Clear);
        FV_BIND(OK);
        FV_BIND(Cancel);
        FV_BIND(DataFieldPage);
        FV_BIND(AvailableDatasets);
        FV_BIND(AvailableFields);
        FV_BIND(DataFieldOKBtn);
        FV_BIND(DataFieldCancelBtn);
        FV_BIND(FunctionPage);
        FV_BIND(Categories);
        FV_BIND(AvailableFunc);
        FV_BIND(FuncName);
        FV_BIND(FuncDescription);
        FV_BIND(FunctionOKBtn);
        FV_BIND(FunctionCancelBtn);
        FV_BIND(FuncParamsPage);
        FV_BIND(CopyFuncName);
        FV_BIND(CopyFuncDescription);
        FV_BIND(FuncParamSB);
        FV_BIND(FuncParamOkBtn);
        FV_BIND(FuncArgCancelBtn);
        FV_BIND(VariablePage);
        FV_BIND(AvailableVariables);
        FV_BIND(VariableValue);
        FV_BIND(ModifyVariables);
        FV_BIND(VariableOKBtn);
        FV_BIND(VariableCancelBtn);
    });
}

// The string keys are the handler names the designed form refers to, each paired with the member
// of the same name, so renaming a handler means changing both.
void TQRExpressionBuilder::Publish(TPublisher<TQRExpressionBuilder>& p) {
    using B = TQRExpressionBuilder;
    p.Handler(L"FormCreate", &B::FormCreate);
    p.Handler(L"FormActivate", &B::FormActivate);
    p.Handler(L"FormCloseQuery", &B::FormCloseQuery);
    p.Handler(L"FormKeyDown", &B::FormKeyDown);
    p.Handler(L"FormKeyPress", &B::FormKeyPress);
    p.Handler(L"OKClick", &B::OKClick);
    p.Handler(L"CancelClick", &B::CancelClick);
    p.Handler(L"ClearClick", &B::ClearClick);
    p.Handler(L"AddSomeClick", &B::AddSomeClick);
    p.Handler(L"ValidateBtnClick", &B::ValidateBtnClick);
    p.Handler(L"InsertDataFieldBtnClick", &B::InsertDataFieldBtnClick);
    p.Handler(L"InsertFunctionBtnClick", &B::InsertFunctionBtnClick);
    p.Handler(L"InsertVariableBtnClick", &B::InsertVariableBtnClick);
    p.Handler(L"DataFieldOKBtnClick", &B::DataFieldOKBtnClick);
    p.Handler(L"DataFieldCancelBtnClick", &B::DataFieldCancelBtnClick);
    p.Handler(L"FunctionOKBtnClick", &B::FunctionOKBtnClick);
    p.Handler(L"FunctionCancelBtnClick", &B::FunctionCancelBtnClick);
    p.Handler(L"FuncParamOkBtnClick", &B::FuncParamOkBtnClick);
    p.Handler(L"FuncArgCancelBtnClick", &B::FuncArgCancelBtnClick);
    p.Handler(L"VariableOKBtnClick", &B::VariableOKBtnClick);
    p.Handler(L"VariableCancelBtnClick", &B::VariableCancelBtnClick);
    p.Handler(L"CategoriesClick", &B::CategoriesClick);
    p.Handler(L"AvailableFuncClick", &B::AvailableFuncClick);
    p.Handler(L"AvailableDatasetsClick", &B::AvailableDatasetsClick);
    p.Handler(L"AvailableVariablesClick", &B::AvailableVariablesClick);
    p.Handler(L"ModifyVariablesClick", &B::ModifyVariablesClick);
}

// ---- events of the form

void TQRExpressionBuilder::FormCreate(TObject*) {
    // The resource bytes are copied into a memory stream, and the stream is rewound to 0 because
    // the write leaves the position at the end and LoadFromStream reads from the current position.
    const std::string_view header = ProgramRcData(L"QRBUILDER_HEADER");
    TMemoryStream stream;
    stream.Write(header.data(), static_cast<Int64>(header.size()));
    stream.Seek(0, soFromBeginning);
    HeaderImage->Picture()->Bitmap().LoadFromStream(stream);

    // Group 0 is shown before any category is clicked; CategoriesClick also falls back to 0 when
    // nothing is selected.
    FillFunctions(0);
    // The edit is created here, owned by the form, so Expression() is null until FormCreate has
    // run; tab order 0 makes it the first control.
    expression_ = new TWordWrapEdit(this);
    expression_->SetName(L"ExpressionEdit");
    expression_->SetParent(MainPage);
    expression_->SetBounds(20, 36, 341, 91);
    expression_->SetTabOrder(0);
}

// Both lists are refilled on each activation, so datasets and named expressions changed since the
// last activation appear.
void TQRExpressionBuilder::FormActivate(TObject*) {
    FillDataSets();
    FillVariables();
    if (expression_->CanFocus()) expression_->SetFocus();
}

// Setting every page result to prCancel makes any running picker's wait predicate true and its
// WaitOnPage return false; an OK main result is kept, anything else becomes prCancel, which ends
// EditExpression's child wait with false.
void TQRExpressionBuilder::FormCloseQuery(TObject*, bool& canClose) {
    argumentsResult_ = functionResult_ = dataFieldResult_ = variableResult_ = prCancel;
    if (mainResult_ != prOK) mainResult_ = prCancel;
    canClose = true;
}

// Escape or Space sets leave_, which ends the data-field and variable pickers (endsOnLeave true)
// and a child builder's wait in EditExpression.
void TQRExpressionBuilder::FormKeyDown(TObject*, Word& key, TShiftState) {
    if (key == VK_ESCAPE || key == VK_SPACE) leave_ = true;
}

// 27 is the Escape character, caught here as well as in FormKeyDown.
void TQRExpressionBuilder::FormKeyPress(TObject*, wchar_t& key) {
    if (key == 27 || key == L' ') leave_ = true;
}

// A modal builder closes on OK and Cancel; a child one is waited for through the main result.
void TQRExpressionBuilder::OKClick(TObject*) {
    // A set modal result also ends a running picker's wait, whose predicate checks ModalResult().
    mainResult_ = prOK;
    if (Modal()) SetModalResult(mrOk);
}

void TQRExpressionBuilder::CancelClick(TObject*) {
    mainResult_ = prCancel;
    if (Modal()) SetModalResult(mrCancel);
}

void TQRExpressionBuilder::ClearClick(TObject*) { expression_->Clear(); }

// Shared by the operator buttons: the caption is padded with one space each side, so "+" after
// "Customers.Name" gives "Customers.Name + ". Senders that are not buttons are ignored.
void TQRExpressionBuilder::AddSomeClick(TObject* sender) {
    if (auto* button = dynamic_cast<TButton*>(sender)) InsertText(L" " + button->Caption() + L" ");
}

void TQRExpressionBuilder::InsertText(const String& text) {
    const String current = expression_->Text();
    // Negative selection values become 0, the start is capped at the text length and the length at
    // what remains: for "AB" with start 1 and length 5, length becomes 1, and inserting "X" gives
    // "AX".
    const size_t start = std::min(static_cast<size_t>(std::max(expression_->SelStart(), 0)), current.size());
    const size_t length = std::min(static_cast<size_t>(std::max(expression_->SelLength(), 0)), current.size() - start);
    // Focused before the selection is placed: the focus arriving selects the whole text.
    if (HandleAllocated() && expression_->CanFocus()) expression_->SetFocus();
    expression_->SetText(current.substr(0, start) + text + current.substr(start + length));
    // Set after SetText so the caret refers to the new text; "X" inserted at 1 puts the caret at
    // 2.
    expression_->SetSelStart(static_cast<int>(start + text.size()));
    expression_->SetSelLength(0);
}

// ---- lists

void TQRExpressionBuilder::FillFunctions(int group) {
    TQRFunctionLibrary& library = GetFunctionLibrary();
    TStrings& items = *AvailableFunc->Items();
    items.Clear();
    // The entry pointer is stored as the item's object, which ShowFunction and PickFunction cast
    // back.
    for (int i = 0; i < library.Count(); ++i)
        if (TQRLibraryEntry* entry = library.EntryAt(i); entry != nullptr && InFunctionGroup(entry->Data, group))
            items.AddObject(entry->Name, entry);
    // With an empty list the index is -1, and ShowFunction(0) then finds no entry and clears both
    // labels.
    AvailableFunc->SetItemIndex(items.Count() > 0 ? 0 : -1);
    ShowFunction(0);
}

void TQRExpressionBuilder::ShowFunction(int index) {
    TStrings& items = *AvailableFunc->Items();
    // The bounds check keeps Objects away from an index of -1 or past the end, as
    // AvailableFuncClick passes when nothing is selected.
    auto* entry = index >= 0 && index < items.Count() ? dynamic_cast<TQRLibraryEntry*>(items.Objects(index)) : nullptr;
    if (entry == nullptr) {
        FuncName->SetCaption(L"");
        FuncDescription->SetCaption(L"");
        return;
    }
    // The name label gets the syntax part, so for DIV it starts with "DIV(".
    const auto [syntax, explanation] = SplitDescription(entry->Description);
    FuncName->SetCaption(syntax);
    FuncDescription->SetCaption(explanation);
}

void TQRExpressionBuilder::CategoriesClick(TObject*) { FillFunctions(std::max(Categories->ItemIndex(), 0)); }

void TQRExpressionBuilder::AvailableFuncClick(TObject*) { ShowFunction(AvailableFunc->ItemIndex()); }

void TQRExpressionBuilder::FillDataSets() {
    // The returned list is freed when this method ends; only its names and object pointers are
    // copied into the list box.
    const std::unique_ptr<TStringList> dataSets = ListDataSets(searchComponent_, true);
    TStrings& items = *AvailableDatasets->Items();
    items.Clear();
    for (int i = 0; i < dataSets->Count(); ++i) items.AddObject(dataSets->Strings(i), dataSets->Objects(i));
    AvailableDatasets->SetItemIndex(items.Count() > 0 ? 0 : -1);
    // Called directly so that the field list follows the selection just set.
    AvailableDatasetsClick(AvailableDatasets);
}

void TQRExpressionBuilder::AvailableDatasetsClick(TObject*) {
    TStrings& fields = *AvailableFields->Items();
    // Cleared first, so no selection or a non-dataset object leaves an empty field list. Only
    // names are stored, and PickDataField joins the two lists' strings.
    fields.Clear();
    const int index = AvailableDatasets->ItemIndex();
    if (index < 0) return;
    auto* dataSet = dynamic_cast<TDataSet*>(AvailableDatasets->Items()->Objects(index));
    if (dataSet == nullptr) return;
    TQRDataSet& view = dataSet->Fields();
    for (int i = 0; i < view.FieldCount(); ++i)
        if (TQRField* field = view.FieldAt(i)) fields.Add(field->FieldName());
}

void TQRExpressionBuilder::FillVariables() {
    TStrings& items = *AvailableVariables->Items();
    items.Clear();
    // Local names are listed before global ones; a name in both environments is listed twice.
    if (environment_ != nullptr)
        for (int i = 0; i < environment_->Count(); ++i) items.Add(environment_->Strings(i));
    if (TQREvEnvironment* global = GetGlobalEnvironment())
        for (int i = 0; i < global->Count(); ++i) items.Add(global->Strings(i));
    AvailableVariables->SetItemIndex(items.Count() > 0 ? 0 : -1);
    AvailableVariablesClick(AvailableVariables);
}

void TQRExpressionBuilder::AvailableVariablesClick(TObject*) {
    const int index = AvailableVariables->ItemIndex();
    if (index < 0) {
        VariableValue->SetCaption(L"");
        return;
    }
    const String name = AvailableVariables->Items()->Strings(index);
    // The local environment is used when it holds the name, otherwise the global one. The caption
    // is the source text of that entry's embedded function, empty when none is found: an entry
    // defined as "15" shows "15".
    TQREvEnvironment* holder = environment_ != nullptr && environment_->IndexOf(name) >= 0 ? environment_ : GetGlobalEnvironment();
    const int entry = holder != nullptr ? holder->IndexOf(name) : -1;
    TQREvEmbeddedFunction* function = entry >= 0 ? holder->EntryFunction(entry) : nullptr;
    VariableValue->SetCaption(function != nullptr ? function->SourceText() : String());
}

void TQRExpressionBuilder::ModifyVariablesClick(TObject*) {
    // The list is refilled afterwards so added or removed names appear.
    EditUserFunctions(environment_, true, this);
    FillVariables();
}

// ---- pickers

// The builder belongs to the application and is freed only by EditExpression once every wait
// has returned: after a wait it still exists, though its parent may not.
bool TQRExpressionBuilder::WaitOnPage(TPanel* page, int& result, bool endsOnLeave) {
    // Reset before waiting so that an OK or Cancel left over from an earlier visit does not end
    // this wait at once.
    result = prWaiting;
    MainPage->SetEnabled(false);
    page->SetEnabled(true);
    page->BringToFront();
    const bool ended = HandleMessagesUntil(this, [&] {
        // A wait ended by leave_ or by a modal result leaves result at prWaiting, so WaitOnPage
        // returns false; so does a wait that HandleMessagesUntil ends from outside.
        return result != prWaiting || (endsOnLeave && leave_) || ModalResult() != mrNone;
    });
    // The main page is not re-enabled here; InsertPicked does it, and each Insert button handler
    // calls it.
    page->SetEnabled(false);
    return ended && result == prOK;
}

void TQRExpressionBuilder::InsertPicked(bool picked, const String& text) {
    // Runs whether or not the picker succeeded, so the main page always comes back; text is
    // inserted only when picked.
    MainPage->SetEnabled(true);
    MainPage->BringToFront();
    if (picked) InsertText(text);
}

bool TQRExpressionBuilder::PickDataField(String& text) {
    text.clear();
    if (!WaitOnPage(DataFieldPage, dataFieldResult_, true)) return false;
    const int dataSet = AvailableDatasets->ItemIndex();
    const int field = AvailableFields->ItemIndex();
    if (dataSet >= 0 && field >= 0)
        text = AvailableDatasets->Items()->Strings(dataSet) + L"." + AvailableFields->Items()->Strings(field);
    return true;
}

bool TQRExpressionBuilder::PickFunction(String& text) {
    text.clear();
    // Space and Escape do not end this wait (endsOnLeave false); only its buttons, closing or a
    // modal result do.
    if (!WaitOnPage(FunctionPage, functionResult_, false)) return false;
    const int index = AvailableFunc->ItemIndex();
    auto* entry = index >= 0 ? dynamic_cast<TQRLibraryEntry*>(AvailableFunc->Items()->Objects(index)) : nullptr;
    if (entry == nullptr) return false;
    const String letters = ArgumentLetters(entry->Data);
    // An empty letter string means the function takes no arguments, and its bare name is inserted.
    if (letters.empty()) {
        text = entry->Name;
        return true;
    }
    String arguments;
    if (!AskArguments(letters, arguments)) return false;
    // Arguments "1" and "2" for DIV give "DIV(1,2)".
    text = entry->Name + L"(" + arguments + L")";
    return true;
}

bool TQRExpressionBuilder::PickVariable(String& text) {
    text.clear();
    if (!WaitOnPage(VariablePage, variableResult_, true)) return false;
    const int index = AvailableVariables->ItemIndex();
    // The name is inserted as it is listed.
    if (index >= 0) text = AvailableVariables->Items()->Strings(index);
    return true;
}

void TQRExpressionBuilder::InsertDataFieldBtnClick(TObject*) {
    String text;
    const bool picked = PickDataField(text);
    InsertPicked(picked, text);
}

void TQRExpressionBuilder::InsertFunctionBtnClick(TObject*) {
    String text;
    const bool picked = PickFunction(text);
    InsertPicked(picked, text);
}

void TQRExpressionBuilder::InsertVariableBtnClick(TObject*) {
    String text;
    const bool picked = PickVariable(text);
    InsertPicked(picked, text);
}

bool TQRExpressionBuilder::AskArguments(const String& letters, String& arguments) {
    // The arguments page repeats the chosen function's syntax and explanation.
    CopyFuncName->SetCaption(FuncName->Caption());
    CopyFuncDescription->SetCaption(FuncDescription->Caption());
    std::vector<std::unique_ptr<TControl>> made;  // freed before returning, whatever happens
    // Cleared before the rows are built, so ArgumentButtonClick only reaches edits of this call.
    argumentEdits_.clear();
    // The rows are placed from the box's top: a box left scrolled by the last function goes back.
    FuncParamSB->SetVertPosition(0);
    const int width = FuncParamSB->Width();
    // Each row is 40 pixels high: label at 40*i, edit and "..." button at 40*i+15, so the third
    // row (i 2) has its label at 80 and its edit at 95.
    for (int i = 0; i < static_cast<int>(letters.size()); ++i) {
        // The controls have no owner; made frees them when this method returns.
        auto label = std::make_unique<TLabel>(nullptr);
        label->SetParent(FuncParamSB);
        label->SetBounds(10, 40 * i, width - 60, 15);
        label->SetCaption(ArgumentLabel(letters[static_cast<size_t>(i)], i + 1));
        auto edit = std::make_unique<TEdit>(nullptr);
        edit->SetParent(FuncParamSB);
        edit->SetBounds(10, 40 * i + 15, width - 60, 21);
        auto button = std::make_unique<TButton>(nullptr);
        button->SetParent(FuncParamSB);
        button->SetBounds(width - 40, 40 * i + 15, 20, 20);
        button->SetCaption(L"...");
        // The tag holds the row index, which ArgumentButtonClick maps back to an edit.
        button->SetTag(i);
        button->OnClick = TNotifyEvent(this, &TQRExpressionBuilder::ArgumentButtonClick);
        argumentEdits_.push_back(edit.get());
        made.push_back(std::move(label));
        made.push_back(std::move(edit));
        made.push_back(std::move(button));
    }
    // One argument row per step of the bar.
    FuncParamSB->SetVertRange(40 * static_cast<int>(letters.size()));
    FuncParamSB->SetVertIncrement(40);
    // Only with at least one row and a page that has a handle is the function page disabled and
    // the first edit focused.
    if (!argumentEdits_.empty() && FuncParamsPage->HandleAllocated()) {
        FunctionPage->SetEnabled(false);
        FuncParamsPage->SetEnabled(true);
        FuncParamsPage->BringToFront();
        if (argumentEdits_.front()->CanFocus()) argumentEdits_.front()->SetFocus();
    }
    const bool ok = WaitOnPage(FuncParamsPage, argumentsResult_, false);
    std::vector<String> texts;
    // The texts are read before the edits are freed with made, and argumentEdits_ is emptied so no
    // handler reaches freed edits.
    for (TEdit* edit : argumentEdits_) texts.push_back(edit->Text());
    argumentEdits_.clear();
    // Empty arguments stay in the join: a first argument "Customers.Name" and an empty second give
    // "Customers.Name,".
    arguments = ok ? JoinArguments(texts) : String();
    return ok;
}

void TQRExpressionBuilder::ArgumentButtonClick(TObject* sender) {
    auto* button = dynamic_cast<TButton*>(sender);
    // Tags outside the current rows are ignored.
    if (button == nullptr || button->Tag() < 0 || button->Tag() >= static_cast<int>(argumentEdits_.size())) return;
    EditArgument(argumentEdits_[static_cast<size_t>(button->Tag())], button->Tag() + 1);
}

void TQRExpressionBuilder::EditArgument(TEdit* edit, int number) {
    // Argument 1 of a function whose name label reads "DIV(...)" gives "Enter 1. parameter for
    // DIV(...)".
    const String heading = Format(L"Enter %d. parameter for %s", {number, FuncName->Caption()});
    String text = edit->Text();
    // The nested builder works on a copy, so a cancelled edit, which EditExpression empties,
    // leaves the argument's edit as it was.
    if (EditExpression(heading, text, searchComponent_, environment_, this)) edit->SetText(text);
    // The arguments page is brought forward again and the edit's text selected for the next
    // typing.
    FuncParamsPage->BringToFront();
    if (HandleAllocated() && edit->CanFocus()) {
        edit->SetFocus();
        edit->SelectAll();
    }
}

// ---- validation

void TQRExpressionBuilder::ValidateBtnClick(TObject*) {
    TQREvEnvironment* global = GetGlobalEnvironment();
    TQREvEnvironment* local = environment_;
    // Prepared for this one calculation and released again however it ends.
    struct TPrepared {
        TQREvEnvironment* environment;
        explicit TPrepared(TQREvEnvironment* e) : environment(e) {
            if (environment != nullptr) environment->Compile();
        }
        ~TPrepared() {
            if (environment != nullptr) environment->Release();
        }
        TPrepared(const TPrepared&) = delete;
        TPrepared& operator=(const TPrepared&) = delete;
    };
    const TPrepared preparedGlobal(global);
    const TPrepared preparedLocal(local);
    TQRDataSetList dataSets;
    TStrings& items = *AvailableDatasets->Items();
    for (int i = 0; i < items.Count(); ++i)
        if (auto* dataSet = dynamic_cast<TDataSet*>(items.Objects(i))) dataSets.push_back(&dataSet->Fields());
    TQREvaluator evaluator;
    evaluator.BindDataSets(&dataSets);
    // Only the local environment is set on the evaluator, but the global one is compiled as well.
    evaluator.SetEnvironment(local);
    // Line breaks are removed first, the same way EditExpression returns the text.
    const TQREvResultRecord result = evaluator.CalculateOnce(RemoveLineBreaks(expression_->Text()));
    ShowMessage(ValidationMessage(result));
}

// ---- EditExpression

bool EditExpression(const String& heading, String& expression, TComponent* searchComponent,
                    TQREvEnvironment* environment, TWinControl* parent) {
    // The builder is owned by the application but held here, so it is freed when this function
    // returns, after every nested wait has ended.
    const std::unique_ptr<TQRExpressionBuilder> builder = std::make_unique<TQRExpressionBuilder>(&Application());
    builder->SetSearchComponent(searchComponent);
    builder->SetLocalEnvironment(environment);
    if (parent != nullptr) {
        builder->SetBorderStyle(bsNone);
        builder->SetParent(parent);
        // Placed at (0, 0) of the parent with its designed size.
        builder->SetBounds(0, 0, builder->Width(), builder->Height());
        // The lists are filled here as well as in FormActivate.
        builder->FillDataSets();
        builder->FillVariables();
    }
    if (!heading.empty()) builder->Heading->SetCaption(heading);
    builder->Expression()->SetText(expression);
    // The whole initial text is selected, so a first insertion replaces it.
    builder->Expression()->SelectAll();
    builder->SetMainResult(prWaiting);
    builder->MainPage->BringToFront();
    // leave_ is reset, since it ends the child wait below.
    builder->SetLeave(false);
    if (parent != nullptr) {
        builder->Show();
        if (builder->Expression()->CanFocus()) builder->Expression()->SetFocus();
        TQRExpressionBuilder& b = *builder;
        // The wait ends on OK or Cancel (which set the main result), on FormCloseQuery, or on
        // Escape or Space.
        HandleMessagesUntil(&b, [&b] { return b.MainResult() != prWaiting || b.Leave(); });
    } else {
        // OKClick and CancelClick set the modal result, which ends ShowModal.
        builder->ShowModal();
    }
    if (builder->MainResult() == prOK) {
        expression = RemoveLineBreaks(builder->Expression()->Text());
        return true;
    }
    // Any other ending empties the caller's text: "1+1" comes back as "".
    expression.clear();
    return false;
}
