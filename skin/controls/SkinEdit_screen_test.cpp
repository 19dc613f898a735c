/*
 * Screen tests for TSkinEdit and TSkinUpDown. Each test puts real controls on a test host and
 * attaches skins made from a probe skin, whose pixels decode to an element and frame, or from the
 * program's own skin. It then captures the window image and checks chosen pixels. The fixture
 * keeps a controls scope and the skin data. It also owns the skin list that SkinOf gives to each
 * new skin. The cases cover the border rings, the disabled look, WM_PRINT, the paint handshake,
 * spin skins in date pickers, pressed and hot halves, and a click that steps a picker's field.
 */
#include "skin/controls/SkinEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ControlsScope.h"
#include "framework/controls/DateTimePicker.h"
#include "framework/controls/Edit.h"
#include "framework/controls/RichEdit.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/DateTime.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/window/SkinMessages.h"
#include "skin/controls/SkinScrollbar.h"
#include "skin/controls/SkinUpDown.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"
#include "testing/MouseInput.h"

#include <commctrl.h>  // after the Windows headers

namespace {

constexpr int kSpinElement = 27;  // the probe skin's rows of spin.bmp and spinh.bmp
constexpr int kSpinHElement = 28;

std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    // The pixel goes through ColorToRGB first, so a system colour is turned into its RGB value
    // before decoding.
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// "element 27 frame 6" for a probe pixel, "rgb 0x..." for another.
std::string Describe(TBitmap& image, int x, int y) {
    // This is used in failure messages, so a wrong pixel names the element and frame it came from.
    if (const auto p = ProbeAt(image, x, y))
        return "element " + std::to_string(p->Element) + " frame " + std::to_string(p->Frame);
    char text[32];
    std::snprintf(text, sizeof text, "rgb 0x%06x", static_cast<unsigned>(ColorToRGB(DibPixel(image, x, y))));
    return text;
}

// An edit without a border, as a flat data-entry field has.
class TFlatEdit : public TEdit {
    FV_CLASS(TFlatEdit, TEdit)
public:
    explicit TFlatEdit(TComponent* owner) : TEdit(owner) {}

protected:
    void CreateParams(TCreateParams& params) override {
        TEdit::CreateParams(params);
        // Without the client edge the client area fills the window, so TSkinEdit draws no ring on
        // this control.
        params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    }
};

class SkinEditScreen : public ::testing::Test {
protected:
    SkinEditScreen() {
        // A scope is made only when none is current already.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        // The pointer is parked in the screen's bottom-right corner, so no control starts out hot
        // under it.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        host_ = std::make_unique<TestHost>();
        skinData_ = LoadProbeSkinData();
    }
    ~SkinEditScreen() override {
        // The host and its controls go first, while the skin data their skins were given is still
        // alive.
        host_.reset();
        skinData_.reset();
    }

    template <class TSkin>
    TSkin* SkinOf(TControl* control) {
        // The control is the skin's owner, so the skin is freed with it and the returned pointer
        // is not the test's to delete.
        auto* skin = new TSkin(control);
        skin->InitControl(&list_, skinData_.get(), false, nullptr);
        return skin;
    }
    // The shadow colour comes back as a plain RGB TColor so it can be compared directly with
    // captured pixels.
    TColor Shadow() const { return static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonShadow)); }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinEditScreen, AnEditIsRingedInTheShadowColourThenWhiteAndABorderlessOneIsLeftAlone) {
    auto* edit = host_->Add<TEdit>(20, 20, 160, 23);
    edit->SetText(L"Maria da Silva");
    auto* flat = host_->Add<TFlatEdit>(20, 60, 160, 23);
    flat->SetText(L"Maria da Silva");
    flat->Repaint();
    // The image is taken before skinning, so any pixel that differs afterwards comes from the
    // skin.
    auto flatBefore = WindowImage(flat->Handle());
    SkinOf<TSkinEdit>(edit);
    SkinOf<TSkinEdit>(flat);
    edit->Repaint();
    flat->Repaint();

    auto image = WindowImage(edit->Handle());
    const int w = edit->Width(), h = edit->Height();
    // These are the midpoints of the four sides on the outermost pixel, at tolerance 0. For a
    // 160x23 edit they are (0,11), (159,11), (80,0) and (80,22).
    for (const auto& [x, y] : {std::pair{0, h / 2}, {w - 1, h / 2}, {w / 2, 0}, {w / 2, h - 1}})
        EXPECT_TRUE(ColorsNear(DibPixel(*image, x, y), Shadow(), 0)) << "outer ring at " << x << "," << y << ": "
                                                                       << Describe(*image, x, y);
    // The same midpoints are moved in by the ring's depth. For ring 2 they are (2,11), (157,11),
    // (80,2) and (80,20).
    for (int ring = 1; ring <= 2; ++ring)
        for (const auto& [x, y] : {std::pair{ring, h / 2}, {w - 1 - ring, h / 2}, {w / 2, ring}, {w / 2, h - 1 - ring}})
            EXPECT_TRUE(ColorsNear(DibPixel(*image, x, y), clWhite, 0))
                << "white ring " << ring << " at " << x << "," << y << ": " << Describe(*image, x, y);

    auto flatAfter = WindowImage(flat->Handle());
    int changed = 0;
    for (int y = 0; y < flat->Height(); ++y)
        for (int x = 0; x < flat->Width(); ++x) changed += DibPixel(*flatBefore, x, y) != DibPixel(*flatAfter, x, y);
    EXPECT_EQ(changed, 0) << "a borderless edit is left as it paints itself";
    SaveScreenshot(*WindowImage(host_->Window()));
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// The client area of a control as the window shows it, and how many of its pixels are near colour.
struct TClientPixels {
    std::unique_ptr<TBitmap> Image;
    // Client is kept in the image's coordinates, shifted by the border, not in the window's client
    // coordinates.
    TRect Client;  // in Image
    int Count(TColor colour, int tolerance) { return CountPixels(*Image, Client, colour, tolerance); }
    int Area() const { return Client.Width() * Client.Height(); }
};

TClientPixels ClientPixels(HWND window) {
    // A full redraw, with frame and children, runs before capture, so the image shows the
    // control's present state.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // This is the client origin's offset inside the window image. A two-pixel border gives x = y =
    // 2, and Client becomes (2, 2, 2 + client.right, 2 + client.bottom).
    const int x = origin.x - outer.left, y = origin.y - outer.top;
    return {WindowImage(window), Rect(x, y, x + client.right, y + client.bottom)};
}

// A disabled edit, and a disabled rich edit (the skin of its scroll bars gives it its look), shows
// the skin's face colour and grey text, also when the program gives it a colour meanwhile (as the
// main window does at every change of the focus); enabled again it shows that colour and its text.
TEST_F(SkinEditScreen, ADisabledEditShowsTheFaceColourAndGreyTextAndEnabledItsOwnColours) {
    const std::unique_ptr<TSkinData> ours = LoadOurSkinData();
    const TColor face = static_cast<TColor>(ColorToRGB(ours->Description().Colours.ButtonFace));
    const TColor grey = static_cast<TColor>(ColorToRGB(clGrayText));
    // The counts below use tolerance 0, so the test needs a face colour that clearly differs from
    // white.
    ASSERT_FALSE(ColorsNear(face, clWhite, 8)) << "the face colour tells apart from the field's white";
    const struct {
        const char* Name;
        bool Rich;
    } cases[] = {{"edit", false}, {"rich edit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWinControl* field = nullptr;
        if (c.Rich) {
            auto* rich = host_->Add<TRichEdit>(20, 20, 200, 60);
            rich->HandleNeeded();
            auto* skin = new TSkinScrollbar(rich);
            skin->InitControl(&list_, ours.get(), false, nullptr);
            field = rich;
        } else {
            auto* edit = host_->Add<TEdit>(20, 20, 200, 23);
            auto* skin = new TSkinEdit(edit);
            skin->InitControl(&list_, ours.get(), false, nullptr);
            field = edit;
        }
        field->SetText(L"WWWW MMMM");
        field->SetEnabled(false);
        // The colour is given after disabling, to show that it stays hidden while the field is
        // disabled.
        field->SetColor(clYellow);  // given while disabled
        TClientPixels disabled = ClientPixels(field->Handle());
        SaveScreenshot(*disabled.Image, String(c.Rich ? L"rich" : L"edit") + L"-disabled");
        EXPECT_EQ(disabled.Count(clWhite, 0), 0) << "white in a disabled field";
        EXPECT_EQ(disabled.Count(clYellow, 0), 0) << "the colour given while disabled shows already";
        // More than half the client area must be face, which leaves room for the text.
        EXPECT_GT(disabled.Count(face, 0), disabled.Area() / 2) << "the face colour";
        // A tolerance of 24 admits anti-aliased glyph edges, and at least ten grey pixels must
        // show.
        EXPECT_GT(disabled.Count(grey, 24), 10) << "grey text";
        EXPECT_EQ(disabled.Count(clBlack, 24), 0) << "black text";

        field->SetEnabled(true);
        TClientPixels enabled = ClientPixels(field->Handle());
        SaveScreenshot(*enabled.Image, String(c.Rich ? L"rich" : L"edit") + L"-enabled");
        EXPECT_GT(enabled.Count(clYellow, 0), enabled.Area() / 2) << "its own colour";
        EXPECT_EQ(enabled.Count(face, 0), 0);
        EXPECT_GT(enabled.Count(clBlack, 24), 10) << "its text";
        // Here clWindow is expected to paint as pure white.
        field->SetColor(clWindow);
        TClientPixels white = ClientPixels(field->Handle());
        EXPECT_GT(white.Count(clWhite, 0), white.Area() / 2) << "white again";
        // The field is freed each round, so the second case starts with a fresh control in the
        // same place.
        delete field;
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinEditScreen, APrintedEditGetsTheShadowRingAndTheDCsBrushInsideIt) {
    auto* edit = host_->Add<TEdit>(20, 20, 160, 23);
    auto* flat = host_->Add<TFlatEdit>(20, 60, 160, 23);
    SkinOf<TSkinEdit>(edit);
    SkinOf<TSkinEdit>(flat);
    const UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    for (TEdit* control : {edit, static_cast<TEdit*>(flat)}) {
        auto image = WhiteBitmap(control->Width(), control->Height());
        HDC dc = image->Canvas().Handle();
        // PrintBorder uses the DC's selected brush inside the shadow ring, so red marks that ring
        // in the image.
        const SelectionGuard brush(dc, red.get());
        // Drawing goes into a white bitmap, so any pixel the control and the border leave
        // untouched stays white.
        SendMessageW(control->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT);
        GdiFlush();
        const int h = control->Height();
        if (control == edit) {
            EXPECT_TRUE(ColorsNear(DibPixel(*image, 0, h / 2), Shadow(), 0)) << Describe(*image, 0, h / 2);
            // Pixel 1 lies on PrintBorder's inset ring, so it shows the caller's red brush.
            EXPECT_TRUE(ColorsNear(DibPixel(*image, 1, h / 2), clRed, 0)) << Describe(*image, 1, h / 2);
        } else {
            // The borderless edit's client is as wide as the window, so PrintBorder returns before
            // drawing either ring.
            EXPECT_FALSE(ColorsNear(DibPixel(*image, 0, h / 2), Shadow(), 0)) << "a borderless edit gets no ring";
            EXPECT_FALSE(ColorsNear(DibPixel(*image, 1, h / 2), clRed, 0));
        }
    }
}

TEST_F(SkinEditScreen, AnOutsideCallerGetsTheClientAreaPaintedIntoItsDCOnlyWithTheHandshake) {
    auto* edit = host_->Add<TEdit>(20, 20, 160, 23);
    edit->SetText(L"WWWWWWWW");
    SkinOf<TSkinEdit>(edit);
    auto target = WhiteBitmap(edit->ClientWidth(), edit->ClientHeight());
    const WPARAM dc = reinterpret_cast<WPARAM>(target->Canvas().Handle());
    const TRect all = Rect(0, 0, target->Width(), target->Height());
    const int white = target->Width() * target->Height();

    // An lParam of 0 is not the handshake, so the message reaches the base class. The answer is 0
    // and every pixel of the target stays white.
    EXPECT_EQ(SendMessageW(edit->Handle(), CM_SKINPAINTCLIENT, dc, 0), 0) << "no handshake, no answer";
    GdiFlush();
    EXPECT_EQ(CountPixels(*target, all, clWhite, 0), white) << "and nothing painted";

    EXPECT_EQ(SendMessageW(edit->Handle(), CM_SKINPAINTCLIENT, dc, kSkinHandshake), kSkinHandshake);
    GdiFlush();
    // A tolerance of 60 counts pale anti-aliased pixels as white. At least twenty darker pixels
    // must come from the text.
    EXPECT_GT(white - CountPixels(*target, all, clWhite, 60), 20) << "the edit's text";
    // A zero DC paints nothing but is still answered with the handshake.
    EXPECT_EQ(SendMessageW(edit->Handle(), CM_SKINPAINTCLIENT, 0, kSkinHandshake), kSkinHandshake)
        << "answered without a DC too";
}

TEST_F(SkinEditScreen, APickerInUpDownModeGetsItsUpDownSkinAtTheFirstPaintAndAPressShowsOnThatHalfOnly) {
    auto* picker = host_->Add<TDateTimePicker>(20, 20, 160, 23);
    picker->SetDateMode(dmUpDown);
    picker->HandleNeeded();
    // The picker's own up-down window is found by its class name before any skin exists.
    const HWND spin = FindWindowExW(picker->Handle(), nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(spin, nullptr) << "the picker's own up-down";
    auto* skin = SkinOf<TSkinEdit>(picker);
    // The search runs in PaintControl, so there is no spin skin until the first paint.
    EXPECT_EQ(skin->UpDown, nullptr);
    ASSERT_EQ(list_.Skins.size(), 1u);

    // This paint runs PaintControl, which finds the child and registers its skin in the same list.
    // That is why the count goes from 1 to 2.
    picker->Repaint();
    ASSERT_NE(skin->UpDown, nullptr) << "found at the first paint";
    EXPECT_EQ(list_.Skins.size(), 2u);
    EXPECT_EQ(skin->UpDown->Handle(), spin);
    EXPECT_TRUE(skin->UpDown->InEdit);
    EXPECT_EQ(skin->UpDown->Owner(), picker) << "freed with the picker";
    // A second paint adds nothing, because UpDown is already set.
    picker->Repaint();
    EXPECT_EQ(list_.Skins.size(), 2u) << "one up-down skin only";

    RECT r;
    GetWindowRect(spin, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The left column, clear of the glyphs in the middle; a quarter and three quarters down.
    const int x = 1, upperY = h / 4, lowerY = h - 1 - h / 4;
    const auto frameAt = [&](TBitmap& image, int y) {
        const auto p = ProbeAt(image, x, y);
        // A pixel from any other element counts as frame 0, so a wrong strip fails the comparison.
        return p && p->Element == kSpinElement ? p->Frame : 0;
    };
    RedrawWindow(spin, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto idle = WindowImage(spin);
    EXPECT_EQ(frameAt(*idle, upperY), 1) << Describe(*idle, x, upperY);
    // When idle, the upper half shows frame 1 and the lower half frame 5 of the spin strip.
    EXPECT_EQ(frameAt(*idle, lowerY), 5) << Describe(*idle, x, lowerY);

    // The press where the pointer is: the lower half.
    SetCursorPos(r.left + w / 2, r.top + lowerY);
    // The cursor is placed first, so the pointer rests over the same half that the sent press
    // names.
    SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w / 2, lowerY));
    // The image is captured between button down and button up, while the press still holds.
    auto pressed = WindowImage(spin);
    SendMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(w / 2, lowerY));
    EXPECT_EQ(frameAt(*pressed, upperY), 1) << "the upper half stays normal: " << Describe(*pressed, x, upperY);
    // Pressing the lower half moves it from frame 5 to 6, and the upper half keeps frame 1.
    EXPECT_EQ(frameAt(*pressed, lowerY), 6) << "pressed: " << Describe(*pressed, x, lowerY);
    auto released = WindowImage(spin);
    // Only "no longer pressed" is checked, since the pointer still rests over that half.
    EXPECT_NE(frameAt(*released, lowerY), 6) << "released: " << Describe(*released, x, lowerY);
    SaveScreenshot(*WindowImage(host_->Window()));
    // The pointer is parked again, so the following tests start with nothing hot.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// Our skin's spin strip has key-coloured corners and is drawn smaller than it is: the corners of
// each half show neither the key nor a colour made of it and the border (#760090).
TEST_F(SkinEditScreen, OurSpinHalvesLeaveTheirKeyCornersOut) {
    const std::unique_ptr<TSkinData> ours = LoadOurSkinData();
    // This picker is 126x21 and uses the program's own skin rather than the probe skin.
    auto* picker = host_->Add<TDateTimePicker>(20, 20, 126, 21);
    picker->SetDateMode(dmUpDown);
    picker->HandleNeeded();
    auto* skin = new TSkinEdit(picker);
    skin->InitControl(&list_, ours.get(), false, nullptr);
    picker->Repaint();
    ASSERT_NE(skin->UpDown, nullptr);
    const HWND spin = skin->UpDown->Handle();
    RedrawWindow(spin, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto image = WindowImage(spin);
    const TColor mixed = 0x900076;  // #760090: the key ANDed into the border's #768090
    std::string wrong;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            const TColor c = DibPixel(*image, x, y);
            // Every matching pixel is gathered with its position, so one failure message lists all
            // of them.
            if (c == mixed || c == static_cast<TColor>(kSkinKeyColor)) wrong += Describe(*image, x, y) + " at " +
                                                                             std::to_string(x) + "," + std::to_string(y) + "; ";
        }
    EXPECT_EQ(wrong, "");
    SaveScreenshot(*image);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// One click on the spin of a picker that has no focus gives it the focus and steps its first
// field once (up on the upper half, down on the lower), skinned or not.
TEST_F(SkinEditScreen, AClickOnTheSpinOfAPickerWithoutTheFocusFocusesItAndStepsItsFirstField) {
    wchar_t format[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, format, 80);
    const String shortDate(format);
    // If the short-date format puts the day before the month, the first field is the day. An up
    // step then adds a day; otherwise it adds a month.
    const bool dayFirst = shortDate.find(L'd') < shortDate.find(L'M');
    const TDateTime start = EncodeDate(2020, 5, 10);
    const struct {
        const char* Name;
        bool Skinned;
        bool Upper;
        TDateTime Expected;
    } cases[] = {
        {"skinned, up", true, true, dayFirst ? EncodeDate(2020, 5, 11) : EncodeDate(2020, 6, 10)},
        {"skinned, down", true, false, dayFirst ? EncodeDate(2020, 5, 9) : EncodeDate(2020, 4, 10)},
        {"unskinned, up", false, true, dayFirst ? EncodeDate(2020, 5, 11) : EncodeDate(2020, 6, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* other = host_->Add<TEdit>(20, 60, 160, 23);
        auto* picker = host_->Add<TDateTimePicker>(20, 20, 126, 21);
        picker->SetDateMode(dmUpDown);
        picker->SetDate(start);
        picker->HandleNeeded();
        if (c.Skinned) SkinOf<TSkinEdit>(picker);
        picker->Repaint();
        other->SetFocus();
        // Focus moves to the other edit first, so the picker starts without it.
        ASSERT_TRUE(PumpUntil([&] { return other->Focused(); }));
        const HWND spin = FindWindowExW(picker->Handle(), nullptr, UPDOWN_CLASSW, nullptr);
        ASSERT_NE(spin, nullptr);
        RECT r;
        GetWindowRect(spin, &r);
        const int height = r.bottom - r.top;
        // The click lands at the horizontal centre, a quarter of the height in from the top or the
        // bottom. For a height of 17 that is top + 4 or bottom - 1 - 4.
        ASSERT_TRUE(ClickAtScreen(POINT{(r.left + r.right) / 2, c.Upper ? r.top + height / 4 : r.bottom - 1 - height / 4}));
        // The test waits for both the focus and the date change, since they can arrive through
        // separate messages.
        EXPECT_TRUE(PumpUntil([&] { return picker->Focused() && picker->Date() != start; }))
            << "focused " << picker->Focused() << ", the date " << StringToUtf8(DateToStr(picker->Date()));
        // The test waits until the left button reads as up and then drains the queue, so the final
        // check would catch any extra step.
        EXPECT_TRUE(PumpUntil([] { return GetKeyState(VK_LBUTTON) >= 0; }));
        PumpMessages();
        EXPECT_EQ(picker->Date(), c.Expected) << StringToUtf8(DateToStr(picker->Date()));
        delete picker;
        delete other;
    }
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinEditScreen, TheHalfUnderThePointerIsHot) {
    InitCommonControlClasses(ICC_UPDOWN_CLASS);
    // This is a bare up-down window of 17x30 made directly, with no picker around it.
    UniqueWindow window(CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 20, 20, 17, 30,
                                        host_->Root().Handle(), nullptr, GetModuleHandleW(nullptr), nullptr));
    // The skin has no owner, and the test holds it alone. It is freed while its window still
    // exists.
    auto skin = std::make_unique<TSkinUpDown>(nullptr);
    skin->InitHandle(window.get(), skinData_.get(), &list_, nullptr);
    RECT r;
    GetWindowRect(window.get(), &r);
    const auto frames = [&] {
        auto image = WindowImage(window.get());
        // These samples sit near the outer corner of each half, clear of the arrow glyphs.
        const auto up = ProbeAt(*image, 1, 1), down = ProbeAt(*image, 1, image->Height() - 2);
        return std::pair{up ? up->Frame : 0, down ? down->Frame : 0};
    };
    // The pointer rests five pixels above the bottom, over the lower half, which turns hot (frame
    // 8) while the upper half keeps frame 1.
    SetCursorPos(r.left + 8, r.bottom - 5);
    // The test polls because the hot state follows the pointer only once pumped messages are
    // handled.
    EXPECT_TRUE(PumpUntil([&] { return frames() == std::pair{1, 8}; }))
        << "up frame " << frames().first << ", down frame " << frames().second;
    SetCursorPos(r.left + 8, r.top + 5);
    // Over the upper half, that half shows frame 4 and the lower half returns to 5.
    EXPECT_TRUE(PumpUntil([&] { return frames() == std::pair{4, 5}; }))
        << "up frame " << frames().first << ", down frame " << frames().second;
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    // With the pointer away from the window, both halves return to frames 1 and 5.
    EXPECT_TRUE(PumpUntil([&] { return frames() == std::pair{1, 5}; })) << "the pointer left";
    skin.reset();
}

TEST_F(SkinEditScreen, AnUpDownShowsEachHalfsFrameByStateAndStrip) {
    InitCommonControlClasses(ICC_UPDOWN_CLASS);
    struct TCase {
        const char* Name;
        DWORD Style;
        bool Enabled;
        int Element, First, Second;
    };
    // Enabled halves show frames 1 and 5 and disabled ones 3 and 7. Horizontal controls take them
    // from the second strip.
    const TCase cases[] = {
        {"vertical", 0, true, kSpinElement, 1, 5},
        {"vertical, disabled", 0, false, kSpinElement, 3, 7},
        {"horizontal", UDS_HORZ, true, kSpinHElement, 1, 5},
        {"horizontal, disabled", UDS_HORZ, false, kSpinHElement, 3, 7},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool horizontal = (c.Style & UDS_HORZ) != 0;
        UniqueWindow window(CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | c.Style, 20, 20,
                                            horizontal ? 40 : 17, horizontal ? 17 : 30, host_->Root().Handle(),
                                            nullptr, GetModuleHandleW(nullptr), nullptr));
        ASSERT_NE(window.get(), nullptr);
        // The window is disabled before the skin attaches, so its first skinned paint is already
        // the disabled one.
        EnableWindow(window.get(), c.Enabled);
        auto skin = std::make_unique<TSkinUpDown>(nullptr);
        skin->InitHandle(window.get(), skinData_.get(), &list_, nullptr);
        RedrawWindow(window.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        auto image = WindowImage(window.get());
        // Near the outer corner of each half, clear of the glyph.
        const TPoint first = Point(1, 1);
        // The second half is sampled at the top right for a horizontal control and at the bottom
        // left for a vertical one.
        const TPoint second = horizontal ? Point(image->Width() - 2, 1) : Point(1, image->Height() - 2);
        for (const auto& [at, frame] : {std::pair{first, c.First}, {second, c.Second}}) {
            const auto p = ProbeAt(*image, at.X, at.Y);
            ASSERT_TRUE(p.has_value()) << Describe(*image, at.X, at.Y);
            EXPECT_EQ(p->Element, c.Element);
            EXPECT_EQ(p->Frame, frame);
        }
        skin.reset();
    }
}

}  // namespace
