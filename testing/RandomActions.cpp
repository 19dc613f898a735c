/*
 * Drives a started program with random input drawn from weighted actions, and after each action
 * checks that the program has not ended with a nonzero exit code, that its shown windows answer
 * messages, and that each non-exempt window answers the skin query with 1. Run starts the program
 * through the start callback. For each action number it checks the windows that appeared since the
 * last check, brings the active window to the front, draws actions by weight until one reports
 * what it did, records that in a short history and checks again. firstSeen_ maps each window to
 * the action number of the check that first saw it, so the check before an action looks only at
 * new windows. A failure comes back as a report with the seed, the action number, the restarts and
 * the latest actions; an exit code of 0 makes Run start the program again.
 */
#include "testing/RandomActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "skin/window/SkinMessages.h"
#include "testing/KeyInput.h"
#include "testing/MouseInput.h"

#include <dlgs.h>
#include <winspool.h>

namespace testing_support {

namespace {

// A window that does not answer a message within this bound hangs.
constexpr UINT kAnswerBoundMs = 10000;
// The skin of a window starts a moment after it shows (a posted message): this long at most.
constexpr int kSkinBoundMs = 10000;
// How many of the latest actions Report lists; Run drops the oldest entry once the history grows
// past this count.
constexpr size_t kActionsKept = 20;

// What EnumWindows is given: the process id to match, and the windows found so far in enumeration
// order.
struct TWindowList {
    DWORD Process;
    std::vector<HWND> Windows;
};

// Keeps each visible top-level window of the list's process; returning TRUE lets the enumeration
// go on, so every window of the process is seen.
BOOL CALLBACK AddShownWindow(HWND window, LPARAM param) {
    auto* list = reinterpret_cast<TWindowList*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == list->Process && IsWindowVisible(window)) list->Windows.push_back(window);
    return TRUE;
}

struct TChildSearch {
    const wchar_t* ClassName;
    const wchar_t* Caption;
    HWND Found;
};

// Finds the first visible descendant whose class matches and, when Caption is not null, whose text
// matches too. Returning FALSE stops the enumeration there, so Found stays null when nothing
// matches.
BOOL CALLBACK MatchChild(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TChildSearch*>(param);
    if (IsWindowVisible(window) && TRandomActions::ClassOf(window) == search->ClassName &&
        (search->Caption == nullptr || TRandomActions::CaptionOf(window) == search->Caption)) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

// Sets the flag and stops at the first descendant that is an edit, combo box, list box or list
// view: a control that takes typing or a choice.
BOOL CALLBACK FindListOrEdit(HWND window, LPARAM param) {
    const std::wstring name = TRandomActions::ClassOf(window);
    if (name == L"Edit" || name == L"ComboBox" || name == L"ListBox" || name == L"SysListView32") {
        *reinterpret_cast<bool*>(param) = true;
        return FALSE;
    }
    return TRUE;
}

// Top-level windows that are no window of the skin's: combo drop lists (skinned with their combo
// box), menus (drawn by the skin's menu code), tool tips, hints, and the splash.
bool SkinExempt(const std::wstring& name) {
    static const wchar_t* const exempt[] = {L"ComboLBox", L"#32768",     L"tooltips_class32",
                                            L"THintWindow", L"TNewDesign", L"Tsplash"};
    for (const wchar_t* e : exempt)
        if (name == e) return true;
    return false;
}

// Sets the flag and stops at the first visible child whose update region is not empty, which means
// that child still has painting to do.
BOOL CALLBACK FindUnpainted(HWND window, LPARAM param) {
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(param) = true;
        return FALSE;
    }
    return TRUE;
}

// Whether the window and every child in it are painted (each child has an update region of its own).
bool Painted(HWND window) {
    // The window's own region is checked first; its children are enumerated only when that region
    // is empty.
    bool unpainted = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    if (!unpainted) EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

// Answers within the bound (true), or times out (false); a window that went meanwhile answers.
bool Answers(HWND window, UINT message, LRESULT& result) {
    DWORD_PTR answer = 0;
    // Clearing the error first means the ERROR_TIMEOUT test below sees only what this send left,
    // not a value from an earlier call.
    SetLastError(0);
    if (SendMessageTimeoutW(window, message, 0, 0, SMTO_NORMAL, kAnswerBoundMs, &answer) != 0) {
        result = static_cast<LRESULT>(answer);
        return true;
    }
    result = 0;
    // A failed send counts as a hang only when the window still exists and the error is a timeout.
    // A window destroyed meanwhile, or any other error, counts as having answered.
    return !IsWindow(window) || GetLastError() != ERROR_TIMEOUT;
}

std::string Hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", value);
    return text;
}

// Writes the screen's pixels under rect as a 24-bit bitmap file.
bool SaveScreenRect(const RECT& rect, const std::wstring& path) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes,
    // rounded up to 16.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.bmiHeader.biSizeImage = stride * static_cast<DWORD>(height);
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        // The blit must reach the section's memory before those bits are read directly and written
        // out below.
        GdiFlush();
        SelectObject(memory, old);
        BITMAPFILEHEADER file{};
        // The bitmap file signature; the pixel data follows the two headers directly, because a
        // 24-bit image has no colour table.
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        file.bfSize = file.bfOffBits + info.bmiHeader.biSizeImage;
        std::ofstream out(path.c_str(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof(file));
        out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
        out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(info.bmiHeader.biSizeImage));
        saved = out.good();
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

}  // namespace

// The seed is the variable's value read as a decimal number. An unset or empty variable gives the
// fallback; text that does not start with digits gives 0.
std::uint32_t RandomSeed(const char* variable, std::uint32_t fallback) {
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0') return fallback;
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

// The first call, with no buffer, only learns the size needed; a size of zero gives 0 printers.
// The second call fills level-4 entries, and count is how many there are.
int InstalledPrinters() {
    DWORD needed = 0, count = 0;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) return 0;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) return 0;
    return static_cast<int>(count);
}

TRandomActions::TRandomActions(std::uint32_t seed, std::wstring folder, TStart start, std::string seedVariable)
    : random_(seed), seed_(seed), folder_(std::move(folder)), start_(std::move(start)),
      seedVariable_(std::move(seedVariable)) {
    // Tracing is on for any nonempty value whose first character is not '0'.
    const char* trace = std::getenv("FOLHAVIDA_RANDOM_TRACE");
    trace_ = trace != nullptr && *trace != '\0' && *trace != '0';
}

void TRandomActions::Add(std::string name, int weight, TAct act) {
    actions_.push_back({std::move(name), weight, std::move(act)});
}

// Uniform in 0 to n-1. An n of 1 or less gives 0 without a draw, so the generator does not advance
// for it.
int TRandomActions::Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

std::wstring TRandomActions::ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring TRandomActions::CaptionOf(HWND window) {
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    // Sent with a timeout, so a hung window yields an empty or partial caption instead of blocking
    // the driver; the zeroed buffer and the forced terminator keep the result a valid string.
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kAnswerBoundMs, &copied);
    text[255] = L'\0';
    return text;
}

std::string TRandomActions::Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

std::vector<HWND> TRandomActions::ShownWindows() const {
    // Before any process has started, hProcess is null and the list stays empty.
    TWindowList list{process_.dwProcessId, {}};
    if (process_.hProcess != nullptr) EnumWindows(AddShownWindow, reinterpret_cast<LPARAM>(&list));
    return list.Windows;
}

// Prefers the foreground window when it belongs to the program and is visible. Otherwise it takes
// the first shown, enabled, non-exempt window in enumeration order, or null when there is none.
HWND TRandomActions::ActiveWindow() const {
    HWND foreground = GetForegroundWindow();
    DWORD pid = 0;
    if (foreground != nullptr) GetWindowThreadProcessId(foreground, &pid);
    if (foreground != nullptr && pid == process_.dwProcessId && IsWindowVisible(foreground)) return foreground;
    for (HWND window : ShownWindows()) {
        const std::wstring name = ClassOf(window);
        if (IsWindowEnabled(window) && !SkinExempt(name)) return window;
    }
    return nullptr;
}

bool TRandomActions::IsFileDialog(HWND window) {
    // A standard dialog that has a file-name combo (cmb13) or edit (edt1) control counts as a file
    // dialog, which is what "answer a file dialog" fills in.
    return ClassOf(window) == L"#32770" && (GetDlgItem(window, cmb13) != nullptr || GetDlgItem(window, edt1) != nullptr);
}

bool TRandomActions::Guarded(HWND window) {
    const std::wstring name = ClassOf(window);
    if (name == L"Tfrm_salvar") return true;  // picks a drive and a folder to save into
    if (name != L"#32770") return false;
    // A message box: its text, buttons and nothing to type or choose.
    bool choices = false;
    EnumChildWindows(window, FindListOrEdit, reinterpret_cast<LPARAM>(&choices));
    // Only a standard dialog with no control to type or choose in, and with a child whose id is
    // 0xFFFF, is left open to the random actions.
    return choices || GetDlgItem(window, 0xFFFF) == nullptr;
}

bool TRandomActions::Fresh(HWND window) const {
    const auto seen = firstSeen_.find(window);
    // True only for a window first recorded with the previous action's number. Both the check
    // after action n-1 and the check before action n record n-1, and number_ is n meanwhile.
    return seen != firstSeen_.end() && seen->second == number_ - 1;
}

bool TRandomActions::ClickAt(POINT screen) { return ClickAtScreen(screen); }

bool TRandomActions::ClickWindow(HWND window) {
    RECT r{};
    if (window == nullptr || !IsWindowVisible(window) || !IsWindowEnabled(window) || !GetWindowRect(window, &r))
        return false;
    // Aims at the centre of the window rectangle, frame included.
    return ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

HWND TRandomActions::FindChild(HWND parent, const wchar_t* className, const wchar_t* caption) {
    TChildSearch search{className, caption, nullptr};
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Polls every 10 ms. It returns true as soon as done holds, even with a bound of 0, and false once
// the bound has passed with done still false.
bool TRandomActions::WaitFor(const std::function<bool()>& done, int boundMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        Sleep(10);  // another process's windows: nothing to wait on but polling
    }
    return true;
}

void TRandomActions::AddCommonActions() {
    // A click anywhere on the window, frame and caption included; on the main window not on the
    // caption buttons at its right end (close and minimise would end or hide the whole program).
    Add("click", 30, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        RECT r{};
        if (window == nullptr || Guarded(window) || !GetWindowRect(window, &r)) return "";
        const int width = r.right - r.left, height = r.bottom - r.top;
        if (width <= 0 || height <= 0) return "";
        POINT p{r.left + d.Below(width), r.top + d.Below(height)};
        // The caption buttons are taken as the area within the caption height plus 8 pixels of the
        // top and within 100 pixels of the right edge. On the main window a point there moves 100
        // pixels left: with the window at x 0 to 800, a point at 750 becomes 650.
        const bool captionButtons = p.y - r.top < GetSystemMetrics(SM_CYCAPTION) + 8 && r.right - p.x < 100;
        if (window == d.MainWindow() && captionButtons) p.x -= 100;
        ClickAt(p);
        return Narrow(ClassOf(window)) + " at " + std::to_string(p.x - r.left) + "," + std::to_string(p.y - r.top);
    });
    struct TKeyChoice {
        const char* Name;
        Word Key;
        TShiftState Shift;
    };
    static const std::vector<TKeyChoice> keys = {
        {"Tab", VK_TAB, {}},       {"Shift+Tab", VK_TAB, TShiftState{ssShift}}, {"Enter", VK_RETURN, {}},
        {"Escape", VK_ESCAPE, {}}, {"Left", VK_LEFT, {}},   {"Right", VK_RIGHT, {}},
        {"Up", VK_UP, {}},         {"Down", VK_DOWN, {}},   {"Alt", VK_MENU, {}},
        {"F10", VK_F10, {}},       {"Ctrl+Tab", VK_TAB, TShiftState{ssCtrl}},
    };
    Add("key", 30, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        if (window == nullptr || Guarded(window)) return "";
        // Draws among the 11 named keys plus 6 more slots. With 11 keys, picks 11 to 16 type a
        // character: even picks (12, 14, 16) type a letter and odd picks (11, 13, 15) a digit.
        const int pick = d.Below(static_cast<int>(keys.size()) + 6);
        if (pick >= static_cast<int>(keys.size())) {
            // A letter or a digit.
            const wchar_t ch = pick % 2 == 0 ? static_cast<wchar_t>(L'a' + d.Below(26)) : static_cast<wchar_t>(L'0' + d.Below(10));
            TypeText(String(1, ch));
            return std::string("'") + static_cast<char>(ch) + "' in " + Narrow(ClassOf(window));
        }
        const TKeyChoice& key = keys[static_cast<size_t>(pick)];
        PressKey(key.Key, key.Shift);
        return std::string(key.Name) + " in " + Narrow(ClassOf(window));
    });
    // The menu bar by keyboard: F10 or Alt, then a few moves and maybe a choice.
    Add("menu by keyboard", 6, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        if (window == nullptr || Guarded(window)) return "";
        const bool f10 = d.Below(2) == 0;
        PressKey(f10 ? VK_F10 : VK_MENU);
        std::string did = f10 ? "F10" : "Alt";
        const int moves = d.Below(4);
        for (int i = 0; i < moves; ++i) {
            static const std::pair<Word, const char*> steps[] = {{VK_RIGHT, "Right"}, {VK_DOWN, "Down"}, {VK_LEFT, "Left"}};
            const auto& step = steps[d.Below(3)];
            PressKey(step.first);
            did += std::string(" ") + step.second;
        }
        // One time in three Enter takes the highlighted entry. Otherwise two Escapes back out of
        // an opened menu and then the menu bar.
        if (d.Below(3) == 0) {
            PressKey(VK_RETURN);
            did += " Enter";
        } else {
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
            did += " Escape Escape";
        }
        return did + " in " + Narrow(ClassOf(window));
    });
    // The menu bar by a click on one of its entries: the row of the frame that hit-tests as the menu.
    Add("menu by click", 6, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        RECT r{};
        if (window == nullptr || Guarded(window) || !GetWindowRect(window, &r) || r.right - r.left < 40) return "";
        // x starts 10 pixels inside the left edge and spans at most 300 pixels, or the width less
        // 20: for a window 200 wide, x runs from left+10 to left+189.
        const int x = r.left + 10 + d.Below(std::min<int>(300, r.right - r.left - 20));
        // Walks down the top 80 pixels in 2-pixel steps, asking the window for its hit test. The
        // first row that answers HTMENU is clicked 2 pixels lower; a send that fails or times out
        // ends the action with nothing done.
        for (int y = r.top; y < r.top + 80 && y < r.bottom; y += 2) {
            DWORD_PTR hit = HTNOWHERE;
            if (SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, kAnswerBoundMs, &hit) == 0)
                return "";
            if (hit == HTMENU) {
                ClickAt(POINT{x, y + 2});
                return "menu bar of " + Narrow(ClassOf(window)) + " at " + std::to_string(x - r.left);
            }
        }
        return "";
    });
    // The system menu (Alt+Space), left again with Escape or a move through it.
    Add("system menu", 4, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        if (window == nullptr || Guarded(window)) return "";
        PressKey(VK_SPACE, TShiftState{ssAlt});
        std::string did = "Alt+Space";
        if (d.Below(2) == 0) {
            PressKey(VK_DOWN);
            did += " Down";
        }
        PressKey(VK_ESCAPE);
        return did + " Escape in " + Narrow(ClassOf(window));
    });
    // A window other than the main one closed: Escape, its Cancel button or its close button.
    Add("close a dialog", 20, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        // The main window is excluded, so this action never closes the whole program.
        if (window == nullptr || window == d.MainWindow()) return "";
        const std::string name = Narrow(ClassOf(window));
        switch (d.Below(3)) {
        case 0:
            PressKey(VK_ESCAPE);
            return "Escape in " + name;
        case 1: {
            HWND cancel = GetDlgItem(window, IDCANCEL);
            // IDCANCEL is tried first. While it is missing or hidden, each caption and class pair
            // is searched in order; once a visible button is found it is not replaced.
            for (const wchar_t* caption : {L"Cancelar", L"&Cancelar", L"Cancel", L"Fechar", L"&Fechar", L"Sair"})
                for (const wchar_t* className : {L"TBitBtn", L"TButton", L"Button"})
                    if (cancel == nullptr || !IsWindowVisible(cancel)) cancel = FindChild(window, className, caption);
            if (ClickWindow(cancel)) return "Cancel of " + name;
            // When no cancel button could be clicked, the frame's close command is used instead.
            [[fallthrough]];
        }
        default:
            // The close button of the frame, as the skin draws it, sends this command.
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return "close button of " + name;
        }
    });
    // A button of a dialog (a message box's answers included) pressed.
    Add("press a dialog's button", 20, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        if (window == nullptr || window == d.MainWindow() || Guarded(window)) return "";
        std::vector<HWND> buttons;
        // FindWindowExW with the dialog as parent lists only its direct children; buttons nested
        // in panels are not collected.
        for (const wchar_t* className : {L"Button", L"TButton", L"TBitBtn"})
            for (HWND child = FindWindowExW(window, nullptr, className, nullptr); child != nullptr;
                 child = FindWindowExW(window, child, className, nullptr))
                if (IsWindowVisible(child) && IsWindowEnabled(child)) buttons.push_back(child);
        if (buttons.empty()) return "";
        HWND button = buttons[static_cast<size_t>(d.Below(static_cast<int>(buttons.size())))];
        if (!ClickWindow(button)) return "";
        return "\"" + Narrow(CaptionOf(button)) + "\" of " + Narrow(ClassOf(window));
    });
    // A file dialog answered with a file inside the driver's folder.
    Add("answer a file dialog", 10, [](TRandomActions& d) -> std::string {
        HWND window = d.ActiveWindow();
        if (window == nullptr || !IsFileDialog(window)) return "";
        static const wchar_t* const names[] = {L"aleatorio.QRP", L"foto.bmp", L"nada.jpg", L"pagina.QRP"};
        const std::wstring path = d.Folder() + L"\\" + names[d.Below(4)];
        // The path goes into cmb13 when the dialog has it, otherwise into edt1. OK is posted, so
        // the driver does not wait while the dialog opens or saves the file.
        const int field = GetDlgItem(window, cmb13) != nullptr ? cmb13 : edt1;
        SendMessageTimeoutW(GetDlgItem(window, field), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL,
                            kAnswerBoundMs, nullptr);
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return "file dialog answered with " + Narrow(path);
    });
}

// The process info and main window are reset before the start callback runs. firstSeen_ is cleared
// only after a successful start, so every window of the new process counts as new.
std::string TRandomActions::Start() {
    std::string error;
    process_ = PROCESS_INFORMATION{};
    main_ = nullptr;
    if (!start_(process_, main_, error)) return "the program did not start: " + error;
    firstSeen_.clear();
    return "";
}

// The latest actions are listed oldest first, and the line at the end gives the variable
// assignment that repeats this run.
std::string TRandomActions::Report(int number, const std::string& what) const {
    std::ostringstream out;
    out << "random actions: " << what << "\n  seed " << seed_ << ", action " << number << " of this run, " << restarts_
        << " restart(s)\n  the last actions:\n";
    for (const std::string& action : last_) out << "    " << action << "\n";
    out << "  to do the same actions again: set " << seedVariable_ << "=" << seed_ << "\n";
    return out.str();
}

std::string TRandomActions::CheckWindow(HWND window) {
    const std::wstring name = ClassOf(window);
    LRESULT answer = 0;
    // Order of checks: a window that hangs on WM_NULL is reported first. Exempt classes and
    // windows with an empty rectangle then pass, and the rest must answer the skin query.
    if (!Answers(window, WM_NULL, answer))
        return "the window " + Narrow(name) + " \"" + Narrow(CaptionOf(window)) + "\" hangs: no answer within " +
               std::to_string(kAnswerBoundMs / 1000) + " s";
    if (SkinExempt(name)) return "";
    RECT r{};
    if (!GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top) return "";
    bool hangs = false;
    const bool skinned = WaitFor([&] {
        if (!IsWindow(window) || !IsWindowVisible(window)) return true;
        LRESULT query = 0;
        // A hang ends the wait at once, so a hung window is not polled for the whole bound.
        hangs = !Answers(window, CM_SKINQUERY, query);
        // A window that was destroyed or hidden during the wait counts as done and is not
        // reported.
        return hangs || query == 1;
    }, kSkinBoundMs);
    if (hangs) return "the window " + Narrow(name) + " hangs: no answer to the skin query";
    if (!skinned)
        return "the window " + Narrow(name) + " \"" + Narrow(CaptionOf(window)) + "\" is not skinned (no answer 1 to CM_SKINQUERY within " +
               std::to_string(kSkinBoundMs / 1000) + " s)";
    if (IsWindow(window) && IsWindowVisible(window)) Screenshot(window);
    return "";
}

std::string TRandomActions::Check(int number, bool newWindowsOnly) {
    // An ended process with a nonzero code is reported in hex; a code of 0 returns no failure.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        if (code != 0) return Report(number, "the program ended with exit code " + Hex(code));
        return "";
    }
    // Input takes a few turns of the program's message loop (a button acts on its release, a
    // dialog shows from a loop of its own); a sent message is answered at the next turn.
    for (int turn = 0; turn < (newWindowsOnly ? 0 : 4); ++turn) {
        HWND active = ActiveWindow();
        LRESULT answer = 0;
        // A window that stopped answering is reported only if it still exists.
        if (active != nullptr && !Answers(active, WM_NULL, answer) && IsWindow(active))
            return Report(number, "the window " + Narrow(ClassOf(active)) + " hangs: no answer within " +
                                      std::to_string(kAnswerBoundMs / 1000) + " s");
    }
    // Waits, within the bound, until the program is idle, waiting for input with none pending.
    if (!newWindowsOnly) WaitForInputIdle(process_.hProcess, kAnswerBoundMs);
    for (HWND window : ShownWindows()) {
        if (newWindowsOnly && firstSeen_.count(window) != 0) continue;
        if (std::string failure = CheckWindow(window); !failure.empty()) {
            // If the program ended while a window was failing, the check is run again, so the
            // report gives the exit code (or nothing for 0) instead of a hang or an unskinned
            // window.
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return Check(number, newWindowsOnly);
            return Report(number, failure);
        }
    }
    // emplace keeps the number already stored for a window seen before, so only windows new to
    // this check get this number.
    for (HWND window : ShownWindows()) firstSeen_.emplace(window, number);
    return "";
}

void TRandomActions::Screenshot(HWND window) {
    const std::wstring name = ClassOf(window);
    const std::wstring key = name + L"-" + CaptionOf(window);
    // Each class and caption pair is photographed at most once. The key is stored only after a
    // save succeeds, so a failed save is tried again the next time the window is checked.
    if (name.empty() || photographed_.count(key) != 0) return;
    // Once painted, as a person would see it; what is off the screen is left out. A window that
    // went meanwhile is taken when it shows again.
    WaitFor([&] { return !IsWindow(window) || Painted(window); }, kSkinBoundMs);
    RECT r{}, shown{};
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Only the part of the window rectangle that lies on the screen is saved.
    if (!IsWindowVisible(window) || !GetWindowRect(window, &r) || !IntersectRect(&shown, &r, &screen)) return;
    std::wstring file;
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        for (const char* c = test->name(); *c != '\0'; ++c) file += static_cast<wchar_t>(*c);
    file += L"-" + key;
    // Any character other than an ASCII letter, digit, '-', '.' or '_' becomes '_': a test named
    // "Grava" and a window "Tfrm_x-Abrir arquivo" give "Grava-Tfrm_x-Abrir_arquivo".
    for (wchar_t& c : file)
        if (!(c < 128 && (iswalnum(c) || c == L'-' || c == L'.' || c == L'_'))) c = L'_';
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring screens = std::wstring(folder) + L"\\screens";
    CreateDirectoryW(screens.c_str(), nullptr);  // fails harmlessly when it exists
    if (!SaveScreenRect(shown, screens + L"\\" + file + L".bmp")) return;
    photographed_.insert(key);
    std::printf("random actions: #%d showed %s\n", number_, Narrow(key).c_str());
}

std::string TRandomActions::Run(int count) {
    std::printf("random actions: seed %lu (%s sets another)\n", static_cast<unsigned long>(seed_), seedVariable_.c_str());
    std::fflush(stdout);
    int total = 0;
    for (const TAction& action : actions_) total += action.Weight;
    // With no weights to draw from there is nothing to run; the program is not even started.
    if (total <= 0) return "random actions: none to do";
    if (std::string failure = Start(); !failure.empty()) return Report(0, failure);
    for (number_ = 1; number_ <= count; ++number_) {
        // A program that ended between actions is started again. The restart is counted and noted
        // among the latest actions, so a report shows where it happened.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) {
            ++restarts_;
            last_.push_back("(the program ended with exit code 0: started again)");
            if (std::string failure = Start(); !failure.empty()) return Report(number_, failure);
        }
        // A window that showed after the last check (a dialog opens a moment after its click) is
        // checked before input reaches it.
        if (std::string failure = Check(number_ - 1, true); !failure.empty()) return failure;
        HWND active = ActiveWindow();
        // SetForegroundWindow is called only when the window is not in front already; Foreground.h
        // explains the cost of calling it on the front window.
        if (active != nullptr && GetForegroundWindow() != active) SetForegroundWindow(active);
        std::string did;
        // An action that finds nothing to do returns an empty string and another is drawn, up to
        // 50 times; after 50 empty draws the number passes as "(nothing to do)".
        for (int draw = 0; draw < 50 && did.empty(); ++draw) {
            int pick = Below(total);
            for (const TAction& action : actions_) {
                // Weighted choice: the pick walks the actions, losing each weight it passes. With
                // weights 30, 30 and 6, a pick of 62 passes the first two (62-30-30 = 2) and lands
                // on the third.
                if (pick < action.Weight) {
                    const std::string detail = action.Act(*this);
                    if (!detail.empty()) {
                        did = action.Name + ": " + detail;
                        // Counts per action name only the draws that did something; the totals are
                        // printed after a run that had no failure.
                        ++done_[action.Name];
                    }
                    break;
                }
                pick -= action.Weight;
            }
        }
        if (did.empty()) did = "(nothing to do)";
        std::string entry = "#";
        entry += std::to_string(number_);
        entry += ' ';
        entry += did;
        if (trace_) {
            const auto now = std::chrono::steady_clock::now();
            // Milliseconds since the previous traced action; the first line counts from traced_'s
            // initial value.
            std::printf("%s (%lld ms since the last)\n", entry.c_str(),
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - traced_).count()));
            traced_ = now;
        }
        last_.push_back(std::move(entry));
        while (last_.size() > kActionsKept) last_.pop_front();
        if (std::string failure = Check(number_, false); !failure.empty()) return failure;
    }
    std::printf("random actions: %d done, %d restart(s), %lu distinct windows\n", count, restarts_,
                static_cast<unsigned long>(photographed_.size()));
    for (const auto& [name, times] : done_) std::printf("  %s: %d\n", name.c_str(), times);
    std::fflush(stdout);
    return "";
}

}  // namespace testing_support
