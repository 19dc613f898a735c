// The run-time property editors of the text and expression labels and their settings dialogs
// ("Text Settings", "Expression settings"): text or expression, size in the report's units,
// Autosize, Stretch, Transparent and, for an expression, its format mask.
#pragma once

#include "framework/forms/Forms.h"
#include "report/printables/QRPrintableEditor.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TMaskEdit;
class TQRCustomLabel;

class TQRLabelEditorForm : public TForm {
    FV_CLASS(TQRLabelEditorForm, TForm)
public:
    explicit TQRLabelEditorForm(TComponent* owner);

    TGroupBox* GroupBox1 = nullptr;
    TEdit* Value = nullptr;
    TMaskEdit* WidthEdit = nullptr;   // "Width" in the description
    TMaskEdit* HeightEdit = nullptr;  // "Height"
    TCheckBox* AutoSizeBox = nullptr;  // "AutoSize"
    TCheckBox* Stretch = nullptr;
    TCheckBox* TransparentBox = nullptr;  // "Transparent"
    TButton* OKBtn = nullptr;
    TButton* Button4 = nullptr;

protected:
    // For a derived form: binds the fields this class declares.
    explicit TQRLabelEditorForm(TComponent* owner, bool);
    void BindFields();
};

class TQRExprEditorForm : public TQRLabelEditorForm {
    FV_CLASS(TQRExprEditorForm, TQRLabelEditorForm)
public:
    explicit TQRExprEditorForm(TComponent* owner);
    static void Publish(TPublisher<TQRExprEditorForm>& p);

    // Where the builder looks for datasets (the form holding the edited control).
    TComponent* SearchRoot() const { return searchRoot_; }
    void SetSearchRoot(TComponent* root) { searchRoot_ = root; }

    TButton* ShowExprBuilder = nullptr;
    TComboBox* Mask = nullptr;

private:
    void ShowExprBuilderClick(TObject*);

    TComponent* searchRoot_ = nullptr;
};

class TQRLabelEditor : public TQRPrintableEditor {
public:
    explicit TQRLabelEditor(TQRPrintable* printable) : TQRPrintableEditor(printable) {}
    static TQRPrintableEditorClass EditorClass();
    String ClassName() const override { return L"TQRLabelEditor"; }

    TColor ControlColor() const override;
    TFont* ControlFont() const override;
    TClass EditedClass() const override;
    String ValueText() const override;
    String GlyphName() const override { return L"QRLABEL"; }
    String DisplayName() const override { return L"Text Control"; }
    TAlignment ControlAlignment() const override;
    void ChangeAlignment(TAlignment alignment) override;
    void ChangeColor(TColor color) override;
    void ChangeFont(const TFont& font) override;
    void ChangeValue(const String& value) override;
    // Runs "Text Settings"; true when OK was chosen and its values taken. A Width or Height that
    // is no number raises EConvertError once the text has been taken over; the sizes and the
    // boxes stay as they were. An editor given no label of the kind it edits shows nothing and
    // answers false.
    bool ShowEditor() override;

protected:
    TQRCustomLabel* Label() const;
    // Fills the form from the control, runs it and, on OK, applies it (raising on a bad size).
    bool RunForm(TQRLabelEditorForm& form);
};

class TQRExprEditor : public TQRLabelEditor {
public:
    explicit TQRExprEditor(TQRPrintable* printable) : TQRLabelEditor(printable) {}
    static TQRPrintableEditorClass EditorClass();
    String ClassName() const override { return L"TQRExprEditor"; }

    TClass EditedClass() const override;
    String ValueText() const override;
    String GlyphName() const override { return L"QREXPR"; }
    String DisplayName() const override { return L"Expression Control"; }
    void ChangeValue(const String& value) override;
    // Runs "Expression settings", the mask included (false, showing nothing, for a control that
    // is no expression). A bad size raises as for a label, and the mask is not taken.
    bool ShowEditor() override;
};
