/*
 * Implements the two settings dialogs and the editors that open them for text labels and
 * expression labels. The expression form extends the label form with a builder button and a mask
 * combo, and reads its layout through its own ReadForm call, binding the base fields and then its
 * own. TQRLabelEditor::RunForm fills a form from the control, shows it modally and, on OK, writes
 * back text, sizes and the three boxes. TQRExprEditor reuses RunForm and handles the mask around
 * it. Each EditorClass hands out a static record pairing the class name with a factory that builds
 * the editor on a printable.
 */
#include "report/builder/QRPropertyEditors.h"

#include <memory>

#include "framework/controls/MaskEdit.h"
#include "framework/controls/StdCtrls.h"
#include "framework/forms/Application.h"
#include "framework/rtl/FloatFormat.h"
#include "report/builder/QRExpressionBuilder.h"
#include "report/text/QRTextPrintables.h"

// ---- the settings forms

TQRLabelEditorForm::TQRLabelEditorForm(TComponent* owner) : TForm(owner) {
    // The fields are bound inside the callback given to ReadForm; a derived form uses the
    // two-argument constructor instead and does this binding itself.
    ReadForm([this] { BindFields(); });
}

// Reads nothing, so a derived form can make the single ReadForm call with its own bindings added;
// the bool only selects this overload.
TQRLabelEditorForm::TQRLabelEditorForm(TComponent* owner, bool) : TForm(owner) {}

void TQRLabelEditorForm::BindFields() {
    FV_BIND(GroupBox1);
    FV_BIND(Value);
    // FV_BIND uses the member's own name, while these calls link members whose names differ from
    // the description's Width, Height, AutoSize and Transparent.
    Bind(WidthEdit, L"Width");
    Bind(HeightEdit, L"Height");
    Bind(AutoSizeBox, L"AutoSize");
    FV_BIND(Stretch);
    Bind(TransparentBox, L"Transparent");
    FV_BIND(OKBtn);
    FV_BIND(Button4);
}

// Chooses the non-reading base constructor so the form is read once, binding the base fields first
// and then the builder button and the mask.
TQRExprEditorForm::TQRExprEditorForm(TComponent* owner) : TQRLabelEditorForm(owner, true) {
    ReadForm([this] {
        BindFields();
        FV_BIND(ShowExprBuilder);
        FV_BIND(Mask);
    });
}

void TQRExprEditorForm::Publish(TPublisher<TQRExprEditorForm>& p) {
    // Registers the click handler under the name by which the form description refers to it.
    p.Handler(L"ShowExprBuilderClick", &TQRExprEditorForm::ShowExprBuilderClick);
}

void TQRExprEditorForm::ShowExprBuilderClick(TObject*) {
    String text = Value->Text();
    // The edit's text goes in and is replaced only when EditExpression returns true; searchRoot_
    // stays null unless SetSearchRoot was called first.
    if (EditExpression(String(), text, searchRoot_, nullptr, nullptr)) Value->SetText(text);
}

// ---- the label's editor

namespace {

template <class Editor>
std::unique_ptr<TQRPrintableEditor> CreateEditor(TQRPrintable* printable) {
    return std::make_unique<Editor>(printable);
}

// A size as the masked field shows it: whole units.
String SizeText(Extended value) { return FloatToStrF(value, ffFixed, 15, 0); }

}  // namespace

// A function-local static, so every call returns the same record address.
TQRPrintableEditorClass TQRLabelEditor::EditorClass() {
    static const TQRPrintableEditorClassInfo info{L"TQRLabelEditor", &CreateEditor<TQRLabelEditor>};
    return &info;
}

// Null when the printable is no TQRCustomLabel; RunForm and ShowEditor refuse in that case.
TQRCustomLabel* TQRLabelEditor::Label() const { return dynamic_cast<TQRCustomLabel*>(Printable()); }

TColor TQRLabelEditor::ControlColor() const { return Printable()->Color(); }
TFont* TQRLabelEditor::ControlFont() const { return Printable()->Font(); }
TClass TQRLabelEditor::EditedClass() const { return TQRLabel::StaticClass(); }

// Only a TQRLabel has a caption here; any other printable reads as empty text.
String TQRLabelEditor::ValueText() const {
    auto* label = dynamic_cast<TQRLabel*>(Printable());
    return label != nullptr ? label->Caption() : String();
}

TAlignment TQRLabelEditor::ControlAlignment() const { return Printable()->Alignment(); }
void TQRLabelEditor::ChangeAlignment(TAlignment alignment) { Printable()->SetAlignment(alignment); }
void TQRLabelEditor::ChangeColor(TColor color) { Printable()->SetColor(color); }
void TQRLabelEditor::ChangeFont(const TFont& font) { Printable()->Font()->Assign(font); }

void TQRLabelEditor::ChangeValue(const String& value) {
    // A printable that is no TQRLabel is left unchanged.
    if (auto* label = dynamic_cast<TQRLabel*>(Printable())) label->AssignCaption(value);
}

bool TQRLabelEditor::RunForm(TQRLabelEditorForm& form) {
    TQRCustomLabel* label = Label();
    if (label == nullptr) return false;
    form.Value->SetText(ValueText());
    // Sizes are shown rounded to whole units: a width of 12.7 appears as "13".
    form.WidthEdit->SetText(SizeText(label->Size()->Width()));
    form.HeightEdit->SetText(SizeText(label->Size()->Height()));
    form.AutoSizeBox->SetChecked(label->AutoSize());
    form.Stretch->SetChecked(label->AutoStretch());
    form.TransparentBox->SetChecked(label->Transparent());
    // Cancel or closing the form leaves the control untouched.
    if (form.ShowModal() != mrOk) return false;
    // The text is taken first; a size that is no number then raises the conversion error, and
    // neither size nor any box is applied.
    ChangeValue(form.Value->Text());
    // Both strings are converted before either size is set, so an empty Height also keeps a valid
    // Width from being applied.
    const Extended width = StrToFloat(form.WidthEdit->Text());
    const Extended height = StrToFloat(form.HeightEdit->Text());
    label->Size()->SetWidth(width);
    label->Size()->SetHeight(height);
    label->SetAutoSize(form.AutoSizeBox->Checked());
    label->SetAutoStretch(form.Stretch->Checked());
    label->SetTransparent(form.TransparentBox->Checked());
    return true;
}

bool TQRLabelEditor::ShowEditor() {
    if (Label() == nullptr) return false;
    // The unique_ptr frees the form whether RunForm returns or raises.
    const auto form = std::make_unique<TQRLabelEditorForm>(&Application());
    return RunForm(*form);
}

// ---- the expression's editor

TQRPrintableEditorClass TQRExprEditor::EditorClass() {
    static const TQRPrintableEditorClassInfo info{L"TQRExprEditor", &CreateEditor<TQRExprEditor>};
    return &info;
}

TClass TQRExprEditor::EditedClass() const { return TQRExpr::StaticClass(); }

String TQRExprEditor::ValueText() const {
    auto* expr = dynamic_cast<TQRExpr*>(Printable());
    return expr != nullptr ? expr->Expression() : String();
}

void TQRExprEditor::ChangeValue(const String& value) {
    if (auto* expr = dynamic_cast<TQRExpr*>(Printable())) expr->SetExpression(value);
}

bool TQRExprEditor::ShowEditor() {
    auto* expr = dynamic_cast<TQRExpr*>(Printable());
    if (expr == nullptr) return false;
    const auto form = std::make_unique<TQRExprEditorForm>(&Application());
    // The mask is filled before RunForm shows the form, and the search root becomes the form that
    // holds the expression.
    form->Mask->SetText(expr->Mask());
    form->SetSearchRoot(GetParentForm(expr));
    // The mask is taken only after RunForm has applied everything else; a cancel or a conversion
    // error leaves it as it was.
    if (!RunForm(*form)) return false;
    expr->SetMask(form->Mask->Text());
    return true;
}
