// Figures of the skinned frame, each printed beside its target; asserts nothing.
//  - PaintNonClient of a form the size of Folhavida's main window (client 506 x 431 under a menu
//    bar) with an icon, with our skin, active: on the window's own DC (what every WM_NCPAINT costs) and into a
//    bitmap of the window's size (the off-screen part alone). Beside it the floor: the same form
//    unskinned, its own frame repainted by the system.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "framework/controls/Menus.h"
#include "framework/forms/Forms.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/Foreground.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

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

template <class Work>
double MedianMs(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(Ms(start));
    }
    return Median(times);
}

struct TFigures {
    double WindowDC, Bitmap, Floor;
    int Width, Height;
};

TFigures PaintNonClientMs(int runs) {
    TApplicationScope scope;
    TLocal<TSkinData> skin(nullptr);
    const std::vector<Byte> packed = OurPackedSkin();
    skin.SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    if (!skin.LoadSkin()) return {-1, -1, -1, 0, 0};
    TForm* form = nullptr;
    Application().CreateForm(form);
    form->SetCaption(L"Folhavida - Currículo");
    auto* menu = new TMainMenu(form);
    for (const wchar_t* caption : {L"&Arquivo", L"&Editar", L"&Ajuda"}) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    form->SetMenu(menu);
    form->SetBounds(40, 40, 600, 500);
    form->SetClientWidth(506);
    form->SetClientHeight(431);
    form->Show();
    testing_support::BringToFront(form->Handle());
    Pump();
    const HWND window = form->Handle();
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_APPLICATION)));
    const double floor = MedianMs(runs, [window] {
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    });

    CreateSkinManager();  // the frame is composed in its scratch bitmap
    auto* skinned = new TSkinForm(form);
    skinned->SetWindowHandle(window);
    skinned->AttachForm(&skin, form);
    SendMessageW(window, CM_SKINSTART, 0, 1000);
    Pump();
    RECT outer;
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    skinned->Frame().Paint(nullptr);  // the first paint makes the off-screen title bar
    const double onWindow = MedianMs(runs, [skinned] { skinned->Frame().Paint(nullptr); });
    TBitmap target(width, height, pf24bit);
    const double onBitmap = MedianMs(runs, [&] { skinned->Frame().Paint(target.Canvas().Handle()); });
    return {onWindow, onBitmap, floor, width, height};
}

}  // namespace

int main() {
    const TFigures f = PaintNonClientMs(201);
    std::printf("PaintNonClient of the main window's size (%d x %d, our skin, active): %.3f ms on the window's DC, "
                "%.3f ms into a bitmap; floor (the unskinned form's own frame repainted by the system) %.3f ms "
                "(medians of 201; target < 2 ms)\n",
                f.Width, f.Height, f.WindowDC, f.Bitmap, f.Floor);
    return 0;
}
