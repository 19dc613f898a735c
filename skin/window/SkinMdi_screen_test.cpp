// MDI windows the skin did not make: a raw frame with a menu and an MDI client, and raw children
// made by WM_MDICREATE, skinned through the manager's hook as a program's would be. The probe skin
// names each pixel's element and frame (ProbeSkin.h): 1 the left border piece, 33 the MDI
// buttons' strip, whose twelve frames hold minimize (1 to 4), restore (5 to 8) and close (9 to 12).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/forms/ApplicationScope.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/ControlTestSupport.h"
#include "testing/Foreground.h"
#include "testing/MouseInput.h"

namespace {

constexpr int kLeft = 4, kRight = 4, kCaption = 31;
constexpr int kLeftPiece = 1, kMdiButtons = 33;
// The MDI buttons: 13 x 13 each, XCoord 51, 34 and 17 from the bar's right end.
constexpr int kMdiButtonSize = 13;
struct TMdiButton {
    const char* Name;
    int XCoord;
    int FirstFrame;  // of the strip
};
constexpr TMdiButton kMinimize{"minimize", 51, 1}, kRestore{"restore", 34, 5}, kClose{"close", 17, 9};

TRect OuterRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

TRect ClientRectOf(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

std::optional<TProbePixel> PixelOf(HWND window, int x, int y) {
    auto image = WindowImage(window);
    return DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(*image, x, y)));
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto client = reinterpret_cast<HWND>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return DefFrameProcW(window, client, message, wParam, lParam);
}

void RegisterClasses() {
    static const bool registered = [] {
        WNDCLASSW frame{};
        frame.lpfnWndProc = FrameProc;
        frame.hInstance = GetModuleHandleW(nullptr);
        frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        frame.lpszClassName = L"SkinMdiTestFrame";
        WNDCLASSW child = frame;
        child.lpfnWndProc = DefMDIChildProcW;
        child.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        child.lpszClassName = L"SkinMdiTestChild";
        return RegisterClassW(&frame) != 0 && RegisterClassW(&child) != 0;
    }();
    ASSERT_TRUE(registered);
}

// A bar of two popups, as a program's frame has.
HMENU MakeFrameMenu(const wchar_t* first, const wchar_t* second) {
    HMENU bar = CreateMenu();
    for (const wchar_t* caption : {first, second}) {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 100, L"&Novo");
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), caption);
    }
    return bar;
}

class SkinMdi : public ::testing::Test {
protected:
    SkinMdi() {
        if (TApplicationScope::Current() == nullptr) scope_.emplace();
    }

    void SetUp() override {
        RegisterClasses();
        skin_ = std::make_unique<TSkinData>(nullptr);
        const std::vector<Byte> packed = MakeProbeSkin();
        skin_->SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
        skin_->SkinImage().SetPosition(0);
        ASSERT_TRUE(skin_->LoadSkin());
        manager_ = &CreateSkinManager();
        manager_->AddSkinData(skin_.get());
        manager_->InstallHook();
        manager_->SetState(msRunning);
        manager_->SetActive(true);

        // Made hidden with its client, so that the activation skins a frame that has one.
        frame_.reset(CreateWindowExW(0, L"SkinMdiTestFrame", L"Quadro", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                                     640, 480, nullptr, MakeFrameMenu(L"&Arquivo", L"&Janela"),
                                     GetModuleHandleW(nullptr), nullptr));
        ASSERT_NE(frame_.get(), nullptr);
        CLIENTCREATESTRUCT create{GetSubMenu(GetMenu(frame_.get()), 1), 1000};
        client_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                                  frame_.get(), nullptr, GetModuleHandleW(nullptr), &create);
        ASSERT_NE(client_, nullptr);
        SetWindowLongPtrW(frame_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client_));
        ShowWindow(frame_.get(), SW_SHOW);
        testing_support::BringToFront(frame_.get());
        ASSERT_TRUE(PumpUntil([&] { return Running(frame_.get()); })) << "the frame was not skinned";
        frame_skin_ = SkinFormOf(frame_.get());
        ASSERT_EQ(frame_skin_->MDIKind(), mdFrame);
        ASSERT_EQ(GetMenu(frame_.get()), nullptr) << "the native bar stayed";
        ASSERT_NE(frame_skin_->MenuBar(), nullptr);
    }

    void TearDown() override {
        frame_.reset();
        PumpMessages();
        if (manager_ != nullptr) manager_->RemoveSkinData(skin_.get());
        skin_.reset();
    }

    TSkinForm* SkinFormOf(HWND window) const {
        TSkinnedWindow* link = manager_->FindSkinForm(window);
        return link == nullptr ? nullptr : dynamic_cast<TSkinForm*>(&link->Object());
    }
    bool Running(HWND window) const {
        TSkinnedWindow* link = manager_->FindSkinForm(window);
        return link != nullptr && link->SkinState() == ssRunning;
    }

    HWND NewChild(const wchar_t* title, int x, int y) {
        MDICREATESTRUCTW create{L"SkinMdiTestChild", title, GetModuleHandleW(nullptr), x, y, 260, 180,
                                WS_OVERLAPPEDWINDOW, 0};
        return reinterpret_cast<HWND>(SendMessageW(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    }

    // The button's top-left corner in the frame (frame coordinates): in the menu strip, from its
    // right end.
    TPoint ButtonCorner(const TMdiButton& button) const {
        const int width = OuterRect(frame_.get()).Width();
        const int bar = frame_skin_->Frame().MenuBarHeight();
        return Point(width - button.XCoord - kRight, kCaption + (bar - kMdiButtonSize) / 2);
    }
    // The button shows one of its four frames (the hot one while the mouse is over it).
    bool ButtonShows(const TMdiButton& button) const {
        const TPoint at = ButtonCorner(button);
        const std::optional<TProbePixel> p = PixelOf(frame_.get(), at.X + kMdiButtonSize / 2, at.Y + kMdiButtonSize / 2);
        return p && p->Element == kMdiButtons && p->Frame >= button.FirstFrame && p->Frame < button.FirstFrame + 4;
    }
    bool AnyButtonShows() const {
        for (const TMdiButton& button : {kMinimize, kRestore, kClose}) {
            const TPoint at = ButtonCorner(button);
            const std::optional<TProbePixel> p = PixelOf(frame_.get(), at.X + kMdiButtonSize / 2, at.Y + kMdiButtonSize / 2);
            if (p && p->Element == kMdiButtons) return true;
        }
        return false;
    }
    // A person's click on the button.
    void Click(const TMdiButton& button) const {
        const TRect outer = OuterRect(frame_.get());
        const TPoint at = ButtonCorner(button);
        ASSERT_TRUE(ClickAtScreen(POINT{outer.Left + at.X + kMdiButtonSize / 2, outer.Top + at.Y + kMdiButtonSize / 2}))
            << button.Name;
    }
    HWND Active(bool* maximized = nullptr) const {
        BOOL zoomed = FALSE;
        const auto active = reinterpret_cast<HWND>(SendMessageW(client_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&zoomed)));
        if (maximized != nullptr) *maximized = zoomed != FALSE;
        return active;
    }
    // A child in the skin's frame: the left piece down its side, the region cut to the pieces.
    bool InSkinFrame(HWND child) const {
        const TRect outer = OuterRect(child);
        const std::optional<TProbePixel> p = PixelOf(child, 1, outer.Height() / 2);
        return p && p->Element == kLeftPiece && WindowRegion(child);
    }
    void Shot(const wchar_t* name) const { SaveScreenshot(*WindowImage(frame_.get()), name); }

    std::optional<TApplicationScope> scope_;  // when the test program made none
    std::unique_ptr<TSkinData> skin_;
    TSkinManage* manager_ = nullptr;
    UniqueWindow frame_;
    HWND client_ = nullptr;
    TSkinForm* frame_skin_ = nullptr;
};

// The hook skins a child while it is made: it answers the query as soon as WM_MDICREATE returns,
// and its start fits it to the skin's frame with the client area it was made with.
TEST_F(SkinMdi, ChildrenAreSkinnedAsTheyAreMadeAndKeepTheirClientInTheSkinsFrame) {
    const HWND first = NewChild(L"Primeiro", 10, 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SendMessageW(first, CM_SKINQUERY, 0, 0), 1) << "not skinned while made";
    const HWND second = NewChild(L"Segundo", 120, 90);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SendMessageW(second, CM_SKINQUERY, 0, 0), 1);
    const TRect client = ClientRectOf(second);
    for (HWND child : {first, second}) {
        ASSERT_TRUE(PumpUntil([&] { return Running(child); }));
        EXPECT_EQ(SkinFormOf(child)->MDIKind(), mdChild);
    }
    PumpMessages();
    Shot(L"restored");
    for (HWND child : {first, second}) {
        EXPECT_TRUE(InSkinFrame(child)) << "a child's own frame shows";
        EXPECT_EQ(ClientRectOf(child), client);
        const TRect outer = OuterRect(child);
        EXPECT_EQ(outer.Width(), client.Width() + kLeft + kRight);
    }
    EXPECT_FALSE(AnyButtonShows()) << "no child is maximized";
    EXPECT_FALSE(manager_->MaximizedChildMode());
}

// A maximized child's three buttons show at the right of the frame's menu bar; each acts on the
// active child when clicked: restore gives it the skin's frame back, minimize makes it an icon,
// close destroys it. The buttons show exactly while the active child is maximized.
TEST_F(SkinMdi, AMaximizedChildsButtonsShowInTheFramesBarAndEachActsWhenClicked) {
    const HWND first = NewChild(L"Primeiro", 10, 10);
    const HWND second = NewChild(L"Segundo", 120, 90);
    ASSERT_TRUE(PumpUntil([&] { return Running(first) && Running(second); }));
    const TRect restored = OuterRect(second);
    const auto state = [&] {
        bool maximized = false;
        const HWND active = Active(&maximized);
        return std::string(active == first ? "first" : active == second ? "second" : "none") + " active, " +
               (maximized ? "maximized" : "not maximized") + (AnyButtonShows() ? ", buttons shown" : ", no buttons");
    };
    const auto buttonsFollowTheActiveChild = [&] {
        bool maximized = false;
        Active(&maximized);
        return maximized ? ButtonShows(kMinimize) && ButtonShows(kRestore) && ButtonShows(kClose) : !AnyButtonShows();
    };

    // Maximized: the buttons in the bar, the child in the system's frame filling the MDI client.
    SendMessageW(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second), 0);
    ASSERT_TRUE(IsZoomed(second));
    EXPECT_TRUE(PumpUntil([&] { return ButtonShows(kMinimize) && ButtonShows(kRestore) && ButtonShows(kClose); }))
        << "the maximized child's buttons do not show";
    Shot(L"maximized");
    EXPECT_TRUE(manager_->MaximizedChildMode());
    EXPECT_FALSE(WindowRegion(second)) << "the skin's region cuts the maximized child";
    EXPECT_EQ(ClientRectOf(second), ClientRectOf(client_));

    // Restore.
    Click(kRestore);
    ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(second); })) << "the restore button did nothing";
    EXPECT_TRUE(PumpUntil([&] { return !AnyButtonShows(); })) << "the buttons stayed";
    EXPECT_FALSE(manager_->MaximizedChildMode());
    EXPECT_TRUE(PumpUntil([&] { return InSkinFrame(second); })) << "the restored child lost the skin's frame";
    EXPECT_EQ(OuterRect(second), restored);
    Shot(L"restored");

    // Minimize.
    SendMessageW(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second), 0);
    ASSERT_TRUE(PumpUntil([&] { return ButtonShows(kMinimize); }));
    Click(kMinimize);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(second) != FALSE; })) << "the minimize button did nothing";
    EXPECT_TRUE(PumpUntil(buttonsFollowTheActiveChild)) << state();
    Shot(L"minimized");

    // Close: the active child goes, and the bar follows the one that is active then.
    SendMessageW(client_, WM_MDIRESTORE, reinterpret_cast<WPARAM>(second), 0);
    SendMessageW(client_, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second), 0);
    SendMessageW(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second), 0);
    ASSERT_TRUE(PumpUntil([&] { return ButtonShows(kClose); }));
    Click(kClose);
    ASSERT_TRUE(PumpUntil([&] { return IsWindow(second) == FALSE; })) << "the close button did nothing";
    EXPECT_EQ(Active(), first);
    EXPECT_TRUE(PumpUntil(buttonsFollowTheActiveChild)) << state();
    Shot(L"closed");
}

// The last child closed while maximized: the bar shows the frame's own items alone.
TEST_F(SkinMdi, ClosingTheLastMaximizedChildTakesItsButtonsOffTheBar) {
    const HWND only = NewChild(L"Único", 10, 10);
    ASSERT_TRUE(PumpUntil([&] { return Running(only); }));
    SendMessageW(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(only), 0);
    ASSERT_TRUE(PumpUntil([&] { return ButtonShows(kClose); }));
    Click(kClose);
    ASSERT_TRUE(PumpUntil([&] { return IsWindow(only) == FALSE; }));
    EXPECT_TRUE(PumpUntil([&] { return !AnyButtonShows(); })) << "the buttons stayed";
    EXPECT_FALSE(manager_->MaximizedChildMode());
    ASSERT_EQ(frame_skin_->MenuBar()->ItemCount(), 2);
    EXPECT_EQ(frame_skin_->MenuBar()->Items(0).Caption, L"&Arquivo");
    Shot(L"closed");
}

// A new frame menu: the bar takes its items and the native bar stays off the frame.
TEST_F(SkinMdi, ANewFrameMenuIsReadIntoTheBar) {
    const HWND child = NewChild(L"Primeiro", 10, 10);
    ASSERT_TRUE(PumpUntil([&] { return Running(child); }));
    const UniqueMenu old(GetMenu(frame_.get()) == nullptr ? frame_skin_->NativeMenu() : nullptr);
    HMENU menu = MakeFrameMenu(L"&Editar", L"&Exibir");
    SendMessageW(client_, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu), reinterpret_cast<LPARAM>(GetSubMenu(menu, 1)));
    EXPECT_EQ(GetMenu(frame_.get()), nullptr) << "the native bar came back";
    TSkinMenuBar& bar = *frame_skin_->MenuBar();
    ASSERT_EQ(bar.ItemCount(), 2);
    EXPECT_EQ(bar.Items(0).Caption, L"&Editar");
    EXPECT_EQ(bar.Items(1).Caption, L"&Exibir");
    EXPECT_FALSE(bar.Items(1).Bounds.IsEmpty()) << "the new items were not laid out";
    PumpMessages();
    Shot(L"new menu");
}

}  // namespace
