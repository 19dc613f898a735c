#include "hints/HintDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "hints/HintRenderer.h"
#include "hints/HintShapes.h"
#include "hints/HintTestForm_test.h"
#include "hints/NewDesign.h"
#include "testing/ControlTestSupport.h"

namespace {

std::unique_ptr<TBitmap> ScreenShot(const TRect& r) {
    auto image = WhiteBitmap(r.Width(), r.Height());
    const auto screen = ScreenDC();
    BitBlt(image->Canvas().Handle(), 0, 0, r.Width(), r.Height(), screen.get(), r.Left, r.Top, SRCCOPY);
    return image;
}

TRect WindowRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

// Within the ellipse in r grown by a margin that allows for the edge's antialiasing-free steps
// (a negative margin: well inside it).
bool InEllipse(const TRect& r, int x, int y, int margin = 2) {
    const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    const double a = r.Width() / 2.0 + margin, b = r.Height() / 2.0 + margin;
    const double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / b;
    return dx * dx + dy * dy <= 1;
}

bool InBox(const THintTriangle& t, int x, int y) {
    int left = t[0].X, right = t[0].X, top = t[0].Y, bottom = t[0].Y;
    for (const TPoint& p : t) {
        left = std::min(left, p.X), right = std::max(right, p.X);
        top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    }
    return x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
}

// Within the triangle grown by a pixel and a half.
bool NearTriangle(const THintTriangle& t, int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    const double area = static_cast<double>(t[1].X - t[0].X) * (t[2].Y - t[0].Y) -
                        static_cast<double>(t[1].Y - t[0].Y) * (t[2].X - t[0].X);
    for (int i = 0; i < 3; ++i) {
        const TPoint a = t[i], b = t[(i + 1) % 3];
        const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
        if (length == 0) continue;
        const double side = (dx * (py - a.Y) - dy * (px - a.X)) / length;  // signed distance
        if ((area >= 0 ? side : -side) < -1.5) return false;
    }
    return true;
}

// A pixel of a bubble hint's window that neither the bubble, its wedge nor their shadows cover.
bool OutsideTheBubble(const THintGeometry& g, THintPosition corner, int x, int y) {
    return !InEllipse(g.Body, x, y) && !InEllipse(g.Shadow, x, y) && !InBox(LinkArrow(g, corner, hiBubble), x, y) &&
           !InBox(LinkArrowShadow(g, corner, hiBubble), x, y);
}

bool SamePixels(TBitmap& a, TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (DibPixel(a, x, y) != DibPixel(b, x, y)) return false;
    return true;
}

// Rests the real pointer on the control and tells the application the mouse moved there.
void RestMouseOn(TWinControl& control, TPoint at) {
    const TPoint over = control.ClientToScreen(at);
    SetCursorPos(over.X, over.Y);
    ASSERT_TRUE(PumpUntil([&] {
        POINT now;
        return GetCursorPos(&now) && now.x == over.X && now.y == over.Y;
    })) << "the pointer did not reach the control";
    SendMessageW(control.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.X, at.Y));
}

// A styled hint window that points where the test says.
class TPointedHint : public TNewDesign {
    FV_CLASS(TPointedHint, TNewDesign)
public:
    explicit TPointedHint(TComponent* owner) : TNewDesign(owner) {}
    TPoint At;

protected:
    TPoint CursorPos() const override { return At; }
};

TEST(HintDesignScreen, TheStyledHintShowsAtItsPlaceOverTheScreenUnderIt) {
    TTestHintForm* form = nullptr;
    Application().CreateForm(form);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->Handle()) && !GetUpdateRect(form->Handle(), nullptr, FALSE); }));
    Application().SetHintPause(1);
    Application().SetHintHidePause(0);  // stays until the test is done with it
    const HWND foreground = GetForegroundWindow();
    const TRect screen = Rect(0, 0, Screen().Width(), Screen().Height());
    // What the screen shows before the hint, once the form has reached it.
    std::unique_ptr<TBitmap> before;
    const TRect formRect = WindowRect(form->Handle());
    PumpUntil([&] {
        before = ScreenShot(screen);
        return DibPixel(*before, formRect.Left + 30, formRect.Bottom - 10) == static_cast<TColor>(ColorToRGB(clBtnFace));
    });

    ASSERT_NO_FATAL_FAILURE(RestMouseOn(*form->Edit1, Point(5, 5)));
    auto* window = dynamic_cast<TNewDesign*>(Application().HintWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        return window->HandleAllocated() && IsWindowVisible(window->Handle()) &&
               !GetUpdateRect(window->Handle(), nullptr, FALSE);
    })) << "no hint was shown";
    const HWND h = window->Handle();

    // Where the sizes and the placement put it.
    const String text = L"Digite o seu nome completo";
    const THintDesign& design = *form->HintDesign1;
    THintSizeRequest request;
    request.Style = design.HintStyle();
    request.Link = design.LinkStyle();
    request.Border = design.Border();
    request.Shadow = design.Shadow();
    request.ShadowWidth = design.ShadowWidth();
    request.TextRect = window->CalcHintRect(Screen().Width(), text);
    request.TextLength = static_cast<int>(text.size());
    const THintSize size = HintWindowSize(request);
    const THintPlace place = PlaceHint(design.Position(), form->Edit1->ClientToScreen(Point(5, 5)), size.Width,
                                       size.Height, Screen().Width(), Screen().Height());
    const TRect shown = WindowRect(h);
    EXPECT_EQ(shown, Bounds(place.X, place.Y, size.Width, size.Height));
    EXPECT_EQ(window->Corner(), place.Corner);
    EXPECT_NE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetForegroundWindow(), foreground) << "the hint took the activation";
    const UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetWindowRgn(h, region.get()), ERROR) << "the hint window has a region";

    // The body's colour at its middle tells that the hint has reached the screen.
    const THintGeometry g = HintGeometry(place.Corner, design.HintStyle(), size.Width, size.Height, size.LinkHeight,
                                         design.Shadow(), design.ShadowWidth());
    const TPoint middle = Point(g.Body.Width() / 2, g.Body.Top + 3);
    std::unique_ptr<TBitmap> first;
    ASSERT_TRUE(PumpUntil([&] {
        first = ScreenShot(shown);
        return DibPixel(*first, middle.X, middle.Y) == static_cast<TColor>(ColorToRGB(clInfoBk));
    })) << "the hint's body never showed on the screen";
    int outside = 0, changed = 0;
    std::string firstChanged;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            if (!OutsideTheBubble(g, place.Corner, x, y)) continue;
            ++outside;
            if (DibPixel(*first, x, y) == DibPixel(*before, shown.Left + x, shown.Top + y)) continue;
            if (changed++ == 0) firstChanged = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_GT(outside, 20);
    EXPECT_EQ(changed, 0) << "pixels outside the bubble differ from the screen before it, the first at ("
                          << firstChanged << ")";

    // Painted again, it shows the same (the shadow is not darkened twice).
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    std::unique_ptr<TBitmap> second;
    EXPECT_TRUE(PumpUntil([&] {
        second = ScreenShot(shown);
        return SamePixels(*first, *second);
    }, 3000)) << "a second paint differs from the first";
    if (getenv("HOLD")) PumpMessagesFor(8000);
    Application().CancelHint();
}

// The main form over the whole screen with an edit near each corner: the bubble hint with its
// wedge and shadow as a person sees it at each corner. Each picture ("screens") is the screen
// around the hint with a red cross where the pointer rests. On the screen the window lies where
// the sizes and the placement put it, wholly on the screen, and its shadow is the screen under
// it darkened.
//
// The hint window is the test's own, told where the pointer rests, with the application's
// hints off: a pointer moved by a program reaches the screen a moment later than the system
// reports it, so a hint would now and then read its last place. The first test covers the way
// through the application and the real pointer.
TEST(HintDesignScreen, TheBubbleHintNearEachCornerOfTheScreen) {
    TTestHintForm* form = nullptr;
    Application().CreateForm(form);
    const int screenWidth = Screen().Width(), screenHeight = Screen().Height();
    form->SetBounds(0, 0, screenWidth, screenHeight);
    form->Show();
    const int right = form->ClientWidth() - 160, bottom = form->ClientHeight() - 31;
    struct TCorner {
        const wchar_t* Name;
        int Left, Top;  // of the edit
        TPoint At;      // where the pointer rests on it
        TEdit* Edit = nullptr;
    };
    TCorner corners[] = {{L"top-left", 10, 10, Point(5, 5)},
                         {L"top-right", right, 10, Point(145, 5)},
                         {L"bottom-left", 10, bottom, Point(5, 16)},
                         {L"bottom-right", right, bottom, Point(145, 16)}};
    for (TCorner& corner : corners) {
        corner.Edit = corner.Left == 10 && corner.Top == 10 ? form->Edit1 : new TEdit(form);
        corner.Edit->SetParent(form);
        corner.Edit->SetBounds(corner.Left, corner.Top, 150, 21);
    }
    const auto painted = [](TWinControl& control) {
        return IsWindowVisible(control.Handle()) && !GetUpdateRect(control.Handle(), nullptr, FALSE);
    };
    ASSERT_TRUE(PumpUntil([&] {
        return painted(*form) && std::all_of(std::begin(corners), std::end(corners),
                                             [&](const TCorner& c) { return painted(*c.Edit); });
    }));
    Application().SetShowHint(false);
    const TRect screen = Rect(0, 0, screenWidth, screenHeight);
    std::unique_ptr<TBitmap> before;
    const TPoint face = form->ClientToScreen(Point(form->ClientWidth() / 2, form->ClientHeight() / 2));
    ASSERT_TRUE(PumpUntil([&] {
        before = ScreenShot(screen);
        return DibPixel(*before, face.X, face.Y) == static_cast<TColor>(ColorToRGB(clBtnFace));
    })) << "the form never reached the screen";

    const THintDesign& design = *form->HintDesign1;
    const String text = form->Edit1->Hint();
    TLocal<TPointedHint> hintWindow(nullptr);
    TPointedHint* window = &hintWindow;
    window->Font()->Assign(*design.Font());  // as the component gives the application's window
    for (const TCorner& corner : corners) {
        SCOPED_TRACE(testing::Message() << String(corner.Name));
        THintSizeRequest request;
        request.Style = design.HintStyle();
        request.Link = design.LinkStyle();
        request.Border = design.Border();
        request.Shadow = design.Shadow();
        request.ShadowWidth = design.ShadowWidth();
        request.TextRect = window->CalcHintRect(screenWidth, text);
        request.TextLength = static_cast<int>(text.size());
        const THintSize size = HintWindowSize(request);
        const TPoint cursor = corner.Edit->ClientToScreen(corner.At);
        const THintPlace place = PlaceHint(design.Position(), cursor, size.Width, size.Height, screenWidth, screenHeight);
        window->At = cursor;
        window->ActivateHint(request.TextRect, text);
        ASSERT_TRUE(PumpUntil([&] { return painted(*window); })) << "the hint was not shown";
        const TRect shown = WindowRect(window->Handle());
        EXPECT_EQ(shown, Bounds(place.X, place.Y, size.Width, size.Height));
        EXPECT_EQ(window->Corner(), place.Corner);
        EXPECT_TRUE(shown.Left >= 0 && shown.Top >= 0 && shown.Right <= screenWidth && shown.Bottom <= screenHeight)
            << "the hint reaches past the screen";

        const THintGeometry g = HintGeometry(place.Corner, design.HintStyle(), size.Width, size.Height,
                                             size.LinkHeight, design.Shadow(), design.ShadowWidth());
        const TPoint middle = Point(shown.Left + g.Body.Width() / 2, shown.Top + g.Body.Top + 3);
        std::unique_ptr<TBitmap> now;
        ASSERT_TRUE(PumpUntil([&] {
            now = ScreenShot(screen);
            return DibPixel(*now, middle.X, middle.Y) == static_cast<TColor>(ColorToRGB(clInfoBk));
        })) << "the hint's body never showed on the screen";
        // The shadow's own pixels, well inside its ellipse and clear of the body, the wedge and
        // the wedge's shadow, are the screen under them darkened.
        int shadow = 0, wrong = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x) {
                if (!InEllipse(g.Shadow, x, y, -2) || InEllipse(g.Body, x, y) ||
                    NearTriangle(LinkArrow(g, place.Corner, hiBubble), x, y) ||
                    NearTriangle(LinkArrowShadow(g, place.Corner, hiBubble), x, y))
                    continue;
                ++shadow;
                const TColor under = DibPixel(*before, shown.Left + x, shown.Top + y);
                if (DibPixel(*now, shown.Left + x, shown.Top + y) != DarkenColor(under, -design.ShadowIntensity()))
                    ++wrong;
            }
        EXPECT_GT(shadow, 50);
        EXPECT_EQ(wrong, 0) << "of " << shadow << " pixels of the shadow";

        // The picture: the hint and the pointer with some of the form around them.
        const TRect area = Rect(std::max(0, std::min(shown.Left, cursor.X) - 40),
                                std::max(0, std::min(shown.Top, cursor.Y) - 40),
                                std::min(screenWidth, std::max(shown.Right, cursor.X) + 40),
                                std::min(screenHeight, std::max(shown.Bottom, cursor.Y) + 40));
        TBitmap picture(area.Width(), area.Height(), pf24bit);
        BitBlt(picture.Canvas().Handle(), 0, 0, area.Width(), area.Height(), now->Canvas().Handle(), area.Left,
               area.Top, SRCCOPY);
        picture.Canvas().Brush().SetColor(clRed);
        const TPoint mark = Point(cursor.X - area.Left, cursor.Y - area.Top);
        picture.Canvas().FillRect(Rect(mark.X - 6, mark.Y, mark.X + 7, mark.Y + 1));
        picture.Canvas().FillRect(Rect(mark.X, mark.Y - 6, mark.X + 1, mark.Y + 7));
        SaveScreenshot(picture, corner.Name);
    }
    window->ReleaseHint();
}

TEST(HintDesignScreen, WithoutTheComponentThePlainHintShows) {
    TLocal<TForm> form(nullptr);
    form.SetBounds(120, 120, 300, 150);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(20, 40, 200, 21);
    edit->SetHint(L"Digite o seu nome completo");
    edit->SetShowHint(true);
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form.Handle()); }));
    Application().SetHintPause(1);
    ASSERT_NO_FATAL_FAILURE(RestMouseOn(*edit, Point(5, 5)));
    ASSERT_TRUE(PumpUntil([&] {
        THintWindow* window = Application().HintWindow();
        return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->Handle());
    })) << "no hint was shown";
    EXPECT_EQ(Application().HintWindow()->ClassType(), THintWindow::StaticClass());
    Application().CancelHint();
}

}  // namespace
