// The user-function editor's grid as a person edits a name in place: an empty name or one that
// another entry has is refused and the old name comes back; a new name is taken upper-cased. Over
// an empty list the grid keeps its header, which is never edited.
#include "report/builder/QREnvironmentEditor.h"

#include <gtest/gtest.h>

#include "framework/controls/StringGrid.h"
#include "report/builder/QRBuilderScreenSupport_test.h"
#include "report/expressions/QREvEnvironment.h"
#include "testing/KeyInput.h"

namespace {
// The first editor among the application's components; EditUserFunctions makes its editor one of
// them.
TQREnvironmentEditor* Editor() {
    for (int i = 0; i < Application().ComponentCount(); ++i)
        if (auto* editor = dynamic_cast<TQREnvironmentEditor*>(Application().Components(i))) return editor;
    return nullptr;
}
}  // namespace

TEST(QREnvironmentEditorScreen, TheGridRefusesAnEmptyOrDuplicateNameAndTakesANewOne) {
    struct TRow {
        const wchar_t* Typed;
        const wchar_t* Name;  // of the second entry afterwards
    };
    // Each row starts from entries A and B and renames B. "a" upper-cases to A, which entry 0
    // already has, so it is refused. "" is refused as empty. "c" is taken as C.
    for (const TRow& row : {TRow{L"a", L"B"}, TRow{L"", L"B"}, TRow{L"c", L"C"}}) {
        SCOPED_TRACE(testing::Message() << "typed " << String(row.Typed).size() << " characters");
        TQREvEnvironment environment;
        environment.DefineEntry(L"A", L"1");
        environment.DefineEntry(L"B", L"2");
        TQREnvironmentEditor* e = nullptr;
        TStringGrid* grid = nullptr;
        TUiScript script({
            {"the editor with its entries",
             [&] {
                 e = Editor();
                 grid = e != nullptr ? e->UDFGrid : nullptr;
                 // The first step also waits for B to appear in row 2, so FillGrid has already
                 // run.
                 return grid != nullptr && Usable(grid) && grid->Cells(0, 2) == L"B";
             },
             [&] {
                 SaveWindow(*e, L"EnvironmentEditor");
                 const TRect cell = grid->CellRect(0, 2);
                 // A click five pixels inside the cell's top-left corner selects row 2 as the
                 // mouse would, through the grid's own messages.
                 const LPARAM at = MAKELPARAM(cell.Left + 5, cell.Top + 5);
                 PostMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
                 PostMessageW(grid->Handle(), WM_LBUTTONUP, 0, at);
             }},
            {"the second row selected", [&] { return grid->Row() == 2 && grid->Focused(); }, [&] { PressKey(VK_F2); }},
            {"the cell's editor open", [&] { return grid->EditorMode() && grid->InplaceEditor()->Focused(); },
             [&] {
                 // Delete empties the in-place editor, since typing no characters would leave its
                 // text unchanged and the next step would never be ready.
                 if (String(row.Typed).empty())
                     PressKey(VK_DELETE);
                 else
                     TypeText(row.Typed);
             }},
            {"the text typed", [&] { return grid->InplaceEditor()->Text() == row.Typed; }, [&] { PressKey(VK_RETURN); }},
            {"the edit ended", [&] { return !grid->EditorMode(); },
             [&] {
                 // By this point Return has passed the text to UDFGridSetEditText, so the cell
                 // shows either the accepted name or the old one put back.
                 EXPECT_EQ(grid->Cells(0, 2), row.Name);
                 // OK sets the close flag that ends the wait in EditUserFunctions, which lets the
                 // call below return.
                 ClickButton(e->VariableOKBtn);
             }},
        });
        // Every step of the script runs on its timer inside the message handling of this call.
        EditUserFunctions(&environment, true, nullptr);
        EXPECT_EQ(script.Unfinished(), "");
        // The environment itself, not only the grid, must hold the expected names.
        ASSERT_EQ(environment.Count(), 2);
        EXPECT_EQ(environment.Strings(0), L"A");
        EXPECT_EQ(environment.Strings(1), row.Name);
    }
}

TEST(QREnvironmentEditorScreen, AnEmptyListKeepsTheHeaderRow) {
    TQREvEnvironment environment;
    TQREnvironmentEditor* e = nullptr;
    TStringGrid* grid = nullptr;
    TUiScript script({
        {"the editor over no entries",
         [&] {
             e = Editor();
             grid = e != nullptr ? e->UDFGrid : nullptr;
             return grid != nullptr && Usable(grid);
         },
         [&] {
             SaveWindow(*e, L"EnvironmentEditorEmpty");
             // With no entries the grid has just one row, and it stays fixed.
             EXPECT_EQ(grid->RowCount(), 1);
             EXPECT_EQ(grid->FixedRows(), 1);
             EXPECT_EQ(grid->Cells(0, 0), L"Name");
             EXPECT_EQ(grid->Cells(1, 0), L"Expression");
             const TRect cell = grid->CellRect(0, 0);
             const LPARAM at = MAKELPARAM(cell.Left + 5, cell.Top + 5);
             PostMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
             PostMessageW(grid->Handle(), WM_LBUTTONUP, 0, at);
         }},
        {"the grid clicked", [&] { return grid->Focused(); },
         [&] {
             // The fixed header cell cannot be selected, and asking for the editor does not open
             // one there.
             EXPECT_FALSE(grid->SelectCell(0, 0));
             grid->ShowEditor();
             EXPECT_FALSE(grid->EditorMode()) << "the header is not edited";
             ClickButton(e->VariableOKBtn);
         }},
    });
    EditUserFunctions(&environment, true, nullptr);
    EXPECT_EQ(script.Unfinished(), "");
    // The clicks on the empty list add no entry.
    EXPECT_EQ(environment.Count(), 0);
}
