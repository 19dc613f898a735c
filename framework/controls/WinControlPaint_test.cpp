#include <gtest/gtest.h>

#include "testing/ControlTestSupport.h"
#include "testing/TestPixels.h"

namespace {

// A background erase asked of a control that has no window yet fills the control's own client
// area, never a rectangle read from no window.
TEST(WinControlPaint, EraseWithoutAWindowFillsTheControlsArea) {
    TLocal<TTestRoot> root(nullptr);
    root.SetVisible(false);
    root.SetColor(clRed);
    root.SetBounds(0, 0, 12, 8);
    auto image = WhiteBitmap(30, 20);
    EXPECT_EQ(root.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(image->Canvas().Handle()), 0), 1);
    EXPECT_FALSE(root.HandleAllocated());
    EXPECT_EQ(DibPixel(*image, 0, 0), clRed);
    EXPECT_EQ(DibPixel(*image, 11, 7), clRed);
    EXPECT_EQ(DibPixel(*image, 12, 7), clWhite);
    EXPECT_EQ(DibPixel(*image, 11, 8), clWhite);
}

}  // namespace
