// Figures of the skinned main window, the real TForm1 made as the app tests make it, each printed
// beside its floor and target; asserts nothing. The floor is the same TForm1 left unskinned (its
// tag tells the skin manager to pass it by), doing the same work with the platform's own drawing.
//  - the frame painted (PaintNonClient on the window's DC; floor: the window's own WM_NCPAINT);
//  - the whole window redrawn, frame and all children;
//  - the skin's start, CM_SKINSTART to CM_SKINDONE, on a fresh main window each round, with the
//    time until the window is painted and idle after it; floor: a fresh unskinned window shown,
//    painted and idle, in the same round;
//  - the 26-item drop list of the state box dropped and painted (with its skinned bar), in blocks
//    of drops on a fresh window, skinned and unskinned in turn;
//  - a click on a tab of the main page control to the new page painted.
// The skin's start and the drop list, the figures with a ratio target, are taken in rounds that
// alternate with their floor's, so that a machine's load falls on both alike: each is printed as
// min, median and max, with its ratio to the floor round by round.
//
//   MainWindow_bench [rounds]   (default 31: each figure is the median of that many runs)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "app/MainForm.h"
#include "framework/controls/ComCtrls.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/UiThread.h"
#include "framework/forms/ApplicationScope.h"
#include "framework/rtl/WinApi.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinMessages.h"
#include "testing/BenchTiming.h"
#include "testing/Foreground.h"

#include <commctrl.h>

namespace {

using Clock = std::chrono::steady_clock;

// The skin manager passes a form with this tag by.
constexpr int kUnskinnedFormTag = 99;

double Ms(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

double Median(std::vector<double> times) {
    if (times.empty()) return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

using benchtiming::MedianMs;

// The targets of the figures taken beside their floor: at most this many times the floor's.
constexpr double SkinStartToFloor = 1.2;
constexpr double DropToFloor = 1.2;

struct TSpread {
    double Min = -1, Median = -1, Max = -1;
};

TSpread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void PrintSpread(const char* what, const std::vector<double>& times) {
    const TSpread s = SpreadOf(times);
    std::printf("  %-44s min %8.2f  median %8.2f  max %8.2f ms  (%zu)\n", what, s.Min, s.Median, s.Max, times.size());
}

void PrintRatio(const char* what, const std::vector<double>& ratios, double target) {
    const TSpread s = SpreadOf(ratios);
    std::printf("  %-44s min %8.2f  median %8.2f  max %8.2f x   target <= %.2f x  [%s]\n", what, s.Min, s.Median, s.Max,
                target, s.Median >= 0 && s.Median <= target ? "met" : "NOT met");
}

// Everything queued, paints included: once it returns, what was asked for is on the screen.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, int boundMs = 10000) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        Pump();
        if (done()) return true;
        if (Clock::now() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

bool AnswersSkinned(HWND window) { return SendMessageW(window, CM_SKINQUERY, 0, 0) == 1; }

TSkinForm* SkinOf(HWND window) {
    TSkinManage* manager = SkinManager();
    TSkinnedWindow* skinned = manager != nullptr ? manager->FindSkinForm(window) : nullptr;
    return skinned != nullptr ? dynamic_cast<TSkinForm*>(&skinned->Object()) : nullptr;
}

// The main window shown and active; skinned, when asked, until the skin's start is over and the
// window painted.
std::unique_ptr<TForm1> ShowMainWindow(bool skinned) {
    auto form = std::make_unique<TForm1>(nullptr);
    if (!skinned) form->SetTag(kUnskinnedFormTag);
    form->Show();
    testing_support::BringToFront(form->Handle());
    const HWND window = form->Handle();
    const bool ready = PumpUntil([&] {
        if (GetActiveWindow() != window) return false;
        if (!skinned) return true;
        const TSkinForm* skin = SkinOf(window);
        return skin != nullptr && skin->SkinState() == ssRunning && AnswersSkinned(window);
    });
    if (!ready) {
        std::printf("FAILED: the main window did not become active%s\n", skinned ? " and skinned" : "");
        std::exit(1);
    }
    Pump();
    return form;
}

struct TWindowFigures {
    double Frame = -1;
    double Redraw = -1;
    double RedrawAlone = -1;  // the same without the children
    std::vector<double> Tabs;  // by tab index
};

TWindowFigures Measure(TForm1& form, bool skinned, int runs) {
    TWindowFigures f;
    const HWND window = form.Handle();
    if (skinned) {
        TSkinForm* skin = SkinOf(window);
        f.Frame = MedianMs(runs * 4, [skin] { skin->Frame().Paint(nullptr); });
    } else {
        f.Frame = MedianMs(runs * 4, [window] { SendMessageW(window, WM_NCPAINT, 1, 0); });
    }
    Pump();
    f.Redraw = MedianMs(runs, [window] {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
    });

    f.RedrawAlone = MedianMs(runs, [window] {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN | RDW_UPDATENOW);
        Pump();
    });

    // Clicks on the tabs in turn, each from the one before it: the tabs the strip shows whole at
    // its start (a click on a tab cut off at the edge scrolls the strip).
    form.PageControl1->SetActivePageIndex(0);
    Pump();
    const HWND tabs = form.PageControl1->Handle();
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    RECT strip{};
    GetClientRect(tabs, &strip);
    std::vector<int> shown;
    for (int tab = 0; tab < count; ++tab) {
        RECT r{};
        SendMessageW(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
        if (r.left >= 0 && r.right <= strip.right - 40) shown.push_back(tab);  // (40: the scroll arrows)
    }
    std::vector<std::vector<double>> byTab(static_cast<size_t>(count));
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 1; k <= shown.size(); ++k) {
            const int target = shown[k % shown.size()];
            RECT r{};
            SendMessageW(tabs, TCM_GETITEMRECT, target, reinterpret_cast<LPARAM>(&r));
            const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            const Clock::time_point start = Clock::now();
            PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(tabs, WM_LBUTTONUP, 0, at);
            Pump();
            const Clock::time_point painted = Clock::now();
            if (form.PageControl1->ActivePageIndex() != target) {
                std::printf("FAILED: a click on tab %d left page %d\n", target, form.PageControl1->ActivePageIndex());
                std::exit(1);
            }
            byTab[static_cast<size_t>(target)].push_back(Ms(start, painted));
        }
    }
    for (const std::vector<double>& times : byTab) f.Tabs.push_back(Median(times));  // -1: not clicked
    return f;
}

struct TStartFigures {
    std::vector<double> ToDone;      // CM_SKINSTART taken from the queue to CM_SKINDONE sent
    std::vector<double> Handled;     // to the start message handled
    std::vector<double> ToIdle;      // to the window painted and idle
    std::vector<double> FloorShown;  // the unskinned window from Show to painted and idle
    std::vector<double> Ratios;      // ToDone / FloorShown, round by round
    int WindowsMade = 0;     // windows created while the start message was handled
    int ControlSkins = 0;    // control skins the start made
    double FloorHandles = -1;  // the unskinned window's controls all given their windows
    int FloorWindowsMade = 0;
};

// Every windowed control of the form given its window, as skinning a control needs it.
void MakeAllHandles(TComponent& owner) {
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(owner.Components(i))) control->HandleNeeded();
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// Windows are counted rather than watched by a hook: under Wine every hooked message costs a trip
// to the server, which would double the time of the window creations being measured.
int DescendantCount(HWND window) {
    int count = 0;
    EnumChildWindows(window, CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Takes the time at which the skin's start is over: the skin data's OnAfterSkinForm comes right
// after CM_SKINDONE has been sent.
class TSkinDoneWatch : public TObject {
public:
    TSkinDoneWatch(TComponent& form, HWND& window) : window_(window) {
        if (auto* data = dynamic_cast<TSkinData*>(form.FindComponent(L"SkinData1")))
            data->OnAfterSkinForm = TOnSkinForm(this, &TSkinDoneWatch::AfterSkinForm);
    }
    Clock::time_point Done{};

private:
    void AfterSkinForm(TObject*, HWND window, const String&) {
        if (window == window_) Done = Clock::now();
    }
    HWND& window_;
};

// A fresh main window each round, its skin's start timed: the start message is taken from the
// queue here.
TStartFigures MeasureStart(int rounds) {
    std::vector<double> toDone, handled, toIdle, floor, floorHandles;
    int made = 0, floorMade = 0, skins = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            TApplicationScope scope;
            auto form = std::make_unique<TForm1>(nullptr);
            form->SetTag(kUnskinnedFormTag);
            const Clock::time_point start = Clock::now();
            form->Show();
            Pump();
            floor.push_back(Ms(start, Clock::now()));
            const int before = DescendantCount(form->Handle());
            const Clock::time_point handles = Clock::now();
            MakeAllHandles(*form);
            floorHandles.push_back(Ms(handles, Clock::now()));
            floorMade = DescendantCount(form->Handle()) - before;
        }
        TApplicationScope scope;
        auto form = std::make_unique<TForm1>(nullptr);
        HWND window = nullptr;
        TSkinDoneWatch watch(*form, window);
        form->Show();
        window = form->Handle();
        Clock::time_point started{}, returned{};
        int before = 0;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        MSG msg;
        while (started == Clock::time_point{} && Clock::now() < end) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
                continue;
            }
            const bool isStart = msg.message == CM_SKINSTART && msg.hwnd == window;
            if (isStart) {
                before = DescendantCount(window);
                started = Clock::now();
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (isStart) returned = Clock::now();
        }
        if (started == Clock::time_point{} || watch.Done == Clock::time_point{}) {
            std::printf("FAILED: the main window's skin did not start and finish (round %d)\n", r + 1);
            std::exit(1);
        }
        made = DescendantCount(window) - before;
        Pump();
        const Clock::time_point idle = Clock::now();
        if (const TSkinForm* skin = SkinOf(window)) skins = static_cast<int>(skin->ControlSkins().size());
        toDone.push_back(Ms(started, watch.Done));
        handled.push_back(Ms(started, returned));
        toIdle.push_back(Ms(started, idle));
    }
    std::vector<double> ratios;
    for (size_t r = 0; r < toDone.size(); ++r) ratios.push_back(toDone[r] / floor[r]);
    return {toDone, handled, toIdle, floor, ratios, made, skins, Median(floorHandles), floorMade};
}

struct TDropFigures {
    std::vector<double> Skinned, Floor;  // each drop
    std::vector<double> Ratios;          // block by block: the skinned block's median to the floor's
    bool ListSkinned = false;
    bool FloorListSkinned = false;
};

// The state box's drops on a fresh main window, timed: CB_SHOWDROPDOWN to the list painted.
std::vector<double> Drops(bool skinned, int runs, bool& listSkinned) {
    TApplicationScope scope;
    std::unique_ptr<TForm1> owned = ShowMainWindow(skinned);
    TForm1& form = *owned;
    std::vector<double> drops;
    // The state box (26 items, csDropDownList) sits on the first page.
    form.PageControl1->SetActivePageIndex(0);
    Pump();
    const HWND combo = form.edt_uf->Handle();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    const HWND list = info.hwndList;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        Pump();
        const Clock::time_point shown = Clock::now();
        if (!IsWindowVisible(list)) {
            std::printf("FAILED: the state box's list did not drop\n");
            std::exit(1);
        }
        listSkinned = AnswersSkinned(list);
        drops.push_back(Ms(start, shown));
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
        Pump();
    }
    return drops;
}

// Blocks of drops on the skinned and the unskinned window in turn, each block on a fresh window.
TDropFigures MeasureDrops(int blocks, int runs) {
    TDropFigures f;
    for (int b = 0; b < blocks; ++b) {
        std::vector<double> skinned, floor;
        bool listSkinned = false, floorList = false;
        if (b % 2 == 0) {
            floor = Drops(false, runs, floorList);
            skinned = Drops(true, runs, listSkinned);
        } else {
            skinned = Drops(true, runs, listSkinned);
            floor = Drops(false, runs, floorList);
        }
        f.ListSkinned = listSkinned;
        f.FloorListSkinned = f.FloorListSkinned || floorList;
        f.Skinned.insert(f.Skinned.end(), skinned.begin(), skinned.end());
        f.Floor.insert(f.Floor.end(), floor.begin(), floor.end());
        f.Ratios.push_back(Median(skinned) / Median(floor));
    }
    return f;
}

void Verdict(double ms, double target) { std::printf("  [%s]\n", ms >= 0 && ms < target ? "met" : "NOT met"); }

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int runs = argc > 1 ? std::max(std::atoi(argv[1]), 3) : 31;
    TComApartment com;
    RegisterAppClasses();

    const TStartFigures start = MeasureStart(std::max(runs / 3, 3));
    // Many short blocks: a block's median is one drop's figure, and a machine's load changes less
    // within a block than over the run.
    const int dropsPerBlock = 9;
    const int dropBlocks = std::max(runs / 3, 4);
    const TDropFigures drops = MeasureDrops(dropBlocks, dropsPerBlock);
    TWindowFigures floor, skinned;
    {
        TApplicationScope scope;
        std::unique_ptr<TForm1> form = ShowMainWindow(false);
        floor = Measure(*form, false, runs);
    }
    RECT outer{};
    {
        TApplicationScope scope;
        std::unique_ptr<TForm1> form = ShowMainWindow(true);
        GetWindowRect(form->Handle(), &outer);
        skinned = Measure(*form, true, runs);
    }

    std::printf("Folhavida's main window (TForm1, %ld x %ld skinned), medians of %d runs; floor: the same window "
                "unskinned\n",
                outer.right - outer.left, outer.bottom - outer.top, runs);
    std::printf("PaintNonClient (skinned, active), on the window's DC: %.3f ms; floor (WM_NCPAINT, the system's "
                "frame) %.3f ms; target < 2 ms",
                skinned.Frame, floor.Frame);
    Verdict(skinned.Frame, 2);
    std::printf("RedrawWindow of the whole window (frame, erase, all children, update now): %.2f ms; floor %.2f ms; "
                "target < 30 ms",
                skinned.Redraw, floor.Redraw);
    Verdict(skinned.Redraw, 30);
    std::printf("  of it: the window alone, frame and client without its children: %.2f ms; floor %.2f ms\n",
                skinned.RedrawAlone, floor.RedrawAlone);
    std::printf("CM_SKINSTART to CM_SKINDONE (the shown page's controls skinned, the other pages' wait for their "
                "showing), a fresh main window each round, beside the same window unskinned shown, painted and idle "
                "in the same round (%zu rounds):\n",
                start.ToDone.size());
    PrintSpread("CM_SKINSTART to CM_SKINDONE", start.ToDone);
    PrintSpread("  start message handled", start.Handled);
    PrintSpread("  window painted and idle", start.ToIdle);
    PrintSpread("floor: the unskinned window shown and idle", start.FloorShown);
    PrintRatio("skin start / floor, round by round", start.Ratios, SkinStartToFloor);
    std::printf("  of it: %d child windows created and %d control skins made while the start message was handled; "
                "floor: the unskinned window's controls all given their windows (%d created) %.2f ms\n",
                start.WindowsMade, start.ControlSkins, start.FloorWindowsMade, start.FloorHandles);
    std::printf("State box's 26-item drop list: CB_SHOWDROPDOWN to the list painted%s, %d blocks of %d drops, each on a "
                "fresh window, skinned and unskinned in turn:\n",
                drops.ListSkinned ? " with its skinned bar" : " (list NOT skinned)", dropBlocks, dropsPerBlock);
    if (drops.FloorListSkinned) std::printf("  (the floor's list was skinned: the floor is NOT a floor)\n");
    PrintSpread("skinned", drops.Skinned);
    PrintSpread("floor: unskinned", drops.Floor);
    PrintRatio("skinned / floor, block by block (medians)", drops.Ratios, DropToFloor);
    std::printf("Page switches, each tab's median (one window each, the floor's first):\n");
    std::vector<double> all, allFloor;
    for (size_t tab = 0; tab < skinned.Tabs.size(); ++tab) {
        if (skinned.Tabs[tab] < 0) continue;
        std::printf("  click on tab %zu to its page painted: %.2f ms; floor %.2f ms\n", tab, skinned.Tabs[tab],
                    tab < floor.Tabs.size() ? floor.Tabs[tab] : -1.0);
        all.push_back(skinned.Tabs[tab]);
        if (tab < floor.Tabs.size()) allFloor.push_back(floor.Tabs[tab]);
    }
    const double slowest = all.empty() ? -1 : *std::max_element(all.begin(), all.end());
    std::printf("Page switch, click on a tab to the page painted, slowest tab's median: %.2f ms; floor %.2f ms; "
                "target < 30 ms",
                slowest, allFloor.empty() ? -1.0 : *std::max_element(allFloor.begin(), allFloor.end()));
    Verdict(slowest, 30);
    return 0;
}
