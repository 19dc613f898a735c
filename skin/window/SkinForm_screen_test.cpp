// Skinned windows with the probe skin: a frame of 4 pixels at each side, a title bar of 31 and a
// bottom of 5, each pixel of it a probe colour that names its piece (1 left, 2 right, 3 top,
// 4 bottom); the menu strip in the skin's face colour. SkinFormFrame_screen_test.cpp reads the
// frame in detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "framework/controls/DrawGrid.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/WindowProcLink.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Form.h"
#include "skin/controls/SkinControl.h"
#include "skin/window/SkinControlRegistry.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinSupport.h"
#include "skin/testing/ProbeSkin.h"
#include "testing/ControlTestSupport.h"
#include "testing/Foreground.h"

// Failure messages show rectangles as numbers.
static void PrintTo(const TRect& r, std::ostream* out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// The probe skin's frame: side pieces 8 wide in 2 frames, top 62 high in 2, bottom 10 high in 2.
constexpr int kLeft = 4, kRight = 4, kCaption = 31, kBottom = 5;

TRect OuterRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

// How many pixels of rect show probe element (any frame).
int CountElement(TBitmap& image, const TRect& rect, int element) {
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x) {
            const auto p = DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(image, x, y)));
            if (p && p->Element == element) ++count;
        }
    return count;
}

// The top piece's rows above the title-bar buttons and the caption, clear of its rounded corners.
TRect TopBand(int width) { return Rect(kLeft + 4, 0, width - kRight - 4, 4); }

TRect ClientRectOf(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

// A window of our own class with the default procedure (no framework form behind it).
HWND MakePlainWindow(const wchar_t* title) {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinFormTestWindow";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"SkinFormTestWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 300, 200,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

class SkinnedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = std::make_unique<TSkinData>(nullptr);
        const std::vector<Byte> bytes = MakeProbeSkin();
        skin_->SkinImage().WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        skin_->SkinImage().SetPosition(0);
        ASSERT_TRUE(skin_->LoadSkin());
        face_ = static_cast<TColor>(ColorToRGB(skin_->Description().Colours.ButtonFace));
    }
    void TearDown() override { skin_.reset(); }

    // What the skin manager does: attach, post the start, and the start runs.
    TSkinForm* SkinForm(TCustomForm& form) {
        auto* skinned = new TSkinForm(&form);
        skinned->SetWindowHandle(form.Handle());
        skinned->AttachForm(skin_.get(), &form);
        Start(*skinned);
        return skinned;
    }
    std::unique_ptr<TSkinForm> SkinWindow(HWND window) {
        auto skinned = std::make_unique<TSkinForm>(nullptr);
        skinned->SetWindowHandle(window);
        skinned->AttachWindow(skin_.get());
        Start(*skinned);
        return skinned;
    }
    // The manager is made first: the frame is composed in its scratch bitmap.
    static void Start(TSkinForm& skinned) {
        CreateSkinManager();
        PostMessageW(skinned.WindowHandle(), CM_SKINSTART, 0, 1000);
        EXPECT_TRUE(PumpUntil([&] { return skinned.SkinState() == ssRunning; })) << "the start never ran";
        PumpMessages();
    }

    // A shown form of client size 300 x 200, with a menu bar when asked.
    static void Prepare(TForm& form, bool withMenu) {
        form.SetBorderStyle(bsSizeable);
        form.SetBounds(60, 60, 320, 260);
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        if (withMenu) {
            auto* menu = new TMainMenu(&form);
            auto* item = new TMenuItem(menu);
            item->SetCaption(L"&Arquivo");
            menu->Items()->Add(item);
            form.SetMenu(menu);
        }
        form.Show();
        testing_support::BringToFront(form.Handle());
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.Handle(); })) << "the window did not come to the front";
    }

    std::unique_ptr<TSkinData> skin_;
    TColor face_ = 0;
};

// ---- size ----

TEST_F(SkinnedWindow, KeepsItsClientInsideTheSkinsFrameAndGivesTheOwnFrameBack) {
    struct TCase {
        const char* Name;
        bool WithMenu;
        bool Windows2000;  // where the caption style leaves while skinned
    };
    for (const TCase& c : {TCase{"without a menu", false, false}, TCase{"with a menu", true, false},
                           TCase{"with a menu, caption style removed", true, true}}) {
        SCOPED_TRACE(c.Name);
        const bool withMenu = c.WithMenu;
        const TSkinPlatform system = SkinPlatform();
        if (c.Windows2000) SetSkinPlatform(TSkinPlatform{true, 5, 0});
        struct TRestore {
            TSkinPlatform Platform;
            ~TRestore() { SetSkinPlatform(Platform); }
        } restore{system};
        TLocal<TForm> form(nullptr);
        Prepare(form, withMenu);
        const HWND window = form.Handle();
        const TRect client = ClientRectOf(window);
        const TRect outer = OuterRect(window);
        ASSERT_EQ(GetMenu(window) != nullptr, withMenu);

        TSkinForm* skinned = SkinForm(form);
        const int menuBar = withMenu ? GetSystemMetrics(SM_CYMENU) : 0;
        EXPECT_EQ(skinned->Frame().MenuBarHeight(), menuBar);
        EXPECT_EQ(ClientRectOf(window), client);
        EXPECT_EQ(OuterRect(window).Width(), client.Width() + kLeft + kRight);
        EXPECT_EQ(OuterRect(window).Height(), client.Height() + kCaption + kBottom + menuBar);
        EXPECT_EQ(GetMenu(window), nullptr) << "the native menu bar stayed";
        EXPECT_EQ(form.ClientWidth(), 300);
        EXPECT_EQ(form.ClientHeight(), 200);
        EXPECT_EQ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == 0, c.Windows2000);

        skinned->Unskin();
        delete skinned;
        EXPECT_EQ(OuterRect(window).Width(), outer.Width());
        EXPECT_EQ(OuterRect(window).Height(), outer.Height());
        EXPECT_EQ(ClientRectOf(window), client);
        EXPECT_EQ(GetMenu(window) != nullptr, withMenu) << "the menu bar did not come back";
        EXPECT_FALSE(TWindowSubclass::HasRecord(window));
        EXPECT_FALSE(WindowRegion(window)) << "the skin's region stayed";
        EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    }
}

// A maximised window keeps the maximised place through the skin and after it: the unskin takes
// no frame difference off a size the system chose.
TEST_F(SkinnedWindow, AMaximisedWindowFillsTheSameRectangleAfterTheUnskin) {
    for (const bool withMenu : {false, true}) {
        SCOPED_TRACE(withMenu ? "with a menu" : "without a menu");
        TLocal<TForm> form(nullptr);
        Prepare(form, withMenu);
        const HWND window = form.Handle();
        ShowWindow(window, SW_MAXIMIZE);
        PumpMessages();
        ASSERT_TRUE(IsZoomed(window));
        const TRect maximised = OuterRect(window);
        const TRect client = ClientRectOf(window);

        TSkinForm* skinned = SkinForm(form);
        EXPECT_EQ(OuterRect(window), maximised) << "skinned";
        skinned->Unskin();
        delete skinned;
        PumpMessages();
        EXPECT_TRUE(IsZoomed(window));
        EXPECT_EQ(OuterRect(window), maximised);
        EXPECT_EQ(ClientRectOf(window), client);
    }
}

// The start lays a maximised window out in the skinned frame and then repaints it: a child's
// frame (for a grid, its scroll bars) is painted at the size the layout gave it, and not also at
// the size it had before.
TEST_F(SkinnedWindow, AMaximisedWindowsChildFramesArePaintedOnlyAtTheirLaidOutSize) {
    TLocal<TForm> form(nullptr);
    Prepare(form, false);
    auto* grid = new TDrawGrid(&form);
    grid->SetParent(&form);
    grid->SetAlign(alClient);
    grid->SetRowCount(60);
    grid->SetColCount(30);
    const HWND window = form.Handle();
    ShowWindow(window, SW_MAXIMIZE);
    PumpMessages();
    ASSERT_TRUE(IsZoomed(window));
    const auto sizeOf = [](HWND handle) {
        RECT r;
        GetWindowRect(handle, &r);
        return std::pair(r.right - r.left, r.bottom - r.top);
    };
    const std::pair<int, int> before = sizeOf(grid->Handle());
    std::vector<std::pair<int, int>> painted;
    TWindowSubclass frames(grid->Handle(), nullptr, [&](TChainedMessage& m) {
        if (m.Msg == WM_NCPAINT) painted.push_back(sizeOf(grid->Handle()));
        m.PassOn();
    });

    SkinForm(form);
    const std::pair<int, int> after = sizeOf(grid->Handle());
    ASSERT_NE(after, before) << "the skinned frame changes the client area";
    EXPECT_FALSE(painted.empty()) << "the grid's frame was never painted";
    EXPECT_EQ(std::count(painted.begin(), painted.end(), after), static_cast<std::ptrdiff_t>(painted.size()))
        << "the grid's frame was also painted at its size before the layout";
    SaveScreenshot(*WindowImage(window));
}

// Whether the own title bar, in the middle of its empty caption, shows the active colours.
bool CaptionLooksActive(HWND window) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int side = origin.x - outer.left;
    const int y = (side + origin.y - outer.top) / 2;
    const UniqueWindowDC dc = WindowDC(window);
    const COLORREF pixel = GetPixel(dc.get(), (outer.right - outer.left) / 2, y);
    auto within = [pixel](int from, int to) {
        const COLORREF a = GetSysColor(from), b = GetSysColor(to);
        for (int shift : {0, 8, 16}) {
            const int v = (pixel >> shift) & 0xFF, p = (a >> shift) & 0xFF, q = (b >> shift) & 0xFF;
            if (v < std::min(p, q) || v > std::max(p, q)) return false;
        }
        return true;
    };
    const bool active = within(COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION);
    EXPECT_NE(active, within(COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION))
        << "the title bar shows neither caption colour: " << std::hex << pixel;
    return active;
}

// The own caption comes back in the state the window is in, whatever changed while the skin
// painted the frame and the default procedure heard nothing of it.
TEST_F(SkinnedWindow, GivesTheOwnCaptionBackActiveOrInactiveAsTheWindowIs) {
    struct TCase {
        const char* Name;
        bool ActiveWhenSkinned;
        bool ActiveWhenUnskinned;
    };
    for (const TCase& c : {TCase{"activated while skinned", false, true}, TCase{"deactivated while skinned", true, false}}) {
        SCOPED_TRACE(c.Name);
        TLocal<TForm> form(nullptr);
        Prepare(form, false);
        const UniqueWindow other(MakePlainWindow(L"outra"));
        SetActiveWindow(c.ActiveWhenSkinned ? form.Handle() : other.get());
        PumpMessages();
        ASSERT_EQ(CaptionLooksActive(form.Handle()), c.ActiveWhenSkinned);
        TSkinForm* skinned = SkinForm(form);
        SetActiveWindow(c.ActiveWhenUnskinned ? form.Handle() : other.get());
        PumpMessages();
        ASSERT_EQ(skinned->IsActive(), c.ActiveWhenUnskinned);
        skinned->Unskin();
        delete skinned;
        PumpMessages();
        EXPECT_EQ(CaptionLooksActive(form.Handle()), c.ActiveWhenUnskinned);
    }
}

TEST_F(SkinnedWindow, PaintsItsFramePiecesAndTheMenuStripInTheMenubarColour) {
    TLocal<TForm> form(nullptr);
    Prepare(form, true);
    const TSkinForm* skinned = SkinForm(form);
    auto image = WindowImage(form.Handle());
    SaveScreenshot(*image);
    const int width = image->Width(), height = image->Height();
    const int menuBar = GetSystemMetrics(SM_CYMENU);
    const TRect client = Rect(kLeft, kCaption + menuBar, width - kRight, height - kBottom);
    EXPECT_EQ(CountPixels(*image, client, face_, 2), client.Width() * client.Height())
        << "the client area shows something else than the form's colour";
    // Our description's Menubar colour is the face colour; the bar's one item shows its caption.
    ASSERT_NE(skinned->MenuBar(), nullptr);
    const TRect item = skinned->MenuBar()->Items(0).Bounds;
    const TRect strip = Rect(item.Right, kCaption, width - kRight, kCaption + menuBar);
    EXPECT_EQ(CountPixels(*image, strip, face_, 2), strip.Width() * strip.Height()) << "menu strip";
    struct TPiece {
        const char* Name;
        TRect Area;
        int Element;
    };
    for (const TPiece& piece : {TPiece{"title bar", TopBand(width), 3}, TPiece{"left", Rect(0, 0, kLeft, height), 1},
                                TPiece{"right, below the close button", Rect(width - kRight, kCaption, width, height), 2},
                                TPiece{"bottom", Rect(kLeft, height - kBottom, width - kRight, height), 4}}) {
        const int pixels = piece.Area.Width() * piece.Area.Height();
        EXPECT_EQ(CountElement(*image, piece.Area, piece.Element), pixels) << piece.Name;
    }
}

// ---- the frame's messages ----

TEST_F(SkinnedWindow, CalculatesItsClientFromTheNewWindowPosition) {
    TLocal<TForm> framed(nullptr);
    Prepare(framed, true);
    SkinForm(framed);
    TLocal<TForm> frameless(nullptr);
    frameless.SetBorderStyle(bsNone);
    frameless.SetBounds(400, 60, 200, 150);
    frameless.Show();
    const TSkinForm* bare = SkinForm(frameless);
    ASSERT_EQ(bare->FrameKind(), fkNone);
    const int menuBar = GetSystemMetrics(SM_CYMENU);

    struct TCase {
        const char* Name;
        HWND Window;
        WINDOWPOS Pos;
        RECT Expected;
    };
    const TCase cases[] = {
        {"framed", framed.Handle(), {nullptr, nullptr, 10, 20, 200, 150, 0},
         {10 + kLeft, 20 + kCaption + menuBar, 210 - kRight, 170 - kBottom}},
        {"smaller than its frame", framed.Handle(), {nullptr, nullptr, 10, 20, 5, 20, 0}, {14, 40, 14, 40}},
        {"frameless", frameless.Handle(), {nullptr, nullptr, 10, 20, 200, 150, 0}, {10, 20, 210, 170}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WINDOWPOS pos = c.Pos;
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
        params.rgrc[1] = params.rgrc[0];
        params.rgrc[2] = params.rgrc[0];
        params.lppos = &pos;
        EXPECT_EQ(SendMessageW(c.Window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), WVR_VALIDRECTS);
        EXPECT_EQ(Rect(params.rgrc[0].left, params.rgrc[0].top, params.rgrc[0].right, params.rgrc[0].bottom),
                  Rect(c.Expected.left, c.Expected.top, c.Expected.right, c.Expected.bottom));
        EXPECT_TRUE(EqualRect(&params.rgrc[1], &params.rgrc[0]));
    }
}

TEST_F(SkinnedWindow, HitsCaptionAndMenuStripBelowTheTopRows) {
    TLocal<TForm> form(nullptr);
    Prepare(form, true);
    SkinForm(form);
    const TRect outer = OuterRect(form.Handle());
    const int menuBar = GetSystemMetrics(SM_CYMENU);
    const int middle = outer.Width() / 2;
    struct TCase {
        const char* Name;
        int X, Y;  // window coordinates
        LRESULT Expected;
    };
    const TCase cases[] = {
        {"top row", middle, 1, HTTOP},
        {"first caption row", middle, 4, HTCAPTION},
        {"caption", middle, kCaption / 2, HTCAPTION},
        {"last caption row", middle, kCaption - 1, HTCAPTION},
        {"menu strip", middle, kCaption + menuBar / 2, HTMENU},
        {"client", middle, kCaption + menuBar + 20, HTCLIENT},
    };
    for (const TCase& c : cases) {
        const LPARAM point = MAKELPARAM(outer.Left + c.X, outer.Top + c.Y);
        EXPECT_EQ(SendMessageW(form.Handle(), WM_NCHITTEST, 0, point), c.Expected) << c.Name;
    }
}

// The window's own procedure never sees activation or frame painting once the skin runs.
TEST_F(SkinnedWindow, KeepsActivationAndFramePaintingFromTheWindowsOwnProcedure) {
    TLocal<TForm> form(nullptr);
    Prepare(form, false);
    std::vector<UINT> reached;
    TWindowSubclass below(form.Handle(), nullptr, [&reached](TChainedMessage& m) {
        if (m.Msg == WM_NCACTIVATE || m.Msg == WM_NCPAINT) reached.push_back(m.Msg);
        m.PassOn();
    });
    TSkinForm* skinned = SkinForm(form);
    reached.clear();
    EXPECT_EQ(SendMessageW(form.Handle(), WM_NCACTIVATE, FALSE, 0), TRUE);
    EXPECT_FALSE(skinned->IsActive());
    EXPECT_EQ(SendMessageW(form.Handle(), WM_NCACTIVATE, TRUE, 0), TRUE);
    EXPECT_TRUE(skinned->IsActive());
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(reached.empty()) << reached.size() << " frame messages went on to the window's procedure";
}

// A grid that publishes the colour of its fixed cells, as grids do.
class TFixedColorGrid : public TDrawGrid {
    FV_CLASS(TFixedColorGrid, TDrawGrid)
public:
    explicit TFixedColorGrid(TComponent* owner) : TDrawGrid(owner) {}
    static void Publish(TPublisher<TFixedColorGrid>& p) {
        p.ColorProperty(L"FixedColor", &TFixedColorGrid::FixedColor, &TFixedColorGrid::SetFixedColor);
    }
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor value) { fixedColor_ = value; }

private:
    TColor fixedColor_ = clBtnFace;
};

// A control skin that counts how often the skin changed under it.
class TCountingSkin : public TSkinControl {
    FV_CLASS(TCountingSkin, TSkinControl)
public:
    explicit TCountingSkin(TComponent* owner) : TSkinControl(owner) {}
    void SkinChanged() override {
        ++Changes;
        TSkinControl::SkinChanged();
    }
    int Changes = 0;
};

// Recolouring gives the form, the forms it owns and its grids' fixed cells the skin's face colour
// again, tells every control skin, and keeps the client area.
TEST_F(SkinnedWindow, RecoloursTheFormItsGridsAndControlSkinsAndKeepsItsClient) {
    TLocal<TForm> form(nullptr);
    Prepare(form, true);
    auto* grid = new TFixedColorGrid(&form);
    grid->SetParent(&form);
    auto* owned = new TForm(&form);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetTag(99);  // the start leaves it to the counting skin below
    TSkinForm* skinned = SkinForm(form);
    auto* skin = new TCountingSkin(button);
    skin->InitControl(skinned, skin_.get(), true, &skinned->ControlCanvas());
    const std::vector<TSkinControl*>& skins = skinned->ControlSkins();
    ASSERT_EQ(std::count(skins.begin(), skins.end(), skin), 1);
    ASSERT_EQ(skins.size(), 2u) << "the counting skin and the grid's scroll-bar skin";
    const TRect client = ClientRectOf(form.Handle());
    const TColor face = skin_->Description().Colours.ButtonFace;
    for (TControl* control : std::initializer_list<TControl*>{&form, owned, button}) control->SetColor(clRed);
    grid->SetFixedColor(clRed);

    EXPECT_EQ(form.Perform(CM_SKINRECOLOR), 0);
    EXPECT_EQ(form.Color(), face);
    EXPECT_EQ(owned->Color(), face);
    EXPECT_EQ(grid->FixedColor(), face);
    EXPECT_EQ(skin->Changes, 1);
    EXPECT_EQ(button->Color(), face) << "the control skin did not take the face colour again";
    EXPECT_EQ(ClientRectOf(form.Handle()), client);
    EXPECT_EQ(skinned->SkinState(), ssRunning);
}

TEST_F(SkinnedWindow, AGridsFixedCellsTakeTheFaceColourWhileSkinnedAndTheirOwnAfter) {
    TLocal<TForm> form(nullptr);
    Prepare(form, true);
    auto* grid = new TFixedColorGrid(&form);
    grid->SetParent(&form);
    grid->SetFixedColor(clTeal);
    TSkinForm* skinned = SkinForm(form);
    const TColor face = skin_->Description().Colours.ButtonFace;
    EXPECT_EQ(grid->FixedColor(), face);
    EXPECT_EQ(form.Perform(CM_SKINRECOLOR), 0);
    EXPECT_EQ(grid->FixedColor(), face) << "a new skin, the same face";
    skinned->Unskin();
    EXPECT_EQ(grid->FixedColor(), clTeal) << "the grid's own colour, not the face colour it had meanwhile";
}

// What a caller outside gets: the handshake value back for the handshake, and no message goes on
// to the form's own procedure.
TEST_F(SkinnedWindow, AnswersPingAndPaintFrameOnlyForTheHandshake) {
    TLocal<TForm> form(nullptr);
    Prepare(form, false);
    int reachedForm = 0;
    TWindowProcLink below(form, [&reachedForm](TChainedMessage& m) {
        if (m.Msg == CM_SKINPING || m.Msg == CM_SKINPAINTFRAME) ++reachedForm;
        m.PassOn();
    });
    SkinForm(form);
    struct TPing {
        LPARAM LParam;
        LRESULT Expected;
    };
    for (const TPing& c : {TPing{kSkinHandshake, kSkinHandshake}, TPing{0, 1}, TPing{0x41A3, 1}})
        EXPECT_EQ(form.Perform(CM_SKINPING, 0, c.LParam), c.Expected) << "lParam " << c.LParam;

    const TRect outer = OuterRect(form.Handle());
    struct TPaint {
        bool WithDC;
        LPARAM LParam;
        LRESULT Expected;
        bool Painted;
    };
    for (const TPaint& c : {TPaint{true, kSkinHandshake, kSkinHandshake, true}, TPaint{false, kSkinHandshake, kSkinHandshake, false},
                            TPaint{true, 0, 0, false}, TPaint{true, 0x41A3, 0, false}}) {
        auto image = WhiteBitmap(outer.Width(), outer.Height());
        const HDC dc = image->Canvas().Handle();
        const WPARAM target = c.WithDC ? reinterpret_cast<WPARAM>(dc) : 0;
        EXPECT_EQ(form.Perform(CM_SKINPAINTFRAME, target, c.LParam), c.Expected) << "lParam " << c.LParam;
        const TRect band = TopBand(outer.Width());
        EXPECT_EQ(CountElement(*image, band, 3) == band.Width() * band.Height(), c.Painted)
            << "lParam " << c.LParam << (c.WithDC ? " with a DC" : " without a DC");
        if (!c.Painted) {
            EXPECT_EQ(CountPixels(*image, band, clWhite, 0), band.Width() * band.Height());
        }
    }
    EXPECT_EQ(reachedForm, 0);
}

// Covers the title bar in black through the window's DC.
void BlackenTitle(HWND window, const TRect& title) {
    const UniqueWindowDC dc = WindowDC(window);
    const RECT r{title.Left, title.Top, title.Right, title.Bottom};
    FillRect(dc.get(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The new title is kept (wide text); the default procedure paints no caption of its own for it or
// for a new icon, and the skinned frame is painted again.
TEST_F(SkinnedWindow, TakesANewTitleWithoutANativeCaption) {
    TLocal<TForm> form(nullptr);
    Prepare(form, false);
    SkinForm(form);
    const HWND window = form.Handle();
    // The title bar but for the rounded corners the window's region leaves out.
    const TRect title = Rect(kLeft + 4, 0, OuterRect(window).Width() - kRight - 4, kCaption);
    const int pixels = title.Width() * title.Height();

    skin_->SetNCPaintEnabled(false);  // only what the default procedure paints shows
    BlackenTitle(window, title);
    SetWindowTextW(window, L"Informação do currículo");
    EXPECT_EQ(CountPixels(*WindowImage(window), title, clBlack, 2), pixels) << "WM_SETTEXT painted a caption";
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_INFORMATION)));
    EXPECT_EQ(CountPixels(*WindowImage(window), title, clBlack, 2), pixels) << "WM_SETICON painted a caption";
    skin_->SetNCPaintEnabled(true);

    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    EXPECT_EQ(String(text), L"Informação do currículo");
    EXPECT_TRUE(IsWindowVisible(window));
    BlackenTitle(window, title);
    SetWindowTextW(window, L"Ação");
    const TRect band = TopBand(OuterRect(window).Width());
    EXPECT_EQ(CountElement(*WindowImage(window), band, 3), band.Width() * band.Height())
        << "the frame was not painted again";
}

// A dialog whose caption is wider than itself widens for it, and its controls move to stay in
// the middle.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// An in-memory dialog template: one button, a long caption.
std::vector<WORD> DialogTemplate(const wchar_t* caption, DWORD extraStyle = 0) {
    std::vector<WORD> t;
    auto dword = [&t](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&t](const wchar_t* s) {
        for (; *s != 0; ++s) t.push_back(static_cast<WORD>(*s));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | extraStyle);  // style
    dword(0);                                                                // extended style
    t.push_back(1);                                                          // one control
    for (WORD v : {WORD{10}, WORD{10}, WORD{90}, WORD{40}}) t.push_back(v);  // x, y, cx, cy
    t.push_back(0);                                                          // no menu
    t.push_back(0);                                                          // the dialog class
    text(caption);
    if (t.size() % 2 != 0) t.push_back(0);  // the item starts on a DWORD
    dword(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
    dword(0);
    for (WORD v : {WORD{20}, WORD{12}, WORD{50}, WORD{14}}) t.push_back(v);
    t.push_back(IDOK);
    t.push_back(0xFFFF);
    t.push_back(0x0080);  // button
    text(L"OK");
    t.push_back(0);  // no creation data
    return t;
}

TEST_F(SkinnedWindow, ADialogWidensForItsCaptionAndItsControlsShift) {
    const std::vector<WORD> layout = DialogTemplate(L"Confirmação do envio do currículo por correio eletrônico");
    UniqueWindow dialog(CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                                   reinterpret_cast<const DLGTEMPLATE*>(layout.data()), nullptr,
                                                   QuietDialogProc, 0));
    ASSERT_NE(dialog.get(), nullptr);
    const HWND button = GetDlgItem(dialog.get(), IDOK);
    RECT before;
    GetWindowRect(button, &before);
    MapWindowPoints(nullptr, dialog.get(), reinterpret_cast<POINT*>(&before), 2);
    const TRect client = ClientRectOf(dialog.get());

    auto skinned = SkinWindow(dialog.get());
    ASSERT_TRUE(skinned->IsDialog());
    const TSkinTitleElement& title = skin_->Description().Title;
    const int needed = title.LeftWidth + skinned->CaptionTextWidth() + title.RightWidth;
    const int natural = client.Width() + kLeft + kRight;
    ASSERT_GT(needed, natural) << "the caption is not wider than the dialog";
    EXPECT_EQ(OuterRect(dialog.get()).Width(), needed);
    EXPECT_EQ(ClientRectOf(dialog.get()).Height(), client.Height());
    RECT after;
    GetWindowRect(button, &after);
    MapWindowPoints(nullptr, dialog.get(), reinterpret_cast<POINT*>(&after), 2);
    EXPECT_EQ(after.left, before.left + (needed - natural) / 2);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left);

    // Without a form behind it, its static texts stand on the skin's face.
    const UniqueWindowDC dc = ClientDC(dialog.get());
    EXPECT_EQ(SendMessageW(dialog.get(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                           reinterpret_cast<LPARAM>(button)),
              reinterpret_cast<LRESULT>(skin_->FaceBrush()));
    EXPECT_EQ(GetBkMode(dc.get()), TRANSPARENT);
}

// A dialog that clips its children (the system's file dialogs do) has them painted anew at the
// unskin, its frame skinned or not: none keeps what its skin painted.
TEST_F(SkinnedWindow, ADialogsControlsPaintAsTheirOwnAfterTheUnskin) {
    auto differing = [](TBitmap& a, TBitmap& b) {
        int count = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) count += DibPixel(a, x, y) != DibPixel(b, x, y);
        return count;
    };
    for (const bool frameSkinned : {true, false}) {
        SCOPED_TRACE(frameSkinned ? "frame skinned" : "controls only");
        TSkinControlTypes switches = kDefaultSkinControls;
        if (!frameSkinned) switches.Exclude(xcMainMenu);
        skin_->SetSkinControls(switches);
        const std::vector<WORD> layout = DialogTemplate(L"Abrir", WS_CLIPCHILDREN);
        UniqueWindow dialog(CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                                       reinterpret_cast<const DLGTEMPLATE*>(layout.data()), nullptr,
                                                       QuietDialogProc, 0));
        ASSERT_NE(dialog.get(), nullptr);
        const HWND button = GetDlgItem(dialog.get(), IDOK);
        auto skinned = SkinWindow(dialog.get());
        PumpMessages();
        const std::unique_ptr<TBitmap> skinLook = WindowImage(button);
        skinned->Unskin();
        skinned.reset();
        PumpMessages();
        const std::unique_ptr<TBitmap> left = WindowImage(button);
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        const std::unique_ptr<TBitmap> own = WindowImage(button);
        ASSERT_GT(differing(*skinLook, *own), 0) << "the skin did not paint the button";
        EXPECT_EQ(differing(*left, *own), 0) << "pixels the skin left behind";
    }
}

// ---- the form procedure ----

TEST_F(SkinnedWindow, KeepsTheNativeMenuBarAwayWhenTheMenuChanges) {
    TLocal<TForm> form(nullptr);
    Prepare(form, true);
    SkinForm(form);
    const TRect client = ClientRectOf(form.Handle());
    auto* item = new TMenuItem(form.Menu());
    item->SetCaption(L"&Ajuda");
    form.Menu()->Items()->Add(item);  // the framework puts the bar on the window again
    EXPECT_EQ(GetMenu(form.Handle()), nullptr);
    form.Perform(CM_MENUCHANGED);
    EXPECT_EQ(GetMenu(form.Handle()), nullptr);
    EXPECT_TRUE(skin_->NCPaintEnabled());
    EXPECT_EQ(ClientRectOf(form.Handle()), client);
}

// ---- life cycle ----

// Before the start nothing of the frame is painted, but another window can take the activation.
TEST_F(SkinnedWindow, GoesInactiveBeforeItsStart) {
    TLocal<TForm> form(nullptr);
    Prepare(form, false);
    auto* skinned = new TSkinForm(&form);
    skinned->SetWindowHandle(form.Handle());
    skinned->AttachForm(skin_.get(), &form);
    ASSERT_EQ(skinned->SkinState(), ssAttached);
    const TRect title = Rect(0, 0, OuterRect(form.Handle()).Width(), 8);
    BlackenTitle(form.Handle(), title);
    EXPECT_EQ(SendMessageW(form.Handle(), WM_NCACTIVATE, FALSE, 0), TRUE);
    EXPECT_EQ(CountPixels(*WindowImage(form.Handle()), title, clBlack, 2), title.Width() * title.Height())
        << "the frame was painted before the start";

    const UniqueWindow other(MakePlainWindow(L"outra"));
    SetActiveWindow(other.get());
    EXPECT_EQ(GetActiveWindow(), other.get());
    EXPECT_FALSE(skinned->IsActive());
    EXPECT_EQ(skinned->SkinState(), ssAttached);
}

TEST_F(SkinnedWindow, ADestroyedWindowLeavesTheObjectDoneAndNoSubclass) {
    const int records = TWindowSubclass::RecordCount();
    UniqueWindow window(MakePlainWindow(L"janela"));
    auto skinned = SkinWindow(window.get());
    ASSERT_TRUE(skinned->Attached());
    EXPECT_EQ(TWindowSubclass::RecordCount(), records + 1);
    EXPECT_EQ(SendMessageW(window.get(), CM_SKINQUERY, 0, 0), 1);
    RedrawWindow(window.get(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    auto client = ScreenImage(window.get());
    EXPECT_EQ(CountPixels(*client, Rect(0, 0, client->Width(), client->Height()), face_, 2),
              client->Width() * client->Height())
        << "a window without form is not erased with the skin's face";
    window.reset();
    EXPECT_EQ(skinned->SkinState(), ssDestroyed);
    EXPECT_FALSE(skinned->Attached());
    EXPECT_EQ(TWindowSubclass::RecordCount(), records);
}

// A button of a window without a form that last had the mouse hears that the mouse left when the
// window goes inactive (no more ticks of the hover timer would tell it), and at the first tick
// that finds the mouse off it.
TEST_F(SkinnedWindow, TheLastControlUnderTheMouseHearsItLeftOnDeactivationOrAtATick) {
    for (const bool deactivation : {true, false}) {
        SCOPED_TRACE(deactivation ? "deactivation" : "a tick");
        UniqueWindow window(MakePlainWindow(L"janela"));
        const HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 80, 24,
                                            window.get(), nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(button, nullptr);
        testing_support::BringToFront(window.get());
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window.get(); }));
        auto skinned = SkinWindow(window.get());
        TSkinControl* skin = skinned->Controls().FindSkinByHandle(button);
        ASSERT_NE(skin, nullptr);
        SetCursorPos(0, 0);  // off the button: the tick finds it gone
        SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(skinned->HoverControl(), skin);
        EXPECT_NE(skin->MouseFlags() & kSkinMouseHot, 0);
        if (deactivation) {
            // Sent, with nothing pumped before: no leave notice of the system's came between.
            SendMessageW(window.get(), WM_NCACTIVATE, FALSE, 0);
            EXPECT_EQ(skin->MouseFlags() & kSkinMouseHot, 0);
        } else {
            EXPECT_TRUE(PumpUntil([&] { return skinned->HoverControl() == nullptr; })) << "no tick let it go";
        }
        EXPECT_EQ(skinned->HoverControl(), nullptr);
    }
}

// A window without a framework form owns its menu bar: the skin holds it while it draws the bar.
HMENU GiveMenuBar(HWND window) {
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 101, L"&Arquivo");
    SetMenu(window, menu);
    return menu;
}

TEST_F(SkinnedWindow, AWindowsOwnMenuBarGoesWithTheWindowDestroyedWhileSkinned) {
    UniqueWindow window(MakePlainWindow(L"janela"));
    const HMENU menu = GiveMenuBar(window.get());
    auto skinned = SkinWindow(window.get());
    ASSERT_EQ(GetMenu(window.get()), nullptr) << "the skin left the native bar on the window";
    ASSERT_EQ(skinned->NativeMenu(), menu);
    window.reset();
    EXPECT_EQ(skinned->NativeMenu(), nullptr);
    EXPECT_FALSE(IsMenu(menu)) << "the window's bar outlived it";
}

TEST_F(SkinnedWindow, AWindowsOwnMenuBarComesBackWhenTheSkinLetsGo) {
    struct Way {
        const char* name;
        void (*letGo)(TSkinForm&);
    };
    const Way ways[] = {
        {"unskin", [](TSkinForm& skinned) { skinned.Unskin(); }},
        {"unhook (the manager's end)", [](TSkinForm& skinned) { skinned.Unhook(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        UniqueWindow window(MakePlainWindow(L"janela"));
        const HMENU menu = GiveMenuBar(window.get());
        auto skinned = SkinWindow(window.get());
        ASSERT_EQ(GetMenu(window.get()), nullptr);
        way.letGo(*skinned);
        EXPECT_EQ(GetMenu(window.get()), menu);
        skinned.reset();
        EXPECT_TRUE(IsMenu(menu)) << "the skin's object took the bar it gave back along";
        EXPECT_EQ(GetMenu(window.get()), menu);
    }
}

// The manager's way: the object comes from the factory, tells the window when it is done, and
// leaves the registry with its form.
TEST_F(SkinnedWindow, TheManagerSkinsAFormAndForgetsItWithTheForm) {
    TSkinManage& manager = CreateSkinManager();
    manager.SetWindowFactory(&MakeSkinForm);
    manager.AddSkinData(skin_.get());
    manager.SetActive(true);
    {
        TLocal<TForm> form(nullptr);
        Prepare(form, true);
        const TRect client = ClientRectOf(form.Handle());
        ASSERT_TRUE(manager.SkinWindow(form.Handle()));
        bool done = false;
        TWindowSubclass watch(form.Handle(), nullptr, [&done](TChainedMessage& m) {
            if (m.Msg == CM_SKINDONE && m.LParam == kSkinHandshake) done = true;
            m.PassOn();
        });
        EXPECT_TRUE(PumpUntil([&done] { return done; })) << "CM_SKINDONE never came";
        EXPECT_EQ(SendMessageW(form.Handle(), CM_SKINQUERY, 0, 0), 1);
        EXPECT_EQ(manager.SkinFormCount(), 1);
        EXPECT_EQ(ClientRectOf(form.Handle()), client);
        EXPECT_EQ(OuterRect(form.Handle()).Height(), client.Height() + kCaption + kBottom + GetSystemMetrics(SM_CYMENU));
    }
    EXPECT_EQ(manager.SkinFormCount(), 0);
    manager.RemoveSkinData(skin_.get());
}

}  // namespace
