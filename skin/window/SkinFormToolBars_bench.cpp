// Figures of a skinned tool bar laid out as the report preview's (15 tool buttons of 34 x 30, 11
// of them resting, on a window 1024 pixels wide) with our skin: one repaint of the bar on its window,
// with its buttons, beside the same bar unskinned; and the skin's drawing alone, the gradient over the
// bar and one resting button's face, on the window's DC and on a memory DC. Asserts nothing.
#include <cstdio>
#include <vector>

#include "framework/controls/ToolBar.h"
#include "framework/forms/Forms.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinMessages.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/BenchTiming.h"
#include "testing/Foreground.h"

namespace {

// How many timed runs each median is taken over.
constexpr int kRuns = 41;

// Dispatches everything queued, so the paints from showing and from the skin's start are done
// before timing begins.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

double RepaintMs(HWND window) {
    return benchtiming::MedianMs(kRuns, [window] {
        // RDW_UPDATENOW paints within the call, and GdiFlush sends any batched GDI work so the
        // time includes the drawing itself.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GdiFlush();
    });
}

}  // namespace

int main() {
    TApplicationScope scope;
    TLocal<TSkinData> skin(nullptr);
    const std::vector<Byte> packed = OurPackedSkin();
    skin.SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    // A skin that does not load ends the run with 1.
    if (!skin.LoadSkin()) return 1;
    TForm* form = nullptr;
    Application().CreateForm(form);
    form->SetBounds(0, 0, 1024, 700);
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    bar->SetButtonWidth(34);
    bar->SetButtonHeight(30);
    std::vector<TToolButton*> buttons;
    // 19 entries: 15 buttons and 4 separators.
    for (TToolButtonStyle style : {tbsCheck, tbsCheck, tbsCheck, tbsSeparator, tbsButton, tbsButton, tbsButton,
                                   tbsButton, tbsSeparator, tbsButton, tbsButton, tbsSeparator, tbsButton, tbsButton,
                                   tbsButton, tbsButton, tbsButton, tbsSeparator, tbsButton}) {
        auto* b = new TToolButton(form);
        b->SetParent(bar);
        b->SetStyle(style);
        buttons.push_back(b);
    }
    form->Show();
    testing_support::BringToFront(form->Handle());
    Pump();
    const HWND window = bar->Handle();
    // The unskinned figure, taken before the skin manager or skin exist.
    const double floor = RepaintMs(window);

    CreateSkinManager();
    auto* skinned = new TSkinForm(form);
    skinned->SetWindowHandle(form->Handle());
    skinned->AttachForm(&skin, form);
    // Sent rather than posted, so the start runs inside this call; the pump then runs what it left
    // queued.
    SendMessageW(form->Handle(), CM_SKINSTART, 0, 1000);
    Pump();
    const double whole = RepaintMs(window);
    std::printf("The preview's tool bar (%d x %d) repainted on its window: %.3f ms skinned (our skin), %.3f ms "
                "unskinned (medians of %d)\n",
                bar->Width(), bar->Height(), whole, floor, kRuns);

    // The first plain button of the bar.
    TToolButton* resting = buttons[4];
    bool defaultDraw = true;
    TBitmap memory(bar->Width(), bar->Height(), pf24bit);
    for (bool onWindow : {true, false}) {
        // The window DC is taken on both passes and released at the end of each.
        const UniqueWindowDC windowDC = ClientDC(window);
        const HDC dc = onWindow ? windowDC.get() : memory.Canvas().Handle();
        const double gradient = benchtiming::MedianMs(kRuns, [&] {
            // The handlers draw on the bar's canvas, so its handle is pointed at the DC being
            // measured and reset after each run.
            bar->Canvas().SetHandle(dc);
            // xoToolbarBK is excluded only around the call so the gradient is drawn, and it is
            // always included again afterwards.
            skin.SetOptions(skin.Options().Exclude(xoToolbarBK));
            skinned->ToolBars().BarCustomDraw(bar, bar->ClientRect(), defaultDraw);
            skin.SetOptions(skin.Options().Include(xoToolbarBK));
            bar->Canvas().SetHandle(nullptr);
            GdiFlush();
        });
        const double face = benchtiming::MedianMs(kRuns, [&] {
            resting->Canvas().SetHandle(dc);
            // cdsDefault alone maps to frame 1, the resting face.
            skinned->ToolBars().ButtonCustomDraw(bar, resting, TCustomDrawState{cdsDefault}, defaultDraw);
            resting->Canvas().SetHandle(nullptr);
            GdiFlush();
        });
        std::printf("  on %s: the gradient over the bar %.3f ms, one resting button's face %.3f ms\n",
                    onWindow ? "the window's DC" : "a memory DC", gradient, face);
    }
    // Unskin takes the skin's handlers back from the bar before the object is deleted.
    skinned->Unskin();
    delete skinned;
    return 0;
}
