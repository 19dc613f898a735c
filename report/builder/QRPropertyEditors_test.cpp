// The text and expression labels name their property editors once the builder's classes are
// registered (the tests' start-up does), and an editor given a control of another kind shows no
// dialog.
#include "report/builder/QRPropertyEditors.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "report/printables/QRShape.h"
#include "report/text/QRTextPrintables.h"

namespace {

TEST(QRPropertyEditors, EachTextPrintableNamesItsEditorWhichReadsTheControl) {
    TLocal<TQRLabel> label(nullptr);
    label.AssignCaption(L"Nome");
    TLocal<TQRExpr> expr(nullptr);
    expr.SetExpression(L"Customers.Name");
    TLocal<TQRSysData> sysData(nullptr);
    struct TRow {
        TQRPrintable* Printable;
        const wchar_t* Editor;
        const wchar_t* Value;  // what the editor reads as the control's value
    };
    const TRow rows[] = {
        {&label, L"TQRLabelEditor", L"Nome"},
        {&expr, L"TQRExprEditor", L"Customers.Name"},
        {&sysData, L"TQRPrintableEditor", nullptr},  // no editor of its own
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Printable->ClassName());
        const TQRPrintableEditorClass editorClass = row.Printable->PropertyEditorClass();
        ASSERT_NE(editorClass, nullptr);
        EXPECT_EQ(String(editorClass->Name), row.Editor);
        if (row.Value == nullptr) {
            EXPECT_EQ(editorClass->Create, nullptr) << "the base editor is abstract";
            continue;
        }
        ASSERT_NE(editorClass->Create, nullptr);
        const std::unique_ptr<TQRPrintableEditor> editor = editorClass->Create(row.Printable);
        EXPECT_EQ(editor->ClassName(), row.Editor);
        EXPECT_EQ(editor->Printable(), row.Printable);
        EXPECT_EQ(editor->ValueText(), row.Value);
        EXPECT_EQ(editor->EditedClass(), row.Printable->ClassType());
    }
}

TEST(QRPropertyEditors, AnEditorOfAnotherKindOfControlShowsNothing) {
    TLocal<TQRShape> shape(nullptr);
    TLocal<TQRLabel> label(nullptr);
    const std::function<bool()> shows[] = {
        [&] { return TQRLabelEditor(&shape).ShowEditor(); },
        [&] { return TQRExprEditor(&shape).ShowEditor(); },
        [&] { return TQRExprEditor(&label).ShowEditor(); },
    };
    for (const auto& show : shows) EXPECT_FALSE(show());
}

}  // namespace
