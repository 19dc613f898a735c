/*
 * Screen checks for TSkinControl, which attaches to a framework control through InitControl or to
 * a bare window through InitHandle, takes over its window procedure, enters itself in a
 * TSkinControlList, and gives the procedure, colour and ParentBackground back when deleted or when
 * the window dies. The SkinControlScreen fixture builds a TestHost and a TSkinData loaded from the
 * packed probe skin, and SkinOf attaches a TProbeButtonSkin to a control. Screen pixels are read
 * back and decoded as probe colours to see who painted. Later groups draw the shared helpers
 * (bitmap frames, glyphs, focus rectangles, captions) into white bitmaps and count pixels, and
 * exercise the by-name property helpers.
 */
#include "skin/controls/SkinControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "framework/controls/ControlsScope.h"
#include "framework/graphics/ImageList.h"
#include "framework/rtl/Format.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinMessages.h"
#include "skin/testing/ProbeSkin.h"
#include "testing/ControlTestSupport.h"

namespace {

// The skinned window's list, as far as a skin sees it.
class TTestSkinList : public TSkinControlList {
public:
    // Each attach appends, so the vector keeps attach order and the tests can compare it with an
    // exact list; removal erases every entry equal to the skin.
    void AddSkinControl(TSkinControl* skin) override { Skins.push_back(skin); }
    void RemoveSkinControl(TSkinControl* skin) override { std::erase(Skins, skin); }
    // No scratch bitmap is offered; the skin gets null.
    TBitmap* ScratchBitmap() override { return nullptr; }
    std::vector<TSkinControl*> Skins;
};

// A control skin that paints frame 3 of the probe skin's push-button strip, or raises while
// painting, and forwards a left press to the control.
class TProbeButtonSkin : public TSkinControl {
    FV_CLASS(TProbeButtonSkin, TSkinControl)
public:
    explicit TProbeButtonSkin(TComponent* owner) : TSkinControl(owner) {}
    using TSkinControl::SetEnabled;
    // When set, PaintControl raises EInvalidOperation; APaintThatRaisesLeavesTheControlUsable sets
    // it to see that the exception stays inside the skin's painting.
    bool ThrowWhilePainting = false;
    // When set, the private message WM_USER + 7 makes the skin call Release from inside its own
    // BeforeProc.
    bool ReleaseOnUserMessage = false;
    // Counts destructor runs over all instances; it is static, so a test resets it before relying
    // on it.
    static inline int Freed = 0;
    static inline bool AfterReleaseWhole = false;  // the released skin was still whole after the control's turn
    ~TProbeButtonSkin() override { ++Freed; }

    // The cases that return false answer the message themselves; WM_USER + 7 returns true, and the
    // released-skin check depends on AfterProc still seeing that message afterwards.
    bool BeforeProc(TChainedMessage& message) override {
        switch (message.Msg) {
        case WM_ERASEBKGND:
            // A nonzero result tells Windows the background is erased, so nothing is cleared under
            // the skin's own painting.
            message.Result = 1;
            return false;
        case WM_PAINT:
            PaintOnWMPaint(message);
            return false;
        case WM_LBUTTONDOWN:
            // The press reaches the control's MouseDown, where TPressedShape records its point;
            // the width check compares that point with the message and the cursor.
            ForwardMouseDown(message);
            return false;
        case WM_USER + 7:
            if (ReleaseOnUserMessage) Release();
            return true;
        default:
            return TSkinControl::BeforeProc(message);
        }
    }
    void AfterProc(TChainedMessage& message) override {
        // Freed is still 0 here only if Release put off the deletion until the message was
        // finished; the flag is read after SendMessageW returns.
        if (message.Msg == WM_USER + 7 && ReleaseOnUserMessage) AfterReleaseWhole = Freed == 0;
        TSkinControl::AfterProc(message);
    }
    void PaintControl(HDC dc, const TRect& rect) override {
        // Raised before any drawing, so the window is left with nothing painted by the skin.
        if (ThrowWhilePainting) throw EInvalidOperation(L"the skin failed to paint");
        // Draws frame 3 of the probe skin's button element over the whole rectangle; kButtonFrame3
        // is what MiddlePixel decodes from it.
        const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
        DrawSkinObject(dc, rect, buttons.Frame, 3, buttons);
    }
};

// A red control that publishes ParentBackground.
class TBackgroundPanel : public TTestPanel {
    FV_CLASS(TBackgroundPanel, TTestPanel)
public:
    explicit TBackgroundPanel(TComponent* owner) : TTestPanel(owner) {}
    // Registers ParentBackground with getter and setter, so the by-name helpers can read it as the
    // enum text True or False and write it back.
    static void Publish(TPublisher<TBackgroundPanel>& p) {
        p.Property(L"ParentBackground", &TBackgroundPanel::ParentBackground, &TBackgroundPanel::SetParentBackground);
    }
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool value) { parentBackground_ = value; }

private:
    // Starts off, so a panel has no parent background until a check turns it on.
    bool parentBackground_ = false;
};

// A windowless control that records the presses it is told of.
class TPressedShape : public TTestShape {
    FV_CLASS(TPressedShape, TTestShape)
public:
    explicit TPressedShape(TComponent* owner) : TTestShape(owner) {}
    // Each press is stored before the default handling, so Presses holds points in arrival order
    // in the control's client coordinates.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        Presses.push_back(TPoint{x, y});
        TTestShape::MouseDown(button, shift, x, y);
    }
    std::vector<TPoint> Presses;
};

LRESULT CALLBACK RawProcW(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RawProcA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Counts CM_SKINQUERY messages that reach a bare window's own procedure; once a skin answers
// first, the count stops rising.
int g_rawSkinQueries = 0;

// Both procedures count the query and then leave everything to the default procedure of their
// character set, so the windows behave as plain windows otherwise.
LRESULT CALLBACK RawProcW(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CM_SKINQUERY) ++g_rawSkinQueries;
    return DefWindowProcW(window, msg, wParam, lParam);
}
LRESULT CALLBACK RawProcA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CM_SKINQUERY) ++g_rawSkinQueries;
    return DefWindowProcA(window, msg, wParam, lParam);
}

// A child window of parent with no framework control, of a class whose procedure is wide or ANSI.
UniqueWindow RawWindow(HWND parent, bool unicode) {
    // Each class is registered once per process, on the first call, because the lambdas initialise
    // function-local statics; later calls reuse the registered classes.
    static const ATOM wide = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RawProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinControlRawW";
        return RegisterClassW(&wc);
    }();
    // Registered through RegisterClassA with an ANSI procedure, so its windows report
    // IsWindowUnicode as false.
    static const ATOM ansi = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RawProcA;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = "SkinControlRawA";
        return RegisterClassA(&wc);
    }();
    (void)wide;
    (void)ansi;
    // The windows sit from x 300, right of the 120-wide panel that starts at x 10, so screen reads
    // at the panel's centre never land on them.
    if (unicode)
        return UniqueWindow(CreateWindowExW(0, L"SkinControlRawW", L"raw", WS_CHILD | WS_VISIBLE, 300, 10, 80, 30, parent,
                                            nullptr, GetModuleHandleW(nullptr), nullptr));
    return UniqueWindow(CreateWindowExA(0, "SkinControlRawA", "raw", WS_CHILD | WS_VISIBLE, 300, 50, 80, 30, parent,
                                        nullptr, GetModuleHandleW(nullptr), nullptr));
}

// Reads with the call that matches the window's character set; reading across sets can give a
// conversion handle instead of the procedure, which would spoil the before/after comparisons.
LONG_PTR WindowProcedure(HWND window, bool unicode) {
    return unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC) : GetWindowLongPtrA(window, GWLP_WNDPROC);
}

// What a probe-skin pixel in the middle of the control's window names.
std::optional<TProbePixel> MiddlePixel(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    // The pixel is read from the screen, so it shows what was really painted, whoever painted it.
    auto image = ScreenImage(window);
    // Takes the client centre, e.g. 60,20 for a 120 x 40 panel, turns the colour into RGB and
    // decodes it as a probe-skin value.
    return DecodeProbeColour(ColorToRGB(DibPixel(*image, r.right / 2, r.bottom / 2)));
}

bool ShowsRed(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    auto image = ScreenImage(window);
    // TBackgroundPanel paints red itself; a tolerance of 8 allows for small colour shifts on the
    // screen.
    return ColorsNear(DibPixel(*image, r.right / 2, r.bottom / 2), clRed, 8);
}

// The decoded value expected wherever the skin has painted its button frame 3.
constexpr TProbePixel kButtonFrame3{9, 3, 0};

class SkinControlScreen : public ::testing::Test {
protected:
    // A controls scope is made only when none is current, so the fixture nests inside an outer one
    // instead of replacing it.
    SkinControlScreen() {
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        host_ = std::make_unique<TestHost>();
        skinData_ = std::make_unique<TSkinData>(nullptr);
        const std::vector<Byte> packed = MakeProbeSkin();
        // The probe skin goes into SkinImage as raw bytes before LoadSkin parses it; a failed load
        // is reported but the test still runs.
        skinData_->SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
        EXPECT_TRUE(skinData_->LoadSkin());
    }
    ~SkinControlScreen() override {
        // Members die in reverse order, which would destroy list_ before host_; resetting host_
        // first lets the controls free their skins while list_ still exists, and the skin data
        // goes only after every skin is gone.
        host_.reset();
        skinData_.reset();
    }

    TBackgroundPanel* AddPanel(int width = 120, int height = 40) {
        // HandleNeeded makes the window exist now, so the skin attaches to a real handle and
        // screen reads have a window to look at.
        auto* panel = host_->Add<TBackgroundPanel>(10, 10, width, height);
        panel->HandleNeeded();
        return panel;
    }
    TProbeButtonSkin* SkinOf(TControl* control, bool useSkinColor = false) {
        // The control owns the skin, so deleting the control frees it; with useSkinColor the
        // control takes the skin's ButtonFace and its own colour is saved on the skin.
        auto* skin = new TProbeButtonSkin(control);
        skin->InitControl(&list_, skinData_.get(), useSkinColor, nullptr);
        return skin;
    }
    TColor ButtonFace() const { return skinData_->Description().Colours.ButtonFace; }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    // Collects messages of exceptions that reach the application; the raising-paint check expects
    // it to stay empty.
    ExceptionRecorder exceptions_;
};

TEST_F(SkinControlScreen, AFrameworkControlsWindowProcIsTheSkinsWhileSkinnedAndItsOwnAfter) {
    TBackgroundPanel* panel = AddPanel();
    const TWndMethod own = panel->WindowProc;
    // Taken before attaching, to show later that the skin never changed the window's Win32
    // procedure for a framework control.
    const LONG_PTR procedure = GetWindowLongPtrW(panel->Handle(), GWLP_WNDPROC);
    TProbeButtonSkin* skin = SkinOf(panel);
    // The skin takes over the control's WindowProc method instead of subclassing the window.
    EXPECT_NE(panel->WindowProc, own);
    EXPECT_EQ(list_.Skins, std::vector<TSkinControl*>{skin});
    EXPECT_EQ(skin->State(), TSkinControlState::Attached);
    // Deleting the skin hands WindowProc back and takes it out of the list.
    delete skin;
    EXPECT_EQ(panel->WindowProc, own);
    EXPECT_EQ(GetWindowLongPtrW(panel->Handle(), GWLP_WNDPROC), procedure);
    EXPECT_TRUE(list_.Skins.empty());
}

TEST_F(SkinControlScreen, ARawWindowsProcedureIsTheSkinsWhileSkinnedAndItsOwnAfter) {
    // Runs once for a wide class and once for an ANSI class, since the skin must install and
    // restore the procedure with the matching set of calls.
    for (const bool unicode : {true, false}) {
        SCOPED_TRACE(unicode ? "wide window" : "ANSI window");
        UniqueWindow window = RawWindow(host_->Window(), unicode);
        const LONG_PTR own = WindowProcedure(window.get(), unicode);
        auto skin = std::make_unique<TProbeButtonSkin>(nullptr);
        skin->InitHandle(window.get(), skinData_.get(), &list_, nullptr);
        // The skin reads the window's character set and text from the window itself.
        EXPECT_EQ(skin->Unicode(), unicode);
        EXPECT_EQ(skin->Text(), L"raw");
        EXPECT_NE(WindowProcedure(window.get(), unicode), own);
        skin.reset();
        EXPECT_EQ(WindowProcedure(window.get(), unicode), own);
        // The window keeps its character set after the procedure is restored.
        EXPECT_EQ(IsWindowUnicode(window.get()) != FALSE, unicode);
        wchar_t text[16] = {};
        GetWindowTextW(window.get(), text, 16);
        EXPECT_EQ(String(text), L"raw") << "text still travels between the window and its procedure";
    }
}

TEST_F(SkinControlScreen, SkinQueryIsAnsweredOneWithoutReachingTheControl) {
    TBackgroundPanel* panel = AddPanel();
    UniqueWindow raw = RawWindow(host_->Window(), true);
    g_rawSkinQueries = 0;
    // Unskinned, both windows answer 0; only the bare window's procedure counts the query, the
    // panel having none of its own.
    EXPECT_EQ(SendMessageW(raw.get(), CM_SKINQUERY, 0, 0), 0);
    EXPECT_EQ(SendMessageW(panel->Handle(), CM_SKINQUERY, 0, 0), 0);
    EXPECT_EQ(g_rawSkinQueries, 1);
    // The returned skin is not kept; the panel owns it and frees it at the end.
    SkinOf(panel);
    auto rawSkin = std::make_unique<TProbeButtonSkin>(nullptr);
    rawSkin->InitHandle(raw.get(), skinData_.get(), &list_, nullptr);
    // Skinned, both windows answer 1 and the counter stays at 1, so the skin answers before the
    // window's own procedure sees the query.
    EXPECT_EQ(SendMessageW(raw.get(), CM_SKINQUERY, 0, 0), 1);
    EXPECT_EQ(SendMessageW(panel->Handle(), CM_SKINQUERY, 0, 0), 1);
    // Perform also gets 1, so a message sent straight to the control's method goes through the
    // skin too.
    EXPECT_EQ(panel->Perform(CM_SKINQUERY), 1);
    EXPECT_EQ(g_rawSkinQueries, 1);
}

TEST_F(SkinControlScreen, SkinEnableSwitchesPaintingBetweenControlAndSkin) {
    TBackgroundPanel* panel = AddPanel();
    PumpMessages();
    ASSERT_TRUE(ShowsRed(panel->Handle()));
    TProbeButtonSkin* skin = SkinOf(panel);
    // Waits with PumpUntil because the skin paints through queued paint messages, not at the
    // moment of attaching.
    ASSERT_TRUE(PumpUntil([&] { return MiddlePixel(panel->Handle()) == kButtonFrame3; }))
        << "the skin did not paint the control";

    // wParam 0 switches the skin off; the control then paints itself red again.
    SendMessageW(panel->Handle(), CM_SKINENABLE, 0, 0);
    EXPECT_FALSE(skin->Active());
    panel->Repaint();
    EXPECT_TRUE(ShowsRed(panel->Handle())) << "the control painted itself while its skin was off";

    // wParam 1 switches it back on and, per the trailing comment, paints before any message is
    // pumped, so the pixel can be read at once.
    SendMessageW(panel->Handle(), CM_SKINENABLE, 1, 0);  // repaints at once, no messages pumped
    EXPECT_TRUE(skin->Active());
    EXPECT_EQ(MiddlePixel(panel->Handle()), kButtonFrame3);
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinControlScreen, ADestroyedWindowLeavesItsSkinListedInStateSixWithTheColourGivenBack) {
    TBackgroundPanel* panel = AddPanel();
    // Lime is the control's own colour, which the skin must save and later give back.
    panel->SetColor(clLime);
    TProbeButtonSkin* skin = SkinOf(panel, true);
    EXPECT_EQ(skin->SavedColor(), clLime);
    // While skinned, the control wears the skin's ButtonFace.
    EXPECT_EQ(panel->Color(), ButtonFace());
    // Destroying the window alone, without deleting the skin or the control, is the case checked
    // here.
    DestroyWindow(panel->Handle());
    EXPECT_EQ(skin->State(), TSkinControlState::Destroyed);
    EXPECT_FALSE(skin->Active());
    EXPECT_EQ(panel->Color(), clLime);
    EXPECT_EQ(list_.Skins, std::vector<TSkinControl*>{skin}) << "the skinned window frees it at its next purge";
}

// The window made again is the skin's again, with the skin's colour and ParentBackground off as at
// attach; a skin switched off saw nothing of it, gave nothing back and stays off.
TEST_F(SkinControlScreen, AWindowMadeAgainIsTheSkinsWithItsColourUnlessTheSkinIsSwitchedOff) {
    // Runs once with the skin on and once switched off before the window is made again.
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "on");
        TBackgroundPanel* panel = AddPanel();
        panel->SetColor(clLime);
        panel->SetParentBackground(true);
        TProbeButtonSkin* skin = SkinOf(panel, true);
        if (switchedOff) SendMessageW(panel->Handle(), CM_SKINENABLE, 0, 0);
        // The old handle is kept only to check that RecreateWnd really made a new window.
        const HWND old = panel->Handle();
        panel->RecreateWnd();
        ASSERT_NE(panel->Handle(), old);
        // The skin follows the control to its new window.
        EXPECT_EQ(skin->Handle(), panel->Handle());
        EXPECT_EQ(skin->Active(), !switchedOff);
        EXPECT_EQ(skin->State(), TSkinControlState::Attached);
        // The saved colour is still lime, not ButtonFace, so the colour was not saved a second
        // time over the skin's own.
        EXPECT_EQ(skin->SavedColor(), clLime);
        EXPECT_EQ(panel->Color(), ButtonFace());
        // ParentBackground was set true before attaching and is off again in the new window.
        EXPECT_FALSE(panel->ParentBackground());
        EXPECT_EQ(list_.Skins, std::vector<TSkinControl*>{skin});
        if (switchedOff) {
            panel->Repaint();
            EXPECT_TRUE(ShowsRed(panel->Handle()));
        } else {
            EXPECT_EQ(MiddlePixel(panel->Handle()), kButtonFrame3) << "painted by the skin at once";
        }
        // Deleting the panel frees its owned skin, which leaves the list empty.
        delete panel;
        EXPECT_TRUE(list_.Skins.empty());
    }
}

TEST_F(SkinControlScreen, ParentBackgroundIsSwitchedOffWhileSkinnedAndComesBackAsItWas) {
    // Runs with ParentBackground on and off, and checks it comes back as it was once the window is
    // destroyed.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "ParentBackground True" : "ParentBackground False");
        TBackgroundPanel* panel = AddPanel();
        panel->SetParentBackground(before);
        TProbeButtonSkin* skin = SkinOf(panel, true);
        EXPECT_FALSE(panel->ParentBackground());
        EXPECT_EQ(skin->HadParentBackground(), before);
        // The skin's mode follows the saved value: smOwnBackground when the control had
        // ParentBackground, smPlain when not.
        EXPECT_EQ(skin->Mode(), before ? smOwnBackground : smPlain);
        DestroyWindow(panel->Handle());
        EXPECT_EQ(panel->ParentBackground(), before);
    }
}

TEST_F(SkinControlScreen, ASecondAttachOfOneSkinDoesNothing) {
    TBackgroundPanel* panel = AddPanel();
    panel->SetColor(clLime);
    TProbeButtonSkin* skin = SkinOf(panel, true);
    const TWndMethod skinned = panel->WindowProc;
    TTestSkinList second;
    // Both attach calls are repeated with a second list; neither may list the skin again or wrap
    // the procedure a second time.
    skin->InitControl(&second, skinData_.get(), true, nullptr);
    skin->InitHandle(panel->Handle(), skinData_.get(), &second, nullptr);
    EXPECT_TRUE(second.Skins.empty());
    EXPECT_EQ(panel->WindowProc, skinned);
    // No Win32 subclass record exists for the panel, so the second InitHandle did not subclass a
    // window the skin already holds through WindowProc.
    EXPECT_FALSE(TWindowSubclass::HasRecord(panel->Handle()));
    DestroyWindow(panel->Handle());
    EXPECT_EQ(panel->Color(), clLime) << "the second attach saved the skin's colour as the control's own";

    UniqueWindow raw = RawWindow(host_->Window(), true);
    auto rawSkin = std::make_unique<TProbeButtonSkin>(nullptr);
    rawSkin->InitHandle(raw.get(), skinData_.get(), &list_, nullptr);
    const LONG_PTR rawSkinned = GetWindowLongPtrW(raw.get(), GWLP_WNDPROC);
    // The bare window, too, keeps the procedure of the first attach after a second InitHandle.
    rawSkin->InitHandle(raw.get(), skinData_.get(), &second, nullptr);
    EXPECT_TRUE(second.Skins.empty());
    EXPECT_EQ(GetWindowLongPtrW(raw.get(), GWLP_WNDPROC), rawSkinned);
    rawSkin.reset();
    // After the skin goes, the procedure is exactly RawProcW again, not a link left by either
    // attach.
    EXPECT_EQ(GetWindowLongPtrW(raw.get(), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RawProcW));
}

TEST_F(SkinControlScreen, APaintThatRaisesLeavesTheControlUsable) {
    TBackgroundPanel* panel = AddPanel();
    TProbeButtonSkin* skin = SkinOf(panel);
    skin->ThrowWhilePainting = true;
    // Both painting paths are driven, a redraw and a direct PaintWindow call, and then the message
    // queue is pumped.
    skin->Redraw();
    skin->PaintWindow(nullptr);
    PumpMessages();
    EXPECT_TRUE(exceptions_.Messages.empty()) << "an exception left the skin's painting";
    // An empty update region means the failed paint still validated the window, so it is not asked
    // to paint again and again.
    EXPECT_FALSE(GetUpdateRect(panel->Handle(), nullptr, FALSE)) << "the failed paint left the window invalid";

    skin->ThrowWhilePainting = false;
    skin->Redraw();
    EXPECT_EQ(MiddlePixel(panel->Handle()), kButtonFrame3);
    // After the failure the skin still paints frame 3 and still answers the skin query.
    EXPECT_EQ(SendMessageW(panel->Handle(), CM_SKINQUERY, 0, 0), 1);
}

// Mouse messages carry each coordinate in 16 bits, so a press far right in a 40000-wide control
// cannot be told by its message; there the skin takes the point from the cursor. The message
// always says 5,7 and the cursor is at client 60,20, so the 120-wide shape records 5,7 and the
// 40000-wide one 60,20.
TEST_F(SkinControlScreen, APressIsForwardedAtTheCursorWhenTheControlIsTooWideForItsMessage) {
    // No window is wider than 32767 pixels, so the wide control is a windowless one.
    struct TCase {
        int Width;
        bool AtCursor;
    };
    for (const TCase c : {TCase{120, false}, TCase{40000, true}}) {
        SCOPED_TRACE(c.Width);
        auto* shape = host_->Add<TPressedShape>(10, 60, c.Width, 30);
        // Checks the shape really is that wide, since the case depends on it.
        ASSERT_EQ(shape->Width(), c.Width);
        SkinOf(shape);
        const TPoint cursor = shape->ClientToScreen(TPoint{60, 20});
        ASSERT_TRUE(SetCursorPos(cursor.X, cursor.Y));
        // Waits until the system reports the cursor at the point before the press is sent.
        ASSERT_TRUE(PumpUntil([&] {
            POINT now{};
            GetCursorPos(&now);
            return now.x == cursor.X && now.y == cursor.Y;
        }));
        shape->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
        const TPoint expected = c.AtCursor ? TPoint{60, 20} : TPoint{5, 7};
        ASSERT_EQ(shape->Presses.size(), 1u);
        EXPECT_EQ(shape->Presses[0], expected);
        // Deleting the shape frees its skin before the next case attaches a new one.
        delete shape;
    }
}

TEST_F(SkinControlScreen, ASkinReleasedInsideItsOwnMessageIsFreedWhenTheMessageIsDone) {
    TBackgroundPanel* panel = AddPanel();
    const TWndMethod own = panel->WindowProc;
    TProbeButtonSkin* skin = SkinOf(panel);
    skin->ReleaseOnUserMessage = true;
    // The counters are static and shared by every instance, so they are reset after the skin
    // exists and before the message.
    TProbeButtonSkin::Freed = 0;
    TProbeButtonSkin::AfterReleaseWhole = false;
    // Sent, not posted, so the skin releases itself in the middle of its own procedure and must
    // survive until the message is done.
    SendMessageW(panel->Handle(), WM_USER + 7, 0, 0);
    EXPECT_TRUE(TProbeButtonSkin::AfterReleaseWhole) << "freed inside its own window procedure";
    // Exactly one instance was freed once the message returned, and the control got its WindowProc
    // back.
    EXPECT_EQ(TProbeButtonSkin::Freed, 1);
    EXPECT_EQ(panel->WindowProc, own);
    EXPECT_TRUE(list_.Skins.empty());
}

TEST(SkinPropertiesByName, ReadAndWriteThroughPublishedProperties) {
    // Runs without the fixture, so it makes its own controls scope when none is current.
    std::optional<TControlsScope> scope;
    if (TControlsScope::Current() == nullptr) scope.emplace();
    auto panel = std::make_unique<TBackgroundPanel>(nullptr);
    panel->SetTag(42);
    panel->SetColor(clLime);
    panel->SetAlign(alTop);
    panel->SetHint(L"Dica 'um'");
    panel->SetParentBackground(true);

    struct TRead {
        TObject* Object;
        const wchar_t* Name;
        Int64 Ord;
        const wchar_t* Enum;
        const wchar_t* Str;
    };
    // Each row gives what the ordinal, enum and string readers should return: -1 and empty strings
    // wherever the property is of another kind, missing, a dotted path, or the object is null.
    const TRead reads[] = {
        {panel.get(), L"Tag", 42, L"", L""},
        {panel.get(), L"Color", clLime, L"", L""},
        {panel.get(), L"Align", -1, L"alTop", L""},
        {panel.get(), L"ParentBackground", -1, L"True", L""},
        {panel.get(), L"Hint", -1, L"", L"Dica 'um'"},
        {panel.get(), L"Font", -1, L"", L""},
        {panel.get(), L"NoSuchProperty", -1, L"", L""},
        {panel.get(), L"Font.Name", -1, L"", L""},
        {nullptr, L"Tag", -1, L"", L""},
    };
    for (const TRead& r : reads) {
        SCOPED_TRACE(testing::Message() << String(r.Name).size() << " chars, object " << (r.Object != nullptr));
        EXPECT_EQ(GetOrdPropByName(r.Object, r.Name), r.Ord);
        EXPECT_EQ(GetEnumPropByName(r.Object, r.Name), r.Enum);
        EXPECT_EQ(GetStrPropByName(r.Object, r.Name), r.Str);
    }
    // The object reader returns Font only when the class asked for matches; the wrong class, an
    // unknown name and a null object all give null.
    EXPECT_EQ(GetObjectPropByName(panel.get(), L"Font", TFont::StaticClass()), panel->Font());
    EXPECT_EQ(GetObjectPropByName(panel.get(), L"Font", TBitmap::StaticClass()), nullptr);
    EXPECT_EQ(GetObjectPropByName(panel.get(), L"Glyph", TBitmap::StaticClass()), nullptr);
    EXPECT_EQ(GetObjectPropByName(nullptr, L"Font", TFont::StaticClass()), nullptr);

    // Writes take text and convert it by the property's type; the text that is not a number, the
    // object property, the unknown name and the null object leave everything as it was.
    SetPropByName(panel.get(), L"Tag", L"7");
    SetPropByName(panel.get(), L"Align", L"alBottom");
    SetPropByName(panel.get(), L"ParentBackground", L"False");
    SetPropByName(panel.get(), L"Hint", L"it's #13 'quoted'");
    SetPropByName(panel.get(), L"Color", IntToStr(clBtnFace));  // a system colour: a negative number
    SetPropByName(panel.get(), L"Tag", L"seven");       // no number: left as it was
    SetPropByName(panel.get(), L"Font", L"Arial");      // an object: ignored
    SetPropByName(panel.get(), L"NoSuchProperty", L"1");
    SetPropByName(nullptr, L"Tag", L"1");
    EXPECT_EQ(panel->Tag(), 7);
    EXPECT_EQ(panel->Align(), alBottom);
    EXPECT_FALSE(panel->ParentBackground());
    // The hint comes back as given, with quotes and #13 kept as plain characters.
    EXPECT_EQ(panel->Hint(), L"it's #13 'quoted'");
    EXPECT_EQ(panel->Color(), clBtnFace);
    // A positive RGB value is stored as given, like the negative system colour before it.
    SetPropByName(panel.get(), L"Color", IntToStr(0x123456));
    EXPECT_EQ(panel->Color(), 0x123456);
}

}  // namespace

namespace {

// A window counts as a popup when it has WS_POPUP, owned or not, or is a child of the desktop; a
// plain top-level window and an ordinary child do not.
TEST(SkinSharedOperations, APopupIsAWindowWithThePopupStyleOrTheDesktopAsParent) {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinPopupProbe";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    const auto make = [](DWORD style, HWND parent) {
        return UniqueWindow(CreateWindowExW(0, L"SkinPopupProbe", L"", style, 0, 0, 20, 20, parent, nullptr,
                                            GetModuleHandleW(nullptr), nullptr));
    };
    // Made before the cases, so it is destroyed after them and still exists as owner and parent
    // when they are destroyed.
    UniqueWindow overlapped = make(WS_OVERLAPPED, nullptr);
    struct TCase {
        const char* Name;
        UniqueWindow Window;
        bool Popup;
    };
    TCase cases[] = {
        {"popup", make(WS_POPUP, nullptr), true},
        {"owned popup", make(WS_POPUP, overlapped.get()), true},
        {"child of the desktop", make(WS_CHILD, GetDesktopWindow()), true},
        {"top-level window", make(WS_OVERLAPPED, nullptr), false},
        {"child window", make(WS_CHILD, overlapped.get()), false},
    };
    for (const TCase& c : cases) {
        // A window that failed to be made stops the check rather than reading as not a popup.
        ASSERT_NE(c.Window.get(), nullptr) << c.Name;
        EXPECT_EQ(IsPopupWindow(c.Window.get()), c.Popup) << c.Name;
    }
}

TEST_F(SkinControlScreen, WindowTextIsReadWideFromWideAndAnsiWindows) {
    for (const bool unicode : {true, false}) {
        UniqueWindow window = RawWindow(host_->Window(), unicode);
        // Non-ASCII text set through the wide API must come back equal from both classes, and an
        // empty text as an empty string.
        ASSERT_TRUE(SetWindowTextW(window.get(), L"Currículo 3.0"));
        EXPECT_EQ(GetWindowTextWide(window.get()), L"Currículo 3.0") << (unicode ? "wide" : "ANSI");
        SetWindowTextW(window.get(), L"");
        EXPECT_EQ(GetWindowTextWide(window.get()), L"");
    }
}

// Two 10 x 10 frames: the first green, the second magenta on its left half and blue on its right.
std::unique_ptr<TBitmap> TwoFrameStrip() {
    // Two 10 x 10 frames side by side in a 20 x 10 bitmap; the magenta half of the second frame is
    // the colour the drawers leave out.
    auto strip = std::make_unique<TBitmap>(20, 10);
    TCanvas& canvas = strip->Canvas();
    canvas.Brush().SetColor(clLime);
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.Brush().SetColor(static_cast<TColor>(0xFF00FF));
    canvas.FillRect(Rect(10, 0, 15, 10));
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(Rect(15, 0, 20, 10));
    return strip;
}

TEST(SkinSharedOperations, ABitmapFrameIsStretchedToTheRectangleWithMagentaLeftOut) {
    using TDraw = void (*)(TBitmap& target, const TRect& rect, int count, int frame, TBitmap& strip);
    // The three drawers share one signature so the same cases run against the DC, canvas and keyed
    // paths.
    const std::pair<const char*, TDraw> draws[] = {
        {"DC", [](TBitmap& t, const TRect& r, int n, int f, TBitmap& s) { DrawBitmapFrameDC(t.Canvas().Handle(), r, n, f, s); }},
        {"canvas", [](TBitmap& t, const TRect& r, int n, int f, TBitmap& s) { DrawBitmapFrameCanvas(t.Canvas(), r, n, f, s); }},
        {"keyed", [](TBitmap& t, const TRect& r, int n, int f, TBitmap& s) { DrawBitmapFrameKeyed(t.Canvas().Handle(), r, n, f, s); }},
    };
    const auto strip = TwoFrameStrip();
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        auto target = WhiteBitmap(60, 30);
        // The 10 x 10 frame is stretched to the 40 x 20 rectangle at 10,5, four times wide: frame
        // 2's magenta half covers x 10 to 30 and stays white at 15, its blue half covers 30 to 50,
        // blue at 45.
        draw(*target, Rect(10, 5, 50, 25), 2, 2, *strip);
        EXPECT_TRUE(ColorsNear(DibPixel(*target, 15, 15), clWhite, 0)) << "magenta was drawn";
        EXPECT_TRUE(ColorsNear(DibPixel(*target, 45, 15), clBlue, 0));
        EXPECT_TRUE(ColorsNear(DibPixel(*target, 5, 15), clWhite, 0)) << "drawn outside the rectangle";
        // Frame numbers count from 1 here: frame 1 is the green one.
        draw(*target, Rect(10, 5, 50, 25), 2, 1, *strip);
        EXPECT_TRUE(ColorsNear(DibPixel(*target, 15, 15), clLime, 0)) << "frame 1";
    }
}

TEST_F(SkinControlScreen, ErasingPaintsWhatLiesBehindTheControl) {
    // The root is yellow, so a control erased with its parent's painting shows yellow.
    host_->Root().SetColor(clYellow);
    TBackgroundPanel* panel = AddPanel();
    TProbeButtonSkin* controlSkin = SkinOf(panel);
    UniqueWindow raw = RawWindow(host_->Window(), true);
    auto rawSkin = std::make_unique<TProbeButtonSkin>(nullptr);
    rawSkin->InitHandle(raw.get(), skinData_.get(), &list_, nullptr);
    const std::pair<TSkinControl*, TColor> cases[] = {
        {controlSkin, clYellow},    // the parent's own painting
        {rawSkin.get(), ButtonFace()},  // no framework parent: the skin's face colour
    };
    for (const auto& [skin, expected] : cases) {
        auto target = WhiteBitmap(40, 20);
        // The bitmap's DC goes in as wParam, where a real WM_ERASEBKGND carries the DC to erase.
        TMessage message{WM_ERASEBKGND, reinterpret_cast<WPARAM>(target->Canvas().Handle()), 0, 0};
        skin->EraseWithParent(message);
        EXPECT_EQ(message.Result, 1);
        // Both colours pass through ColorToRGB, so a system colour compares as its RGB value,
        // within a tolerance of 4.
        EXPECT_TRUE(ColorsNear(DibPixel(*target, 20, 10), static_cast<TColor>(ColorToRGB(expected)), 4))
            << std::hex << ColorToRGB(DibPixel(*target, 20, 10));
    }
}

TEST_F(SkinControlScreen, AGlyphIsPlacedByTheAlignmentWhenItFitsTheRectangle) {
    TBackgroundPanel* panel = AddPanel();
    TProbeButtonSkin* skin = SkinOf(panel);
    TLocal<TImageList> images(nullptr);
    images.SetWidth(10);
    images.SetHeight(10);
    TBitmap blue(10, 10);
    blue.Canvas().Brush().SetColor(clBlue);
    blue.Canvas().FillRect(Rect(0, 0, 10, 10));
    // One blue 10 x 10 glyph; fuchsia is the mask colour, which the glyph does not contain.
    images.AddMasked(blue, clFuchsia);
    struct TCase {
        TRect Rect;
        int Alignment, Index;
        int Left;  // of the glyph; -1: not drawn
    };
    // In a 60-wide rectangle at x 5 the glyph's left edge is 8 for alignment 0, 5 + 25 = 30 for 1
    // and 53 for 2; index -1 or a rectangle no wider than the glyph draws nothing.
    const TCase cases[] = {
        {Bounds(5, 5, 60, 30), 0, 0, 5 + 3},
        {Bounds(5, 5, 60, 30), 1, 0, 5 + (60 - 10) / 2},
        {Bounds(5, 5, 60, 30), 2, 0, 5 + 60 - 10 - 2},
        {Bounds(5, 5, 60, 30), 0, -1, -1},
        {Bounds(5, 5, 10, 30), 0, 0, -1},  // no narrower than the glyph
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.Alignment << ", index " << c.Index << ", width "
                                        << c.Rect.Width());
        auto target = WhiteBitmap(80, 40);
        skin->DrawGlyphText(target->Canvas(), c.Rect, c.Alignment, String(), c.Index, &images);
        // The glyph's middle row when it is centred vertically: 5 + (30 - 10) / 2 + 5 = 20.
        const int row = c.Rect.Top + (c.Rect.Height() - 10) / 2 + 5;
        int left = -1;
        for (int x = 0; x < 80 && left < 0; ++x)
            if (ColorsNear(DibPixel(*target, x, row), clBlue, 8)) left = x;
        EXPECT_EQ(left, c.Left);
        if (c.Left >= 0) {
            // All 100 blue pixels must be there, so the glyph was drawn whole and not clipped.
            EXPECT_EQ(CountPixels(*target, Rect(0, 0, 80, 40), clBlue, 8), 100);
        }
    }
}

TEST_F(SkinControlScreen, TheFocusRectangleSurroundsTheTextWhereTheFlagsPutIt) {
    TBackgroundPanel* panel = AddPanel();
    TProbeButtonSkin* skin = SkinOf(panel);
    // The skin's own text is what DrawTextFocusRect measures, so the same word is measured here
    // with DT_CALCRECT.
    skin->SetText(L"Texto");
    const TRect rect = Bounds(0, 0, 100, 30);
    struct TCase {
        UINT Flags;
        const char* Name;
    };
    for (const TCase c : {TCase{DT_LEFT, "left"}, TCase{DT_CENTER, "centre"}, TCase{DT_RIGHT, "right"}}) {
        SCOPED_TRACE(c.Name);
        auto target = WhiteBitmap(100, 30);
        HDC dc = target->Canvas().Handle();
        RECT text{0, 0, 100, 30};
        DrawTextW(dc, L"Texto", -1, &text, c.Flags | DT_SINGLELINE | DT_CALCRECT | DT_NOCLIP);
        const int width = text.right - text.left, height = text.bottom - text.top;
        int left = 0, top = 0;
        // Expected placement by flag: left at 0,0, right at 100 - width, centre at (100 - width) /
        // 2 and one pixel above vertical centre.
        if (c.Flags == DT_CENTER) {
            left = (100 - width) / 2;
            top = (30 - height) / 2 - 1;
        } else if (c.Flags == DT_RIGHT) {
            left = 100 - width;
        }
        skin->DrawTextFocusRect(dc, c.Flags | DT_SINGLELINE, rect);
        // GDI may batch drawing, so it is flushed before the bitmap's pixels are read.
        GdiFlush();
        // The focus rectangle reaches 2 pixels left and right and 1 above and below the text, cut
        // to the 100 x 30 bitmap.
        const TRect expected = Rect(std::max(left - 2, 0), std::max(top - 1, 0), std::min(left + width + 2, 100),
                                    std::min(top + height + 1, 30));
        // Starts empty (left past right) and grows to the bounding box of every pixel that is no
        // longer white.
        TRect drawn = Rect(100, 30, -1, -1);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x)
                if (!ColorsNear(DibPixel(*target, x, y), clWhite, 0))
                    drawn = Rect(std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x + 1),
                                 std::max(drawn.Bottom, y + 1));
        EXPECT_EQ(drawn, expected) << drawn.Left << "," << drawn.Top << "," << drawn.Right << "," << drawn.Bottom;
    }
}

TEST_F(SkinControlScreen, NothingIsDrawnIntoAnInvertedRectangle) {
    TBackgroundPanel* panel = AddPanel();
    TProbeButtonSkin* skin = SkinOf(panel);
    const auto strip = TwoFrameStrip();
    // Right is less than left and bottom less than top; every drawer must then leave all 50 x 30
    // pixels white.
    const TRect inverted = Rect(40, 20, 10, 5);
    const std::pair<const char*, std::function<void(TBitmap&)>> draws[] = {
        {"FillSolidRect", [&](TBitmap& t) { FillSolidRect(t.Canvas().Handle(), inverted, clRed); }},
        {"FillFace", [&](TBitmap& t) { skin->FillFace(t.Canvas().Handle(), inverted); }},
        {"DrawSkinObject", [&](TBitmap& t) {
             skin->DrawSkinObject(t.Canvas().Handle(), inverted, 5, 1, skinData_->Description().Buttons);
         }},
        {"DrawBitmapFrameDC", [&](TBitmap& t) { DrawBitmapFrameDC(t.Canvas().Handle(), inverted, 2, 2, *strip); }},
        {"DrawCenteredText", [&](TBitmap& t) { DrawCenteredText(t.Canvas(), inverted, L"Texto", 2, true); }},
        {"DrawCaption", [&](TBitmap& t) { skin->DrawCaption(t.Canvas(), inverted, DT_CENTER, true, L"Texto"); }},
    };
    for (const auto& [name, draw] : draws) {
        auto target = WhiteBitmap(50, 30);
        draw(*target);
        EXPECT_EQ(CountPixels(*target, Rect(0, 0, 50, 30), clWhite, 0), 50 * 30) << name;
    }
}

}  // namespace

namespace {

// The rows of image that hold a pixel near colour.
int InkRows(TBitmap& image, TColor colour) {
    // A row counts once as soon as one pixel lies within 60 of the colour, which tolerates
    // anti-aliased edges.
    int rows = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (ColorsNear(DibPixel(image, x, y), colour, 60)) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(SkinControlScreen, TextIsDrawnInTheCanvassFontAndColour) {
    TBackgroundPanel* panel = AddPanel();
    TProbeButtonSkin* skin = SkinOf(panel);
    // SetEnabled is made public on the probe skin so the text is drawn in the enabled state.
    skin->SetEnabled(true);
    const TRect rect = Rect(0, 0, 200, 80);
    const std::pair<const char*, std::function<void(TCanvas&)>> draws[] = {
        {"DrawCaption", [&](TCanvas& c) { skin->DrawCaption(c, rect, DT_LEFT, true, L"H"); }},
        {"DrawCenteredText", [&](TCanvas& c) { DrawCenteredText(c, rect, L"H", 0, true); }},
        {"DrawGlyphText", [&](TCanvas& c) { skin->DrawGlyphText(c, rect, 0, L"H", -1, HIMAGELIST{}); }},
    };
    for (const auto& [name, draw] : draws) {
        auto target = WhiteBitmap(200, 80);
        target->Canvas().Font().SetName(L"Arial");
        // A negative height asks for a 48-pixel character height, far larger than any default
        // font.
        target->Canvas().Font().SetHeight(-48);
        // Red is the colour to count; default text colour would be black.
        target->Canvas().Font().SetColor(clRed);
        draw(target->Canvas());
        GdiFlush();
        // More than 30 red rows are only possible if the drawer used the canvas's large red font
        // rather than its own.
        EXPECT_GT(InkRows(*target, clRed), 30) << name << ": a 48-pixel H, in red";
    }
}

}  // namespace
