// The expression builder as a person uses it: picking a field, a function with its arguments and
// a named expression; editing an argument in a builder over the builder; and a picker's wait
// ending when the builder's parent goes or the application ends.
#include "report/builder/QRExpressionBuilder.h"

#include <gtest/gtest.h>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ScrollBox.h"
#include "report/builder/QRBuilderScreenSupport_test.h"
#include "report/expressions/QREvEnvironment.h"
#include "testing/KeyInput.h"

namespace {

// Returns the first button owned by the form with that caption, or null; the tests use it to reach
// operator buttons such as "+".
TButton* Captioned(TComponent& owner, const String& caption) {
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(owner.Components(i)); button != nullptr && button->Caption() == caption)
            return button;
    return nullptr;
}

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const String& text, const String& start) { return text.rfind(start, 0) == 0; }

// A search root owning the dataset Customers (Id, Name).
struct TCustomers {
    TLocal<TComponent> root{nullptr};
    TCustomers() {
        // The dataset is owned by root, so a search from root finds "Customers" with Id at index 0
        // and Name at index 1.
        auto* customers = new TFieldsDataSet(&root, L"Customers");
        customers->AddField(L"Id");
        customers->AddField(L"Name");
    }
};

}  // namespace

TEST(QRExpressionBuilderScreen, InsertsAFieldAFunctionWithItsArgumentsAndAVariable) {
    TCustomers data;
    TQREvEnvironment environment;
    // Its source "15" is what the variable page later shows for it.
    environment.DefineEntry(L"TaxRate", L"15");
    TQRExpressionBuilder* b = nullptr;
    TUiScript script({
        {"the main page, the edit focused",
         [&] {
             b = Builder();
             return b != nullptr && InFront(b->MainPage) && b->Expression()->Focused();
         },
         [&] {
             SaveWindow(*b, L"MainPage");
             ClickButton(b->InsertDataFieldBtn);
         }},
        {"the data field page, Customers chosen",
         [&] { return InFront(b->DataFieldPage) && !Usable(b->MainPage) && b->AvailableDatasets->ItemIndex() == 0; },
         [&] {
             SaveWindow(*b, L"DataFieldPage");
             // Name is the second field, so the next step expects index 1.
             ClickItem(b->AvailableFields, L"Name");
         }},
        {"the field Name selected", [&] { return b->AvailableFields->ItemIndex() == 1; },
         [&] { ClickButton(b->DataFieldOKBtn); }},
        {"the field inserted", [&] { return InFront(b->MainPage) && b->Expression()->Text() == L"Customers.Name"; },
         [&] { ClickButton(Captioned(*b, L"+")); }},
        {"the operator inserted", [&] { return b->Expression()->Text() == L"Customers.Name + "; },
         [&] { ClickButton(b->InsertFunctionBtn); }},
        {"the function page", [&] { return InFront(b->FunctionPage) && b->AvailableFunc->Items()->Count() > 0; },
         [&] {
             SaveWindow(*b, L"FunctionPage");
             ClickItem(b->AvailableFunc, L"DIV");
         }},
        {"DIV described", [&] { return StartsWith(b->FuncName->Caption(), L"DIV("); },
         [&] { ClickButton(b->FunctionOKBtn); }},
        {"two arguments asked, the first focused",
         [&] {
             // DIV asks for two arguments, and AskArguments focuses the first edit.
             return InFront(b->FuncParamsPage) && b->ArgumentEdits().size() == 2 && b->ArgumentEdits()[0]->Focused();
         },
         [&] {
             // The arguments page repeats the function's syntax.
             EXPECT_EQ(b->CopyFuncName->Caption(), b->FuncName->Caption());
             TypeText(L"1");
         }},
        {"the first typed", [&] { return b->ArgumentEdits()[0]->Text() == L"1"; },
         [&] { b->ArgumentEdits()[1]->SetFocus(); }},
        {"the second focused", [&] { return b->ArgumentEdits()[1]->Focused(); }, [&] { TypeText(L"2"); }},
        {"the second typed", [&] { return b->ArgumentEdits()[1]->Text() == L"2"; },
         [&] {
             SaveWindow(*b, L"FuncParamsPage");
             ClickButton(b->FuncParamOkBtn);
         }},
        {"the call inserted", [&] { return InFront(b->MainPage) && b->Expression()->Text() == L"Customers.Name + DIV(1,2)"; },
         [&] { ClickButton(Captioned(*b, L"*")); }},
        {"the second operator", [&] { return b->Expression()->Text() == L"Customers.Name + DIV(1,2) * "; },
         [&] { ClickButton(b->InsertVariableBtn); }},
        {"the variable page", [&] { return InFront(b->VariablePage) && b->AvailableVariables->Items()->Count() > 1; },
         [&] { ClickItem(b->AvailableVariables, L"TAXRATE"); }},
        {"its expression shown", [&] { return b->VariableValue->Caption() == L"15"; },
         [&] {
             SaveWindow(*b, L"VariablePage");
             ClickButton(b->VariableOKBtn);
         }},
        {"the variable inserted",
         [&] { return InFront(b->MainPage) && b->Expression()->Text() == L"Customers.Name + DIV(1,2) * TAXRATE"; },
         [&] { ClickButton(b->OK); }},
    });
    String expression;
    // No parent, so the builder is modal and ends on OK with the whole expression.
    EXPECT_TRUE(EditExpression(L"", expression, &data.root, &environment, nullptr));
    EXPECT_EQ(script.Unfinished(), "");
    EXPECT_EQ(expression, L"Customers.Name + DIV(1,2) * TAXRATE");
    // The builder is freed when EditExpression returns.
    EXPECT_TRUE(Builders().empty());
}

TEST(QRExpressionBuilderScreen, AnArgumentEditedInANestedBuilderComesBackIntoItsEdit) {
    TCustomers data;
    TQRExpressionBuilder* b = nullptr;
    TQRExpressionBuilder* inner = nullptr;
    TUiScript script({
        {"the main page", [&] { return (b = Builder()) != nullptr && InFront(b->MainPage); },
         [&] { ClickButton(b->InsertFunctionBtn); }},
        {"the function page", [&] { return InFront(b->FunctionPage); }, [&] { ClickItem(b->AvailableFunc, L"DIV"); }},
        {"DIV described", [&] { return StartsWith(b->FuncName->Caption(), L"DIV("); },
         [&] { ClickButton(b->FunctionOKBtn); }},
        {"the arguments page", [&] { return InFront(b->FuncParamsPage) && b->ArgumentEdits().size() == 2; },
         [&] {
             TButton* more = nullptr;
             // The "..." button of the first argument row has tag 0.
             for (int i = 0; i < b->FuncParamSB->ControlCount(); ++i)
                 if (auto* button = dynamic_cast<TButton*>(b->FuncParamSB->Controls(i)); button != nullptr && button->Tag() == 0)
                     more = button;
             ASSERT_NE(more, nullptr);
             ClickButton(more);
         }},
        {"a builder over the builder",
         [&] {
             inner = Builder(1);
             // The nested builder must be a child window of the first builder.
             return inner != nullptr && InFront(inner->MainPage) && GetParent(inner->Handle()) == b->Handle();
         },
         [&] {
             SaveWindow(*b, L"NestedBuilder");
             EXPECT_EQ(inner->Heading->Caption(), L"Enter 1. parameter for " + b->FuncName->Caption());
             // The nested builder sits at (0, 0) of its parent.
             EXPECT_EQ(inner->Left(), 0);
             EXPECT_EQ(inner->Top(), 0);
             ClickButton(inner->InsertDataFieldBtn);
         }},
        {"its data field page", [&] { return InFront(inner->DataFieldPage); },
         [&] { ClickItem(inner->AvailableFields, L"Name"); }},
        {"the field selected", [&] { return inner->AvailableFields->ItemIndex() == 1; },
         [&] { ClickButton(inner->DataFieldOKBtn); }},
        {"the field in the nested edit", [&] { return inner->Expression()->Text() == L"Customers.Name"; },
         [&] { ClickButton(inner->OK); }},
        {"back in the argument's edit",
         [&] {
             // After the nested builder's OK only one builder remains, and EditArgument has put
             // the text into the first edit and focused it.
             return Builders().size() == 1 && InFront(b->FuncParamsPage) &&
                    b->ArgumentEdits()[0]->Text() == L"Customers.Name" && b->ArgumentEdits()[0]->Focused();
         },
         [&] { ClickButton(b->FuncParamOkBtn); }},
        {"the call inserted", [&] { return InFront(b->MainPage) && b->Expression()->Text() == L"DIV(Customers.Name,)"; },
         [&] { ClickButton(b->OK); }},
    });
    String expression = L"old";
    EXPECT_TRUE(EditExpression(L"", expression, &data.root, nullptr, nullptr));
    EXPECT_EQ(script.Unfinished(), "");
    // The second edit stays empty, yet its comma remains.
    EXPECT_EQ(expression, L"DIV(Customers.Name,)") << "only the first argument given leaves the second's comma";
}

// A picker waits in a loop of its own; the builder's parent freed, or the application ended,
// ends that wait and the builder's, and the expression comes back empty.
TEST(QRExpressionBuilderScreen, APickersWaitEndsWhenTheParentGoesOrTheApplicationEnds) {
    struct TRow {
        const char* Name;
        bool Terminate;
    };
    // Terminating is last: the application stays terminated for the rest of the test.
    for (const TRow& row : {TRow{"the parent closed and freed", false}, TRow{"the application terminated", true}}) {
        SCOPED_TRACE(row.Name);
        // The host stands in as the builder's parent; each row makes a new one.
        auto* host = new TForm(&Application());
        host->SetBounds(60, 60, 420, 380);
        struct TFreeOnClose : TObject {
            // caFree makes closing the host also free it, which removes the builder's parent.
            void Close(TObject*, TCloseAction& action) { action = caFree; }
        } freeOnClose;
        host->OnClose = TCloseEvent(&freeOnClose, &TFreeOnClose::Close);
        host->Show();
        TQRExpressionBuilder* b = nullptr;
        TUiScript script({
            {"the builder on its parent",
             [&] { return (b = Builder()) != nullptr && b->Parent() == host && InFront(b->MainPage); },
             [&] { ClickButton(b->InsertDataFieldBtn); }},
            {"the picker waiting", [&] { return InFront(b->DataFieldPage); },
             [&] {
                 // Posted while the data-field picker waits in its own loop, so that loop has to
                 // end, and then EditExpression's.
                 if (row.Terminate)
                     PostQuitMessage(0);
                 else
                     PostMessageW(host->Handle(), WM_CLOSE, 0, 0);
             }},
        });
        String expression = L"1+1";
        EXPECT_FALSE(EditExpression(L"", expression, nullptr, nullptr, host));
        EXPECT_EQ(script.Unfinished(), "");
        // Neither ending counts as OK, so the "1+1" passed in comes back empty.
        EXPECT_EQ(expression, L"");
        EXPECT_TRUE(Builders().empty());
        // In the other row closing already freed the host.
        if (row.Terminate) delete host;
    }
}

// The arguments' box scrolls over one 40-pixel row per argument, a row per click on its arrow;
// the box is made low here so that the three rows of IF overflow it.
TEST(QRExpressionBuilderScreen, TheArgumentsBoxScrollsByWholeRows) {
    TQRExpressionBuilder* b = nullptr;
    SCROLLINFO bar{};
    TUiScript script({
        {"the main page", [&] { return (b = Builder()) != nullptr && InFront(b->MainPage); },
         [&] { ClickButton(b->InsertFunctionBtn); }},
        {"the function page", [&] { return InFront(b->FunctionPage); },
         [&] {
             // Lowered to 60 pixels so the three 40-pixel rows of IF, 120 pixels in all, overflow
             // the box.
             b->FuncParamSB->SetHeight(60);
             ClickItem(b->AvailableFunc, L"IF");
         }},
        {"IF described", [&] { return StartsWith(b->FuncName->Caption(), L"IF("); },
         [&] { ClickButton(b->FunctionOKBtn); }},
        {"three arguments asked", [&] { return InFront(b->FuncParamsPage) && b->ArgumentEdits().size() == 3; },
         [&] {
             SaveWindow(*b, L"FuncParamsScrolled");
             bar.cbSize = sizeof bar;
             // Only the range is read, after AskArguments set it.
             bar.fMask = SIF_RANGE;
             GetScrollInfo(b->FuncParamSB->Handle(), SB_VERT, &bar);
             // One line down should move by one increment of 40.
             PostMessageW(b->FuncParamSB->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
         }},
        {"scrolled one row", [&] { return b->FuncParamSB->VertPosition() != 0; },
         [&] {
             EXPECT_EQ(b->FuncParamSB->VertPosition(), 40);
             ClickButton(b->FuncArgCancelBtn);
         }},
        {"back on the main page", [&] { return InFront(b->MainPage); }, [&] { ClickButton(b->Cancel); }},
    });
    String expression;
    EXPECT_FALSE(EditExpression(L"", expression, nullptr, nullptr, nullptr));
    EXPECT_EQ(script.Unfinished(), "");
    EXPECT_EQ(bar.nMin, 0);
    // A range of 120 pixels reads as 0 to 119.
    EXPECT_EQ(bar.nMax, 3 * 40 - 1);
}
