// A random action driver: works a program from outside the way a careless person would, with
// seeded random clicks, keys, menus and dialogs, and checks after every action that the program
// neither crashed nor hangs and that every window it shows wears the skin.
//
//     TRandomActions driver(seed, folder, startProgram);
//     driver.AddCommonActions();
//     driver.Add("open the about box", 5, [](TRandomActions& d) { ...; return "about"; });
//     const std::string failure = driver.Run(1000);
//     EXPECT_EQ(failure, "");
//
// A program that ends with exit code 0 (its main window was closed) is started again. File, print
// and folder dialogs get no random input: they are answered with Escape, Cancel, their close
// button or a path inside the driver's folder, so that nothing outside that folder is written.
// FOLHAVIDA_RANDOM_TRACE=1 prints every action as it is done. Windows are saved as screenshots once each (by class and caption) into "screens" under the
// working folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/rtl/WinApi.h"

namespace testing_support {

// The seed in the environment variable (decimal), or fallback when it holds none.
std::uint32_t RandomSeed(const char* variable, std::uint32_t fallback);

// How many printers the machine has (local and connected): random clicks on a program's print
// commands must not reach a real one.
int InstalledPrinters();

class TRandomActions {
public:
    // Starts the program and finds its main window; false with a reason. The caller owns the
    // process handles (a restart hands out new ones).
    using TStart = std::function<bool(PROCESS_INFORMATION& process, HWND& mainWindow, std::string& error)>;
    // Does an action and says what it did; "" when it cannot act now (another action is drawn).
    using TAct = std::function<std::string(TRandomActions&)>;

    TRandomActions(std::uint32_t seed, std::wstring folder, TStart start, std::string seedVariable);

    void Add(std::string name, int weight, TAct act);
    // Clicks, keys, the menu bar and the system menu, closing dialogs, answering file dialogs.
    void AddCommonActions();
    // Does count actions; "" when every check held, else what went wrong, the seed, the action's
    // number, the last actions and how to run the same actions again.
    std::string Run(int count);

    // For the actions:
    int Below(int n);
    // How often the program was started again after it ended with exit code 0.
    int Restarts() const { return restarts_; }
    HWND MainWindow() const { return main_; }
    DWORD ProcessId() const { return process_.dwProcessId; }
    HANDLE Process() const { return process_.hProcess; }
    const std::wstring& Folder() const { return folder_; }
    // The program's shown top-level windows, topmost first.
    std::vector<HWND> ShownWindows() const;
    // The window a person's input goes to: the foreground window when it is the program's, else
    // the program's topmost enabled one.
    HWND ActiveWindow() const;
    // A dialog that gets no random input (see above).
    static bool Guarded(HWND window);
    static bool IsFileDialog(HWND window);
    // Whether the window first showed after the action before this one (no input reached it yet).
    bool Fresh(HWND window) const;
    // A left click at a point of the screen, through the system's input queue.
    static bool ClickAt(POINT screen);
    // A click at the middle of a shown, enabled window.
    static bool ClickWindow(HWND window);
    // A visible descendant of parent with this class and caption, or null.
    static HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* caption);
    // Waits (polling, within the bound) for the condition.
    static bool WaitFor(const std::function<bool()>& done, int boundMs = 10000);

    static std::wstring ClassOf(HWND window);
    static std::wstring CaptionOf(HWND window);
    static std::string Narrow(const std::wstring& text);

private:
    struct TAction {
        std::string Name;
        int Weight;
        TAct Act;
    };

    std::string Start();
    // After an action: the program took the input, answers, and every window it shows is skinned;
    // newWindowsOnly: just the windows that showed since the last check.
    std::string Check(int number, bool newWindowsOnly);
    std::string CheckWindow(HWND window);
    void Screenshot(HWND window);
    std::string Report(int number, const std::string& what) const;

    std::mt19937 random_;
    std::uint32_t seed_;
    std::wstring folder_;
    TStart start_;
    std::string seedVariable_;
    std::vector<TAction> actions_;
    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
    std::deque<std::string> last_;
    std::set<std::wstring> photographed_;
    std::map<HWND, int> firstSeen_;
    std::map<std::string, int> done_;  // how often each action acted
    int number_ = 0;
    int restarts_ = 0;
    bool trace_ = false;  // FOLHAVIDA_RANDOM_TRACE set: every action is printed as it is done
    std::chrono::steady_clock::time_point traced_ = std::chrono::steady_clock::now();
};

}  // namespace testing_support
