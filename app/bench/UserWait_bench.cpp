// The times a user waits, measured from outside as a user meets them. This program starts
// Folhavida.exe until its main window is usable, beside a bare window program started the same
// way (StartFloor.exe, the floor); then it types a résumé (a name, five experiences, five
// courses), clicks "Gerar Curriculo!", answers No to the style question and waits until the
// preview's status line shows the complete report; then saves it as PDF through the preview's
// Save dialog and waits for the complete file. It works the programs through window messages
// only.
//
// For the breakdown it reads the marks Folhavida leaves when a driver asks for them
// (report/printer/QRWaitTrace.h), on the same clock as its own: each mark's time is given from
// the start or the click that began the wait.
//
//   UserWait_bench [rounds [start-ups]]   (defaults 10 and 5; the first round is printed apart:
//                                          it is the first time the program does any of it)
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/WinApi.h"
#include "report/printer/QRWaitTrace.h"
#include "skin/SkinMessages.h"
#include "testing/ProgramStart.h"

#include <commctrl.h>
#include <dlgs.h>

namespace {

const wchar_t* const MainCaption = L"Folhavida 3.0 - Crie o seu currículo com facilidade!";

LARGE_INTEGER Frequency() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
}

long long Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Milliseconds(long long from, long long to) {
    static const double perMs = static_cast<double>(Frequency().QuadPart) / 1000.0;
    return static_cast<double>(to - from) / perMs;
}

// Waits (polling every millisecond) for a condition, at most timeoutMs; the time it held, or 0.
long long WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    const long long start = Now();
    for (;;) {
        if (condition()) return Now();
        if (Milliseconds(start, Now()) > timeoutMs) return 0;
        Sleep(1);
    }
}

void Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    std::fflush(stdout);
    ExitProcess(1);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, nullptr);
    return text;
}

struct TChildSearch {
    std::wstring ClassName;
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectVisibleChild(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TChildSearch*>(data);
    if (IsWindowVisible(window) && ClassOf(window) == search->ClassName) search->Found.push_back(window);
    return TRUE;
}

// Visible descendants of a window with this class name, top to bottom, then left to right.
std::vector<HWND> VisibleChildren(HWND parent, const std::wstring& className) {
    TChildSearch search{className, {}};
    EnumChildWindows(parent, CollectVisibleChild, reinterpret_cast<LPARAM>(&search));
    std::sort(search.Found.begin(), search.Found.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return search.Found;
}

void Click(HWND window, int x, int y) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void Type(HWND window, const std::wstring& text) {
    for (wchar_t ch : text) PostMessageW(window, WM_CHAR, ch, 1);
}

// Folhavida.exe, started by this program with the wait trace asked for.
class TProgram {
public:
    TProgram() {
        const std::wstring program = testing_support::BuildProgramsFolder() + L"Folhavida.exe";
        started_ = Now();
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                            nullptr, &startup, &process_))
            Fail("cannot start Folhavida.exe");
        mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TWaitTraceBlock),
                                      WaitTraceBlockName(process_.dwProcessId).c_str());
        if (mapping_ == nullptr) Fail("no trace block");
        block_ = static_cast<TWaitTraceBlock*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, sizeof(TWaitTraceBlock)));
        ResumeThread(process_.hThread);
    }
    ~TProgram() {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        }
        UnmapViewOfFile(block_);
        CloseHandle(mapping_);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    long long Started() const { return started_; }
    HWND Window() const { return window_; }
    HANDLE Process() const { return process_.hProcess; }

    // The main window visible and the program waiting for input; when that was.
    long long WaitForMainWindow() {
        const long long shown = WaitFor([&] {
            window_ = FindWindowW(nullptr, MainCaption);
            return window_ != nullptr && IsWindowVisible(window_);
        });
        if (shown == 0) Fail("the main window did not appear");
        WaitForInputIdle(process_.hProcess, 10000);
        return shown;
    }

    // The main window skinned: it answers the skin query with 1 and has the skinned frame's
    // region; when each first held.
    std::pair<long long, long long> WaitForSkin() const {
        long long answered = 0, region = 0;
        const UniqueRegion probe(CreateRectRgn(0, 0, 0, 0));
        WaitFor([&] {
            DWORD_PTR answer = 0;
            if (answered == 0 && SendMessageTimeoutW(window_, CM_SKINQUERY, 0, 0, SMTO_NORMAL, 5000, &answer) != 0 &&
                answer == 1)
                answered = Now();
            if (region == 0 && GetWindowRgn(window_, probe.get()) != ERROR) region = Now();
            return answered != 0 && region != 0;
        });
        if (answered == 0 || region == 0) Fail("the main window was not skinned");
        return {answered, region};
    }

    // A visible top-level window of the program with this class (and caption), or null.
    HWND TopWindow(const wchar_t* className, const wchar_t* caption = nullptr) const {
        for (HWND w = FindWindowW(className, caption); w != nullptr; w = FindWindowExW(nullptr, w, className, caption)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == process_.dwProcessId && IsWindowVisible(w)) return w;
        }
        return nullptr;
    }

    // The marks left so far, from index first on.
    std::vector<TWaitMark> Marks(long first = 0) const {
        const long count = std::min<long>(static_cast<long>(block_->Count), TWaitTraceBlock::Capacity);
        std::vector<TWaitMark> marks;
        for (long i = first; i < count; ++i) marks.push_back(block_->Marks[i]);
        return marks;
    }
    long MarkCount() const { return std::min<long>(static_cast<long>(block_->Count), TWaitTraceBlock::Capacity); }

    // Text of a status bar part, read through memory of the program's own.
    std::wstring StatusText(HWND bar, int part) const {
        void* remote = VirtualAllocEx(process_.hProcess, nullptr, 512 * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
        DWORD_PTR length = 0;
        SendMessageTimeoutW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 5000, &length);
        wchar_t text[512] = {};
        ReadProcessMemory(process_.hProcess, remote, text, sizeof(text) - sizeof(wchar_t), nullptr);
        VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);
        std::wstring s(text);
        s.erase(0, s.find_first_not_of(L"\t "));
        return s;
    }

    RECT TabRect(HWND tabs, int index) const {
        void* remote = VirtualAllocEx(process_.hProcess, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
        SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote));
        RECT r{};
        ReadProcessMemory(process_.hProcess, remote, &r, sizeof(r), nullptr);
        VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);
        return r;
    }

private:
    PROCESS_INFORMATION process_{};
    HANDLE mapping_ = nullptr;
    TWaitTraceBlock* block_ = nullptr;
    HWND window_ = nullptr;
    long long started_ = 0;
};

void ClickTab(const TProgram& program, HWND tabs, int index) {
    const RECT r = program.TabRect(tabs, index);
    Click(tabs, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (WaitFor([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index; }) == 0) Fail("tab");
    WaitForInputIdle(program.Process(), 5000);
}

void TypeIntoFirstEdit(HWND window, const std::wstring& text) {
    const auto edits = VisibleChildren(window, L"TEdit");
    if (edits.empty()) Fail("no edit");
    Type(edits.front(), text);
    if (WaitFor([&] { return TextOf(edits.front()) == text; }) == 0) Fail("typing");
}

// The name, five experiences and five courses, as the in-process benchmark's résumé.
void FillResume(const TProgram& program) {
    HWND window = program.Window();
    HWND tabs = VisibleChildren(window, L"TPageControl").front();
    TypeIntoFirstEdit(window, L"João Conceição");
    for (int tab : {1, 3}) {
        ClickTab(program, tabs, tab);
        for (int n = 0; n < 5; ++n) {
            HWND inner = nullptr;
            WaitFor([&] {
                const auto all = VisibleChildren(window, L"TPageControl");
                inner = all.size() > 1 ? all[1] : nullptr;
                return inner != nullptr;
            });
            ClickTab(program, inner, n);
            TypeIntoFirstEdit(window, (tab == 1 ? L"Empresa " : L"Curso ") + std::to_wstring(n + 1));
        }
    }
    ClickTab(program, tabs, 0);
}

HWND ButtonOf(HWND window, const std::wstring& caption) {
    for (HWND button : VisibleChildren(window, L"TBitBtn"))
        if (TextOf(button) == caption) return button;
    return nullptr;
}

// Figures over the rounds after the first, with the first apart.
class TFigures {
public:
    void Add(const std::string& name, double ms) {
        auto& list = values_[name];
        list.push_back(ms);
        if (list.size() == 1) order_.push_back(name);
    }
    void Print(const char* title, const char* from = "(ms from the click)") const {
        std::printf("%s\n  %-50s %9s %9s %9s %9s\n", title, from, "first", "min", "median", "max");
        for (const std::string& name : order_) {
            std::vector<double> v = values_.at(name);
            std::printf("  %-50s %9.1f", name.c_str(), v.front());
            v.erase(v.begin());
            if (v.empty()) {
                std::printf("\n");
                continue;
            }
            std::sort(v.begin(), v.end());
            std::printf(" %9.1f %9.1f %9.1f  (%zu)\n", v.front(), v[v.size() / 2], v.back(), v.size());
        }
    }

private:
    std::map<std::string, std::vector<double>> values_;
    std::vector<std::string> order_;
};

std::string MarkName(const TWaitMark& mark) {
    char name[64];
    if (mark.Second >= 0) std::snprintf(name, sizeof(name), "%s %d/%d", mark.What, mark.First, mark.Second);
    else if (mark.First >= 0) std::snprintf(name, sizeof(name), "%s %d", mark.What, mark.First);
    else std::snprintf(name, sizeof(name), "%s", mark.What);
    return name;
}

// Each mark's first time after the click (some, like painting, come more than once).
void AddMarks(TFigures& figures, const std::vector<TWaitMark>& marks, long long click) {
    std::map<std::string, bool> seen;
    for (const TWaitMark& mark : marks) {
        const std::string name = MarkName(mark);
        if (seen[name] || mark.Ticks == 0) continue;
        seen[name] = true;
        figures.Add("  " + name, Milliseconds(click, mark.Ticks));
    }
}

// From the click on No to the preview's status line showing the whole report.
HWND PreviewRound(TProgram& program, TFigures& figures, int& pages) {
    HWND generate = ButtonOf(program.Window(), L"Gerar Curriculo!");
    if (generate == nullptr) Fail("no Gerar Curriculo! button");
    Click(generate, 10, 10);
    HWND question = nullptr;
    if (WaitFor([&] { return (question = program.TopWindow(L"#32770", L"Configurações Avançadas")) != nullptr; }) == 0)
        Fail("no style question");
    WaitForInputIdle(program.Process(), 5000);
    const long first = program.MarkCount();
    const long long click = Now();
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);

    HWND preview = nullptr;
    const long long made = WaitFor([&] { return (preview = FindWindowW(L"TQRStandardPreview", nullptr)) != nullptr; });
    if (made == 0) Fail("no preview window");
    const long long visible = WaitFor([&] { return IsWindowVisible(preview) != FALSE; });
    HWND bar = nullptr;
    const long long complete = WaitFor([&] {
        if (bar == nullptr) {
            const auto bars = VisibleChildren(preview, L"TStatusBar");
            if (bars.empty()) return false;
            bar = bars.front();
        }
        int page = 0, count = 0;
        if (program.StatusText(bar, 0) != L"100%") return false;
        if (std::swscanf(program.StatusText(bar, 1).c_str(), L"Page %d of %d", &page, &count) != 2) return false;
        pages = count;
        return page == 1 && count >= 2;
    });
    if (complete == 0) Fail("the status line never showed the complete report");
    figures.Add("preview window exists (seen from outside)", Milliseconds(click, made));
    figures.Add("preview window visible (seen from outside)", Milliseconds(click, visible));
    figures.Add("status line: complete report (seen from outside)", Milliseconds(click, complete));
    WaitForInputIdle(program.Process(), 5000);
    Sleep(100);  // the paints that follow the last status change, for the breakdown
    AddMarks(figures, program.Marks(first), click);
    return preview;
}

// From the Save dialog's OK to the complete PDF file.
void SaveRound(TProgram& program, HWND preview, TFigures& figures, int round) {
    HWND toolbar = VisibleChildren(preview, L"TToolBar").front();
    // Save is the fourteenth button (34 pixels each, from x = 2), after three separators of 8.
    Click(toolbar, 2 + 13 * 34 + 3 * 8 + 17, 2 + 15);
    HWND dialog = nullptr;
    if (WaitFor([&] { return (dialog = program.TopWindow(L"#32770", L"Save report")) != nullptr; }) == 0)
        Fail("no save dialog");
    if (WaitFor([&] { return GetDlgItem(dialog, cmb13) != nullptr || GetDlgItem(dialog, edt1) != nullptr; }) == 0)
        Fail("no file name field");
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file =
        std::wstring(temp) + L"fv-wait-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(round) + L".pdf";
    DeleteFileW(file.c_str());
    HWND field = GetDlgItem(dialog, cmb13) != nullptr ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
    // The dialog takes the name once it is ready for input.
    if (WaitFor([&] {
            SetWindowTextW(field, file.c_str());
            return TextOf(field) == file && IsWindowEnabled(GetDlgItem(dialog, IDOK));
        }) == 0)
        Fail("the file name did not reach the dialog");
    WaitForInputIdle(program.Process(), 5000);
    const long first = program.MarkCount();
    const long long ok = Now();
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    const long long closed = WaitFor([&] { return !IsWindow(dialog); });
    // The file appears complete: it is written aside and then put in place.
    const long long written = WaitFor([&] { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; });
    if (written == 0) Fail("no PDF file");
    figures.Add("save dialog gone (seen from outside)", Milliseconds(ok, closed));
    figures.Add("complete PDF file (seen from outside)", Milliseconds(ok, written));
    WaitForInputIdle(program.Process(), 5000);
    Sleep(50);
    AddMarks(figures, program.Marks(first), ok);
    DeleteFileW(file.c_str());
}

// StartFloor.exe, from its start to its window visible and idle; closed again.
double FloorStart() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path);
    program.erase(program.find_last_of(L"\\/") + 1);
    program += L"StartFloor.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const long long start = Now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        Fail("cannot start StartFloor.exe");
    HWND window = nullptr;
    if (WaitFor([&] {
            window = FindWindowW(nullptr, L"Folhavida start floor");
            return window != nullptr && IsWindowVisible(window);
        }) == 0)
        Fail("the floor's window did not appear");
    WaitForInputIdle(process.hProcess, 10000);
    const double ms = Milliseconds(start, Now());
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

// Folhavida's start-ups beside the floor's, in turn, with the marks of each start-up.
void StartUps(int rounds) {
    TFigures figures;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const double floor = FloorStart();
        TProgram program;
        const long long shown = program.WaitForMainWindow();
        const double ms = Milliseconds(program.Started(), Now());
        const auto [answered, region] = program.WaitForSkin();
        WaitForInputIdle(program.Process(), 10000);
        const double skinnedMs = Milliseconds(program.Started(), Now());
        figures.Add("floor: a bare window program, visible and idle", floor);
        figures.Add("Folhavida: main window visible (seen from outside)", Milliseconds(program.Started(), shown));
        figures.Add("Folhavida: main window visible and idle", ms);
        figures.Add("Folhavida: skin query answers 1", Milliseconds(program.Started(), answered));
        figures.Add("Folhavida: skinned frame's region set", Milliseconds(program.Started(), region));
        figures.Add("Folhavida: main window skinned and idle", skinnedMs);
        ratios.push_back(skinnedMs / floor);
        AddMarks(figures, program.Marks(), program.Started());
    }
    figures.Print("start-up to a usable main window, skinned and idle (target 300 ms and 1.6 x the floor); marks "
                  "Folhavida left:",
                  "(ms from the start)");
    std::sort(ratios.begin(), ratios.end());
    std::printf("  start-up / floor, run by run: min %.2f, median %.2f, max %.2f (target 1.6)\n", ratios.front(),
                ratios[ratios.size() / 2], ratios.back());
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 2) : 10;
    const int startUps = argc > 2 ? std::max(std::atoi(argv[2]), 2) : 5;
    StartUps(startUps);

    TProgram program;
    program.WaitForMainWindow();
    FillResume(program);
    TFigures preview, save;
    int pages = 0;
    for (int round = 0; round < rounds; ++round) {
        HWND window = PreviewRound(program, preview, pages);
        SaveRound(program, window, save, round);
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitFor([&] { return !IsWindow(window); }) == 0) Fail("the preview stayed");
        if (WaitFor([&] { return IsWindowEnabled(program.Window()) != FALSE; }) == 0) Fail("the main window stayed off");
        WaitForInputIdle(program.Process(), 5000);
    }
    std::printf("full résumé, %d pages, %d rounds\n", pages, rounds);
    preview.Print("click on No (style question) to the preview's status line showing the complete report "
                  "(target 150 ms); marks the program left:");
    save.Print("Save dialog's OK to a complete PDF file (target 50 ms); marks the program left:");
    return 0;
}
