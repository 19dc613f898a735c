// The floor under the start-up figure: a program that does nothing but show one window, so that
// the benchmark can tell the cost of starting any program under the same system from the cost
// of Folhavida's own start-up.
//
// It is also the floor under the save figure: each WM_APP it gets, it opens
// the common save dialog as the preview does (same flags, a hook of the same kind, owned by its
// window) and, once the dialog returns, makes, shows and destroys a small window like the
// export's progress window (a progress bar, a caption and a Cancel button). Marks on the
// driver's clock (report/printer/QRWaitTrace.h) tell when each returned.
//
// And it is the floor under the preview figure: each WM_APP + 1, it asks the style question in a
// bare MessageBoxW (same texts and buttons, owned by its window) and, once it is answered, makes a
// window laid out as the report preview (the same window classes and styles: a tool bar with
// its buttons, a status line, a page control whose sheet holds a grid with a scroll bar, and the
// page view with its own), hidden, then shows it maximised as the preview shows itself and lets
// it paint. With wParam 1 the window paints its frame itself and cuts its region as the skin
// does: the floor of a skinned frame.
#include <windows.h>

#include <algorithm>
#include <memory>

#include <commctrl.h>
#include <commdlg.h>

#include "framework/graphics/GdiHandles.h"
#include "report/printer/QRWaitTrace.h"

namespace {

constexpr UINT SaveFloorRequest = WM_APP;
constexpr UINT PreviewFloorRequest = WM_APP + 1;

const wchar_t* const PreviewFloorClass = L"FolhavidaFloorPreview";
const wchar_t* const PanelFloorClass = L"FolhavidaFloorPanel";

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

// ---- the preview's floor ----

// The preview's tool bar: 15 buttons of 34 by 30, four separators of 8, and Close.
constexpr int ToolBarHeight = 37, StatusHeight = 19, TabsWidth = 193, SplitterWidth = 3;
// The self-painted frame, as wide as the skin's: caption and border.
constexpr int FrameCaption = 31, FrameBorder = 4;

// What a panel of the preview floor paints.
enum TPanelRole : LONG_PTR { SheetPanel, ToolBarPanel, GridPanel, PagePanel };

struct TFloorPreview {
    HWND Window, ToolBar, Status, Tabs, Sheets[2], Grid, Page;
    bool OwnFrame;
};

// The one preview floor up at a time; it goes with its window.
std::unique_ptr<TFloorPreview> floorPreview;

TFloorPreview* FloorPreviewOf(HWND window) {
    return floorPreview != nullptr && floorPreview->Window == window ? floorPreview.get() : nullptr;
}

void PaintToolBar(HWND window, HDC dc) {
    RECT r{};
    GetClientRect(window, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    int x = 2;
    for (int i = 0; i < 15; ++i) {
        if (i == 3 || i == 7 || i == 9 || i == 14) x += 8;
        RECT button{x, 2, x + 34, 32};
        DrawEdge(dc, &button, BDR_RAISEDINNER, BF_RECT);
        x += 34;
    }
    RECT close{x, 2, x + 64, 32};
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, L"Close", -1, &close, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Tool bar, tab sheets, grid and page view: windows of the program's own class, each painting
// what the preview's paints in its place.
LRESULT CALLBACK FloorPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const LONG_PTR role = GetWindowLongPtrW(window, GWLP_USERDATA);
    RECT r{};
    GetClientRect(window, &r);
    if (role == ToolBarPanel) {
        PaintToolBar(window, dc);
    } else if (role == PagePanel) {
        // The page view: a grey desk and a white page on it.
        FillRect(dc, &r, GetSysColorBrush(COLOR_APPWORKSPACE));
        RECT page{20, 20, std::min<LONG>(r.right - 20, 20 + 595), r.bottom};
        FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    } else {
        FillRect(dc, &r, GetSysColorBrush(role == GridPanel ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    EndPaint(window, &paint);
    return 0;
}

HWND MakePanel(HWND parent, DWORD style, DWORD exStyle, TPanelRole role) {
    HWND window = CreateWindowExW(exStyle, PanelFloorClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                                  nullptr, nullptr, nullptr);
    if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, role);
    return window;
}

void PlaceChild(HWND child, int x, int y, int width, int height) {
    SetWindowPos(child, nullptr, x, y, std::max(width, 0), std::max(height, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The preview's alignment: tool bar on top, status line below, the page control on the left,
// the splitter beside it and the page view in the rest.
void LayOutFloorPreview(const TFloorPreview& preview) {
    RECT c{};
    GetClientRect(preview.Window, &c);
    const int width = c.right, height = c.bottom;
    const int middle = std::max(height - ToolBarHeight - StatusHeight, 0);
    PlaceChild(preview.ToolBar, 0, 0, width, ToolBarHeight);
    PlaceChild(preview.Status, 0, height - StatusHeight, width, StatusHeight);
    PlaceChild(preview.Tabs, 0, ToolBarHeight, TabsWidth, middle);
    RECT sheet{0, 0, TabsWidth, middle};
    SendMessageW(preview.Tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&sheet));
    for (HWND s : preview.Sheets) PlaceChild(s, sheet.left, sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top);
    PlaceChild(preview.Grid, 0, 0, sheet.right - sheet.left, sheet.bottom - sheet.top);
    const int pageLeft = TabsWidth + SplitterWidth;
    PlaceChild(preview.Page, pageLeft, ToolBarHeight, width - pageLeft, middle);
    const int parts[] = {50, 170, -1};
    SendMessageW(preview.Status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
}

// The skin's frame, as the program paints it: a caption band with its text and buttons, and
// plain borders.
void PaintOwnFrame(HWND window, bool active) {
    const UniqueWindowDC windowDC = WindowDC(window);
    const HDC dc = windowDC.get();
    if (dc == nullptr) return;
    RECT w{};
    GetWindowRect(window, &w);
    const int width = w.right - w.left, height = w.bottom - w.top;
    const HBRUSH band = GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT caption{0, 0, width, FrameCaption};
    FillRect(dc, &caption, band);
    const RECT sides[] = {{0, FrameCaption, FrameBorder, height},
                          {width - FrameBorder, FrameCaption, width, height},
                          {0, height - FrameBorder, width, height}};
    for (const RECT& side : sides) FillRect(dc, &side, band);
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    RECT title{FrameBorder + 8, FrameBorder, width - 3 * 26 - FrameBorder, FrameCaption};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    DrawTextW(dc, text, -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    for (int i = 1; i <= 3; ++i) {
        RECT button{width - FrameBorder - i * 26, 5, width - FrameBorder - i * 26 + 22, 25};
        DrawFrameControl(dc, &button, DFC_CAPTION, i == 1 ? DFCS_CAPTIONCLOSE : i == 2 ? DFCS_CAPTIONMAX : DFCS_CAPTIONMIN);
    }
}

// A region as the skin cuts one: the window less its top corners.
void CutOwnFrameRegion(HWND window) {
    RECT w{};
    GetWindowRect(window, &w);
    const int width = w.right - w.left, height = w.bottom - w.top;
    UniqueRegion region(CreateRectRgn(0, 3, width, height));
    const RECT pieces[] = {{3, 0, width - 3, 3}, {1, 1, 3, 3}, {width - 3, 1, width - 1, 3}};
    for (const RECT& piece : pieces) {
        const UniqueRegion part(CreateRectRgn(piece.left, piece.top, piece.right, piece.bottom));
        CombineRgn(region.get(), region.get(), part.get(), RGN_OR);
    }
    // Once set, the system owns it.
    if (SetWindowRgn(window, region.get(), TRUE) != 0) (void)region.release();
}

LRESULT CALLBACK FloorPreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TFloorPreview* preview = FloorPreviewOf(window);
    const bool ownFrame = preview != nullptr && preview->OwnFrame;
    switch (message) {
    case WM_SIZE:
        if (preview != nullptr) LayOutFloorPreview(*preview);
        return 0;
    case WM_NCCALCSIZE:
        if (!ownFrame) break;
        if (wParam != 0) {
            RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            r = {r.left + FrameBorder, r.top + FrameCaption, r.right - FrameBorder, r.bottom - FrameBorder};
        }
        return 0;
    case WM_NCPAINT:
        if (!ownFrame) break;
        PaintOwnFrame(window, GetForegroundWindow() == window);
        return 0;
    case WM_NCACTIVATE:
        if (!ownFrame) break;
        PaintOwnFrame(window, wParam != FALSE);
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        if (ownFrame && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOSIZE) == 0) CutOwnFrameRegion(window);
        break;
    case WM_NCDESTROY:
        if (preview != nullptr) floorPreview.reset();
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Made hidden with all its children, then shown as the preview shows itself: centred, shown
// maximised, brought to the top and to the foreground; then idle once everything has painted.
void PreviewWindowFloor(HWND owner, bool ownFrame) {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&classes);
        WNDCLASSW panel{};
        panel.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        panel.lpfnWndProc = FloorPanelProc;
        panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        panel.lpszClassName = PanelFloorClass;
        WNDCLASSW frame = panel;
        frame.style = CS_DBLCLKS;
        frame.lpfnWndProc = FloorPreviewProc;
        frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        frame.lpszClassName = PreviewFloorClass;
        return RegisterClassW(&panel) != 0 && RegisterClassW(&frame) != 0;
    }();
    if (!registered) return;
    MarkWait("floor: preview window making");
    const int width = 784, height = 563;
    HWND window = CreateWindowExW(WS_EX_WINDOWEDGE, PreviewFloorClass, L"Report Preview : Curriculo",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width, height, owner,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr) return;
    floorPreview = std::make_unique<TFloorPreview>(TFloorPreview{window, nullptr, nullptr, nullptr, {}, nullptr, nullptr, ownFrame});
    TFloorPreview* const preview = floorPreview.get();
    if (ownFrame) SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    preview->ToolBar = MakePanel(window, WS_VISIBLE | WS_CLIPCHILDREN, 0, ToolBarPanel);
    preview->Status = CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NOPARENTALIGN | CCS_NORESIZE |
                                          CCS_NODIVIDER | SBARS_SIZEGRIP,
                                      0, 0, 0, 0, window, nullptr, nullptr, nullptr);
    preview->Tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                                    0, 0, 0, 0, window, nullptr, nullptr, nullptr);
    SendMessageW(preview->Tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    const wchar_t* const tabs[] = {L"ThumbNails", L"Search Results"};
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(tabs[i]);
        SendMessageW(preview->Tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        preview->Sheets[i] = MakePanel(preview->Tabs, WS_CLIPCHILDREN | (i == 0 ? WS_VISIBLE : 0), 0, SheetPanel);
    }
    preview->Grid = MakePanel(preview->Sheets[0], WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, GridPanel);
    preview->Page = MakePanel(window, WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, WS_EX_CLIENTEDGE, PagePanel);
    // Two pages of thumbnails and of page, as the résumé has.
    SCROLLINFO scroll{sizeof(scroll), SIF_RANGE | SIF_PAGE, 0, 180, 90, 0, 0};
    SetScrollInfo(preview->Grid, SB_VERT, &scroll, FALSE);
    scroll.nMax = 2 * 842;
    scroll.nPage = 842;
    SetScrollInfo(preview->Page, SB_VERT, &scroll, FALSE);
    const wchar_t* const parts[] = {L"100%", L"Page 1 of 2", L"Curriculo"};
    LayOutFloorPreview(*preview);
    for (int i = 0; i < 3; ++i) SendMessageW(preview->Status, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(parts[i]));
    MarkWait("floor: preview window made");

    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    MarkWait("floor: preview window shown");
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    MarkWait("floor: preview window idle");
}

void StyleQuestionFloor(HWND owner, bool ownFrame) {
    MessageBoxW(owner, L"Gostaria de configurar cores e estilo do seu Currículo?", L"Configurações Avançadas", MB_YESNO);
    MarkWait("floor: style question answered");
    PreviewWindowFloor(owner, ownFrame);
}

// Whether a driver asked for anything: the start-up floor leaves no marks.
bool driven = false;

LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SaveFloorRequest) {
        driven = true;
        SaveFloor(window);
        return 0;
    }
    if (message == PreviewFloorRequest) {
        driven = true;
        StyleQuestionFloor(window, wParam != 0);
        return 0;
    }
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && driven && GetWindow(window, GW_OWNER) == nullptr)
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
