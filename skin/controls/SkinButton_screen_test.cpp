/*
 * Screen tests for skinned push, bit and speed buttons and the media player: real windows in a
 * TestHost are skinned with the probe skin, and screen images are read back to check which face
 * frame, glyph or caption ink shows. Probe pixels encode the element and frame of the strip they
 * came from, so FaceFrameAt can tell which button face is on screen. The fixture creates a
 * controls scope only when none exists, parks the cursor, loads the probe skin with a rounded
 * "buttons" entry, and destroys the host before the skin data. Waits go through PumpUntil so that
 * asynchronous painting has finished before pixels are read.
 */
#include "skin/controls/SkinBitButton.h"
#include "skin/controls/SkinSpeedButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/controls/Buttons.h"
#include "framework/controls/ControlsScope.h"
#include "skin/window/SkinData.h"
#include "skin/controls/SkinMediaPlayer.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

// The probe element number that marks pixels from the buttons strip.
constexpr int kButtonsElement = 9;  // the probe skin's row of buttons.bmp

// Counts OnClick calls so a test can check that exactly one click happened.
struct ClickCounter : TObject {
    int Clicks = 0;
    void Clicked(TObject*) { ++Clicks; }
};

// Empty when the pixel is no probe colour, such as caption ink, glyph or magenta.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// The probe frame of the button strip at (x, y) of the window's client area; 0 when the pixel
// is no button face.
int FaceFrameAt(HWND window, int x, int y) {
    auto image = ScreenImage(window);
    const auto pixel = ProbeAt(*image, x, y);
    // A probe pixel of any other element also reads as 0, like a non-probe pixel.
    return pixel && pixel->Element == kButtonsElement ? pixel->Frame : 0;
}

// Rows of the image that hold ink (pixels that are neither a probe colour nor magenta) within
// columns left..right, as bands of consecutive rows: their widths of ink, top to bottom.
std::vector<int> InkBandWidths(TBitmap& image, int left, int right) {
    std::vector<int> widths;
    bool inBand = false;
    for (int y = 0; y < image.Height(); ++y) {
        // first = right and last = left - 1 start out as an empty range, so a row without ink
        // keeps last < first.
        int first = right, last = left - 1;
        for (int x = left; x < right; ++x) {
            const auto colour = static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y)));
            if (DecodeProbeColour(colour) || colour == 0xFF00FF) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
        // A row without ink closes the current band.
        if (last < first) {
            inBand = false;
            continue;
        }
        // A new band starts at width 0 and keeps its widest row: rows 5, 7 and 6 wide followed by
        // a blank row give a band of 7.
        if (!inBand) widths.push_back(0);
        inBand = true;
        widths.back() = std::max(widths.back(), last - first + 1);
    }
    return widths;
}

bool IsGrey(TColor colour) {
    // Grey means red, green and blue lie within 2 of each other.
    return std::abs(RedOf(colour) - GreenOf(colour)) <= 2 && std::abs(GreenOf(colour) - BlueOf(colour)) <= 2;
}

// The pointer well away from the test's windows, so that no control starts hot.
void ParkCursor() {
    // The bottom-right corner of the primary screen.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
}

bool MoveCursorTo(const TPoint& screen) {
    SetCursorPos(screen.X, screen.Y);
    // Waits until GetCursorPos reports the target; false when PumpUntil gives up first.
    return PumpUntil([&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == screen.X && now.y == screen.Y;
    });
}

class SkinButtonScreen : public ::testing::Test {
protected:
    SkinButtonScreen() {
        // A scope already created elsewhere is reused rather than nested.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        // The pointer is parked before the host exists, so no button starts out hot.
        ParkCursor();
        host_ = std::make_unique<TestHost>();
        TProbeSkinOptions options;
        // The buttons strip is made rounded, which the parent-background test relies on for its
        // corners.
        options.RoundedEntries = {"buttons"};
        skinData_ = LoadProbeSkinData(options);
    }
    ~SkinButtonScreen() override {
        // Controls and their skins go before the skin data they use.
        host_.reset();
        skinData_.reset();
    }

    template <class TSkin>
    TSkin* SkinOf(TControl* control) {
        // The control owns the skin as its owner, so nothing here deletes it.
        auto* skin = new TSkin(control);
        skin->InitControl(&list_, skinData_.get(), false, nullptr);
        return skin;
    }
    template <class T>
    T* AddButton(int left, int top, int width, int height, const String& caption) {
        auto* button = host_->Add<T>(left, top, width, height);
        button->SetCaption(caption);
        // Creates the window now, so Handle() and sent messages work at once.
        button->HandleNeeded();
        return button;
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinButtonScreen, TheFaceFollowsFocusHoverPressAndDisabling) {
    auto* button = AddButton<TButton>(20, 20, 100, 30, L"Botão");
    auto* other = AddButton<TButton>(20, 80, 100, 30, L"Outro");
    SkinOf<TSkinButton>(button);
    const HWND window = button->Handle();
    // Column 2, row 15 lies at the face's left edge, away from the caption, so only the strip's
    // frame is read there.
    const auto showsFrame = [&](int frame) { return PumpUntil([&] { return FaceFrameAt(window, 2, 15) == frame; }); };

    // Focus goes elsewhere first, so the button starts in its normal frame.
    other->SetFocus();
    EXPECT_TRUE(showsFrame(kSkinButtonNormal)) << FaceFrameAt(window, 2, 15);
    button->SetFocus();
    EXPECT_TRUE(showsFrame(kSkinButtonFocused)) << FaceFrameAt(window, 2, 15);
    // The real pointer must be over the button too; the sent WM_MOUSEMOVE alone sets Hot.
    ASSERT_TRUE(MoveCursorTo(button->ClientToScreen(Point(50, 15))));
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    EXPECT_TRUE(showsFrame(kSkinButtonHot)) << FaceFrameAt(window, 2, 15);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
    EXPECT_TRUE(showsFrame(kSkinButtonPressed)) << FaceFrameAt(window, 2, 15);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(50, 15));
    // After the release the pointer is still over the button, so the face goes back to hot, not
    // focused.
    EXPECT_TRUE(showsFrame(kSkinButtonHot)) << FaceFrameAt(window, 2, 15);
    ParkCursor();
    // Moving the real pointer away lets the tracked leave clear Hot, leaving the focused face.
    EXPECT_TRUE(showsFrame(kSkinButtonFocused)) << "the pointer left: " << FaceFrameAt(window, 2, 15);
    button->SetEnabled(false);
    EXPECT_TRUE(showsFrame(kSkinButtonDisabled)) << FaceFrameAt(window, 2, 15);
}

TEST_F(SkinButtonScreen, AClickIsAPressAndAReleaseOnTheButtonOrTheSpaceKey) {
    auto* button = AddButton<TButton>(20, 20, 100, 30, L"Clique");
    ClickCounter counter;
    button->OnClick = TNotifyEvent(&counter, &ClickCounter::Clicked);
    SkinOf<TSkinButton>(button);
    const HWND window = button->Handle();

    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetFocus(), window) << "a press gives the button the focus";
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // Pumping lets any queued messages from the click run before the count is checked.
    PumpMessages();
    EXPECT_EQ(counter.Clicks, 1) << "press and release inside";

    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // The leave clears Down, so the following release neither redraws nor clicks.
    SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    PumpMessages();
    EXPECT_EQ(counter.Clicks, 1) << "the pointer left between press and release";

    // Posted, not sent, so the keys go through the message loop to the control, which clicks on
    // its own.
    PostMessageW(window, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(window, WM_KEYUP, VK_SPACE, 0xC0390001);
    EXPECT_TRUE(PumpUntil([&] { return counter.Clicks == 2; })) << counter.Clicks;
    // Pumping again shows that the key-up brought no second click.
    PumpMessages();
    EXPECT_EQ(counter.Clicks, 2) << "the space key clicks once";
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinButtonScreen, TheFirstDoubleBarBreaksTheCaptionAndASecondStaysVisible) {
    auto* one = AddButton<TButton>(20, 20, 160, 50, L"Um||Dois");
    auto* two = AddButton<TButton>(200, 20, 160, 50, L"Um||Dois||Tres");
    auto* plain = AddButton<TButton>(20, 90, 160, 50, L"Dois");
    for (TButton* button : {one, two, plain}) SkinOf<TSkinButton>(button);
    PumpMessages();
    const auto bands = [](TButton* button) {
        auto image = ScreenImage(button->Handle());
        // Columns 6 to width - 6 skip the face's edges, so only caption ink is counted.
        return InkBandWidths(*image, 6, button->Width() - 6);
    };
    const std::vector<int> oneBands = bands(one), twoBands = bands(two), plainBands = bands(plain);
    ASSERT_EQ(oneBands.size(), 2u);
    // "Um||Dois||Tres" gives two lines, because only the first "||" breaks.
    ASSERT_EQ(twoBands.size(), 2u) << "only the first marker breaks the line";
    ASSERT_EQ(plainBands.size(), 1u);
    EXPECT_EQ(oneBands[1], plainBands[0]) << "the second line reads Dois";
    // The second line reads "Dois||Tres" and so is more than 10 pixels wider than "Dois".
    EXPECT_GT(twoBands[1], oneBands[1] + 10) << "the second marker is drawn with the line's text";
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinButtonScreen, Tag5555ShowsTheParentAroundTheFacesRoundedCorners) {
    host_->Root().SetColor(clYellow);
    auto* through = AddButton<TButton>(20, 20, 100, 30, L"");
    auto* plain = AddButton<TButton>(20, 80, 100, 30, L"");
    through->SetTag(kSkinTagParentBackground);
    SkinOf<TSkinButton>(through);
    SkinOf<TSkinButton>(plain);
    PumpMessages();
    // ButtonFace converted to RGB for comparison with the screen pixels.
    const TColor face = static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonFace));
    auto throughImage = ScreenImage(through->Handle());
    auto plainImage = ScreenImage(plain->Handle());
    // Opposite corners of the see-through button show the yellow parent through the rounded face;
    // the plain button's corner shows the face colour.
    EXPECT_TRUE(ColorsNear(DibPixel(*throughImage, 0, 0), clYellow, 4)) << std::hex << DibPixel(*throughImage, 0, 0);
    EXPECT_TRUE(ColorsNear(DibPixel(*throughImage, 99, 29), clYellow, 4));
    EXPECT_TRUE(ColorsNear(DibPixel(*plainImage, 0, 0), face, 4)) << std::hex << DibPixel(*plainImage, 0, 0);
    // Inside the corners the button strip's frame 1 still shows.
    EXPECT_EQ(ProbeAt(*throughImage, 2, 15), (TProbePixel{kButtonsElement, 1, 8}));
}

TEST_F(SkinButtonScreen, ADisabledBitButtonsSingleGlyphIsGrey) {
    // A red square on magenta; the bottom-left pixel makes magenta transparent.
    TBitmap glyph(16, 16);
    glyph.Canvas().Brush().SetColor(clFuchsia);
    glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
    glyph.Canvas().Brush().SetColor(clRed);
    glyph.Canvas().FillRect(Rect(3, 3, 13, 13));
    auto* enabled = AddButton<TBitBtn>(20, 20, 100, 30, L"");
    auto* disabled = AddButton<TBitBtn>(20, 80, 100, 30, L"");
    for (TBitBtn* button : {enabled, disabled}) {
        button->SetGlyph(glyph);
        SkinOf<TSkinBitButton>(button);
    }
    disabled->SetEnabled(false);
    PumpMessages();
    auto enabledImage = ScreenImage(enabled->Handle());
    auto disabledImage = ScreenImage(disabled->Handle());
    const TRect all = Rect(0, 0, 100, 30);
    // The red square is 10 x 10, so the enabled glyph shows exactly 100 red pixels and none of its
    // magenta.
    EXPECT_EQ(CountPixels(*enabledImage, all, clRed, 0), 100);
    // The disabled glyph keeps no red or magenta even at tolerance 40, and exactly its 100 square
    // pixels are grey.
    EXPECT_EQ(CountPixels(*disabledImage, all, clRed, 40), 0);
    EXPECT_EQ(CountPixels(*disabledImage, all, clFuchsia, 40), 0) << "the glyph's background was drawn";
    int grey = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) grey += IsGrey(DibPixel(*disabledImage, x, y)) ? 1 : 0;
    EXPECT_EQ(grey, 100) << "the square, grey; the face is no grey";
}

TEST_F(SkinButtonScreen, TheGlyphAndCaptionGoWhereTheLayoutPutsThem) {
    TBitmap glyph(12, 12);
    glyph.Canvas().Brush().SetColor(clFuchsia);
    glyph.Canvas().FillRect(Rect(0, 0, 12, 12));
    glyph.Canvas().Brush().SetColor(clBlue);
    glyph.Canvas().FillRect(Rect(1, 1, 11, 11));
    struct TCase {
        TButtonLayout Layout;
        int Margin, Spacing;
    };
    // Each layout runs with its own Margin and Spacing, with -1 in some of the cases.
    const TCase cases[] = {{blGlyphLeft, -1, 4}, {blGlyphRight, 6, -1}, {blGlyphTop, 3, 2}, {blGlyphBottom, -1, -1}};
    const TColor face = static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonFace));  // the corners
    int top = 10;
    for (const TCase& c : cases) {
        auto* button = AddButton<TBitBtn>(20, top, 120, 44, L"Ok");
        top += 54;
        button->SetGlyph(glyph);
        button->SetLayout(c.Layout);
        button->SetMargin(c.Margin);
        button->SetSpacing(c.Spacing);
        SkinOf<TSkinBitButton>(button);
        PumpMessages();
        SCOPED_TRACE(testing::Message() << "layout " << static_cast<int>(c.Layout));
        // Where the rules put the glyph, for the caption as the button's font measures it.
        TBitmap measure(1, 1);
        measure.Canvas().SetFont(*button->Font());
        const TPoint text = measure.Canvas().TextExtent(L"Ok");
        TSkinGlyphLayoutInput in;
        in.Width = 120;
        in.Height = 44;
        in.GlyphWidth = in.GlyphHeight = 12;
        in.TextWidth = text.X;
        in.TextHeight = text.Y;
        in.Layout = static_cast<int>(c.Layout);
        in.Margin = c.Margin;
        in.Spacing = c.Spacing;
        const TSkinGlyphPlacement at = PlaceGlyphAndText(in);
        auto image = ScreenImage(button->Handle());
        // The glyph has a one-pixel magenta border, so its blue square runs from offset 1 to 10;
        // 10 x 10 gives the 100 blue pixels.
        EXPECT_TRUE(ColorsNear(DibPixel(*image, at.Glyph.X + 1, at.Glyph.Y + 1), clBlue, 0));
        EXPECT_TRUE(ColorsNear(DibPixel(*image, at.Glyph.X + 10, at.Glyph.Y + 10), clBlue, 0));
        EXPECT_EQ(CountPixels(*image, Rect(0, 0, 120, 44), clBlue, 0), 100);
        // Ink (neither face nor glyph) lies inside the caption's box only, and there is some.
        const TRect box = Bounds(at.Text.X - 1, at.Text.Y - 1, text.X + 2, text.Y + 2);
        int inside = 0, outside = 0;
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 120; ++x) {
                const TColor colour = DibPixel(*image, x, y);
                // Probe, glyph-blue and face-coloured pixels are skipped; whatever remains counts
                // as caption ink.
                if (ProbeAt(*image, x, y) || ColorsNear(colour, clBlue, 0) || ColorsNear(colour, face, 0)) continue;
                (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 10);
        EXPECT_EQ(outside, 0) << "caption ink outside its place";
    }
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

// A parent window of no framework control that keeps the commands its children send.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;
LRESULT CALLBACK CommandParentProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) g_commands.emplace_back(wParam, lParam);
    return DefWindowProcW(window, msg, wParam, lParam);
}

TEST_F(SkinButtonScreen, ARawButtonsClickIsACommandToItsParent) {
    // Registered once per process through the static's one-time initialisation.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CommandParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinButtonCommandParent";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    UniqueWindow parent(CreateWindowExW(0, L"SkinButtonCommandParent", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 60,
                                        host_->Window(), nullptr, GetModuleHandleW(nullptr), nullptr));
    UniqueWindow raw(CreateWindowExW(0, L"BUTTON", L"Sistema", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 30,
                                     parent.get(), reinterpret_cast<HMENU>(1234), GetModuleHandleW(nullptr), nullptr));
    // A skin with no owner control; the unique_ptr owns it, and it is reset before the raw window
    // goes.
    auto skin = std::make_unique<TSkinButton>(nullptr);
    // Binds the skin to the bare window instead of a framework control.
    skin->InitHandle(raw.get(), skinData_.get(), &list_, nullptr);
    g_commands.clear();
    SendMessageW(raw.get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(raw.get(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(PumpUntil([] { return !g_commands.empty(); }));
    PumpMessages();
    // Exactly one command: the skin's own, since the system button never saw the press.
    ASSERT_EQ(g_commands.size(), 1u) << "the system button clicked as well";
    // The id is the one given through HMENU, and lParam is the button's window.
    EXPECT_EQ(g_commands[0].first, 1234u);
    EXPECT_EQ(g_commands[0].second, reinterpret_cast<LPARAM>(raw.get()));
    // After the click the button still has the focus its press gave it.
    EXPECT_EQ(FaceFrameAt(raw.get(), 2, 15), kSkinButtonFocused);
    skin.reset();
}

TEST_F(SkinButtonScreen, TimerOneIsTheSystemButtonsAndAnyOtherReachesTheControl) {
    auto* button = AddButton<TTestTimerButton>(20, 20, 100, 30, L"Tempo");
    SkinOf<TSkinButton>(button);
    const HWND window = button->Handle();
    // The interval is long enough that timer 1 never fires on its own during the test.
    ASSERT_NE(SetTimer(window, 1, 100000, nullptr), 0u);
    // Timer 7 reaches the control's handler; timer 1 is swallowed and killed by the skin.
    SendMessageW(window, WM_TIMER, 7, 0);
    SendMessageW(window, WM_TIMER, 1, 0);
    EXPECT_EQ(button->Ticks, std::vector<WPARAM>{7});
    // KillTimer failing means timer 1 no longer existed, so the skin had already killed it.
    EXPECT_FALSE(KillTimer(window, 1)) << "timer 1 was left running";
}

TEST_F(SkinButtonScreen, AFlatSpeedButtonShowsItsFaceOnlyWhileHotAndItsDownPropertyPressesIt) {
    auto* flat = host_->Add<TTestDownSpeedButton>(20, 20, 60, 26);
    auto* raised = host_->Add<TTestDownSpeedButton>(100, 20, 60, 26);
    flat->SetFlat(true);
    for (TTestDownSpeedButton* button : {flat, raised}) {
        button->SetCaption(L"Fechar");
        auto* skin = new TSkinSpeedButton(button);
        // The frames are read on the root window at each button's position, where the speed
        // buttons are drawn.
        skin->InitSpeedButton(&list_, skinData_.get(), nullptr);
    }
    const HWND window = host_->Root().Handle();
    const auto frameOf = [&](TControl* button) { return FaceFrameAt(window, button->Left() + 2, button->Top() + 13); };
    host_->Root().Repaint();
    // A flat button that is not hot shows only the face colour, with no probe frame.
    EXPECT_EQ(frameOf(flat), 0) << "a flat button shows no face";
    EXPECT_EQ(frameOf(raised), kSkinButtonNormal);
    auto image = ScreenImage(window);
    const TColor face = static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonFace));
    EXPECT_TRUE(ColorsNear(DibPixel(*image, flat->Left() + 2, flat->Top() + 13), face, 4));

    // Perform delivers CM_MOUSEENTER to the control directly, without moving the pointer.
    flat->Perform(CM_MOUSEENTER);
    EXPECT_TRUE(PumpUntil([&] { return frameOf(flat) == kSkinButtonHot; })) << frameOf(flat);
    flat->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(PumpUntil([&] { return frameOf(flat) == 0; })) << frameOf(flat);
    // The Down property presses the face of the flat and the raised button alike.
    flat->SetDown(true);
    raised->SetDown(true);
    EXPECT_TRUE(PumpUntil([&] { return frameOf(flat) == kSkinButtonPressed; })) << frameOf(flat);
    EXPECT_TRUE(PumpUntil([&] { return frameOf(raised) == kSkinButtonPressed; })) << frameOf(raised);
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinButtonScreen, AMediaPlayerShowsItsVisibleButtonsAndClicksOnlyWhereThePressStarted) {
    auto* player = host_->Add<TTestMediaPlayer>(20, 20, 180, 30);
    player->SetVisibleButtons(TMPBtnSet{btPlay, btStop, btEject});
    player->SetEnabledButtons(TMPBtnSet{btPlay, btStop});
    player->HandleNeeded();
    auto* skin = SkinOf<TSkinMP>(player);
    ASSERT_NE(skin->PlayerPanel, nullptr);
    TWMediaPlayer& panel = *skin->PlayerPanel;
    // The panel lies exactly over the player's bounds.
    EXPECT_EQ(panel.BoundsRect(), player->BoundsRect());
    const HWND window = panel.Handle();
    PumpMessages();
    // Three visible buttons across 180 pixels are 60 wide each, so x = 2, 62 and 122 fall on play,
    // stop and eject.
    EXPECT_EQ(FaceFrameAt(window, 2, 15), kSkinButtonNormal);    // play
    EXPECT_EQ(FaceFrameAt(window, 62, 15), kSkinButtonNormal);   // stop
    EXPECT_EQ(FaceFrameAt(window, 122, 15), kSkinButtonDisabled);  // eject

    // x = 70 falls in the second button (60 to 119), which is stop.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 15));
    EXPECT_EQ(panel.PressedIndex, btStop);
    EXPECT_TRUE(PumpUntil([&] { return FaceFrameAt(window, 62, 15) == kSkinButtonPressed; }));
    // A release at 75 is still over stop, so it counts as a release.
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(75, 15));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 15));
    // A press on stop released over play records the press but no release.
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 15));  // over play
    EXPECT_EQ(player->Presses, (std::vector<int>{70, 70}));
    EXPECT_EQ(player->Releases, std::vector<int>{75}) << "only the release over the pressed button";

    // The panel follows the player's position and visibility.
    player->SetLeft(40);
    EXPECT_EQ(panel.Left(), 40) << "the panel follows the player";
    player->Hide();
    EXPECT_FALSE(panel.Visible());

    player->Show();
    player->SetVisibleButtons(TMPBtnSet{});
    panel.Repaint();
    auto image = ScreenImage(window);
    const TColor face = static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonFace));
    // With no visible buttons the whole 180 x 30 area, 5400 pixels, is plain face colour.
    EXPECT_EQ(CountPixels(*image, Rect(0, 0, 180, 30), face, 0), 180 * 30) << "no visible button: a plain face";
}

}  // namespace
