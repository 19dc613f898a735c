/*
 * Screen tests for the tab skins: controls are built on a host window, skinned with a probe skin
 * whose pixels decode to an element, a frame and a zone, and then captured and read back at the
 * rectangles that TCM_GETITEMRECT reports. The fixture owns the controls scope, the host window,
 * the skin data and the list that every skin enters at InitControl. The tests read skins back from
 * that list by their position. The helpers walk across a tab from its outer edge inwards,
 * whichever side the tabs are on. Close boxes are exercised by replacing the host's window
 * procedure with one that answers CM_SKINTABCLOSE.
 */
#include "skin/controls/SkinAdvancedPages.h"
#include "skin/controls/SkinTabButtons.h"
#include "skin/controls/SkinTabControl.h"
#include "skin/controls/SkinTabSet.h"
#include "skin/controls/SkinTabSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <commctrl.h>
#include <memory>
#include <optional>
#include <vector>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ControlsScope.h"
#include "framework/controls/StdCtrls.h"
#include "framework/forms/Form.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/graphics/ImageList.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinControlRegistry.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinMessages.h"
#include "skin/controls/SkinUpDown.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "skin/testing/StartSkinForm.h"
#include "testing/ControlTestSupport.h"

namespace {

constexpr int kButtonsElement = 9;  // the probe skin's rows of buttons.bmp, tab.bmp and tabsheet.bmp
constexpr int kTabElement = 14;
constexpr int kSpinHElement = 28;  // spinh.bmp
constexpr int kPaneElement = 15;
// Zone numbers and piece sizes of tab.bmp as the probe skin encodes them; decoded pixels are
// compared against these.
constexpr int kTopZone = 2;
constexpr int kTabTopHeight = 3;  // the top piece of tab.bmp
constexpr int kRightZone = 4;
constexpr int kTabRightWidth = 5;  // the right piece of tab.bmp

std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    // Points outside the image give nullopt, so walks that run off the edge simply stop matching
    // instead of reading outside the image.
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return std::nullopt;
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

RECT TabRect(HWND tabs, int index) {
    RECT r{};
    // The rectangle is in the tab control's client coordinates; if the message fails, r stays all
    // zero.
    SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
}

// The pixels of element met walking across the tab's middle from the tabs' outer side (the side
// away from the pages) inwards, from the first one on, as long as they belong to element.
std::vector<TProbePixel> AcrossTab(TBitmap& image, const RECT& tab, Byte orientation, int element) {
    const int midX = (tab.left + tab.right) / 2, midY = (tab.top + tab.bottom) / 2;
    std::vector<TProbePixel> met;
    // The walk is capped at 80 pixels, so a tab whose element starts deeper than that from the
    // outer side is not found.
    for (int step = 0; step < 80; ++step) {
        TPoint p;
        switch (orientation) {
        // For tabs at the bottom the outer side is the last row, so the walk goes upwards from
        // there.
        case kSkinTabsBottom: p = Point(midX, image.Height() - 1 - step); break;
        case kSkinTabsLeft: p = Point(step, midY); break;
        case kSkinTabsRight: p = Point(image.Width() - 1 - step, midY); break;
        default: p = Point(midX, step); break;
        }
        const auto pixel = ProbeAt(image, p.X, p.Y);
        // Pixels before the run starts are skipped, and the first pixel after the run ends it; for
        // example, rows 0 to 1 of background and rows 2 to 4 of tab give three pixels.
        if (pixel && pixel->Element == element) met.push_back(*pixel);
        else if (!met.empty()) break;
    }
    return met;
}

std::optional<TProbePixel> OuterEdgeOfTab(TBitmap& image, const RECT& tab, Byte orientation, int element) {
    const std::vector<TProbePixel> met = AcrossTab(image, tab, orientation, element);
    // The front pixel is the outermost pixel of the element.
    return met.empty() ? std::nullopt : std::optional<TProbePixel>(met.front());
}

// How many pixels of the right piece of the tab image the tab shows at the end the image's right
// side went to (the right for tabs on top or at the bottom, the top for tabs on the left, the
// bottom for tabs on the right), walking from there along the tab.
int RightPieceLength(TBitmap& image, const RECT& tab, Byte orientation) {
    const int midX = (tab.left + tab.right) / 2, midY = (tab.top + tab.bottom) / 2;
    // For tabs on top or at the bottom the walk starts at the tab's right edge and moves left; on
    // the left it starts at the top and moves down; on the right it starts at the bottom and moves
    // up.
    TPoint p = Point(tab.right - 1, midY), step = Point(-1, 0);
    if (orientation == kSkinTabsLeft) p = Point(midX, tab.top), step = Point(0, 1);
    if (orientation == kSkinTabsRight) p = Point(midX, tab.bottom - 1), step = Point(0, -1);
    int length = 0;
    for (int i = 0; i < 20; ++i, p = Point(p.X + step.X, p.Y + step.Y)) {
        const auto pixel = ProbeAt(image, p.X, p.Y);
        const bool right = pixel && pixel->Element == kTabElement && pixel->Zone == kRightZone;
        if (right) ++length;
        else if (length > 0) break;
    }
    return length;
}

// How many pixels from the outer edge inwards belong to the top piece of the tab image.
int TopPieceDepth(TBitmap& image, const RECT& tab, Byte orientation) {
    int depth = 0;
    for (const TProbePixel& pixel : AcrossTab(image, tab, orientation, kTabElement)) {
        // Only the leading run counts; the first pixel of any other zone ends the depth.
        if (pixel.Zone != kTopZone) break;
        ++depth;
    }
    return depth;
}

String Describe(const std::optional<TProbePixel>& pixel) {
    if (!pixel) return L"no probe pixel";
    return L"element " + std::to_wstring(pixel->Element) + L", frame " + std::to_wstring(pixel->Frame) + L", zone " +
           std::to_wstring(pixel->Zone);
}

// Answers CM_SKINTABCLOSE for the host window, as an application's form would, and records it.
struct TCloseAnswer {
    LRESULT Answer = 0;
    std::vector<std::pair<WPARAM, LPARAM>> Asked;
};
// A window procedure has no slot for the test's object, so it reads this global; while it is null
// the host keeps default handling.
TCloseAnswer* closeAnswer = nullptr;

LRESULT CALLBACK AnsweringHostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CM_SKINTABCLOSE && closeAnswer != nullptr) {
        // Each question is recorded, so tests can count the asks and check the tab control and tab
        // index that came with them.
        closeAnswer->Asked.emplace_back(wParam, lParam);
        return closeAnswer->Answer;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

class SkinTabScreen : public ::testing::Test {
protected:
    SkinTabScreen() {
        // A scope is made only when none is current, and it lives as long as the fixture.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        // Puts the pointer in the screen's far corner, away from the controls being tested, so no
        // hover state enters the captures.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        host_ = std::make_unique<TestHost>(520, 420);
        skinData_ = LoadProbeSkinData();
    }
    ~SkinTabScreen() override {
        // The host's procedure is restored before the answer object it points at, which is local
        // to the test, is gone.
        if (closeAnswer != nullptr) SetWindowLongPtrW(host_->Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
        closeAnswer = nullptr;
        // The skins of bare windows have no owner to free them.
        for (TSkinControl* skin : std::vector<TSkinControl*>(list_.Skins))
            if (skin->Control() == nullptr) delete skin;
        // The host goes first, so skins freed with its controls are freed while the skin data they
        // were given still exists.
        host_.reset();
        skinData_.reset();
    }

    template <class TSkin>
    TSkin* SkinOf(TControl* control) {
        // The skin is owned by control; InitControl also enters it in list_, where the tests look
        // it up.
        auto* skin = new TSkin(control);
        skin->InitControl(&list_, skinData_.get(), false, nullptr);
        return skin;
    }

    // A page control with a labelled page per caption, its tabs and pages skinned.
    template <class TSkin = TSkinTab>
    TPageControl* SkinnedPages(int left, int top, int width, int height, std::vector<const wchar_t*> captions,
                               int tag = 0, TTabStyle style = tsTabs) {
        auto* pages = host_->Add<TPageControl>(left, top, width, height);
        pages->SetTag(tag);
        pages->SetStyle(style);
        for (const wchar_t* caption : captions) {
            auto* sheet = new TTabSheet(&host_->Root());
            sheet->SetPageControl(pages);
            sheet->SetCaption(caption);
            auto* label = host_->Add<TLabel>(10, 10, 120, 16, sheet);
            label->SetCaption(caption);
        }
        pages->SetActivePageIndex(0);
        // The page control needs a handle before its skin binds to it.
        pages->HandleNeeded();
        // The tab control's skin enters list_ before the skins of its pages, so with three pages
        // it sits at Skins.size() - 4.
        SkinOf<TSkin>(pages);
        for (int i = 0; i < pages->PageCount(); ++i) {
            pages->Pages(i)->HandleNeeded();
            SkinOf<TSkinTabSheet>(pages->Pages(i));
        }
        return pages;
    }

    // A system tab control of three tabs on the host, skinned by handle.
    UniqueWindow SkinnedTabWindow(DWORD style, const TRect& bounds) {
        UniqueWindow window(CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                            bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                                            host_->Root().Handle(), nullptr, GetModuleHandleW(nullptr), nullptr));
        const HWND tabs = window.get();
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        for (const wchar_t* caption : {L"Um", L"Dois", L"Três"}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(caption);
            // Each item is inserted at the current count, so the tabs keep the order of the
            // captions.
            SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
        }
        SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
        // This skin has no owner; the fixture's destructor deletes it.
        auto* skin = new TSkinTab(nullptr);
        skin->InitHandle(tabs, skinData_.get(), &list_, nullptr);
        return window;
    }

    void AnswerCloseWith(TCloseAnswer& answer) {
        closeAnswer = &answer;
        // Subclasses the host so that CM_SKINTABCLOSE, which the tab skin sends to the skinned
        // window, reaches AnsweringHostProc.
        SetWindowLongPtrW(host_->Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnsweringHostProc));
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinTabScreen, TheFocusedTabShowsFrame2TheOthersFrame1AroundAPaneFromTheTabSheetImage) {
    TPageControl* pages = SkinnedPages(10, 10, 420, 240, {L"Dados Principais", L"Endereço", L"Escolaridade"});
    pages->SetActivePageIndex(1);
    PumpMessages();
    const HWND window = pages->Handle();
    auto image = ScreenImage(window);
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(testing::Message() << "tab " << tab);
        const auto edge = OuterEdgeOfTab(*image, TabRect(window, tab), kSkinTabsTop, kTabElement);
        ASSERT_TRUE(edge) << "no tab pixel above its middle";
        // Page 1 is active, so only tab 1 should show frame 2.
        EXPECT_EQ(edge->Frame, tab == 1 ? 2 : 1) << Describe(edge).c_str();
    }
    const TRect display = pages->DisplayRect();
    const int midY = (display.Top + display.Bottom) / 2;
    // These points lie just outside the display area on the left, on the right and below; the pane
    // is the display area inflated by 4, so all three should be pane pixels.
    for (const TPoint p : {Point(display.Left - 2, midY), Point(display.Right + 1, midY),
                           Point((display.Left + display.Right) / 2, display.Bottom + 1)}) {
        const auto pixel = ProbeAt(*image, p.X, p.Y);
        EXPECT_TRUE(pixel && pixel->Element == kPaneElement) << p.X << "," << p.Y << ": " << Describe(pixel).c_str();
    }
    // The page shown: the skin's face, and its label on it.
    TTabSheet* sheet = pages->Pages(1);
    auto sheetImage = ScreenImage(sheet->Handle());
    const auto face = static_cast<std::uint32_t>(ColorToRGB(skinData_->Description().Colours.ButtonFace));
    // A point 5 pixels in from the page's bottom-right corner shows the face colour, away from the
    // label.
    EXPECT_EQ(static_cast<std::uint32_t>(ColorToRGB(DibPixel(*sheetImage, sheet->Width() - 5, sheet->Height() - 5))), face);
    int labelPixels = 0;
    // This is the label's area (placed at 10,10, 120 x 16); more than 10 pixels that differ from
    // the face show its text was drawn.
    for (int y = 10; y < 26; ++y)
        for (int x = 10; x < 130; ++x) labelPixels += static_cast<std::uint32_t>(ColorToRGB(DibPixel(*sheetImage, x, y))) != face ? 1 : 0;
    EXPECT_GT(labelPixels, 10) << "the label's text on the page";
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinTabScreen, TabsOnEachSideShowTheTopOfTheTabImageOnTheirOuterEdge) {
    struct TCase {
        DWORD Style;
        Byte Orientation;
    };
    // Each style maps to the orientation SkinTabOrientation should report; the vertical styles
    // also need TCS_MULTILINE.
    const TCase cases[] = {{0, kSkinTabsTop},
                           {TCS_BOTTOM, kSkinTabsBottom},
                           {TCS_VERTICAL | TCS_MULTILINE, kSkinTabsLeft},
                           {TCS_VERTICAL | TCS_BOTTOM | TCS_MULTILINE, kSkinTabsRight}};
    const TPoint places[] = {Point(10, 10), Point(260, 10), Point(10, 210), Point(260, 210)};
    std::vector<UniqueWindow> windows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "orientation " << static_cast<int>(c.Orientation));
        windows.push_back(SkinnedTabWindow(c.Style, Bounds(places[i].X, places[i].Y, 240, 190)));
        const HWND tabs = windows.back().get();
        // The skin made last is the one for the window just created.
        auto* skin = dynamic_cast<TSkinTab*>(list_.Skins.back());
        EXPECT_EQ(skin->Orientation, c.Orientation);
        PumpMessages();
        auto image = ScreenImage(tabs);
        for (int tab = 0; tab < 2; ++tab) {
            const auto edge = OuterEdgeOfTab(*image, TabRect(tabs, tab), c.Orientation, kTabElement);
            ASSERT_TRUE(edge) << "tab " << tab;
            EXPECT_EQ(edge->Zone, kTopZone) << "tab " << tab << ": " << Describe(edge).c_str();
            // TCM_SETCURSEL chose tab 0, so tab 0 is in frame 2 on every side.
            EXPECT_EQ(edge->Frame, tab == 0 ? 2 : 1) << "tab " << tab;
            // The turned image keeps the size of each piece: a top piece 3 deep at the outer edge
            // and a right piece 5 long.
            EXPECT_EQ(TopPieceDepth(*image, TabRect(tabs, tab), c.Orientation), kTabTopHeight) << "tab " << tab;
            EXPECT_EQ(RightPieceLength(*image, TabRect(tabs, tab), c.Orientation), kTabRightWidth) << "tab " << tab;
        }
    }
    PumpMessages();
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinTabScreen, ARowOfTabsTooLongForTheControlKeepsItsUpDownVisible) {
    // Seven long captions in a control 200 wide do not fit in one row, so the tab control adds an
    // up-down.
    TPageControl* pages = SkinnedPages(10, 10, 200, 120,
                                       {L"Dados Principais", L"Endereço", L"Experiências", L"Escolaridade", L"Cursos",
                                        L"Documentos", L"Informações"});
    PumpMessages();
    const HWND upDown = FindWindowExW(pages->Handle(), nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(upDown, nullptr) << "the tab control made no up-down";
    ASSERT_TRUE(IsWindowVisible(upDown));
    RECT r{};
    GetWindowRect(upDown, &r);
    // The up-down's screen rectangle is mapped into the page control's client coordinates to match
    // the capture.
    MapWindowPoints(HWND_DESKTOP, pages->Handle(), reinterpret_cast<POINT*>(&r), 2);
    auto image = ScreenImage(pages->Handle());
    int stripPixels = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (const auto pixel = ProbeAt(*image, x, y); pixel && pixel->Element == kTabElement) ++stripPixels;
    // No tab strip pixel may be painted under the up-down.
    EXPECT_EQ(stripPixels, 0) << "tab pixels over the up-down";

    // The up-down has a skin of its own: the horizontal strip, left and right halves.
    const auto upDownSkins = std::count_if(list_.Skins.begin(), list_.Skins.end(), [&](TSkinControl* skin) {
        return dynamic_cast<TSkinUpDown*>(skin) != nullptr && skin->Handle() == upDown;
    });
    // Exactly one skin is attached to the up-down, so finding it again does not add a second.
    EXPECT_EQ(upDownSkins, 1);
    RedrawWindow(upDown, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto spin = WindowImage(upDown);
    const auto left = ProbeAt(*spin, 1, 1), right = ProbeAt(*spin, spin->Width() - 2, 1);
    ASSERT_TRUE(left && right) << "the up-down is not drawn from the skin";
    EXPECT_EQ(left->Element, kSpinHElement);
    EXPECT_EQ(left->Frame, 1);
    EXPECT_EQ(right->Element, kSpinHElement);
    // The left half of the up-down uses frame 1 and the right half frame 5 of the horizontal spin
    // strip.
    EXPECT_EQ(right->Frame, 5);
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinTabScreen, AClickOnACloseBoxAsksTheWindowAndAnAnswerOf0FreesThePage) {
    struct TCase {
        LRESULT Answer;
        int PagesAfter;
    };
    // Only an answer of 0 frees the page; 1 and -1 both keep all three pages.
    const TCase cases[] = {{0, 2}, {1, 3}, {-1, 3}};
    int top = 4;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.Answer);
        TCloseAnswer answer;
        answer.Answer = c.Answer;
        AnswerCloseWith(answer);
        TPageControl* pages = SkinnedPages(10, top, 420, 120, {L"Um", L"Dois", L"Três"}, kSkinTabCloseTag);
        // Each case's control goes 130 pixels lower, so the controls do not overlap on screen.
        top += 130;
        // This is the tab skin, which sits before its three page skins in list_.
        auto* skin = dynamic_cast<TSkinTab*>(list_.Skins[list_.Skins.size() - 4]);
        ASSERT_NE(skin, nullptr);
        EXPECT_TRUE(skin->CloseBoxes);
        TTabSheet* second = pages->Pages(1);
        // Close boxes are measured only by painting, so the test waits until all three exist.
        ASSERT_TRUE(PumpUntil([&] { return skin->CloseRects.size() == 3; }));
        const TRect box = skin->CloseRects[1];
        const LPARAM at = MAKELPARAM((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
        // The clicks are posted, so they reach the control through its queue as a real click
        // would.
        PostMessageW(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(pages->Handle(), WM_LBUTTONUP, 0, at);
        PumpMessages();
        ASSERT_EQ(answer.Asked.size(), 1u);
        EXPECT_EQ(answer.Asked[0].first, reinterpret_cast<WPARAM>(pages->Handle()));
        // lParam carries the index of the clicked tab, here 1.
        EXPECT_EQ(answer.Asked[0].second, 1);
        EXPECT_EQ(pages->PageCount(), c.PagesAfter);
        if (c.PagesAfter == 3) {
            EXPECT_EQ(pages->Pages(1), second);
        }
        // A click on a close box does not select its tab, so page 0 stays active.
        EXPECT_EQ(pages->ActivePageIndex(), 0) << "the click chose no tab";
    }
}

TEST_F(SkinTabScreen, TwoCloseClicksQueuedBeforeTheFirstIsHandledCloseOnePage) {
    TCloseAnswer answer;
    AnswerCloseWith(answer);
    TPageControl* pages = SkinnedPages(10, 10, 420, 200, {L"Um", L"Dois", L"Três"}, kSkinTabCloseTag);
    auto* skin = dynamic_cast<TSkinTab*>(list_.Skins[list_.Skins.size() - 4]);
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return skin->CloseRects.size() == 3; }));
    // The third tab's box is clicked twice, with both clicks queued before either is handled.
    const TRect box = skin->CloseRects[2];
    const LPARAM at = MAKELPARAM((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    for (int click = 0; click < 2; ++click) {
        PostMessageW(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(pages->Handle(), WM_LBUTTONUP, 0, at);
    }
    PumpMessages();
    // The first click frees the page and its boxes go with it, so the second click asks nothing
    // and closes nothing.
    EXPECT_EQ(answer.Asked.size(), 1u);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_TRUE(exceptions_.Messages.empty());
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinTabScreen, APageControlDrawnAsButtonsTakesItsFacesFromTheButtonStrip) {
    TPageControl* pages = SkinnedPages<TSkinTabBtn>(10, 10, 420, 200, {L"Um", L"Dois", L"Três"}, 0, tsButtons);
    pages->SetActivePageIndex(2);
    PumpMessages();
    const HWND window = pages->Handle();
    auto image = ScreenImage(window);
    for (int tab = 0; tab < 3; ++tab) {
        const RECT r = TabRect(window, tab);
        // The probe is taken 2 pixels in from the tab's left edge at its middle height, where the
        // button face shows.
        const auto pixel = ProbeAt(*image, r.left + 2, (r.top + r.bottom) / 2);
        ASSERT_TRUE(pixel) << "tab " << tab;
        EXPECT_EQ(pixel->Element, kButtonsElement) << "tab " << tab;
        EXPECT_EQ(pixel->Frame, tab == 2 ? 2 : 1) << "tab " << tab;
    }
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

// A 16 x 16 image list of one image in a colour no skin element has.
constexpr COLORREF kGlyphColour = RGB(0x12, 0xEF, 0x34);
UniqueImageList OneGlyphList() {
    // One 16 x 16 image is filled with a colour no skin element has, so counting that colour finds
    // the glyph.
    UniqueImageList list(ImageList_Create(16, 16, ILC_COLOR24, 1, 0));
    const UniqueWindowDC screen = ScreenDC();
    const UniqueBitmap glyph(CreateCompatibleBitmap(screen.get(), 16, 16));
    {
        const UniqueDC dc(CreateCompatibleDC(screen.get()));
        const SelectionGuard selected(dc.get(), glyph.get());
        const RECT all{0, 0, 16, 16};
        const UniqueBrush brush(CreateSolidBrush(kGlyphColour));
        FillRect(dc.get(), &all, brush.get());
    }
    ImageList_Add(list.get(), glyph.get(), nullptr);
    return list;
}

int GlyphPixels(TBitmap& image, const RECT& tab) {
    int count = 0;
    // The tab rectangle is clamped to the image, so a tab that sticks out of the capture is only
    // partly counted.
    for (int y = std::max<int>(tab.top, 0); y < std::min<int>(tab.bottom, image.Height()); ++y)
        for (int x = std::max<int>(tab.left, 0); x < std::min<int>(tab.right, image.Width()); ++x)
            count += static_cast<COLORREF>(ColorToRGB(DibPixel(image, x, y))) == kGlyphColour ? 1 : 0;
    return count;
}

// The tab control's own image list gives the tabs their glyphs, beside the text: only the tab
// with an image index shows one, on the tab faces and on the button faces alike.
TEST_F(SkinTabScreen, ATabWithAnImageFromTheControlsImageListShowsItsGlyph) {
    const UniqueImageList images = OneGlyphList();
    const auto giveGlyphToSecondTab = [&](HWND tabs) {
        SendMessageW(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.get()));
        TCITEMW item{};
        item.mask = TCIF_IMAGE;
        item.iImage = 0;
        SendMessageW(tabs, TCM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item));
        RedrawWindow(tabs, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    };
    UniqueWindow raw = SkinnedTabWindow(0, Bounds(10, 10, 300, 120));
    TPageControl* buttons = SkinnedPages<TSkinTabBtn>(10, 150, 300, 120, {L"Um", L"Dois", L"Três"}, 0, tsButtons);
    for (const HWND tabs : {raw.get(), buttons->Handle()}) {
        SCOPED_TRACE(tabs == raw.get() ? "tabs" : "buttons");
        giveGlyphToSecondTab(tabs);
        PumpMessages();
        auto image = ScreenImage(tabs);
        EXPECT_EQ(GlyphPixels(*image, TabRect(tabs, 0)), 0);
        // At least 144 of the glyph's 256 pixels must show on the second tab.
        EXPECT_GE(GlyphPixels(*image, TabRect(tabs, 1)), 12 * 12) << "the glyph is not on its tab";
        EXPECT_EQ(GlyphPixels(*image, TabRect(tabs, 2)), 0);
    }
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinTabScreen, ATabSetDrawsTheTabsThatFitWholeFromItsFirstVisibleOneTheChosenInFrame2) {
    auto* tabSet = host_->Add<TTestTabSet>(10, 10, 200, 21);
    for (const wchar_t* text : {L"Antes", L"Um", L"Dois", L"Experiências profissionais", L"Cursos"}) tabSet->Tabs()->Add(text);
    tabSet->SetFirstIndex(1);
    tabSet->SetTabIndex(2);
    tabSet->HandleNeeded();
    SkinOf<TSkinTab31>(tabSet);
    PumpMessages();
    // Where the tabs go: from the start margin, each as wide as its text and 9 more.
    TBitmap measure(10, 10);
    measure.Canvas().SetFont(*tabSet->Font());
    std::vector<int> starts{5};
    // Tab starts are computed as the tab set places them: from margin 5, each start is the last
    // one plus TextWidth + 9; if "Um" were 15 wide, "Dois" would start at 29.
    for (const wchar_t* text : {L"Um", L"Dois"}) starts.push_back(starts.back() + measure.Canvas().TextWidth(text) + 9);
    // The long tab must run past 195 (width 200 minus the end margin of 5), otherwise the test
    // would not show that a tab cut short is dropped.
    ASSERT_GT(starts.back() + measure.Canvas().TextWidth(L"Experiências profissionais") + 9, 200 - 5)
        << "the third tab fits: the case shows nothing";
    auto image = ScreenImage(tabSet->Handle());
    const int y = 10;
    for (int tab = 0; tab < 2; ++tab) {
        // The probe is taken one pixel inside each tab's start at y 10; FirstIndex 1 skips
        // "Antes", and TabIndex 2 makes the second drawn tab frame 2.
        const auto pixel = ProbeAt(*image, starts[static_cast<std::size_t>(tab)] + 1, y);
        EXPECT_TRUE(pixel && pixel->Element == kTabElement && pixel->Frame == (tab == 1 ? 2 : 1))
            << "tab " << tab << ": " << Describe(pixel).c_str();
    }
    const auto face = static_cast<std::uint32_t>(ColorToRGB(skinData_->Description().Colours.ButtonFace));
    // The face colour must show before the start margin, just past the last whole tab, and in the
    // end margin.
    for (const int x : {2, starts.back() + 2, 195}) {
        EXPECT_EQ(static_cast<std::uint32_t>(ColorToRGB(DibPixel(*image, x, y))), face) << "x " << x;
    }
}

TEST_F(SkinTabScreen, AnAdvancedPageControlGetsTheTabFacesAsItsTabBackgroundsAndLosesThemAtRestore) {
    struct TCase {
        int PageKind;
        bool Faces;
    };
    // Only the advanced page kind gets tab faces; kind 0 leaves both background bitmaps empty.
    for (const TCase c : {TCase{kSkinAdvancedPageKind, true}, TCase{0, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.PageKind);
        auto* pages = host_->Add<TTestAdvPageControl>(10, 10, 300, 120);
        pages->HandleNeeded();
        auto* skin = new TSkinAdvPage(pages);
        skin->PageKind = c.PageKind;
        skin->InitControl(&list_, skinData_.get(), false, nullptr);
        for (const auto& [bitmap, frame] : {std::pair{pages->TabBackGround(), 1}, std::pair{pages->TabBackGroundActive(), 2}}) {
            if (!c.Faces) {
                EXPECT_TRUE(bitmap->Empty());
                continue;
            }
            // The faces are 100 x 21, and their middle pixel is the tab strip in frame 1 (normal)
            // or frame 2 (active).
            ASSERT_EQ(bitmap->Width(), 100);
            ASSERT_EQ(bitmap->Height(), 21);
            const auto pixel = ProbeAt(*bitmap, 50, 10);
            EXPECT_TRUE(pixel && pixel->Element == kTabElement && pixel->Frame == frame) << Describe(pixel).c_str();
        }
        // Restoring the control empties both tab backgrounds.
        skin->RestoreControl();
        EXPECT_EQ(pages->TabBackGround()->Width(), 0);
        EXPECT_EQ(pages->TabBackGroundActive()->Width(), 0);
        delete pages;
    }
}

// Skinning a window gives its page control, that control's pages, and a page control a Skin3rd
// line names an advanced one, their tab skins, as the window's other controls get theirs.
TEST_F(SkinTabScreen, ASkinnedWindowGivesItsPageControlsAndTheirPagesTheTabSkins) {
    // The host is hidden so its controls cannot overlap the form being captured.
    ShowWindow(host_->Window(), SW_HIDE);  // the window under test alone on the screen
    // This Skin3rd line names TTestAdvPageControl as an advanced page control, so the form gives
    // it TSkinAdvPage.
    skinData_->Skin3rd()->Add(L"TTestAdvPageControl=advpagecontrol");
    TLocal<TForm> form(nullptr);
    form.SetBounds(60, 60, 460, 320);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(10, 10, 420, 160);
    std::vector<TTabSheet*> sheets;
    for (const wchar_t* caption : {L"Dados Principais", L"Endereço"}) {
        sheets.push_back(new TTabSheet(&form));
        sheets.back()->SetPageControl(pages);
        sheets.back()->SetCaption(caption);
    }
    pages->SetActivePageIndex(1);
    auto* advanced = new TTestAdvPageControl(&form);
    advanced->SetParent(&form);
    advanced->SetBounds(10, 180, 420, 90);
    form.Show();
    PumpMessages();

    TSkinForm* skinned = StartSkinForm(form, skinData_.get());
    // The skinning must be running before the skins are looked up.
    ASSERT_EQ(skinned->SkinState(), ssRunning);

    const auto skinClassOf = [&](TControl* control) {
        for (TSkinControl* skin : skinned->ControlSkins())
            if (skin->Control() == control) return StringToUtf8(skin->ClassName());
        return std::string();
    };
    EXPECT_TRUE(skinned->Controls().IsControlSkinned(*pages));
    EXPECT_EQ(skinClassOf(pages), "TSkinTab");
    for (TTabSheet* sheet : sheets) EXPECT_EQ(skinClassOf(sheet), "TSkinTabSheet") << StringToUtf8(sheet->Caption());
    EXPECT_EQ(skinClassOf(advanced), "TSkinAdvPage");
    EXPECT_FALSE(advanced->TabBackGround()->Empty()) << "the advanced page control took no tab face";

    const HWND window = pages->Handle();
    auto image = ScreenImage(window);
    for (int tab = 0; tab < 2; ++tab) {
        const auto edge = OuterEdgeOfTab(*image, TabRect(window, tab), kSkinTabsTop, kTabElement);
        ASSERT_TRUE(edge) << "tab " << tab << ": no tab pixel above its middle";
        EXPECT_EQ(edge->Frame, tab == 1 ? 2 : 1) << "tab " << tab << ": " << Describe(edge).c_str();
    }
    auto shot = WindowImage(form.Handle());
    SaveScreenshot(*shot);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// For a person to look at: page controls, tab controls and a tab set in our skin.
TEST_F(SkinTabScreen, OurSkinOnPageControlsWithCloseBoxesButtonsTabsOnEverySideAndATabSet) {
    // The probe skin is replaced by our skin; this test only saves a screenshot and checks that no
    // exception was recorded.
    skinData_ = LoadOurSkinData();
    host_->Root().SetColor(skinData_->Description().Colours.ButtonFace);
    TPageControl* pages = SkinnedPages(10, 10, 240, 150, {L"Dados Principais", L"Endereço", L"Cursos"}, kSkinTabCloseTag);
    auto* edit = host_->Add<TEdit>(10, 40, 150, 21, pages->Pages(0));
    edit->SetText(L"Maria da Silva");
    SkinnedPages<TSkinTabBtn>(260, 10, 240, 150, {L"Um", L"Dois", L"Três"}, 0, tsButtons);
    std::vector<UniqueWindow> windows;
    windows.push_back(SkinnedTabWindow(TCS_BOTTOM, Bounds(10, 170, 160, 120)));
    windows.push_back(SkinnedTabWindow(TCS_VERTICAL | TCS_MULTILINE, Bounds(180, 170, 160, 120)));
    windows.push_back(SkinnedTabWindow(TCS_VERTICAL | TCS_BOTTOM | TCS_MULTILINE, Bounds(350, 170, 160, 120)));
    SkinnedPages(10, 300, 200, 100, {L"Dados Principais", L"Endereço", L"Experiências", L"Escolaridade", L"Cursos"});
    auto* tabSet = host_->Add<TTestTabSet>(260, 300, 240, 21);
    for (const wchar_t* text : {L"Um", L"Dois", L"Três", L"Experiências profissionais"}) tabSet->Tabs()->Add(text);
    tabSet->SetTabIndex(1);
    tabSet->HandleNeeded();
    SkinOf<TSkinTab31>(tabSet);
    PumpMessages();
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

}  // namespace
