// Compiled into every test program that runs without the screen lock, many at once beside the one
// program that holds it. Such a test may make windows but must never activate one: a window that
// becomes active takes the foreground, and with it the keyboard focus, from the screen test that
// is running at the same time, which then waits in vain for its focus or keys. An activation is
// refused here and fails the program, naming the window's class, so that the test either keeps
// its windows hidden or moves to a *_screen_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> activatedClasses;

LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        char name[128] = "";
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        activatedClasses.emplace_back(name);
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class BackgroundWindowsOnly : public testing::Environment {
public:
    void SetUp() override { hook_ = SetWindowsHookExW(WH_CBT, RefuseActivation, nullptr, GetCurrentThreadId()); }
    void TearDown() override {
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
        for (const std::string& name : activatedClasses)
            ADD_FAILURE() << "a test without the screen lock activated a window of class " << name
                          << ": keep its windows hidden, or make it a screen test";
    }

private:
    HHOOK hook_ = nullptr;
};

// GoogleTest owns and frees the environment.
[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new BackgroundWindowsOnly);

}  // namespace
