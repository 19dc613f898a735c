// The expression builder: a dialog that assembles an expression from dataset fields, library
// functions (asking for their arguments), named expressions and operators, and test-evaluates it.
//
// Its pages are panels over one another; the main page is in front, and each picker brings its
// own page forward, disabled otherwise, and waits there for its OK or Cancel. A picker's wait
// also ends when the dialog closes, its parent or the dialog itself is destroyed, or the
// application ends (QRDialogWait.h). An argument is edited in a builder of its own, shown as a
// borderless child over this one.
#pragma once

#include <vector>

#include "framework/controls/StdCtrls.h"
#include "framework/forms/Forms.h"

class TButton;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TPanel;
class TQREvEnvironment;
class TScrollBox;

// An edit whose long texts wrap: multi-line, without horizontal scrolling.
class TWordWrapEdit : public TCustomEdit {
    FV_CLASS(TWordWrapEdit, TCustomEdit)
public:
    explicit TWordWrapEdit(TComponent* owner) : TCustomEdit(owner) {}

protected:
    void CreateParams(TCreateParams& params) override;
};

// What a page's wait has come to.
enum TQRPageResult { prWaiting = 0, prOK = 1, prCancel = 2 };

class TQRExpressionBuilder : public TForm {
    FV_CLASS(TQRExpressionBuilder, TForm)
public:
    explicit TQRExpressionBuilder(TComponent* owner);
    static void Publish(TPublisher<TQRExpressionBuilder>& p);

    void FillFunctions(int group);
    void ShowFunction(int index);
    void FillDataSets();
    void FillVariables();
    // Replaces the selection of the edit with text, the cursor behind it, and focuses the edit.
    void InsertText(const String& text);
    // The pickers: true with the text to insert (a data field picked without both parts gives an
    // empty text), false when cancelled or when their wait was ended from outside.
    bool PickDataField(String& text);
    bool PickFunction(String& text);
    bool PickVariable(String& text);
    // Asks for one argument per signature letter on the arguments page; false on Cancel.
    bool AskArguments(const String& letters, String& arguments);
    // Edits the argument in edit (number from 1) in a builder over this one.
    void EditArgument(TEdit* edit, int number);

    TWordWrapEdit* Expression() const { return expression_; }
    TComponent* SearchComponent() const { return searchComponent_; }
    void SetSearchComponent(TComponent* component) { searchComponent_ = component; }
    TQREvEnvironment* LocalEnvironment() const { return environment_; }
    void SetLocalEnvironment(TQREvEnvironment* environment) { environment_ = environment; }
    int MainResult() const { return mainResult_; }
    void SetMainResult(int value) { mainResult_ = value; }
    bool Leave() const { return leave_; }
    void SetLeave(bool value) { leave_ = value; }
    // The argument editors of the running AskArguments, in order.
    const std::vector<TEdit*>& ArgumentEdits() const { return argumentEdits_; }

    TPanel* TopPanel = nullptr;
    TImage* HeaderImage = nullptr;
    TLabel* Title = nullptr;
    TPanel* MainPage = nullptr;
    TLabel* Heading = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TButton* InsertDataFieldBtn = nullptr;
    TButton* InsertFunctionBtn = nullptr;
    TButton* InsertVariableBtn = nullptr;
    TButton* ValidateBtn = nullptr;
    TButton* Clear = nullptr;
    TButton* OK = nullptr;
    TButton* Cancel = nullptr;
    TPanel* DataFieldPage = nullptr;
    TListBox* AvailableDatasets = nullptr;
    TListBox* AvailableFields = nullptr;
    TButton* DataFieldOKBtn = nullptr;
    TButton* DataFieldCancelBtn = nullptr;
    TPanel* FunctionPage = nullptr;
    TListBox* Categories = nullptr;
    TListBox* AvailableFunc = nullptr;
    TLabel* FuncName = nullptr;
    TLabel* FuncDescription = nullptr;
    TButton* FunctionOKBtn = nullptr;
    TButton* FunctionCancelBtn = nullptr;
    TPanel* FuncParamsPage = nullptr;
    TLabel* CopyFuncName = nullptr;
    TLabel* CopyFuncDescription = nullptr;
    TScrollBox* FuncParamSB = nullptr;
    TButton* FuncParamOkBtn = nullptr;
    TButton* FuncArgCancelBtn = nullptr;
    TPanel* VariablePage = nullptr;
    TListBox* AvailableVariables = nullptr;
    TLabel* VariableValue = nullptr;
    TButton* ModifyVariables = nullptr;
    TButton* VariableOKBtn = nullptr;
    TButton* VariableCancelBtn = nullptr;

private:
    void FormCreate(TObject*);
    void FormActivate(TObject*);
    void FormCloseQuery(TObject*, bool& canClose);
    void FormKeyDown(TObject*, Word& key, TShiftState shift);
    void FormKeyPress(TObject*, wchar_t& key);
    void OKClick(TObject*);
    void CancelClick(TObject*);
    void ClearClick(TObject*);
    void AddSomeClick(TObject* sender);
    void ValidateBtnClick(TObject*);
    void InsertDataFieldBtnClick(TObject*);
    void InsertFunctionBtnClick(TObject*);
    void InsertVariableBtnClick(TObject*);
    void DataFieldOKBtnClick(TObject*) { dataFieldResult_ = prOK; }
    void DataFieldCancelBtnClick(TObject*) { dataFieldResult_ = prCancel; }
    void FunctionOKBtnClick(TObject*) { functionResult_ = prOK; }
    void FunctionCancelBtnClick(TObject*) { functionResult_ = prCancel; }
    void FuncParamOkBtnClick(TObject*) { argumentsResult_ = prOK; }
    void FuncArgCancelBtnClick(TObject*) { argumentsResult_ = prCancel; }
    void VariableOKBtnClick(TObject*) { variableResult_ = prOK; }
    void VariableCancelBtnClick(TObject*) { variableResult_ = prCancel; }
    void CategoriesClick(TObject*);
    void AvailableFuncClick(TObject*);
    void AvailableDatasetsClick(TObject*);
    void AvailableVariablesClick(TObject*);
    void ModifyVariablesClick(TObject*);
    void ArgumentButtonClick(TObject* sender);

    // Brings page forward (the main page disabled), waits for result, then brings the main
    // page back; true when the wait ended with OK.
    bool WaitOnPage(TPanel* page, int& result, bool endsOnLeave);
    void InsertPicked(bool picked, const String& text);

    TWordWrapEdit* expression_ = nullptr;
    TComponent* searchComponent_ = nullptr;
    TQREvEnvironment* environment_ = nullptr;
    int argumentsResult_ = prWaiting;
    int functionResult_ = prWaiting;
    int dataFieldResult_ = prWaiting;
    int mainResult_ = prWaiting;
    int variableResult_ = prWaiting;
    bool leave_ = false;
    std::vector<TEdit*> argumentEdits_;
};

// Lets a person edit expression with the builder: under heading (none: the designed one), with the
// datasets found from searchComponent and the named expressions of environment (both may be
// null). With a parent the builder is a borderless child over it at (0, 0); without, a modal
// dialog. True on OK, with expression the edited text on one line; false, with expression
// emptied, otherwise.
bool EditExpression(const String& heading, String& expression, TComponent* searchComponent,
                    TQREvEnvironment* environment, TWinControl* parent);
