// Figures of the skin manager, each printed beside its target; asserts nothing.
//  - Skinning a form with 100 plain controls: the skinned window's object made and attached, and
//    its start message handled (the window fitted to the skin's frame), with our skin. No control
//    skins are made yet, so the controls only stand there. Beside it the platform's floor: the
//    form given the same new size and repainted with its controls, without a skin (the skin's
//    frame moves the client area, so every control paints again).
//  - What the manager's CBT subscription adds to making 1,000 windows: the same windows made in a
//    scope without a manager and in one whose manager is skinning; beside it what a CBT hook that
//    does nothing adds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Hooks.h"
#include "framework/controls/StdCtrls.h"
#include "framework/forms/Forms.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/testing/SkinFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The median: the machine this runs on is often busy with other work.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void LoadOurSkin(TSkinData& skin) {
    const std::vector<Byte> packed = OurPackedSkin();
    skin.SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    skin.LoadSkin();
}

struct TSkinFigures {
    double Skin, Floor;
};

// Attach plus CM_SKINSTART of a shown form with 100 buttons, and the floor, in alternate runs;
// each skinned run gives the form its own frame back afterwards, outside the time.
TSkinFigures SkinFormWithControlsMs(int runs) {
    TApplicationScope scope;
    TLocal<TSkinData> skin(nullptr);
    LoadOurSkin(skin);
    if (skin.SkinNotLoaded()) return {-1, -1};
    TForm* form = nullptr;
    Application().CreateForm(form);
    form->SetBounds(40, 40, 700, 320);
    for (int i = 0; i < 100; ++i) {
        auto* button = new TButton(form);
        button->SetBounds(8 + (i % 10) * 68, 8 + (i / 10) * 28, 64, 24);
        button->SetCaption(L"Bot\u00e3o");
        button->SetParent(form);
    }
    form->Show();
    Pump();
    const HWND window = form->Handle();
    std::vector<double> skinned, floor;
    for (int i = 0; i < runs; ++i) {
        RECT own;
        GetWindowRect(window, &own);
        Clock::time_point start = Clock::now();
        std::unique_ptr<TSkinnedWindow> link = MakeSkinForm(window, L"TForm", skin, form);
        SendMessageW(window, CM_SKINSTART, 0, 1000);
        skinned.push_back(Ms(start));
        RECT framed;
        GetWindowRect(window, &framed);
        link->Unskin();
        delete &link->Object();
        Pump();

        start = Clock::now();
        SetWindowPos(window, nullptr, 0, 0, framed.right - framed.left, framed.bottom - framed.top,
                     SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        floor.push_back(Ms(start));
        SetWindowPos(window, nullptr, 0, 0, own.right - own.left, own.bottom - own.top,
                     SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
        Pump();
    }
    return {Median(skinned), Median(floor)};
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, msg, wParam, lParam);
}

// Makes count hidden top-level windows and returns the time that took; destroys them after.
double MakeWindowsMs(int count) {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TSkinBenchWindow";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    std::vector<HWND> windows;
    windows.reserve(static_cast<std::size_t>(count));
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i)
        windows.push_back(CreateWindowExW(0, L"TSkinBenchWindow", L"janela", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    const double ms = Ms(start);
    for (HWND window : windows) DestroyWindow(window);
    Pump();
    return ms;
}

struct TWindowFigures {
    double Without, EmptyHook, With;  // per 1,000 windows
    bool HookBefore;  // a CBT hook was on the thread already without the manager
};

// Rounds of count windows take turns in a scope without a skin manager, one whose manager skins
// (hook installed, skinning on, past the first activation) and one with a CBT hook that does
// nothing (what any hook costs the platform); short rounds, so that the load of a busy machine
// reaches all three alike.
TWindowFigures MakeWindowsFigures(int rounds, int count) {
    InstallSkinManager();
    std::vector<double> without, emptyHook, with;
    bool hookBefore = false;
    for (int round = 0; round < 3 * rounds; ++round) {
        TApplicationScope scope;
        TLocal<TSkinData> skin(nullptr);
        LoadOurSkin(skin);
        switch (round % 3) {
        case 0:
            hookBefore = hookBefore || THookSubscription::HookInstalled(hkCbt);
            without.push_back(MakeWindowsMs(count));
            break;
        case 1: {
            TSkinManage& manager = CreateSkinManager();
            manager.AddSkinData(&skin);
            manager.InstallHook();
            manager.SetActive(true);
            manager.SetState(msRunning);
            with.push_back(MakeWindowsMs(count));
            break;
        }
        default: {
            const THookSubscription empty(hkCbt, &skin, [](THookCall&) {});
            emptyHook.push_back(MakeWindowsMs(count));
            break;
        }
        }
    }
    const double perThousand = 1000.0 / count;
    return {Median(without) * perThousand, Median(emptyHook) * perThousand, Median(with) * perThousand, hookBefore};
}

}  // namespace

int main() {
    const TSkinFigures skin = SkinFormWithControlsMs(31);
    std::printf("attach + CM_SKINSTART of a form with 100 plain controls (our skin): %.2f ms; floor (the same new "
                "size and a repaint of the form and its controls, no skin) %.2f ms (medians of 31; target < 10 ms)\n",
                skin.Skin, skin.Floor);
    const TWindowFigures windows = MakeWindowsFigures(41, 100);
    auto added = [&windows](double ms) { return 100.0 * (ms - windows.Without) / windows.Without; };
    std::printf("making 1,000 windows: %.1f ms without a skin manager%s, %.1f ms with its CBT subscription: %+.1f %%; "
                "floor (a CBT hook that does nothing) %.1f ms: %+.1f %% (medians of 41 alternating rounds of 100; "
                "target < 5 %%)\n",
                windows.Without, windows.HookBefore ? " (a CBT hook was there already)" : "", windows.With,
                added(windows.With), windows.EmptyHook, added(windows.EmptyHook));
    return 0;
}
