// Figures of the main window's progress bar (222 x 21) with our skin: a new position set, which
// the system control repaints at once, skinned and unskinned; the skin's paint alone into a memory
// DC; and the two questions a paint asks its control. Asserts nothing.
#include <cstdio>
#include <functional>
#include <memory>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ControlsScope.h"
#include "framework/controls/ExtCtrls.h"
#include "skin/controls/SkinProgress.h"
#include "skin/window/SkinData.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/BenchTiming.h"

#include <commctrl.h>  // after the Windows headers

namespace {

constexpr int kTimes = 200;

// Milliseconds per call, the median of several runs of kTimes.
double MsPer(const std::function<void(int)>& work) {
    return benchtiming::MedianMsPerCall(9, kTimes, work, [] { GdiFlush(); });
}

}  // namespace

int main() {
    TControlsScope scope;
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 300, 80, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    TLocal<TPanel> root(nullptr);
    root.SetParentWindow(window.get());
    root.SetBounds(0, 0, 300, 80);
    auto* bar = new TProgressBar(&root);
    bar->SetParent(&root);
    bar->SetBounds(20, 20, 222, 21);
    bar->HandleNeeded();
    UpdateWindow(window.get());
    // The positions the résumé's generation goes through, over and over.
    const auto setPosition = [bar](int i) { bar->SetPosition(8 * (i % 13)); };
    const double floor = MsPer(setPosition);

    const std::unique_ptr<TSkinData> skinData = LoadOurSkinData();
    TTestSkinList list;
    auto* skin = new TSkinProgress(bar);
    skin->InitControl(&list, skinData.get(), false, nullptr);
    bar->Repaint();
    const double skinned = MsPer(setPosition);
    TBitmap target(222, 21);
    const double memory = MsPer([&](int) { skin->PaintControl(target.Canvas().Handle(), Rect(0, 0, 222, 21)); });
    const double asked = MsPer([bar](int) {
        SendMessageW(bar->Handle(), PBM_GETPOS, 0, 0);
        SendMessageW(bar->Handle(), PBM_GETRANGE, FALSE, 0);
    });
    const double performed = MsPer([bar](int) {
        bar->Perform(PBM_GETPOS, 0, 0);
        bar->Perform(PBM_GETRANGE, FALSE, 0);
    });
    std::printf("The main window's progress bar (222 x 21), a new position set and painted: %.3f ms with our skin, "
                "%.3f ms unskinned\n",
                skinned, floor);
    std::printf("  the skin's paint into a memory DC %.3f ms; the position and range asked by messages sent %.3f ms, "
                "through the control's WindowProc %.3f ms\n",
                memory, asked, performed);
    return 0;
}
