// Prints what painting one skinned push button costs with our skin: the whole paint of a 75 x 25
// button into a memory DC (face, caption, focus rectangle) and onto its window, and the same for
// a bit button with a glyph. Asserts nothing.
#include <cstdio>
#include <memory>

#include "framework/controls/Buttons.h"
#include "framework/controls/ControlsScope.h"
#include "framework/controls/ExtCtrls.h"
#include "skin/controls/SkinBitButton.h"
#include "skin/window/SkinData.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/BenchTiming.h"

namespace {

constexpr int kPaints = 200;

// Milliseconds per paint, the median of several runs of kPaints.
double MsPerPaint(const std::function<void()>& paint) {
    return benchtiming::MedianMsPerCall(9, kPaints, [&](int) { paint(); }, [] { GdiFlush(); });
}

}  // namespace

int main() {
    TControlsScope scope;
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    TLocal<TPanel> root(nullptr);
    root.SetParentWindow(window.get());
    root.SetBounds(0, 0, 200, 100);
    const std::unique_ptr<TSkinData> skinData = LoadOurSkinData();
    TTestSkinList list;

    auto* button = new TButton(&root);
    button->SetParent(&root);
    button->SetBounds(10, 10, 75, 25);
    button->SetCaption(L"Gerar");
    auto* skin = new TSkinButton(button);
    skin->InitControl(&list, skinData.get(), false, nullptr);
    button->SetFocus();

    TBitmap glyph(36, 18);
    glyph.Canvas().Brush().SetColor(clFuchsia);
    glyph.Canvas().FillRect(Rect(0, 0, 36, 18));
    glyph.Canvas().Brush().SetColor(clGreen);
    glyph.Canvas().FillRect(Rect(3, 3, 15, 15));
    auto* bitButton = new TBitBtn(&root);
    bitButton->SetParent(&root);
    bitButton->SetBounds(100, 10, 75, 25);
    bitButton->SetCaption(L"OK");
    bitButton->SetGlyph(glyph);
    bitButton->SetNumGlyphs(2);
    auto* bitSkin = new TSkinBitButton(bitButton);
    bitSkin->InitControl(&list, skinData.get(), false, nullptr);

    TBitmap target(75, 25);
    const TRect rect = Rect(0, 0, 75, 25);
    const double memory = MsPerPaint([&] { skin->PaintControl(target.Canvas().Handle(), rect); });
    const double onWindow = MsPerPaint([&] { skin->PaintWindow(nullptr); });
    const double bitMemory = MsPerPaint([&] { bitSkin->PaintControl(target.Canvas().Handle(), rect); });
    std::printf("One skinned 75 x 25 push button painted with our skin: %.3f ms into a memory DC, %.3f ms onto its "
                "window (target < 0.5 ms)\n",
                memory, onWindow);
    std::printf("One skinned bit button with a glyph: %.3f ms into a memory DC\n", bitMemory);
    return 0;
}
