/*
 * Screen tests for `TSkinDateTime` on the probe skin, needing a real desktop and cursor. The first
 * test checks the arrow's placement, style and the frame pixels, then reads which image element
 * and frame the arrow shows by decoding probe colours. It follows hot tracking by moving the real
 * pointer, and checks that a click on the arrow opens a calendar, found by enumerating this
 * process's visible top-level windows. The second test checks that deleting the skin removes the
 * arrow control, its window and the skin's entry in the list.
 */
#include "skin/controls/SkinDateTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/controls/ControlsScope.h"
#include "framework/controls/DateTimePicker.h"
#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

#include <commctrl.h>  // after the Windows headers

namespace {

constexpr int kComboButtonElement = 16;  // the probe skin's row of comboboxbtn.bmp, the arrow's source

// Yields no value when the pixel is not a probe colour, so callers can tell "not skinned here"
// apart from a wrong element.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

struct TCalendarSearch {
    DWORD Process;
    HWND Found;
};

// Returning `FALSE` stops `EnumWindows` at the first match: a visible window of this process whose
// class name equals `MONTHCAL_CLASSW`, compared ignoring case.
BOOL CALLBACK MatchCalendar(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<TCalendarSearch*>(param);
    wchar_t name[64] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == s->Process && IsWindowVisible(window) && GetClassNameW(window, name, 64) &&
        lstrcmpiW(name, MONTHCAL_CLASSW) == 0) {
        s->Found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible calendar window of this process, or null.
HWND OpenCalendar() {
    // `Found` starts null, so a null result means no calendar was seen.
    TCalendarSearch search{GetCurrentProcessId(), nullptr};
    EnumWindows(MatchCalendar, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

class SkinDateTimeScreen : public ::testing::Test {
protected:
    // The pointer is parked in a corner so the arrow starts cold. Each test gets its own host and
    // a freshly loaded probe skin.
    SkinDateTimeScreen() {
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        host_ = std::make_unique<TestHost>();
        skinData_ = LoadProbeSkinData();
    }
    ~SkinDateTimeScreen() override {
        // The host, and with it the pickers and their skins, goes before the skin data they were
        // built on.
        host_.reset();
        skinData_.reset();
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinDateTimeScreen, ADropDownPickerIsFramedAndItsSkinnedArrowOpensTheCalendar) {
    auto* picker = host_->Add<TDateTimePicker>(20, 20, 160, 23);
    picker->HandleNeeded();
    auto* skin = new TSkinDateTime(picker);
    skin->InitControl(&list_, skinData_.get(), false, nullptr);
    ASSERT_NE(skin->ArrowButton, nullptr);
    TArrowButton& arrow = *skin->ArrowButton;
    EXPECT_EQ(arrow.Parent(), picker);
    EXPECT_FALSE(arrow.TabStop());
    const int size = GetSystemMetrics(SM_CXHSCROLL);
    // With the 160-wide picker, the expected left is 160 - size - 4.
    EXPECT_EQ(arrow.BoundsRect(), Bounds(picker->Width() - size - 4, 0, size, size + 1))
        << "over the picker's own arrow, at the right of its client area";
    EXPECT_NE(GetWindowLongPtrW(picker->Handle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);

    picker->Repaint();
    arrow.Repaint();
    auto frame = WindowImage(picker->Handle());
    const TColor shadow = static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonShadow));
    // Column 0 of the frame row must be exactly the shadow colour and column 1 exactly white,
    // since the tolerance is 0.
    EXPECT_TRUE(ColorsNear(DibPixel(*frame, 0, 11), shadow, 0)) << std::hex << DibPixel(*frame, 0, 11);
    EXPECT_TRUE(ColorsNear(DibPixel(*frame, 1, 11), clWhite, 0)) << std::hex << DibPixel(*frame, 1, 11);
    auto image = ScreenImage(arrow.Handle());
    // The arrow's centre, read while the pointer is away, should show frame 1 of the combo-arrow
    // element.
    const auto pixel = ProbeAt(*image, size / 2, size / 2);
    ASSERT_TRUE(pixel.has_value()) << std::hex << DibPixel(*image, size / 2, size / 2);
    EXPECT_EQ(pixel->Element, kComboButtonElement);
    EXPECT_EQ(pixel->Frame, 1);
    SaveScreenshot(*WindowImage(host_->Window()));

    // Hot under the pointer.
    RECT r;
    GetWindowRect(arrow.Handle(), &r);
    // Moves the real pointer onto the arrow's on-screen centre. `PumpUntil` keeps pumping messages
    // until the frame turns to 4, then back to 1 once the pointer leaves.
    SetCursorPos(r.left + size / 2, r.top + size / 2);
    const auto arrowFrame = [&] {
        auto shown = ScreenImage(arrow.Handle());
        const auto p = ProbeAt(*shown, size / 2, size / 2);
        return p && p->Element == kComboButtonElement ? p->Frame : 0;
    };
    EXPECT_TRUE(PumpUntil([&] { return arrowFrame() == 4; })) << "frame " << arrowFrame();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    EXPECT_TRUE(PumpUntil([&] { return arrowFrame() == 1; })) << "frame " << arrowFrame();

    // Ensures no calendar is already open, so one found later must come from this click.
    ASSERT_EQ(OpenCalendar(), nullptr);
    // Sending runs the button's `WndProc` at once. The down and up it posts to the picker arrive
    // during the pumping below.
    SendMessageW(arrow.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(size / 2, size / 2));
    SendMessageW(arrow.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(size / 2, size / 2));
    EXPECT_TRUE(PumpUntil([] { return OpenCalendar() != nullptr; })) << "the calendar never opened";
    // The calendar is hidden so it does not linger over later tests.
    if (HWND calendar = OpenCalendar()) ShowWindow(calendar, SW_HIDE);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinDateTimeScreen, TheArrowIsGoneWithItsSkin) {
    auto* picker = host_->Add<TDateTimePicker>(20, 20, 160, 23);
    picker->HandleNeeded();
    auto* skin = new TSkinDateTime(picker);
    skin->InitControl(&list_, skinData_.get(), false, nullptr);
    // The arrow is the picker's only child control. After the skin is deleted, no control, no
    // child window and no registered skin may be left.
    ASSERT_EQ(picker->ControlCount(), 1);
    delete skin;
    EXPECT_EQ(picker->ControlCount(), 0);
    EXPECT_EQ(GetWindow(picker->Handle(), GW_CHILD), nullptr) << "no arrow window left on the picker";
    EXPECT_TRUE(list_.Skins.empty());
}

}  // namespace
