// The label's and the expression's settings as a person fills them: numbers are applied with the
// text; an empty Width or Height raises the conversion error once the text has been taken over,
// and nothing else changes. The expression's "..." opens the builder, whose result comes back
// into the edit.
#include "report/builder/QRPropertyEditors.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/MaskEdit.h"
#include "report/builder/QRBuilderScreenSupport_test.h"
#include "report/text/QRTextPrintables.h"

namespace {
// Returns the first component of the Application of the given form type, or null once the editor
// has freed its form, which the tests check after each run.
template <class Form = TQRLabelEditorForm>
Form* SettingsForm() {
    for (int i = 0; i < Application().ComponentCount(); ++i)
        if (auto* form = dynamic_cast<Form*>(Application().Components(i))) return form;
    return nullptr;
}

// PostMessageW queues the click rather than sending it, so it is handled by the modal loop that is
// running; the next script step waits for the box's new state.
void Click(TWinControl* control) { PostMessageW(control->Handle(), BM_CLICK, 0, 0); }

// A report's form as the expression editor searches it: it holds the expression and owns the
// dataset Customers (Id, Name).
struct TExprOnForm {
    // The dataset and the expression are created with this form as their owner.
    TLocal<TForm> form{nullptr};
    TQRExpr* expr = nullptr;
    TExprOnForm() {
        auto* customers = new TFieldsDataSet(&form, L"Customers");
        customers->AddField(L"Id");
        customers->AddField(L"Name");
        expr = new TQRExpr(&form);
        // Parenting the expression to the form lets GetParentForm return it, so the builder can
        // find the dataset Customers.
        expr->SetParent(&form);
        expr->SetExpression(L"1+1");
        expr->SetMask(L"0");
        // AutoSize starts true and the mask starts as "0", so the tests can tell whether a setting
        // was applied.
        expr->SetAutoSize(true);
    }
    // The editor a host gets from the control.
    std::unique_ptr<TQRPrintableEditor> Editor() const { return expr->PropertyEditorClass()->Create(expr); }
};
}  // namespace

TEST(QRPropertyEditorsScreen, NumbersAreAppliedAnEmptyWidthTakesOnlyTheText) {
    struct TRow {
        const char* Name;
        const wchar_t* Width;
        bool Applied;
    };
    // Each row runs the whole dialog: "numbers" expects everything applied, while "empty width"
    // expects only the caption.
    for (const TRow& row : {TRow{"numbers", L"50", true}, TRow{"empty width", L"", false}}) {
        SCOPED_TRACE(row.Name);
        TLocal<TQRLabel> label{nullptr};
        label.AssignCaption(L"Old");
        // The starting width, which the failing row must leave unchanged.
        const Extended width = label.Size()->Width();
        TQRLabelEditor editor(&label);
        TQRLabelEditorForm* f = nullptr;
        // Each step has a name, a condition and an action; the script is set up before ShowEditor
        // opens the modal form.
        TUiScript script({
            {"the settings form",
             [&] { return (f = SettingsForm()) != nullptr && Usable(f->OKBtn) && f->Value->Text() == L"Old"; },
             [&] {
                 SaveWindow(*f, L"TextSettings");
                 f->Value->SetText(L"New");
                 f->WidthEdit->SetText(row.Width);
                 // Clicking Stretch gives a change that only a complete apply carries over, since
                 // the boxes are set after the sizes.
                 Click(f->Stretch);
             }},
            {"Stretch clicked", [&] { return f->Stretch->Checked(); }, [&] { ClickButton(f->OKBtn); }},
        });
        // An empty Width makes StrToFloat raise EConvertError out of ShowEditor.
        if (row.Applied)
            EXPECT_TRUE(editor.ShowEditor());
        else
            EXPECT_THROW(editor.ShowEditor(), EConvertError);
        EXPECT_EQ(script.Unfinished(), "");
        EXPECT_EQ(SettingsForm(), nullptr) << "the form is freed in every case";
        // The caption is New in both rows because ChangeValue runs before the sizes are converted.
        EXPECT_EQ(label.Caption(), L"New") << "the text is taken first";
        EXPECT_EQ(label.Size()->Width(), row.Applied ? 50 : width);
        EXPECT_EQ(label.AutoStretch(), row.Applied);
    }
}

TEST(QRPropertyEditorsScreen, TheBuilderFillsTheExpressionAndOKAppliesEverySetting) {
    TExprOnForm host;
    TQRExpr& expr = *host.expr;
    const auto editor = host.Editor();
    TQRExprEditorForm* f = nullptr;
    TQRExpressionBuilder* b = nullptr;
    TUiScript script({
        {"the settings form with the expression",
         [&] {
             // The templated lookup finds the expression form by its derived type.
             f = SettingsForm<TQRExprEditorForm>();
             return f != nullptr && Usable(f->ShowExprBuilder) && f->Value->Text() == L"1+1" && f->Mask->Text() == L"0";
         },
         [&] { ClickButton(f->ShowExprBuilder); }},
        {"the builder with the expression",
         [&] { return (b = Builder()) != nullptr && InFront(b->MainPage) && b->Expression()->Text() == L"1+1"; },
         [&] { ClickButton(b->InsertDataFieldBtn); }},
        {"the data fields of the form's dataset",
         [&] { return InFront(b->DataFieldPage) && b->AvailableDatasets->Items()->IndexOf(L"Customers") == 0; },
         [&] { ClickItem(b->AvailableFields, L"Name"); }},
        {"the field Name selected", [&] { return b->AvailableFields->ItemIndex() == 1; },
         [&] { ClickButton(b->DataFieldOKBtn); }},
        {"the field in place of the expression",
         [&] { return InFront(b->MainPage) && b->Expression()->Text() == L"Customers.Name"; },
         [&] { ClickButton(b->OK); }},
        {"the builder's result in the edit",
         [&] { return Builders().empty() && Usable(f->OKBtn) && f->Value->Text() == L"Customers.Name"; },
         [&] {
             // The mask "#,##0.00" replaces "0", showing that the mask is taken after RunForm.
             f->Mask->SetText(L"#,##0.00");
             f->WidthEdit->SetText(L"50");
             f->HeightEdit->SetText(L"8");
             // Toggles AutoSize from the true value set in TExprOnForm, so the expected result is
             // false.
             Click(f->AutoSizeBox);
             Click(f->Stretch);
             Click(f->TransparentBox);
         }},
        {"the boxes clicked",
         [&] { return !f->AutoSizeBox->Checked() && f->Stretch->Checked() && f->TransparentBox->Checked(); },
         [&] {
             SaveWindow(*f, L"ExpressionSettings");
             ClickButton(f->OKBtn);
         }},
    });
    // On OK every setting is applied, including the expression chosen through the builder.
    EXPECT_TRUE(editor->ShowEditor());
    EXPECT_EQ(script.Unfinished(), "");
    EXPECT_EQ(expr.Expression(), L"Customers.Name");
    EXPECT_EQ(expr.Mask(), L"#,##0.00");
    EXPECT_EQ(expr.Size()->Width(), 50);
    EXPECT_EQ(expr.Size()->Height(), 8);
    EXPECT_FALSE(expr.AutoSize());
    EXPECT_TRUE(expr.AutoStretch());
    EXPECT_TRUE(expr.Transparent());
}

TEST(QRPropertyEditorsScreen, AnEmptyHeightInTheExpressionSettingsTakesOnlyTheExpression) {
    TExprOnForm host;
    TQRExpr& expr = *host.expr;
    const Extended width = expr.Size()->Width();
    const Extended height = expr.Size()->Height();
    const bool transparent = expr.Transparent();
    const auto editor = host.Editor();
    TQRExprEditorForm* f = nullptr;
    TUiScript script({
        {"the settings form",
         [&] { return (f = SettingsForm<TQRExprEditorForm>()) != nullptr && Usable(f->OKBtn) && f->Value->Text() == L"1+1"; },
         [&] {
             f->Value->SetText(L"2+2");
             f->Mask->SetText(L"#,##0.00");
             // The width is valid, but with the empty height on the next line neither size is
             // applied.
             f->WidthEdit->SetText(L"50");
             f->HeightEdit->SetText(L"");
             Click(f->TransparentBox);
         }},
        {"Transparent clicked", [&] { return f->TransparentBox->Checked() != transparent; },
         [&] { ClickButton(f->OKBtn); }},
    });
    // The empty height raises out of ShowEditor after the expression has already been taken.
    EXPECT_THROW(editor->ShowEditor(), EConvertError);
    EXPECT_EQ(script.Unfinished(), "");
    EXPECT_EQ(SettingsForm<TQRExprEditorForm>(), nullptr);
    EXPECT_EQ(expr.Expression(), L"2+2");
    // The mask keeps "0" because ShowEditor reaches SetMask only after RunForm returns true.
    EXPECT_EQ(expr.Mask(), L"0");
    EXPECT_EQ(expr.Size()->Width(), width) << "a valid width is not taken either";
    EXPECT_EQ(expr.Size()->Height(), height);
    EXPECT_EQ(expr.Transparent(), transparent);
    EXPECT_TRUE(expr.AutoSize());
}
