// The string grid as a person uses it: a fixed header row with columns of their own widths, a
// cell edited in place (F2, typing, Enter, Escape, clicking away), and a handler that puts the old
// text back.
#include "framework/controls/StringGrid.h"

#include <gtest/gtest.h>

#include "framework/rtl/Format.h"
#include "testing/ControlTestSupport.h"
#include "testing/KeyInput.h"
#include "testing/Foreground.h"

namespace {

struct EditLog : TObject {
    TStringGrid* Grid = nullptr;
    std::vector<String> Texts;
    String Refused;  // a value the handler takes back
    String Old;
    void SetEditText(TObject*, int col, int row, const String& value) {
        Texts.push_back(value);
        if (value == Refused) Grid->SetCells(col, row, Old);
    }
};

void ClickCell(TStringGrid& grid, int col, int row) {
    const TRect cell = grid.CellRect(col, row);
    const LPARAM at = MAKELPARAM(cell.Left + 5, cell.Top + 5);
    PostMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
}

}  // namespace

TEST(StringGridScreen, HeaderWidthsAndPaintedText) {
    TestHost host(320, 200);
    auto* grid = host.Add<TStringGrid>(0, 0, 300, 150);
    grid->SetColCount(2);
    grid->SetRowCount(8);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(20);
    grid->SetColWidths(0, 123);
    grid->SetColWidths(1, 165);
    grid->SetCells(0, 0, L"Name");
    grid->SetCells(1, 0, L"Expression");
    for (int r = 1; r < 8; ++r) grid->SetCells(0, r, L"ROW" + IntToStr(r));
    ASSERT_TRUE(PumpUntil([&] { return grid->HandleAllocated() && IsWindowVisible(grid->Handle()); }));

    EXPECT_EQ(grid->CellRect(1, 0).Left, 123);
    EXPECT_EQ(grid->CellRect(1, 0).Right, 288);
    EXPECT_EQ(grid->Row(), 1) << "the header row is never selected";
    int col = -1, row = -1;
    ASSERT_TRUE(grid->MouseToCell(130, 45, col, row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);

    // Scrolling moves the rows under the header; the header stays.
    SendMessageW(grid->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(grid->CellRect(0, 0).Top, 0);
    EXPECT_EQ(grid->CellRect(0, 2).Top, 20);
    EXPECT_EQ(grid->CellRect(0, 1).Width(), 0);
    grid->SelectCell(0, 5);
    grid->SelectCell(0, 0);
    EXPECT_EQ(grid->Row(), 1) << "a move onto the header stops at the first scrolling row";
    EXPECT_EQ(grid->TopRow(), 1);

    auto image = PaintedImage(*grid);
    SaveScreenshot(*image);
    // The header in the face colour, its text in the window text colour.
    EXPECT_GT(CountPixels(*image, Rect(60, 2, 120, 18), ColorToRGB(clBtnFace)), 500);
    EXPECT_GT(CountPixels(*image, Rect(2, 2, 60, 18), ColorToRGB(clWindowText), 60), 10) << "the header's text";
    EXPECT_GT(CountPixels(*image, Rect(2, 42, 60, 58), ColorToRGB(clWindowText), 60), 10) << "ROW3's text";
}

TEST(StringGridScreen, EditsInPlaceAndHearsTheNewText) {
    TestHost host(320, 200);
    auto* grid = host.Add<TStringGrid>(0, 0, 300, 150);
    auto* other = host.Add<TEdit>(0, 160, 100, 24);
    grid->SetColCount(2);
    grid->SetRowCount(4);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(20);
    grid->SetOptions(TGridOptions{goEditing});
    grid->SetCells(0, 1, L"A");
    grid->SetCells(0, 2, L"B");
    EditLog log;
    log.Grid = grid;
    grid->OnSetEditText = TSetEditEvent(&log, &EditLog::SetEditText);
    ASSERT_TRUE(PumpUntil([&] { return grid->HandleAllocated() && IsWindowVisible(grid->Handle()); }));
    testing_support::BringToFront(host.Window());
    grid->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return testing_support::InFrontWithFocus(host.Window()) && grid->Focused(); }));

    // F2 opens the editor over the cell with its text; Enter takes what was typed.
    PressKey(VK_F2);
    ASSERT_TRUE(PumpUntil([&] { return grid->EditorMode() && grid->InplaceEditor()->Focused(); }));
    EXPECT_EQ(grid->InplaceEditor()->Text(), L"A");
    const TRect cell = grid->CellRect(0, 1);
    EXPECT_EQ(grid->InplaceEditor()->Top(), cell.Top + 1);
    TypeText(L"xy");
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !grid->EditorMode(); }));
    EXPECT_EQ(grid->Cells(0, 1), L"xy");
    ASSERT_EQ(log.Texts.size(), 1u);
    EXPECT_EQ(log.Texts[0], L"xy");
    EXPECT_TRUE(grid->Focused()) << "the focus comes back to the grid";

    // Escape leaves the cell as it was and tells nobody.
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return grid->Row() == 2; }));
    TypeText(L"q");
    ASSERT_TRUE(PumpUntil([&] { return grid->EditorMode(); }));
    EXPECT_EQ(grid->InplaceEditor()->Text(), L"q") << "a typed character replaces the text";
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !grid->EditorMode(); }));
    EXPECT_EQ(grid->Cells(0, 2), L"B");
    EXPECT_EQ(log.Texts.size(), 1u);

    // The handler refuses a value: the cell shows the old text again.
    log.Refused = L"";
    log.Old = L"B";
    PressKey(VK_F2);
    ASSERT_TRUE(PumpUntil([&] { return grid->EditorMode(); }));
    PressKey(VK_DELETE);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return log.Texts.size() == 2; }));
    EXPECT_EQ(log.Texts[1], L"");
    EXPECT_EQ(grid->Cells(0, 2), L"B");

    // The focus going elsewhere takes the text, as does a click on another cell.
    PressKey(VK_F2);
    ASSERT_TRUE(PumpUntil([&] { return grid->EditorMode(); }));
    TypeText(L"C");
    ASSERT_TRUE(PumpUntil([&] { return grid->InplaceEditor()->Text() == L"C"; }));
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return !grid->EditorMode(); }));
    EXPECT_EQ(grid->Cells(0, 2), L"C");
    grid->SetFocus();
    PressKey(VK_F2);
    ASSERT_TRUE(PumpUntil([&] { return grid->EditorMode(); }));
    TypeText(L"D");
    ASSERT_TRUE(PumpUntil([&] { return grid->InplaceEditor()->Text() == L"D"; }));
    ClickCell(*grid, 1, 1);
    ASSERT_TRUE(PumpUntil([&] { return !grid->EditorMode() && grid->Row() == 1; }));
    EXPECT_EQ(grid->Cells(0, 2), L"D");

    // Without goEditing no key opens an editor.
    grid->SetOptions(TGridOptions{});
    PressKey(VK_F2);
    TypeText(L"z");
    PumpMessages();
    EXPECT_FALSE(grid->EditorMode());
}
