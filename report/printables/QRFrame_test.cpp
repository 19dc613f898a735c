/*
 * Tests the frame on a bitmap canvas with a recording export filter. It covers thickness at two
 * resolutions and which pixels the painted bars cover. A frame with no lines must change neither
 * pixels nor brush and pen. It checks which shapes each side combination exports and that an
 * opaque printable's background comes first. A band's frame must reach the filter only once the
 * band has a report, and a filter failure must escape PaintFrame.
 */
#include "report/printables/QRFrame.h"

#include <gmock/gmock.h>

#include "framework/graphics/Bitmap.h"
#include "report/printables/QRTestPanels_test.h"

namespace {

// An inch is 254 tenths of a millimetre, so these factors give 96 or 600 device units per inch.
constexpr Extended At96 = 96 / 254.0L;  // device units per 0.1 mm
constexpr Extended At600 = 600 / 254.0L;

struct ThicknessCase {
    int Width;
    Extended Factor;
    int Thickness;
};

// The comments give the thickness before rounding, which is the width times dots per inch over 72.
const ThicknessCase thicknesses[] = {
    {1, At96, 1},             // 1.333
    {1, At600, 8},            // 8.333
    {2, At96, 3},             // 2.667
    {0, At96, 0},             // no line
    {-1, At600, 1},           // the thinnest line
    {1, 30 / 254.0L, 1},      // 0.417 rounds to 0, but a line is never thinner than 1
};

TEST(Frame, ThicknessFollowsTheDeviceResolution) {
    for (const ThicknessCase& c : thicknesses) {
        TQRFrame frame;
        frame.SetWidth(c.Width);
        EXPECT_EQ(frame.VerticalThickness(c.Factor), c.Thickness) << "width " << c.Width;
        EXPECT_EQ(frame.HorizontalThickness(c.Factor), c.Thickness) << "width " << c.Width;
    }
}

TEST(Frame, PaintsABarPerSideThatIsOn) {
    TBitmap bitmap(40, 40);
    bitmap.Canvas().Brush().SetColor(clWhite);
    bitmap.Canvas().FillRect(Rect(0, 0, 40, 40));
    TQRFrame frame;
    frame.SetColor(clRed);
    frame.SetWidth(2);  // 3 pixels at 96 per inch
    frame.SetDrawTop(true);
    frame.SetDrawRight(true);
    // The top bar covers rows 5 to 7 and the right bar columns 32 to 34, since 35 - 3 = 32. The
    // checks probe each bar and the first pixel past it.
    frame.PaintFrame(bitmap.Canvas(), Rect(5, 5, 35, 35), At96, At96);
    TCanvas& c = bitmap.Canvas();
    EXPECT_EQ(c.Pixels(20, 5), clRed);
    EXPECT_EQ(c.Pixels(20, 7), clRed);
    EXPECT_EQ(c.Pixels(20, 8), clWhite);
    EXPECT_EQ(c.Pixels(34, 20), clRed);
    EXPECT_EQ(c.Pixels(32, 20), clRed);
    EXPECT_EQ(c.Pixels(31, 20), clWhite);
    EXPECT_EQ(c.Pixels(5, 20), clWhite) << "left is off";
    EXPECT_EQ(c.Pixels(20, 34), clWhite) << "bottom is off";
}

TEST(Frame, AFrameWithoutLinesLeavesTheCanvasAsItWas) {
    TBitmap bitmap(20, 20);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(clBlue);
    c.FillRect(Rect(0, 0, 20, 20));
    c.Pen().SetColor(clLime);
    TQRFrame frame;
    frame.SetColor(clRed);
    // No side is on, so PaintFrame must leave the pixels alone and must not set the brush or pen.
    frame.PaintFrame(c, Rect(2, 2, 18, 18), At96, At96);
    EXPECT_EQ(c.Pixels(2, 2), clBlue);
    EXPECT_EQ(c.Brush().Color(), clBlue);
    EXPECT_EQ(c.Brush().Style(), bsSolid);
    EXPECT_EQ(c.Pen().Color(), clLime);
}

// Each case lists the sides switched on, the width in points and the shapes the filter must
// record, in order.
struct ExportCase {
    const char* Name;
    bool Top, Bottom, Left, Right;
    int Width;
    std::vector<TPlacedShape> Expected;
};

// The frame of a report around (10, 20)-(110, 70) at 96 pixels per inch.
const ExportCase exports[] = {
    {"four sides: one rectangle", true, true, true, true, 1,
     {{qrsRectangle, 10, 20, Rect(10, 20, 110, 70), bsClear, psSolid, 1}}},
    {"top", true, false, false, false, 1, {{qrsHorLine, 10, 20, Rect(10, 20, 110, 21), bsClear, psSolid, 1}}},
    {"bottom", false, true, false, false, 1, {{qrsHorLine, 10, 69, Rect(10, 70, 110, 71), bsClear, psSolid, 1}}},
    {"left", false, false, true, false, 1, {{qrsVertLine, 10, 20, Rect(10, 20, 11, 70), bsClear, psSolid, 1}}},
    {"right", false, false, false, true, 1, {{qrsVertLine, 109, 20, Rect(109, 20, 110, 70), bsClear, psSolid, 1}}},
    {"top and left, 3 points", true, false, true, false, 3,
     {{qrsHorLine, 10, 20, Rect(10, 20, 110, 24), bsClear, psSolid, 4},
      {qrsVertLine, 10, 20, Rect(10, 20, 14, 70), bsClear, psSolid, 4}}},
    {"width 0: nothing, as it prints", true, true, true, true, 0, {}},
    {"no sides", false, false, false, false, 1, {}},
};

// At 96 per inch, width 3 gives 96/72*3 = 4, so both lines are 4 thick with pen 4. The bottom line
// of width 1 is placed at 70 - 1 = 69.
TEST(Frame, ExportsTheLinesItPrints) {
    for (const ExportCase& c : exports) {
        // A fresh report and filter per case keep Placed to that case's shapes.
        TLocal<TTestReport> report(nullptr);
        TRecordingFilter filter;
        report.Filter = &filter;
        // The frame's parent is the report itself, the last of the three ways ExportFrame finds a
        // report.
        TQRFrame frame(&report);
        frame.SetDrawTop(c.Top);
        frame.SetDrawBottom(c.Bottom);
        frame.SetDrawLeft(c.Left);
        frame.SetDrawRight(c.Right);
        frame.SetWidth(c.Width);
        TBitmap bitmap(120, 80);
        frame.PaintFrame(bitmap.Canvas(), Rect(10, 20, 110, 70), At96, At96);
        EXPECT_EQ(filter.Placed, c.Expected) << c.Name;
    }
}

TEST(Frame, AnOpaquePrintableExportsItsBackgroundFirst) {
    TLocal<TTestReport> report(nullptr);
    TRecordingFilter filter;
    report.Filter = &filter;
    // The printable starts out opaque here, so the first painting exports a solid, penless
    // background rectangle ahead of the top line.
    auto printable = std::make_unique<TQRPrintable>(nullptr);
    printable->SetParent(&report);
    printable->Frame()->SetDrawTop(true);
    TBitmap bitmap(120, 80);
    printable->Frame()->PaintFrame(bitmap.Canvas(), Rect(10, 20, 110, 70), At96, At96);
    std::vector<TPlacedShape> expected = {
        {qrsRectangle, 10, 20, Rect(10, 20, 110, 70), bsSolid, psClear, 1},
        {qrsHorLine, 10, 20, Rect(10, 20, 110, 21), bsClear, psSolid, 1}};
    EXPECT_EQ(filter.Placed, expected);

    filter.Placed.clear();
    printable->SetTransparent(true);
    printable->Frame()->PaintFrame(bitmap.Canvas(), Rect(10, 20, 110, 70), At96, At96);
    // Once the printable is transparent, only the line remains, the same shape as before.
    EXPECT_EQ(filter.Placed, std::vector<TPlacedShape>(expected.begin() + 1, expected.end()));
}

TEST(Frame, ABandsFrameGoesToItsReportsFilter) {
    TLocal<TTestReport> report(nullptr);
    TLocal<TTestBand> band(nullptr);
    TRecordingFilter filter;
    report.Filter = &filter;
    TQRFrame frame(&band);
    frame.SetDrawLeft(true);
    TBitmap bitmap(120, 80);
    frame.PaintFrame(bitmap.Canvas(), Rect(10, 20, 110, 70), At96, At96);
    EXPECT_TRUE(filter.Placed.empty()) << "the band is on no report";
    // Giving the band a report makes the next painting export its one left line.
    band.Report = &report;
    frame.PaintFrame(bitmap.Canvas(), Rect(10, 20, 110, 70), At96, At96);
    EXPECT_EQ(filter.Placed.size(), 1u);
}

TEST(Frame, AFailingExportFailsThePainting) {
    TLocal<TTestReport> report(nullptr);
    TRecordingFilter filter;
    // The failure raised by the filter must reach the caller of PaintFrame as EWriteError.
    filter.Fail = true;
    report.Filter = &filter;
    TQRFrame frame(&report);
    frame.SetDrawTop(true);
    TBitmap bitmap(120, 80);
    EXPECT_THROW(frame.PaintFrame(bitmap.Canvas(), Rect(10, 20, 110, 70), At96, At96), EWriteError);
}

}  // namespace
