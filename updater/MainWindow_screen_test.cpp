// The updater's window on the screen: skinned once activated, and from the keyboard: Tab and
// Shift+Tab go round its two buttons, and Enter or Space presses the one with the focus
// ("Desconectar" closes the window).
#include <gtest/gtest.h>

#include "framework/controls/Buttons.h"
#include "framework/forms/Forms.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/testing/FirstShowing.h"
#include "testing/ControlTestSupport.h"
#include "testing/KeyInput.h"
#include "updater/MainWindow.h"
#include "testing/Foreground.h"

namespace {

void ProcessApplicationMessages() { Application().ProcessMessages(); }

bool PumpAppUntil(const std::function<bool()>& done) { return PumpUntil(done, 10000, ProcessApplicationMessages); }

// The skin component the window carries starts the skin manager as the window is read; the
// window is skinned as it is activated, its client area kept.
TEST(UpdaterWindowSkin, TheWindowIsSkinnedOnceActivated) {
    TLocal<Tform_MainWindow> window(nullptr);
    ASSERT_NE(SkinManager(), nullptr) << "the skin component started no manager";
    EXPECT_EQ(SkinManager()->FindSkinForm(window.Handle()), nullptr) << "skinned before it was shown";
    window.Show();
    testing_support::BringToFront(window.Handle());
    EXPECT_TRUE(PumpAppUntil([&] {
        const TSkinnedWindow* skinned = SkinManager()->FindSkinForm(window.Handle());
        return skinned != nullptr && skinned->SkinState() == ssRunning;
    })) << "the window was not skinned";
    EXPECT_EQ(window.ClientWidth(), 352);
    EXPECT_EQ(window.ClientHeight(), 192);
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveScreenshot(*WindowImage(window.Handle()));
}

// As the program shows it: skinned before it is first shown, it appears once, at the size it keeps.
TEST(UpdaterWindowSkin, SkinnedBeforeShowingTheWindowFirstAppearsInItsSkin) {
    TLocal<Tform_MainWindow> window(nullptr);
    TFirstShowingWatch watch(window.Handle());
    EXPECT_TRUE(SkinBeforeShowing(window));
    window.Show();
    testing_support::BringToFront(window.Handle());
    EXPECT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == window.Handle(); }));
    ProcessApplicationMessages();
    ASSERT_TRUE(watch.Shown());
    EXPECT_EQ(watch.SkinDoneBeforeShown(), 1) << "shown before its skinning was done";
    EXPECT_EQ(watch.SkinDone(), 1) << "skinned once";
    RECT now{};
    GetWindowRect(window.Handle(), &now);
    const RECT& first = watch.VisibleBounds();
    EXPECT_EQ(first.right - first.left, now.right - now.left);
    EXPECT_EQ(first.bottom - first.top, now.bottom - now.top);
    EXPECT_EQ(window.ClientWidth(), 352);
    EXPECT_EQ(window.ClientHeight(), 192);
    EXPECT_FALSE(SkinBeforeShowing(window)) << "a shown window is left to its activation";
}

TEST(UpdaterWindowKeys, TabGoesRoundTheButtonsAndEnterOrSpacePressesTheFocusedOne) {
    struct TRow {
        const char* Name;
        std::vector<TKeyStroke> Keys;
        const wchar_t* Focus;  // afterwards, or null when the window closed
    };
    const TRow rows[] = {
        {"Tab", {{VK_TAB}}, L"btn_Exit"},
        {"Tab round", {{VK_TAB}, {VK_TAB}}, L"btn_Update"},
        {"Shift+Tab", {{VK_TAB, TShiftState{ssShift}}}, L"btn_Exit"},
        {"Tab to Desconectar, Enter", {{VK_TAB}, {VK_RETURN}}, nullptr},
        {"Tab to Desconectar, Space", {{VK_TAB}, {VK_SPACE}}, nullptr},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TLocal<Tform_MainWindow> window(nullptr);
        window.Show();
        testing_support::BringToFront(window.Handle());
        ASSERT_TRUE(PumpAppUntil([&] {
            return testing_support::InFrontWithFocus(window.Handle()) && window.btn_Update->Focused();
        }))
            << "the focus starts on " << DescribeWindow(GetFocus());
        for (const TKeyStroke& key : row.Keys) ASSERT_TRUE(PressKey(key.Key, key.Shift));
        if (row.Focus == nullptr) {
            EXPECT_TRUE(PumpAppUntil([&] { return !window.Visible(); }));
        } else {
            auto* expected = dynamic_cast<TWinControl*>(window.FindComponent(row.Focus));
            ASSERT_NE(expected, nullptr);
            EXPECT_TRUE(PumpAppUntil([&] { return expected->Focused(); }))
                << "the focus is on " << DescribeWindow(GetFocus());
        }
    }
}

}  // namespace
