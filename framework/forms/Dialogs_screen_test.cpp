/*
 * Screen tests of system dialogs. The first checks that each common dialog is of class #32770 and
 * that the CBT hook reports its activation; a watcher cancels it. The second frames the dialog on
 * activation with TTestFrame, which subclasses it and paints its own non-client area. A thread
 * timer then runs inside the modal loop: it changes the title, deactivates the dialog, sends an
 * icon, captures the window and counts non-client pixels of any other colour.
 */
#include "framework/forms/Dialogs.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Hooks.h"
#include "framework/controls/WindowSubclass.h"
#include "testing/ControlTestSupport.h"

namespace {

String ClassNameOf(HWND window) {
    wchar_t name[64] = {};
    // The fixed buffer truncates class names longer than 63 characters.
    GetClassNameW(window, name, 64);
    return name;
}

// The system's dialogs, which the skin takes over by their class when they are activated; pinned
// in the word size the suite runs in. Each is answered Cancel by a watcher.
TEST(WineFacts, TheSystemsDialogsAreOfClass32770AndPassActivation) {
    struct TCase {
        const char* Name;
        std::function<void()> Open;
    };
    const TCase cases[] = {
        {"MessageBoxW", [] { MessageBoxW(nullptr, L"Salvar o currículo?", L"Folhavida", MB_OKCANCEL); }},
        {"GetOpenFileNameW",
         [] {
             wchar_t file[MAX_PATH] = {};
             OPENFILENAMEW ofn{};
             ofn.lStructSize = sizeof(ofn);
             ofn.lpstrFile = file;
             ofn.nMaxFile = MAX_PATH;
             ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
             GetOpenFileNameW(&ofn);
         }},
        {"PrintDlgW",
         [] {
             PRINTDLGW pd{};
             pd.lStructSize = sizeof(pd);
             pd.Flags = PD_NOSELECTION | PD_HIDEPRINTTOFILE;
             PrintDlgW(&pd);
         }},
    };
    for (const TCase& c : cases) {
        std::vector<String> activated;
        // The subscription lasts one iteration and records the class of every window activated.
        THookSubscription cbt(hkCbt, nullptr, [&activated](THookCall& call) {
            if (call.Code == HCBT_ACTIVATE) activated.push_back(ClassNameOf(reinterpret_cast<HWND>(call.WParam)));
        });
        // The click is posted, so the dialog handles it in its own loop after the watcher returns.
        TWindowWatcher watcher(L"#32770",
                               [](HWND dialog) { PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); });
        // This blocks until the dialog is dismissed.
        c.Open();
        EXPECT_TRUE(watcher.Found()) << c.Name << ": no visible \"#32770\" window";
        EXPECT_NE(std::find(activated.begin(), activated.end(), String(L"#32770")), activated.end())
            << c.Name << ": HCBT_ACTIVATE never named a \"#32770\" window";
    }
}

}  // namespace

namespace {

// A frame of the test's own over a system dialog: red border, grey caption band, no text. Wine's
// default procedure paints its caption on WM_NCPAINT, WM_NCACTIVATE, WM_SETTEXT and WM_SETICON;
// the handler keeps all four from doing so.
class TTestFrame {
public:
    // window_ is declared before subclass_, so it is set when the subclass starts. The handler
    // captures this, so the frame is kept behind a unique_ptr and never moved.
    explicit TTestFrame(HWND window)
        : window_(window), subclass_(window, nullptr, [this](TChainedMessage& m) { Handle(m); }) {}

    HWND Window() const { return window_; }

    // The client rectangle in window coordinates.
    RECT ClientInWindow() const {
        RECT window, client;
        GetWindowRect(window_, &window);
        GetClientRect(window_, &client);
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // The client rectangle is mapped to screen coordinates and then shifted by the window's
        // origin.
        OffsetRect(&client, -window.left, -window.top);
        return client;
    }

    static constexpr COLORREF Border = RGB(255, 0, 0);
    static constexpr COLORREF Caption = RGB(128, 128, 128);

private:
    void Handle(TChainedMessage& m) {
        switch (m.Msg) {
        case WM_NCPAINT:
            Paint();
            // The frame is painted and the message answered here; the default painting never runs.
            m.Result = 0;
            return;
        case WM_NCACTIVATE:
            Paint();
            // TRUE lets the activation change go ahead without the default caption painting.
            m.Result = TRUE;
            return;
        case WM_SETTEXT:
        case WM_SETICON:
            // The message is passed on through PassOnWithoutVisible, and the frame is then painted
            // over whatever it drew.
            PassOnWithoutVisible(m);
            Paint();
            return;
        default:
            m.PassOn();
        }
    }

    void Paint() {
        RECT window;
        GetWindowRect(window_, &window);
        const RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
        const RECT client = ClientInWindow();
        const UniqueWindowDC dc = WindowDC(window_);
        // With the client area clipped out, both fills touch only the non-client area.
        ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
        const UniqueBrush red(CreateSolidBrush(Border));
        const UniqueBrush grey(CreateSolidBrush(Caption));
        FillRect(dc.get(), &whole, red.get());
        const RECT band{client.left, 3, client.right, client.top};
        FillRect(dc.get(), &band, grey.get());
    }

    HWND window_;
    TWindowSubclass subclass_;
};

struct TFramedDialogRun {
    std::unique_ptr<TTestFrame> Frame;
    int NonClientPixels = 0, ForeignPixels = 0;
    String Title;
    bool Checked = false;
};
// A global, since the timer callback gets no context of its own.
TFramedDialogRun* framedRun = nullptr;

// Runs inside the dialog's modal loop: a new title, a deactivation by another window, then the
// frame is read back and the dialog cancelled.
void CALLBACK CheckFramedDialog(HWND, UINT, UINT_PTR id, DWORD) {
    TFramedDialogRun& run = *framedRun;
    // Until the dialog is framed and visible the callback just returns, and the timer keeps
    // firing.
    if (!run.Frame || !IsWindowVisible(run.Frame->Window())) return;
    // Killed at once so that the check runs only once per dialog.
    KillTimer(nullptr, id);
    const HWND dialog = run.Frame->Window();
    SetWindowTextW(dialog, L"Título novo: Currículo ção");
    const UniqueWindow other(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                             nullptr, nullptr, nullptr));
    SetActiveWindow(other.get());
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, 0);
    const auto image = WindowImage(dialog);
    SaveScreenshot(*image, run.Title);
    const RECT client = run.Frame->ClientInWindow();
    // Every pixel outside the client area counts. Any pixel that is not exactly the border or
    // caption colour (tolerance 0) is foreign.
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) continue;
            ++run.NonClientPixels;
            const TColor pixel = DibPixel(*image, x, y);
            if (!ColorsNear(pixel, TTestFrame::Border, 0) && !ColorsNear(pixel, TTestFrame::Caption, 0))
                ++run.ForeignPixels;
        }
    run.Checked = true;
    // The dialog is reactivated, then cancelled, so that Open returns.
    SetActiveWindow(dialog);
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
}

// A frame painted by a handler of ours stays the only frame of a system dialog through a title
// change, an icon change and a deactivation: no pixel of Wine's caption is left.
TEST(ForeignWindows, ASystemDialogKeepsAFrameOfOursThroughTitleIconAndDeactivation) {
    struct TCase {
        const char* Name;
        std::function<void()> Open;
    };
    const TCase cases[] = {
        {"MessageBoxW", [] { MessageBoxW(nullptr, L"Salvar o currículo?", L"Folhavida", MB_OKCANCEL); }},
        {"GetOpenFileNameW",
         [] {
             wchar_t file[MAX_PATH] = {};
             OPENFILENAMEW ofn{};
             ofn.lStructSize = sizeof(ofn);
             ofn.lpstrFile = file;
             ofn.nMaxFile = MAX_PATH;
             ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
             GetOpenFileNameW(&ofn);
         }},
    };
    for (const TCase& c : cases) {
        TFramedDialogRun run;
        // The ASCII case name is widened one character at a time.
        for (const char* p = c.Name; *p; ++p) run.Title += static_cast<wchar_t>(*p);
        framedRun = &run;
        THookSubscription cbt(hkCbt, nullptr, [&run](THookCall& call) {
            const HWND window = reinterpret_cast<HWND>(call.WParam);
            // Only the first #32770 window activated gets a frame.
            if (call.Code == HCBT_ACTIVATE && !run.Frame && ClassNameOf(window) == L"#32770")
                run.Frame = std::make_unique<TTestFrame>(window);
        });
        // A thread timer with no window: its callback runs wherever the dialog's modal loop
        // dispatches messages.
        const UINT_PTR timer = SetTimer(nullptr, 0, 200, CheckFramedDialog);
        c.Open();
        // Killed here as well, in case the dialog ended before the check ran.
        KillTimer(nullptr, timer);
        framedRun = nullptr;
        ASSERT_TRUE(run.Checked) << c.Name << ": the dialog was never framed and checked";
        EXPECT_GT(run.NonClientPixels, 0) << c.Name;
        EXPECT_EQ(run.ForeignPixels, 0) << c.Name << ": pixels of another frame in the non-client area";
    }
}

}  // namespace
