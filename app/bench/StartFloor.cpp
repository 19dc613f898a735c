// The floor under the start-up figure: a program that does nothing but show one window, so that
// the benchmark can tell the cost of starting any program under the same system from the cost
// of Folhavida's own start-up.
//
// It is also the floor under the save figure: each WM_APP it gets, it opens
// the common save dialog as the preview does (same flags, a hook of the same kind, owned by its
// window) and, once the dialog returns, makes, shows and destroys a small window like the
// export's progress window (a progress bar, a caption and a Cancel button). Marks on the
// driver's clock (report/printer/QRWaitTrace.h) tell when each returned.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include "report/printer/QRWaitTrace.h"

namespace {

constexpr UINT SaveFloorRequest = WM_APP;

// As the preview's dialog hook does: the explorer-style dialog centred over its owner.
UINT_PTR CALLBACK FloorDialogHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY || reinterpret_cast<const OFNOTIFYW*>(lParam)->hdr.code != CDN_INITDONE) return 0;
    HWND dialog = GetParent(child);
    RECT o{}, d{};
    GetWindowRect(GetWindow(dialog, GW_OWNER), &o);
    GetWindowRect(dialog, &d);
    SetWindowPos(dialog, nullptr, (o.left + o.right - (d.right - d.left)) / 2, (o.top + o.bottom - (d.bottom - d.top)) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void ProgressWindowFloor(HWND owner) {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    if (!registered) return;
    MarkWait("floor: progress window making");
    const int width = 155, height = 125;
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_WINDOWEDGE, L"FolhavidaStartFloor",
                                  L"Exporting Progress", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                                  (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                                  width, height, owner, nullptr, nullptr, nullptr);
    if (window == nullptr) return;
    CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 8, 8, 133, 17, window, nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER, 8, 32, 133, 15, window, nullptr, nullptr,
                    nullptr);
    CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 37, 60, 75, 25, window,
                    nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    UpdateWindow(window);
    MarkWait("floor: progress window shown");
    DestroyWindow(window);
    MarkWait("floor: progress window gone");
}

void SaveFloor(HWND owner) {
    static const wchar_t filter[] = L"PDF document (*.pdf)\0*.pdf\0QuickReport file (*.qrp)\0*.qrp\0Text file (*.txt)\0*.txt\0";
    wchar_t file[32768] = L"*.pdf";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = static_cast<DWORD>(sizeof(file) / sizeof(file[0]));
    ofn.lpstrTitle = L"Save report";
    ofn.lpstrDefExt = L"pdf";
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = FloorDialogHook;
    const BOOL chosen = GetSaveFileNameW(&ofn);
    MarkWait("floor: save dialog returned");
    if (chosen) ProgressWindowFloor(owner);
    MarkWait("floor: done");
}

// Whether a save was asked for: the start-up floor leaves no marks.
bool saving = false;

LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SaveFloorRequest) {
        saving = true;
        SaveFloor(window);
        return 0;
    }
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && saving && GetWindow(window, GW_OWNER) == nullptr)
        MarkWait("floor: window activated");
    if (message == WM_DESTROY && GetWindow(window, GW_OWNER) == nullptr) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FloorWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"FolhavidaStartFloor";
    if (RegisterClassW(&windowClass) == 0) return 1;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Folhavida start floor", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
