// The editor of named expressions (user-defined functions): a grid of names and expressions of
// the local environment or of the global one, edited in place or in the expression builder, and a
// "New entry" panel that defines one more.
#pragma once

#include "framework/forms/Forms.h"

class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TQREvEnvironment;
class TRadioButton;
class TSpeedButton;
class TStringGrid;

class TQREnvironmentEditor : public TForm {
    FV_CLASS(TQREnvironmentEditor, TForm)
public:
    explicit TQREnvironmentEditor(TComponent* owner);
    static void Publish(TPublisher<TQREnvironmentEditor>& p);

    TQREvEnvironment* LocalEnvironment() const { return localEnvironment_; }
    void SetLocalEnvironment(TQREvEnvironment* environment) { localEnvironment_ = environment; }
    // The local environment while LocalCB is selected, else the global one.
    TQREvEnvironment* CurrentEnvironment() const;
    void FillGrid();
    // Shows the new-entry panel and waits for its OK or Cancel; true on OK.
    bool AskNewEntry();
    bool CloseFlag() const { return closeFlag_; }
    void SetCloseFlag(bool value) { closeFlag_ = value; }

    TGroupBox* AvailableGB = nullptr;
    TStringGrid* UDFGrid = nullptr;
    TRadioButton* LocalCB = nullptr;
    TRadioButton* GlobalCB = nullptr;
    TButton* VariableOKBtn = nullptr;
    TButton* DeleteBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* AddBtn = nullptr;
    TGroupBox* NewEntryGB = nullptr;
    TEdit* NameEdit = nullptr;  // "Name" in the description
    TEdit* Expression = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TButton* NewOKBtn = nullptr;
    TButton* NewCancelBtn = nullptr;

private:
    void FormCreate(TObject*);
    void FormCloseQuery(TObject*, bool& canClose);
    void UDFGridSetEditText(TObject*, int col, int row, const String& value);
    void EditBtnClick(TObject*);
    void LocalCBClick(TObject*);
    void AddBtnClick(TObject*);
    void VariableOKBtnClick(TObject*);
    void NewOKBtnClick(TObject*) { newResult_ = 1; }
    void NewCancelBtnClick(TObject*) { newResult_ = 2; }
    void SpeedButton1Click(TObject*);
    // Gives entry (from 0) the expression text; refused, the cell showing the old text, while the
    // environment is compiled.
    void ChangeExpression(int entry, const String& text);

    TQREvEnvironment* localEnvironment_ = nullptr;
    bool closeFlag_ = false;
    int newResult_ = 0;
};

// Runs the editor modally over environment (null: only the global one can be edited) with the
// global environment selectable when globalAllowed.
void EditUserFunctions(TQREvEnvironment* environment, bool globalAllowed, TCustomForm* caller);
