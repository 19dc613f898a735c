// The random action driver's checks: a window without the skin and a program that ends with an
// error are reported with what a person needs to do the same actions again; a program that ends
// with exit code 0 is started again.
#include "testing/RandomActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/rtl/UniqueHandle.h"
#include "skin/window/SkinMessages.h"

namespace {

using testing_support::TRandomActions;

LRESULT CALLBACK SkinnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CM_SKINQUERY) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

// No answer to CM_SKINQUERY: DefWindowProcW returns 0 for it, so a window of this class counts as
// unskinned.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Makes a top-level window in this process, 200 by 120 pixels at (10, 10). UpdateWindow paints it
// at once, so it is already on screen when the driver next looks. The window class is registered
// anew on each call and unregistered by the test when it ends.
HWND ShowWindowOfClass(WNDPROC procedure, const wchar_t* className, const wchar_t* caption) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, className, caption, WS_OVERLAPPEDWINDOW, 10, 10, 200, 120, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

TEST(RandomActionsChecks, AWindowWithoutTheSkinIsReportedWithTheSeedAndTheActions) {
    // This process stands in for the program: its skinned main window, and at the second action
    // a dialog without the skin.
    HWND main = ShowWindowOfClass(SkinnedWindowProc, L"TSkinnedStandIn", L"Principal");
    HWND dialog = nullptr;
    // The start function hands the driver this process (its pseudo-handle and its id) and the
    // skinned window as the program's main window, and it always reports success.
    TRandomActions driver(7, L".", [main](PROCESS_INFORMATION& process, HWND& mainWindow, std::string&) {
        process.hProcess = GetCurrentProcess();
        process.dwProcessId = GetCurrentProcessId();
        mainWindow = main;
        return true;
    }, "SEED_VARIABLE");
    int actions = 0;
    // The only action, so the driver picks it at every step. The first call shows nothing; the
    // second shows the unskinned dialog, which the driver is expected to report as the failure at
    // action 2.
    driver.Add("open", 1, [&](TRandomActions&) {
        if (++actions == 2) dialog = ShowWindowOfClass(PlainWindowProc, L"TPlainStandIn", L"Janela");
        return std::string(actions == 2 ? "the dialog" : "nothing");
    });
    // Up to five actions; the expectations below assume the report stops at action 2.
    const std::string failure = driver.Run(5);
    // Destroys the dialog only if action 2 ran, then the main window, and unregisters both classes
    // so that a later run in this process can register them again.
    for (HWND window : {dialog, main})
        if (window != nullptr) DestroyWindow(window);
    UnregisterClassW(L"TSkinnedStandIn", GetModuleHandleW(nullptr));
    UnregisterClassW(L"TPlainStandIn", GetModuleHandleW(nullptr));

    EXPECT_NE(failure.find("the window TPlainStandIn \"Janela\" is not skinned"), std::string::npos) << failure;
    EXPECT_NE(failure.find("seed 7, action 2 "), std::string::npos) << failure;
    EXPECT_NE(failure.find("#1 open: nothing\n    #2 open: the dialog\n"), std::string::npos) << failure;
    EXPECT_NE(failure.find("set SEED_VARIABLE=7"), std::string::npos) << failure;
    // The skinned main window must not appear in the report.
    EXPECT_EQ(failure.find("TSkinnedStandIn"), std::string::npos) << failure;
}

TEST(RandomActionsChecks, AProgramEndingWithExitCodeZeroIsStartedAgainAnyOtherCodeIsACrash) {
    struct TCase {
        int ExitCode;
        const char* Reported;  // "": no failure
    };
    // Exit code 0 counts as a normal end and leads to a restart; exit code 3 must be reported as a
    // crash, in hexadecimal.
    for (const TCase& c : {TCase{0, ""}, TCase{3, "the program ended with exit code 0x00000003"}}) {
        SCOPED_TRACE(c.ExitCode);
        std::vector<std::unique_ptr<UniqueKernelHandle>> handles;
        // Runs "cmd.exe /c exit <code>" without a window and waits up to 10 s, so the process has
        // ended before the driver looks at it. The handles stay in the vector until the end of the
        // iteration, so the driver can still read the exit code.
        auto start = [&](PROCESS_INFORMATION& process, HWND& main, std::string& error) {
            std::wstring command = L"cmd.exe /c exit " + std::to_wstring(c.ExitCode);
            STARTUPINFOW startup{};
            startup.cb = sizeof(startup);
            if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                &startup, &process)) {
                error = "cmd.exe did not start";
                return false;
            }
            handles.push_back(std::make_unique<UniqueKernelHandle>(process.hThread));
            handles.push_back(std::make_unique<UniqueKernelHandle>(process.hProcess));
            WaitForSingleObject(process.hProcess, 10000);
            main = nullptr;
            return true;
        };
        TRandomActions driver(7, L".", start, "SEED_VARIABLE");
        driver.Add("look", 1, [](TRandomActions&) { return std::string("looked"); });
        const std::string failure = driver.Run(3);
        if (*c.Reported == '\0') {
            EXPECT_EQ(failure, "");
            // Three actions and a program that ends after each start: one first start and three
            // restarts.
            EXPECT_EQ(driver.Restarts(), 3) << "started again before each action after the first start";
        } else {
            EXPECT_NE(failure.find(c.Reported), std::string::npos) << failure;
        }
    }
}

}  // namespace
