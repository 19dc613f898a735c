// The times a user waits, measured from outside as a user meets them, each beside its floor in
// the same run. This program starts Folhavida.exe until its main window is usable, in turn with
// the same program with its skin off (FolhavidaSkinOff.exe, a benchmark build whose main form
// stores the skin component inactive) and with a bare window program (StartFloor.exe); the order
// changes from round to round, so that a machine's load falls on all three alike. Then it starts
// both Folhavida programs side by side, types a résumé into each (a name, five experiences, five
// courses) and, in alternate turns, clicks "Gerar Curriculo!", answers No to the style question
// and waits until the preview's status line shows the complete report; then saves it as PDF
// through the preview's Save dialog and waits for the complete file. In the same turns the bare
// window program opens the same common save dialog, OK'd the same way, and makes, shows and
// destroys a bare progress window: the part of the save that is the system's own; and it asks
// the style question in a bare message box and, answered No the same way, makes a bare window
// laid out as the preview and shows it maximised, once with the system's frame and once with a
// frame it paints itself: the part of the preview that is the system's own. It works the
// programs through window messages only. A figure is printed as min, median and max over the
// rounds, with its ratio to the floor taken round by round, and its target.
//
// For the breakdown it reads the marks Folhavida leaves when a driver asks for them
// (report/printer/QRWaitTrace.h), on the same clock as its own: each mark's time is given from
// the start or the click that began the wait. The PDF writer's own time comes from them.
//
// Every wait has a time-out; on a failure the programs this one started are ended, and no other.
//
//   UserWait_bench [rounds [start-ups]]   (defaults 10 and 15; the first round is printed apart:
//                                          it is the first time the program does any of it)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/WinApi.h"
#include "report/printer/QRWaitTrace.h"
#include "skin/window/SkinMessages.h"
#include "testing/ProgramStart.h"

#include <commctrl.h>
#include <dlgs.h>

namespace {

const wchar_t* const MainCaption = L"Folhavida 3.0 - Crie o seu currículo com facilidade!";
const wchar_t* const FloorCaption = L"Folhavida start floor";

// The targets, as ratios to the floor measured in the same round.
constexpr double StartUpToSkinOff = 1.15;
constexpr double StartUpToFloor = 2.5;
constexpr double ShowingToSkinOff = 1.2;
constexpr double PreviewToSkinOff = 1.10;
constexpr double SaveToWriter = 8.0;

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

// The processes this program started and has not closed yet: a failure ends them, so that none
// outlives the run. It never touches another process.
std::vector<HANDLE>& StartedProcesses() {
    static std::vector<HANDLE> processes;
    return processes;
}

[[noreturn]] void Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    std::fflush(stdout);
    for (HANDLE process : StartedProcesses()) TerminateProcess(process, 1);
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

std::wstring BesideThisProgram(const wchar_t* name) { return testing_support::ThisProgramsFolder() + name; }

std::string MarkName(const TWaitMark& mark) {
    char name[64];
    if (mark.Second >= 0) std::snprintf(name, sizeof(name), "%s %d/%d", mark.What, mark.First, mark.Second);
    else if (mark.First >= 0) std::snprintf(name, sizeof(name), "%s %d", mark.What, mark.First);
    else std::snprintf(name, sizeof(name), "%s", mark.What);
    return name;
}

// The time of a mark's first appearance, or 0.
long long MarkTime(const std::vector<TWaitMark>& marks, const char* what) {
    for (const TWaitMark& mark : marks)
        if (std::strncmp(mark.What, what, sizeof(mark.What)) == 0) return mark.Ticks;
    return 0;
}

// Folhavida's last start-up mark, once its main window is shown.
const char* const LoopMark = "start-up: message loop";

struct TShownWindows {
    DWORD Process;
    std::string Captions;
};

BOOL CALLBACK CollectShownWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TShownWindows*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->Process || !IsWindowVisible(window)) return TRUE;
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    char text[768] = {};
    WideCharToMultiByte(CP_UTF8, 0, caption, -1, text, sizeof(text), nullptr, nullptr);
    search->Captions += std::string(search->Captions.empty() ? "\"" : ", \"") + text + "\"";
    return TRUE;
}

// Whether the window has a region of its own: the skinned frame's.
bool HasRegion(HWND window) {
    const UniqueRegion probe(CreateRectRgn(0, 0, 0, 0));
    return GetWindowRgn(window, probe.get()) != ERROR;
}

// A program started by this one, optionally with the wait trace asked for. Closing it posts
// WM_CLOSE to its window and ends it only when it does not go within ten seconds.
class TProgram {
public:
    TProgram(const std::wstring& program, bool traced) {
        started_ = Now();
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, traced ? CREATE_SUSPENDED : 0,
                            nullptr, nullptr, &startup, &process_))
            Fail("a program would not start");
        StartedProcesses().push_back(process_.hProcess);
        if (!traced) return;
        mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TWaitTraceBlock),
                                      WaitTraceBlockName(process_.dwProcessId).c_str());
        if (mapping_ == nullptr) Fail("no trace block");
        block_ = static_cast<TWaitTraceBlock*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, sizeof(TWaitTraceBlock)));
        if (block_ == nullptr) Fail("no view of the trace block");
        ResumeThread(process_.hThread);
    }
    ~TProgram() {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        }
        auto& started = StartedProcesses();
        started.erase(std::remove(started.begin(), started.end(), process_.hProcess), started.end());
        if (block_ != nullptr) UnmapViewOfFile(block_);
        if (mapping_ != nullptr) CloseHandle(mapping_);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    long long Started() const { return started_; }
    HWND Window() const { return window_; }
    HANDLE Process() const { return process_.hProcess; }

    // The program's own top-level window with this class and caption (either may be null), or
    // null; a hidden one only when asked.
    HWND OwnWindow(const wchar_t* className, const wchar_t* caption, bool visibleOnly = true) const {
        for (HWND w = FindWindowExW(nullptr, nullptr, className, caption); w != nullptr;
             w = FindWindowExW(nullptr, w, className, caption)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == process_.dwProcessId && (!visibleOnly || IsWindowVisible(w))) return w;
        }
        return nullptr;
    }

    // The window with this caption visible and the program waiting for input; when it was seen.
    long long WaitForWindow(const wchar_t* caption) {
        const long long shown = WaitFor([&] { return (window_ = OwnWindow(nullptr, caption)) != nullptr; });
        if (shown == 0) Fail("the main window did not appear");
        if (WaitForInputIdle(process_.hProcess, 10000) != 0) Fail("the program did not become idle");
        return shown;
    }
    // The main window too: its program is usable once its message loop runs. Idle may come before
    // that, while the splash waits; the loop's mark tells.
    long long WaitForMainWindow() {
        const long long shown = WaitForWindow(MainCaption);
        if (block_ != nullptr) {
            if (WaitFor([&] { return MarkTime(Marks(), LoopMark) != 0; }) == 0) Fail("the message loop never ran");
            if (WaitForInputIdle(process_.hProcess, 10000) != 0) Fail("the program did not become idle");
        }
        return shown;
    }

    // The main window answers the skin query with 1 now, or has the skinned frame's region.
    bool AnswersSkinned() const {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(window_, CM_SKINQUERY, 0, 0, SMTO_NORMAL, 5000, &answer) != 0 && answer == 1;
    }
    bool HasSkinRegion() const { return HasRegion(window_); }

    // The main window skinned: it answers the skin query with 1 and has the skinned frame's
    // region; when each first held.
    std::pair<long long, long long> WaitForSkin() const {
        long long answered = 0, region = 0;
        WaitFor([&] {
            if (answered == 0 && AnswersSkinned()) answered = Now();
            if (region == 0 && HasSkinRegion()) region = Now();
            return answered != 0 && region != 0;
        });
        if (answered == 0 || region == 0) Fail("the main window was not skinned");
        return {answered, region};
    }

    // The captions of the program's visible top-level windows, for a failure's message.
    std::string ShownWindows() const {
        TShownWindows search{process_.dwProcessId, {}};
        EnumWindows(CollectShownWindow, reinterpret_cast<LPARAM>(&search));
        return search.Captions.empty() ? "no window" : search.Captions;
    }

    // The marks left so far, from index first on.
    std::vector<TWaitMark> Marks(long first = 0) const {
        std::vector<TWaitMark> marks;
        for (long i = first; i < MarkCount(); ++i) marks.push_back(block_->Marks[i]);
        return marks;
    }
    long MarkCount() const {
        return block_ == nullptr ? 0 : std::min<long>(static_cast<long>(block_->Count), TWaitTraceBlock::Capacity);
    }

    // Text of a status bar part, read through memory of the program's own.
    std::wstring StatusText(HWND bar, int part) const {
        void* remote = VirtualAllocEx(process_.hProcess, nullptr, 512 * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
        if (remote == nullptr) Fail("no memory in the program");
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
        if (remote == nullptr) Fail("no memory in the program");
        SendMessageTimeoutW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 5000, nullptr);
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
    const auto pages = VisibleChildren(window, L"TPageControl");
    if (pages.empty()) Fail("no page control");
    HWND tabs = pages.front();
    TypeIntoFirstEdit(window, L"João Conceição");
    for (int tab : {1, 3}) {
        ClickTab(program, tabs, tab);
        for (int n = 0; n < 5; ++n) {
            HWND inner = nullptr;
            if (WaitFor([&] {
                    const auto all = VisibleChildren(window, L"TPageControl");
                    inner = all.size() > 1 ? all[1] : nullptr;
                    return inner != nullptr;
                }) == 0)
                Fail("no inner page control");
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

// min, median and max of a list.
struct TSpread {
    double Min, Median, Max;
};
TSpread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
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
        std::printf("%s\n  %-56s %9s %9s %9s %9s\n", title, from, "first", "min", "median", "max");
        for (const std::string& name : order_) {
            std::vector<double> v = values_.at(name);
            std::printf("  %-56s %9.1f", name.c_str(), v.front());
            v.erase(v.begin());
            if (v.empty()) {
                std::printf("\n");
                continue;
            }
            const TSpread s = SpreadOf(v);
            std::printf(" %9.1f %9.1f %9.1f  (%zu)\n", s.Min, s.Median, s.Max, v.size());
        }
    }

private:
    std::map<std::string, std::vector<double>> values_;
    std::vector<std::string> order_;
};

// A figure's ratio to its floor, taken round by round (the first round left out), against its
// target: at most that much.
class TRatio {
public:
    TRatio(std::string name, double target) : name_(std::move(name)), target_(target) {}
    void Add(double figure, double floor) {
        if (rounds_++ > 0 && floor > 0) ratios_.push_back(figure / floor);
    }
    void Print() const {
        if (ratios_.empty()) return;
        const TSpread s = SpreadOf(ratios_);
        std::printf("  %-56s min %5.2f  median %5.2f  max %5.2f x", name_.c_str(), s.Min, s.Median, s.Max);
        if (target_ > 0) std::printf("  target <= %.2f x: median %s", target_, s.Median <= target_ ? "met" : "NOT met");
        std::printf("\n");
    }

private:
    std::string name_;
    double target_;
    int rounds_ = 0;
    std::vector<double> ratios_;
};

// Each mark's first time after the click (some, like painting, come more than once).
void AddMarks(TFigures& figures, const std::vector<TWaitMark>& marks, long long click, const std::string& prefix = "") {
    std::map<std::string, bool> seen;
    for (const TWaitMark& mark : marks) {
        const std::string name = MarkName(mark);
        if (seen[name] || mark.Ticks == 0) continue;
        seen[name] = true;
        figures.Add("  " + prefix + name, Milliseconds(click, mark.Ticks));
    }
}

// The report run's end, and after it the last page announced as done: the preview's buttons that
// need the report free are on from then.
bool SaveOffered(const std::vector<TWaitMark>& marks) {
    bool ended = false;
    for (const TWaitMark& mark : marks) {
        if (std::strncmp(mark.What, "report run done", sizeof(mark.What)) == 0) ended = true;
        else if (ended && std::strncmp(mark.What, "page available", sizeof(mark.What)) == 0 && mark.Second == 1)
            return true;
    }
    return false;
}

// From the preview window shown to page 1 painted, by the program's marks; 0 when either is
// missing. The skin's part of the preview's first paint shows here.
double ShownToFirstPage(const std::vector<TWaitMark>& marks) {
    long long shown = 0;
    for (const TWaitMark& mark : marks) {
        if (std::strncmp(mark.What, "preview window shown", sizeof(mark.What)) == 0) shown = mark.Ticks;
        else if (shown != 0 && mark.First == 1 && std::strncmp(mark.What, "page painted", sizeof(mark.What)) == 0)
            return Milliseconds(shown, mark.Ticks);
    }
    return 0;
}

// The time between two marks, or 0 when either is missing.
double Between(const std::vector<TWaitMark>& marks, const char* from, const char* to) {
    const long long a = MarkTime(marks, from), b = MarkTime(marks, to);
    return a != 0 && b != 0 ? Milliseconds(a, b) : 0;
}

struct TPreviewFigure {
    double Complete;   // the click on No to the status line showing the whole report, seen from outside
    double FirstPage;  // the preview window shown to page 1 painted (its marks)
    double Answered;   // the click to the style question's return
    double Making;     // the preview window's making to its handles made (and skinned, when it is)
    double Showing;    // from then to the window shown maximised
};

// From the click on No to the preview's status line showing the whole report, with its parts.
// A skinned question is answered once it is skinned, as a user sees it: the skin starts on it
// after its first activation, and a click before then would wait for that start too (the
// program may look idle before the start's posted message is taken).
TPreviewFigure PreviewRound(TProgram& program, TFigures& figures, int& pages, bool skinned) {
    HWND generate = ButtonOf(program.Window(), L"Gerar Curriculo!");
    if (generate == nullptr) Fail("no Gerar Curriculo! button");
    Click(generate, 10, 10);
    HWND question = nullptr;
    if (WaitFor([&] { return (question = program.OwnWindow(L"#32770", L"Configurações Avançadas")) != nullptr; }) == 0)
        Fail("no style question");
    if (skinned && WaitFor([&] { return HasRegion(question); }, 5000) == 0) Fail("the style question was not skinned");
    WaitForInputIdle(program.Process(), 5000);
    // The region comes within the skin's start; a message sent now is answered once it is over.
    SendMessageTimeoutW(question, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    const long first = program.MarkCount();
    const long long click = Now();
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);

    HWND preview = nullptr;
    const long long made =
        WaitFor([&] { return (preview = program.OwnWindow(L"TQRStandardPreview", nullptr, false)) != nullptr; });
    if (made == 0) Fail("no preview window");
    const long long visible = WaitFor([&] { return IsWindowVisible(preview) != FALSE; });
    if (visible == 0) Fail("the preview window stayed hidden");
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
    // The run ends after the status line and the thumbnails, and the preview offers Save only when
    // it is told the pages once more after that: a click before then does nothing.
    if (WaitFor([&] { return SaveOffered(program.Marks(first)); }) == 0) Fail("the preview never offered Save");
    WaitForInputIdle(program.Process(), 5000);
    const std::vector<TWaitMark> marks = program.Marks(first);
    AddMarks(figures, marks, click);
    TPreviewFigure figure{Milliseconds(click, complete), ShownToFirstPage(marks), 0,
                          Between(marks, "preview window making", "preview window dressed"),
                          Between(marks, "preview window dressed", "preview window shown")};
    const long long answered = MarkTime(marks, "style question answered");
    if (answered == 0 || figure.Making == 0 || figure.Showing == 0) Fail("no marks of the question or the preview window");
    figure.Answered = Milliseconds(click, answered);
    figures.Add("preview window shown to page 1 painted (its marks)", figure.FirstPage);
    figures.Add("preview window making to dressed (its marks)", figure.Making);
    figures.Add("preview window dressed to shown (its marks)", figure.Showing);
    return figure;
}

struct TPreviewFloor {
    double Answered;  // the click on No to MessageBoxW's return
    double Making;    // the bare preview window's making to all its windows made, hidden
    double Showing;   // from then to shown maximised, painted and idle
    double Whole;     // the click to idle
};

// Wine's own part of the preview: the bare program (StartFloor.exe) asks the same question in a
// bare MessageBoxW, answered No the same way, then makes a window laid out as the preview,
// hidden, and shows it maximised; with ownFrame its frame is painted by the program itself.
TPreviewFloor FloorPreviewRound(TProgram& floor, TFigures& figures, bool ownFrame) {
    PostMessageW(floor.Window(), WM_APP + 1, ownFrame ? 1 : 0, 0);
    HWND question = nullptr;
    if (WaitFor([&] { return (question = floor.OwnWindow(L"#32770", L"Configurações Avançadas")) != nullptr; }) == 0)
        Fail("no bare style question");
    WaitForInputIdle(floor.Process(), 5000);
    SendMessageTimeoutW(question, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    const long first = floor.MarkCount();
    const long long click = Now();
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    if (WaitFor([&] { return MarkTime(floor.Marks(first), "floor: preview window idle") != 0; }, 10000) == 0)
        Fail("the bare preview window never came up");
    const std::vector<TWaitMark> marks = floor.Marks(first);
    const std::string kind = ownFrame ? "self-framed: " : "plain frame: ";
    AddMarks(figures, marks, click, kind);
    const TPreviewFloor figure{Milliseconds(click, MarkTime(marks, "floor: style question answered")),
                               Between(marks, "floor: preview window making", "floor: preview window made"),
                               Between(marks, "floor: preview window made", "floor: preview window idle"),
                               Milliseconds(click, MarkTime(marks, "floor: preview window idle"))};
    figures.Add(kind + "preview window making to made", figure.Making);
    figures.Add(kind + "preview window made to shown and idle", figure.Showing);
    const HWND window = floor.OwnWindow(L"FolhavidaFloorPreview", nullptr);
    if (window == nullptr) Fail("the bare preview window went");
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitFor([&] { return !IsWindow(window); }) == 0) Fail("the bare preview window stayed");
    WaitForInputIdle(floor.Process(), 5000);
    return figure;
}

// The preview's window of the program.
HWND PreviewOf(const TProgram& program) {
    HWND preview = program.OwnWindow(L"TQRStandardPreview", nullptr);
    if (preview == nullptr) Fail("the preview went");
    return preview;
}

struct TSaveFigure {
    double Complete;      // the Save dialog's OK to the complete PDF file, seen from outside
    double Writer;        // the PDF writer's own time, from the program's marks
    double DialogClosed;  // the OK to the dialog's return ("save dialog closed")
};

// The program's save dialog, once it is up, with the name of a file that is not there (a round's
// own) in its name field and ready for the OK.
HWND ReadySaveDialog(const TProgram& program, int round, std::wstring& file) {
    HWND dialog = nullptr;
    if (WaitFor([&] { return (dialog = program.OwnWindow(L"#32770", L"Save report")) != nullptr; }) == 0)
        Fail(("no save dialog; the program shows " + program.ShownWindows()).c_str());
    if (WaitFor([&] { return GetDlgItem(dialog, cmb13) != nullptr || GetDlgItem(dialog, edt1) != nullptr; }) == 0)
        Fail("no file name field");
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    file = std::wstring(temp) + L"fv-wait-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetProcessId(program.Process())) + L"-" + std::to_wstring(round) + L".pdf";
    DeleteFileW(file.c_str());
    HWND field = GetDlgItem(dialog, cmb13) != nullptr ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
    // The dialog takes the name once it is ready for input.
    if (WaitFor([&] {
            SetWindowTextW(field, file.c_str());
            return TextOf(field) == file && IsWindowEnabled(GetDlgItem(dialog, IDOK));
        }) == 0)
        Fail("the file name did not reach the dialog");
    WaitForInputIdle(program.Process(), 5000);
    return dialog;
}

// OKs the save dialog the program shows: the file it names, the program's marks before the
// click, the click's time and when the dialog was gone.
struct TDialogOk {
    std::wstring File;
    long FirstMark;
    long long Ok, Closed;
};
TDialogOk OkSaveDialog(const TProgram& program, int round) {
    TDialogOk result{};
    const HWND dialog = ReadySaveDialog(program, round, result.File);
    result.FirstMark = program.MarkCount();
    result.Ok = Now();
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    result.Closed = WaitFor([&] { return !IsWindow(dialog); });
    return result;
}

// From the Save dialog's OK to the complete PDF file.
TSaveFigure SaveRound(TProgram& program, TFigures& figures, int round) {
    const HWND preview = PreviewOf(program);
    const auto toolbars = VisibleChildren(preview, L"TToolBar");
    if (toolbars.empty()) Fail("no tool bar in the preview");
    // Save is the fourteenth button (34 pixels each, from x = 2), after three separators of 8.
    Click(toolbars.front(), 2 + 13 * 34 + 3 * 8 + 17, 2 + 15);
    const auto [file, first, ok, closed] = OkSaveDialog(program, round);
    // The file appears complete: it is written aside and then put in place.
    const long long written = WaitFor([&] { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; });
    if (written == 0) Fail("no PDF file");
    figures.Add("save dialog gone (seen from outside)", Milliseconds(ok, closed));
    figures.Add("complete PDF file (seen from outside)", Milliseconds(ok, written));
    WaitForInputIdle(program.Process(), 5000);
    // The export ends after the file is in place: its last mark closes the breakdown.
    if (WaitFor([&] { return MarkTime(program.Marks(first), "saved") != 0; }, 10000) == 0)
        Fail("the save never ended");
    const std::vector<TWaitMark> marks = program.Marks(first);
    AddMarks(figures, marks, ok);
    DeleteFileW(file.c_str());
    const long long writer = MarkTime(marks, "pdf writer"), done = MarkTime(marks, "pdf written");
    const long long returned = MarkTime(marks, "save dialog closed");
    if (writer == 0 || done == 0 || returned == 0) Fail("no marks of the PDF writer or of the dialog's return");
    return {Milliseconds(ok, written), Milliseconds(writer, done), Milliseconds(ok, returned)};
}

struct TSaveFloor {
    double DialogClosed;  // the OK to GetSaveFileNameW's return
    double Progress;      // a bare progress window made and shown
};

// Wine's own part of the save: the bare program (StartFloor.exe) opens the same common save
// dialog, OK'd the same way, and then makes, shows and destroys a bare progress window.
TSaveFloor FloorSaveRound(TProgram& floor, TFigures& figures, int round) {
    PostMessageW(floor.Window(), WM_APP, 0, 0);
    const auto [file, first, ok, closed] = OkSaveDialog(floor, round);
    if (WaitFor([&] { return MarkTime(floor.Marks(first), "floor: done") != 0; }, 10000) == 0)
        Fail("the floor's save never ended");
    figures.Add("save dialog gone (seen from outside)", Milliseconds(ok, closed));
    const std::vector<TWaitMark> marks = floor.Marks(first);
    AddMarks(figures, marks, ok);
    const long long returned = MarkTime(marks, "floor: save dialog returned");
    const long long making = MarkTime(marks, "floor: progress window making");
    const long long shown = MarkTime(marks, "floor: progress window shown");
    if (returned == 0 || making == 0 || shown == 0) Fail("no marks of the floor's save");
    figures.Add("progress window made and shown", Milliseconds(making, shown));
    WaitForInputIdle(floor.Process(), 5000);
    return {Milliseconds(ok, returned), Milliseconds(making, shown)};
}

// Closes the program's preview and waits for its main window to take input again.
void ClosePreview(const TProgram& program) {
    const HWND preview = PreviewOf(program);
    PostMessageW(preview, WM_CLOSE, 0, 0);
    if (WaitFor([&] { return !IsWindow(preview); }) == 0) Fail("the preview stayed");
    if (WaitFor([&] { return IsWindowEnabled(program.Window()) != FALSE; }) == 0) Fail("the main window stayed off");
    WaitForInputIdle(program.Process(), 5000);
}

// From the mark before the message loop's (the last window made behind the splash) to the main
// window usable: the main window's showing, with the skin's start when it is skinned.
double Showing(const TProgram& program, long long usable) {
    const std::vector<TWaitMark> marks = program.Marks();
    for (size_t i = 1; i < marks.size(); ++i)
        if (std::strncmp(marks[i].What, LoopMark, sizeof(marks[i].What)) == 0)
            return Milliseconds(marks[i - 1].Ticks, usable);
    Fail("no start-up marks");
}

// StartFloor.exe, from its start to its window visible and idle; closed again.
double FloorStart() {
    TProgram floor(BesideThisProgram(L"StartFloor.exe"), false);
    floor.WaitForWindow(FloorCaption);
    return Milliseconds(floor.Started(), Now());
}

// Folhavida with its skin off, from its start to its main window visible and idle; closed again.
double SkinOffStart(TFigures& figures, double& showing) {
    TProgram program(BesideThisProgram(L"FolhavidaSkinOff.exe"), true);
    const long long shown = program.WaitForMainWindow();
    const long long usable = Now();
    const double ms = Milliseconds(program.Started(), usable);
    if (program.AnswersSkinned() || program.HasSkinRegion()) Fail("the skin-off program's main window is skinned");
    figures.Add("skin off: main window visible (seen from outside)", Milliseconds(program.Started(), shown));
    figures.Add("skin off: main window visible and idle", ms);
    showing = Showing(program, usable);
    figures.Add("skin off: last form made to usable (showing)", showing);
    AddMarks(figures, program.Marks(), program.Started(), "skin off: ");
    return ms;
}

// Folhavida, from its start to its main window visible, skinned and idle; closed again.
double SkinnedStart(TFigures& figures, double& showing) {
    TProgram program(testing_support::BuildProgramsFolder() + L"Folhavida.exe", true);
    const long long shown = program.WaitForMainWindow();
    const double visibleIdle = Milliseconds(program.Started(), Now());
    const auto [answered, region] = program.WaitForSkin();
    WaitForInputIdle(program.Process(), 10000);
    const long long usable = Now();
    const double ms = Milliseconds(program.Started(), usable);
    showing = Showing(program, usable);
    figures.Add("skinned: main window visible (seen from outside)", Milliseconds(program.Started(), shown));
    figures.Add("skinned: main window visible and idle", visibleIdle);
    figures.Add("skinned: skin query answers 1", Milliseconds(program.Started(), answered));
    figures.Add("skinned: skinned frame's region set", Milliseconds(program.Started(), region));
    figures.Add("skinned: main window skinned and idle", ms);
    figures.Add("skinned: last form made to usable (showing, skin start)", showing);
    AddMarks(figures, program.Marks(), program.Started(), "skinned: ");
    return ms;
}

// The three start-ups in turn, each round in another order, with the marks of each start-up.
void StartUps(int rounds) {
    TFigures figures;
    TRatio toSkinOff("skinned / skin off", StartUpToSkinOff), toFloor("skinned / floor", StartUpToFloor),
        offToFloor("skin off / floor (for reference)", 0),
        showingToSkinOff("showing the main window, skinned / skin off", ShowingToSkinOff);
    for (int round = 0; round < rounds; ++round) {
        double floor = 0, off = 0, skinned = 0, offShowing = 0, skinnedShowing = 0;
        for (int turn = 0; turn < 3; ++turn) {
            switch ((round + turn) % 3) {
                case 0:
                    floor = FloorStart();
                    figures.Add("floor: a bare window program, visible and idle", floor);
                    break;
                case 1: off = SkinOffStart(figures, offShowing); break;
                default: skinned = SkinnedStart(figures, skinnedShowing); break;
            }
        }
        toSkinOff.Add(skinned, off);
        toFloor.Add(skinned, floor);
        offToFloor.Add(off, floor);
        showingToSkinOff.Add(skinnedShowing, offShowing);
    }
    figures.Print("start-up to a usable main window: Folhavida skinned and idle, beside the same program with its skin "
                  "off and a bare window program, in turn; marks each Folhavida left:",
                  "(ms from the start)");
    std::printf("start-up ratios, round by round:\n");
    toSkinOff.Print();
    toFloor.Print();
    offToFloor.Print();
    showingToSkinOff.Print();
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 2) : 10;
    const int startUps = argc > 2 ? std::max(std::atoi(argv[2]), 2) : 15;
    StartUps(startUps);

    // Both programs side by side, filled alike; each round works them in turn, in alternate order.
    TProgram skinned(testing_support::BuildProgramsFolder() + L"Folhavida.exe", true);
    skinned.WaitForMainWindow();
    skinned.WaitForSkin();
    TProgram off(BesideThisProgram(L"FolhavidaSkinOff.exe"), true);
    off.WaitForMainWindow();
    FillResume(skinned);
    FillResume(off);
    // The save's floor: the bare program, kept open, opens the same save dialog when asked.
    TProgram floor(BesideThisProgram(L"StartFloor.exe"), true);
    floor.WaitForWindow(FloorCaption);
    TFigures previewSkinned, previewOff, saveSkinned, saveOff, saveFloor;
    TRatio previewRatio("skinned / skin off", PreviewToSkinOff), saveRatio("skinned: complete PDF / the writer", SaveToWriter),
        saveOffRatio("skin off: complete PDF / the writer", SaveToWriter),
        lessFloor("skinned: (complete PDF - Wine's floors) / the writer", SaveToWriter),
        offLessFloor("skin off: (complete PDF - Wine's floors) / the writer", SaveToWriter),
        dialogToOff("save dialog closed, skinned / skin off", 0), dialogToFloor("save dialog closed, skinned / floor", 0),
        offDialogToFloor("save dialog closed, skin off / floor", 0);
    // The breakdown's figure: the window shown to page 1 painted.
    TRatio firstPageRatio("  of it: preview shown to page 1 painted, skinned / skin off", 0);
    // The preview's parts beside Wine's own (the bare program doing the same calls).
    TFigures previewFloor;
    TRatio answeredSkinned("style question answered: skinned / bare box", 0),
        answeredOff("style question answered: skin off / bare box", 0),
        makingSkinned("making to dressed: skinned / bare windows made", 0),
        makingSkinnedFramed("making to dressed: skinned / self-framed bare", 0),
        makingOff("making to dressed: skin off / bare windows made", 0),
        showingSkinned("dressed to shown: skinned / bare shown and idle", 0),
        showingSkinnedFramed("dressed to shown: skinned / self-framed bare", 0),
        showingOff("dressed to shown: skin off / bare shown and idle", 0),
        lessPreviewFloor("(preview - Wine's floors) skinned / skin off", PreviewToSkinOff),
        lessFramedFloor("  the same, the skinned less the self-framed floor", PreviewToSkinOff);
    // The same from the medians: a difference of two round figures is noisier than either.
    std::vector<double> completeSkinned, completeOff, wholeFloor, wholeFramed;
    int pages = 0;
    for (int round = 0; round < rounds; ++round) {
        double firstPageMs[2] = {};
        TPreviewFigure preview[2] = {};
        TPreviewFloor plainFloor{}, framedFloor{};
        TSaveFigure save[2] = {};
        TSaveFloor floorSave{};
        // The two programs and the floor in turn, each round starting with another.
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (round + turn) % 3;
            if (which == 2) {
                // The two frames in turn too.
                for (int frame = 0; frame < 2; ++frame) {
                    const bool ownFrame = (round + frame) % 2 == 1;
                    (ownFrame ? framedFloor : plainFloor) = FloorPreviewRound(floor, previewFloor, ownFrame);
                }
                floorSave = FloorSaveRound(floor, saveFloor, round);
                continue;
            }
            const bool isSkinned = which == 0;
            TProgram& program = isSkinned ? skinned : off;
            preview[which] = PreviewRound(program, isSkinned ? previewSkinned : previewOff, pages, isSkinned);
            firstPageMs[which] = preview[which].FirstPage;
            save[which] = SaveRound(program, isSkinned ? saveSkinned : saveOff, round);
            (isSkinned ? saveSkinned : saveOff).Add("the PDF writer itself (its marks)", save[which].Writer);
            ClosePreview(program);
        }
        previewRatio.Add(preview[0].Complete, preview[1].Complete);
        firstPageRatio.Add(firstPageMs[0], firstPageMs[1]);
        answeredSkinned.Add(preview[0].Answered, plainFloor.Answered);
        answeredOff.Add(preview[1].Answered, plainFloor.Answered);
        makingSkinned.Add(preview[0].Making, plainFloor.Making);
        makingSkinnedFramed.Add(preview[0].Making, framedFloor.Making);
        makingOff.Add(preview[1].Making, plainFloor.Making);
        showingSkinned.Add(preview[0].Showing, plainFloor.Showing);
        showingSkinnedFramed.Add(preview[0].Showing, framedFloor.Showing);
        showingOff.Add(preview[1].Showing, plainFloor.Showing);
        lessPreviewFloor.Add(preview[0].Complete - plainFloor.Whole, preview[1].Complete - plainFloor.Whole);
        lessFramedFloor.Add(preview[0].Complete - framedFloor.Whole, preview[1].Complete - plainFloor.Whole);
        if (round > 0) {
            completeSkinned.push_back(preview[0].Complete);
            completeOff.push_back(preview[1].Complete);
            wholeFloor.push_back(plainFloor.Whole);
            wholeFramed.push_back(framedFloor.Whole);
        }
        saveRatio.Add(save[0].Complete, save[0].Writer);
        saveOffRatio.Add(save[1].Complete, save[1].Writer);
        const double wine = floorSave.DialogClosed + floorSave.Progress;
        lessFloor.Add(save[0].Complete - wine, save[0].Writer);
        offLessFloor.Add(save[1].Complete - wine, save[1].Writer);
        dialogToOff.Add(save[0].DialogClosed, save[1].DialogClosed);
        dialogToFloor.Add(save[0].DialogClosed, floorSave.DialogClosed);
        offDialogToFloor.Add(save[1].DialogClosed, floorSave.DialogClosed);
    }
    std::printf("full résumé, %d pages, %d rounds, the two programs in turn\n", pages, rounds);
    previewSkinned.Print("click on No (style question) to the preview's status line showing the complete report, "
                         "skinned; marks the program left:");
    previewOff.Print("the same with the skin off:");
    std::printf("preview ratio, round by round:\n");
    previewRatio.Print();
    firstPageRatio.Print();
    previewFloor.Print("the floor in the same rounds: a bare MessageBoxW with the question's texts and buttons, "
                       "answered No the same way, then a bare window laid out as the preview (the same window classes "
                       "and styles), made hidden and shown maximised, with the system's frame and with a frame it "
                       "paints itself; its marks:");
    std::printf("the preview's parts beside Wine's floors, round by round (its marks: the question's return, making to "
                "dressed, dressed to shown):\n");
    answeredSkinned.Print();
    answeredOff.Print();
    makingSkinned.Print();
    makingSkinnedFramed.Print();
    makingOff.Print();
    showingSkinned.Print();
    showingSkinnedFramed.Print();
    showingOff.Print();
    lessPreviewFloor.Print();
    lessFramedFloor.Print();
    if (!completeSkinned.empty()) {
        const double skinnedMs = SpreadOf(completeSkinned).Median, offMs = SpreadOf(completeOff).Median;
        const double floorMs = SpreadOf(wholeFloor).Median, framedMs = SpreadOf(wholeFramed).Median;
        std::printf("  from the medians: skinned %.1f, skin off %.1f, Wine's floors %.1f (self-framed %.1f) ms:\n"
                    "    (preview - Wine's floors) skinned / skin off %.2f x, the skinned less the self-framed floor "
                    "%.2f x  (target <= %.2f x)\n",
                    skinnedMs, offMs, floorMs, framedMs, (skinnedMs - floorMs) / (offMs - floorMs),
                    (skinnedMs - framedMs) / (offMs - floorMs), PreviewToSkinOff);
    }
    saveSkinned.Print("Save dialog's OK to a complete PDF file, skinned; marks the program left:");
    saveOff.Print("the same with the skin off:");
    saveFloor.Print("the floor in the same rounds: a bare program's common save dialog (the preview's flags), OK'd the "
                    "same way, then a bare progress window made, shown and destroyed; its marks:");
    std::printf("save ratios, round by round (Wine's floors: the bare dialog's return and progress window):\n");
    saveRatio.Print();
    saveOffRatio.Print();
    lessFloor.Print();
    offLessFloor.Print();
    dialogToOff.Print();
    dialogToFloor.Print();
    offDialogToFloor.Print();
    return 0;
}
