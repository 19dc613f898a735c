#include "framework/controls/DateTimePicker.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/rtl/DateTime.h"
#include "testing/ControlTestSupport.h"
#include "testing/KeyInput.h"

namespace {

struct ChangeCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

TEST(DateTimePicker, UpDownPickerHoldsTheDateAndReportsTheUsersChange) {
    TestHost host;
    auto* picker = host.Add<TDateTimePicker>(8, 8, 126, 21);
    picker->SetDateMode(dmUpDown);
    picker->SetDate(31048);  // 1985-01-01, as a description stores it
    ChangeCounter changes;
    picker->OnChange = TNotifyEvent(&changes, &ChangeCounter::Changed);

    SYSTEMTIME st{};
    ASSERT_EQ(SendMessageW(picker->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    EXPECT_EQ(st.wYear, 1985);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(picker->Date(), EncodeDate(1985, 1, 1));
    EXPECT_NE(FindWindowExW(picker->Handle(), nullptr, UPDOWN_CLASSW, nullptr), nullptr) << "a spin button";
    EXPECT_TRUE(GetWindowLongPtrW(picker->Handle(), GWL_STYLE) & DTS_UPDOWN);

    picker->SetDate(EncodeDate(2009, 5, 24));
    EXPECT_EQ(picker->Date(), EncodeDate(2009, 5, 24));
    EXPECT_EQ(changes.Count, 0) << "only the user's changes are reported";

    // The user picks a field and steps it up with the arrow keys.
    picker->SetFocus();
    PumpMessages();
    for (WPARAM key : {VK_RIGHT, VK_UP}) {
        PostMessageW(picker->Handle(), WM_KEYDOWN, key, 1);
        PostMessageW(picker->Handle(), WM_KEYUP, key, 0xC0000001);
        PumpMessages();
    }
    EXPECT_GE(changes.Count, 1);
    EXPECT_NE(picker->Date(), EncodeDate(2009, 5, 24));
}

// The date's parts in the order the short date format shows them.
enum class TDatePart { Day, Month, Year };

std::vector<TDatePart> ShownOrder() {
    wchar_t format[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, format, 80);
    const String order(format);
    std::vector<std::pair<size_t, TDatePart>> found = {
        {order.find(L'd'), TDatePart::Day}, {order.find(L'M'), TDatePart::Month}, {order.find(L'y'), TDatePart::Year}};
    std::sort(found.begin(), found.end());
    std::vector<TDatePart> parts;
    for (const auto& [at, part] : found) parts.push_back(part);
    return parts;
}

// 2009-05-24 with one part stepped by step, or set to value when value is not 0.
TDateTime Changed(TDatePart part, int step, int value) {
    int year = 2009, month = 5, day = 24;
    int& changed = part == TDatePart::Day ? day : part == TDatePart::Month ? month : year;
    changed = value != 0 ? value : changed + step;
    return EncodeDate(year, month, day);
}

// A picker reached from another control starts at its first field: the digits typed at once go
// into it, Up and Down step it, Left and Right move between the fields. The focus arrives before
// the picker has been painted, as it does when a window has just opened.
TEST(DateTimePicker, KeysTypedAfterArrivingFromAnotherControl) {
    const std::vector<TDatePart> order = ShownOrder();
    ASSERT_NE(order.front(), TDatePart::Year) << "the digits typed are a day or a month";

    struct TArrival {
        const char* Name;
        void (*Arrive)(TWinControl& before, TWinControl& picker, TWinControl& after);
    };
    const TArrival arrivals[] = {
        {"Tab", [](TWinControl& before, TWinControl&, TWinControl&) {
             before.SetFocus();
             PressKey(VK_TAB);
         }},
        {"Shift+Tab", [](TWinControl&, TWinControl&, TWinControl& after) {
             after.SetFocus();
             PressKey(VK_TAB, TShiftState{ssShift});
         }},
        // What the main window's Enter does: it hands the focus on.
        {"focus handed on", [](TWinControl&, TWinControl& picker, TWinControl&) { picker.SetFocus(); }},
    };
    struct TKeys {
        const char* Name;
        std::vector<TKeyStroke> Keys;  // pressed first
        const wchar_t* Typed;          // then typed
        size_t Field;                  // the field that changes, in the order shown
        int Step;                      // by one step up or down
        int Value;                     // or to the value typed
    };
    const TKeys rows[] = {
        {"digits", {}, L"11", 0, 0, 11},
        {"Up", {{VK_UP}}, L"", 0, +1, 0},
        {"Down", {{VK_DOWN}}, L"", 0, -1, 0},
        {"Right, Up", {{VK_RIGHT}, {VK_UP}}, L"", 1, +1, 0},
        {"Right, Right, Down", {{VK_RIGHT}, {VK_RIGHT}, {VK_DOWN}}, L"", 2, -1, 0},
        {"Right, Left, Up", {{VK_RIGHT}, {VK_LEFT}, {VK_UP}}, L"", 0, +1, 0},
        {"Right, digits", {{VK_RIGHT}}, L"11", 1, 0, 11},
    };
    for (const TArrival& arrival : arrivals) {
        for (TDTDateMode mode : {dmComboBox, dmUpDown}) {
            for (const TKeys& row : rows) {
                SCOPED_TRACE(std::string(arrival.Name) + (mode == dmUpDown ? ", spin button, " : ", calendar, ") +
                             row.Name);
                TestHost host;
                auto* before = host.Add<TTestEdit>(8, 8, 126, 21);
                auto* picker = host.Add<TDateTimePicker>(8, 40, 126, 21);
                auto* after = host.Add<TTestEdit>(8, 72, 126, 21);
                picker->SetDateMode(mode);
                picker->SetDate(EncodeDate(2009, 5, 24));
                arrival.Arrive(*before, *picker, *after);
                ASSERT_TRUE(PumpUntil([&] { return picker->Focused(); })) << "focus on " << DescribeWindow(GetFocus());
                for (const TKeyStroke& key : row.Keys) ASSERT_TRUE(PressKey(key.Key, key.Shift));
                ASSERT_TRUE(TypeText(row.Typed));
                const TDateTime expected = Changed(order[row.Field], row.Step, row.Value);
                const bool changed = PumpUntil([&] { return picker->Date() == expected; });
                const String shown = DateToStr(picker->Date());
                EXPECT_TRUE(changed) << "the picker holds " << std::string(shown.begin(), shown.end());
            }
        }
    }
}

TEST(DateTimePicker, ColorShowsOnTheField) {
    TestHost host;
    auto* plain = host.Add<TDateTimePicker>(8, 8, 126, 21);
    auto* yellow = host.Add<TDateTimePicker>(8, 40, 126, 21);
    plain->SetDateMode(dmUpDown);
    yellow->SetDateMode(dmUpDown);
    plain->SetDate(31048);
    yellow->SetDate(31048);
    yellow->SetColor(clYellow);
    PumpMessages();

    const auto fieldOf = [](TDateTimePicker* picker, int dy) {
        // The field without the spin button at the right.
        const TRect client = picker->ClientRect();
        return Rect(0, dy, client.Width() - 20, dy + client.Height());
    };
    const TRect field = fieldOf(yellow, 0);
    const int area = field.Width() * field.Height();
    auto image = PaintedImage(*yellow);
    EXPECT_GT(CountPixels(*image, field, clYellow), area / 2) << "painted into a memory DC";
    EXPECT_GT(CountPixels(*image, field, clBlack, 60), 10) << "the date is still drawn";
    EXPECT_EQ(CountPixels(*PaintedImage(*plain), fieldOf(plain, 0), clYellow), 0);

    // What the screen shows.
    InvalidateRect(host.Window(), nullptr, TRUE);
    RedrawWindow(host.Root().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    auto screen = ScreenImage(yellow->Handle());
    EXPECT_GT(CountPixels(*screen, field, clYellow), area / 2);
    EXPECT_GT(CountPixels(*screen, field, clBlack, 60), 10);

    yellow->SetColor(clWindow);
    RedrawWindow(yellow->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(CountPixels(*ScreenImage(yellow->Handle()), field, clYellow), 0);
}

}  // namespace
