// Drives update.exe from outside, the way a person would: the test build of the updater, copied
// as update.exe into a folder of its own beside a stand-in Folhavida.exe, reads its page from a
// server this test starts. The driver clicks its buttons and answers its message boxes and the
// information dialog through window messages only, and sees what ran from the marks the
// stand-ins leave. A download goes into the updater's own folder under the temporary folder
// ("wudownload-<its pid>-<n>"), never into the program folder.
#include "testing/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/rtl/UniqueHandle.h"
#include "testing/ProgramStart.h"
#include "testing/RandomActions.h"
#include "framework/rtl/WinApi.h"

namespace {

using namespace std::chrono_literals;

// The window title that Start uses in FindWindowW to find the updater's window.
const wchar_t* const MainCaption = L"Folhavida - Atualizador";

// Polls every 50 ms and checks once more after the deadline, so a condition that becomes true
// during the last sleep still counts. The default is 20 s.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// One extra character for the terminator that WM_GETTEXT writes; the resize drops it. An empty
// text gives a one-character buffer and "".
std::wstring TextOf(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// A file that is missing or unreadable gives "", so the callers' find('\n') sees "not yet" rather
// than failing.
std::string ReadFileBytes(const std::wstring& name) {
    std::ifstream in(name.c_str(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Exists(const std::wstring& name) { return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// GetTempPathW returns the path with a trailing backslash, so names are appended to it directly.
std::wstring TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

// The names in folder matching pattern: its files, or its folders (each with a trailing "\").
std::vector<std::wstring> Names(const std::wstring& folder, const std::wstring& pattern, bool folders) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // "." and ".." are left out, so removing a folder never touches its parent.
        if (isFolder == folders && wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0)
            names.push_back(folders ? std::wstring(data.cFileName) + L"\\" : std::wstring(data.cFileName));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// The download folders process made (full paths).
std::vector<std::wstring> DownloadFoldersOf(DWORD process) {
    std::vector<std::wstring> folders;
    // The "-" after the id keeps other processes out: for process 4120 the pattern
    // "wudownload-4120-*" does not match "wudownload-41200-1".
    for (const std::wstring& name : Names(TempFolder(), L"wudownload-" + std::to_wstring(process) + L"-*", true))
        folders.push_back(TempFolder() + name);
    return folders;
}

// Removes a folder of files (what a download folder holds) once nothing holds them open.
void RemoveFolderOfFiles(const std::wstring& folder) {
    // Deletes files only, one level deep. RemoveDirectoryW fails while anything is left, including
    // a file that is still open, so callers retry with WaitFor.
    for (const std::wstring& name : Names(folder, L"*", false)) DeleteFileW((folder + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

// Process 0 matches windows of any process, and a null Text matches any text. Found stays null
// when nothing matches.
struct TSearch {
    DWORD Process;
    const wchar_t* ClassName;
    const wchar_t* Text;  // null: any
    HWND Found;
};

// Only visible windows match. Class names are compared up to 63 characters. Returning FALSE stops
// the enumeration at the first match.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<TSearch*>(param);
    wchar_t name[64] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if ((s->Process == 0 || pid == s->Process) && IsWindowVisible(window) && GetClassNameW(window, name, 64) &&
        wcscmp(name, s->ClassName) == 0 && (s->Text == nullptr || TextOf(window) == s->Text)) {
        s->Found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopLevel(DWORD process, const wchar_t* className) {
    TSearch search{process, className, nullptr, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// EnumChildWindows visits every descendant, so buttons inside panels or group boxes are found too.
HWND FindDescendant(HWND parent, const wchar_t* className, const wchar_t* text) {
    TSearch search{0, className, text, nullptr};
    EnumChildWindows(parent, MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

class Updater : public ::testing::Test {
protected:
    // Each test gets a folder of its own (process id plus counter), holding the local-server build
    // copied as update.exe and the command-line recorder copied as Folhavida.exe. program_ keeps
    // the recorder's bytes for the server to send as the update, and the size check catches a copy
    // that read nothing.
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"updater-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(++counter_) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        const std::wstring build = testing_support::ThisProgramsFolder();
        ASSERT_TRUE(CopyFileW((build + L"update_localserver.exe").c_str(), (folder_ + L"update.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileW((build + L"..\\webupdate\\RecordCommandLine.exe").c_str(),
                              (folder_ + L"Folhavida.exe").c_str(), FALSE));
        program_ = ReadFileBytes(build + L"..\\webupdate\\RecordCommandLine.exe");
        ASSERT_GT(program_.size(), 1000u);
        // Writes the address file for this test's server. AnUnreachableServerIsReportedTwice
        // rewrites it after SetUp has run.
        PointAt(server_.Port());
    }

    void TearDown() override {
        // A running updater gets a WM_CLOSE to its window and 10 s to end before it is terminated.
        // Its handles close when the two guards leave scope.
        if (process_.hProcess != nullptr) {
            const UniqueKernelHandle thread(process_.hThread), process(process_.hProcess);
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
                if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
            }
        }
        // The stand-in may still be writing its mark.
        WaitFor([&] { return !Exists(folder_ + L"Folhavida.exe.ran") || DeleteFileW((folder_ + L"Folhavida.exe.ran").c_str()); }, 5s);
        RemoveFolderOfFiles(folder_);
        // Every updater started by the test, restarted ones included, may leave download folders.
        // Each folder is retried for up to 5 s, while its files can still be held open.
        for (DWORD updater : updaters_)
            for (const std::wstring& download : DownloadFoldersOf(updater))
                WaitFor([&] { RemoveFolderOfFiles(download); return !Exists(download); }, 5s);
    }

    // The one download folder of the running updater, or "" when it has none.
    std::wstring DownloadFolder() const {
        const std::vector<std::wstring> folders = DownloadFoldersOf(process_.dwProcessId);
        // Two or more folders also give "", so a test expecting exactly one folder fails.
        return folders.size() == 1 ? folders.front() : std::wstring();
    }

    void PointAt(unsigned short port) {
        std::ofstream out((folder_ + L"update-server.txt").c_str());
        out << "http://127.0.0.1/folhavida/update.htm\n" << port << "\n";
    }

    // The update page. wuVersion is the version compared with the program's, and clientName
    // becomes the downloaded file's name, which is why the recorder leaves "<name>.ran" in the
    // download folder. The "/atualizar" run parameter is what
    // ANewerVersionIsConfirmedDownloadedAndRun finds in that mark.
    static std::string Page(const std::string& version, const std::string& clientName = "setup.exe") {
        return "<HTML><HEAD>\r\n<META NAME=\"wuProduct\" CONTENT=\"Folhavida\">\r\n"
               "<META NAME=\"wuVersion\" CONTENT=\"" + version + "\">\r\n"
               "<META NAME=\"wuAuthor\" CONTENT=\"Equipe Folhavida\">\r\n"
               "<META NAME=\"wuEmail\" CONTENT=\"suporte@folhavida.com.br\">\r\n"
               "<META NAME=\"wuDownload\" CONTENT=\"/folhavida/setup.exe\">\r\n"
               "<META NAME=\"wuClientSideName\" CONTENT=\"" + clientName + "\">\r\n"
               "<META NAME=\"wuRunParameters\" CONTENT=\"/atualizar\">\r\n"
               "</HEAD><BODY><H1>Folhavida 3.1</H1><P>Novidades desta vers&atilde;o.</P></BODY></HTML>\r\n";
    }

    // Starts update.exe in another working folder: it must find Folhavida.exe in its own.
    void Start() {
        const std::wstring program = folder_ + L"update.exe";
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        DWORD error = 0;
        ASSERT_TRUE(testing_support::StartProgram(program, temp, process_, error)) << "cannot start update.exe: error " << error;
        // The id is recorded before the window is awaited, so TearDown cleans its download folders
        // even when Start fails.
        updaters_.push_back(process_.dwProcessId);
        ASSERT_TRUE(WaitFor([&] {
            window_ = FindWindowW(nullptr, MainCaption);
            return window_ != nullptr && IsWindowVisible(window_);
        })) << "the updater's window did not appear";
        // Lets the updater reach its message loop before the first posted click.
        WaitForInputIdle(process_.hProcess, 5000);
    }

    void Click(HWND parent, const wchar_t* className, const wchar_t* text) {
        HWND button = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (button = FindDescendant(parent, className, text)) != nullptr; }, 10s))
            << "no button " << Narrow(text);
        // The click is posted, not sent: a click that opens a modal box would otherwise block this
        // thread until someone answers the box.
        PostMessageW(button, BM_CLICK, 0, 0);
    }

    // Waits for the next message box and answers it with the button captioned answer; returns
    // the box's caption ("Erro", "Aviso", "Informação").
    std::wstring AnswerMessage(const wchar_t* answer = L"OK") {
        // Message boxes are found by the TMessageForm class within the updater's process. A
        // missing box returns "(no message)", which fails the caller's comparison with a readable
        // value.
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = FindTopLevel(process_.dwProcessId, L"TMessageForm")) != nullptr; }))
            return L"(no message)";
        const std::wstring caption = TextOf(box);
        Click(box, L"TButton", answer);
        // Waiting for the box to go keeps the next call from finding and answering the same box
        // again.
        WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 10s);
        return caption;
    }

    // Clicks "Atualizar", says yes to the question and waits for the update's information dialog.
    void AskForTheUpdate(HWND& dialog) {
        ASSERT_NO_FATAL_FAILURE(Click(window_, L"TBitBtn", L"Atualizar"));
        EXPECT_EQ(AnswerMessage(L"&Sim"), L"Aviso") << "the question whether to update";
        ASSERT_TRUE(WaitFor([&] { return (dialog = FindTopLevel(process_.dwProcessId, L"Tfrm_ShowInfoUpdate")) != nullptr; }))
            << "no information dialog";
    }

    // No message box comes within a while (for checks that something does NOT happen).
    bool NoMessageFor(std::chrono::milliseconds time) {
        // True when no box appeared within the time; it waits the whole time when none comes.
        return !WaitFor([&] { return FindTopLevel(process_.dwProcessId, L"TMessageForm") != nullptr; }, time);
    }

    void CloseAndExpectFolhavida() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0) << "the updater kept running";
        // The recorder writes its mark over time; a newline means a complete line has been
        // written.
        EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(folder_ + L"Folhavida.exe.ran").find('\n') != std::string::npos; }))
            << "Folhavida.exe was not started";
    }

    std::vector<std::wstring> Files() const { return Names(folder_, L"*", false); }

    // Only what the test put into the program folder, and the stand-in's mark.
    void ExpectNothingElseInTheProgramFolder() {
        // update-server.txt, the recorder's mark and unins000.exe are the files the tests
        // themselves put or expect in the program folder.
        for (const std::wstring& name : Files())
            EXPECT_TRUE(name == L"update.exe" || name == L"Folhavida.exe" || name == L"update-server.txt" ||
                        name == L"Folhavida.exe.ran" || name == L"unins000.exe")
                << "in the program folder: " << Narrow(name);
    }

    // Shared by every test in this process, so folders from earlier tests of the same run never
    // collide.
    static inline int counter_ = 0;
    std::vector<DWORD> updaters_;  // every updater started, whose download folders go at the end
    TTestHttpServer server_;
    std::wstring folder_;
    std::string program_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

TEST_F(Updater, ANewerVersionIsConfirmedDownloadedAndRun) {
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1")));
    server_.Set("/folhavida/setup.exe", TTestReply::Page(program_));
    ASSERT_NO_FATAL_FAILURE(Start());
    // The same client size the window tests expect, here measured in the running program.
    RECT client{};
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 352);
    EXPECT_EQ(client.bottom, 192);

    ASSERT_NO_FATAL_FAILURE(Click(window_, L"TBitBtn", L"Atualizar"));
    EXPECT_EQ(AnswerMessage(L"&Sim"), L"Aviso") << "the question whether to update";

    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindTopLevel(process_.dwProcessId, L"Tfrm_ShowInfoUpdate")) != nullptr; }))
        << "no information dialog";
    EXPECT_EQ(TextOf(dialog), L"WebUpdate");
    // The information dialog shows the page in an Edit control, and the test looks there for the
    // page's body text.
    HWND text = FindDescendant(dialog, L"Edit", nullptr);
    ASSERT_NE(text, nullptr) << "without an HTML engine the page shows as text";
    EXPECT_NE(TextOf(text).find(L"Novidades desta vers\u00E3o."), std::wstring::npos) << Narrow(TextOf(text));
    EXPECT_NE(FindDescendant(dialog, L"TCheckBox", L"Perguntar no futuro."), nullptr);
    ASSERT_NO_FATAL_FAILURE(Click(dialog, L"TButton", L"&OK"));

    // The two Information boxes come in this order: the one from WebUpdateGetClientFileName, then
    // the one from WebUpdateAfterDownload.
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização será feita.";
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização foi baixada.";
    const std::wstring downloads = DownloadFolder();
    ASSERT_FALSE(downloads.empty()) << "the download has a folder of its own";
    // The file in the download folder must hold exactly the bytes the server sent.
    EXPECT_TRUE(ReadFileBytes(downloads + L"setup.exe") == program_) << "the bytes sent";
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(downloads + L"setup.exe.ran").find('\n') != std::string::npos; }))
        << "the download did not run from its folder";
    EXPECT_NE(ReadFileBytes(downloads + L"setup.exe.ran").find("/atualizar"), std::string::npos);
    // Running the downloaded update does not end the updater; only the close below does.
    EXPECT_TRUE(IsWindowVisible(window_)) << "the updater keeps running";
    ExpectNothingElseInTheProgramFolder();
    CloseAndExpectFolhavida();
}

TEST_F(Updater, NoUpdateThenClosingStartsFolhavidaFromTheUpdatersFolder) {
    // With this page the check answers with the "no update" box, captioned "Erro".
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("0.5")));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Click(window_, L"TBitBtn", L"Atualizar"));
    EXPECT_EQ(AnswerMessage(), L"Erro") << "Nenhuma atualização disponível!";
    EXPECT_TRUE(NoMessageFor(1s));
    // Desconectar closes the window, and FormClose, with no check running, starts Folhavida at
    // once.
    ASSERT_NO_FATAL_FAILURE(Click(window_, L"TBitBtn", L"Desconectar"));
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0);
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(folder_ + L"Folhavida.exe.ran").find('\n') != std::string::npos; }));
    // The recorder's mark holds its command line, which names Folhavida.exe.
    EXPECT_NE(ReadFileBytes(folder_ + L"Folhavida.exe.ran").find("Folhavida.exe"), std::string::npos);
}

TEST_F(Updater, AnUnreachableServerIsReportedTwice) {
    // A port the test server reports as refusing connections, so the page read fails.
    PointAt(TTestHttpServer::RefusedPort());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Click(window_, L"TBitBtn", L"Atualizar"));
    ASSERT_TRUE(WaitFor([&] { return FindTopLevel(process_.dwProcessId, L"TMessageForm") != nullptr; }));
    // WebUpdateDownloadError hides the wait window before its box appears.
    EXPECT_EQ(FindTopLevel(process_.dwProcessId, L"TForm_Message"), nullptr) << "the wait window stays behind the message";
    EXPECT_EQ(AnswerMessage(), L"Erro");
    // Two Erro boxes, one after the other, with nothing after them.
    EXPECT_EQ(AnswerMessage(), L"Erro") << "the transfer and the empty page each say so";
    EXPECT_TRUE(NoMessageFor(1s));
    CloseAndExpectFolhavida();
}

TEST_F(Updater, CancellingTheInformationDialogDownloadsNothing) {
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1")));
    server_.Set("/folhavida/setup.exe", TTestReply::Page(program_));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(AskForTheUpdate(dialog));
    ASSERT_NO_FATAL_FAILURE(Click(dialog, L"TButton", L"&Cancelar"));
    EXPECT_TRUE(NoMessageFor(1500ms));
    // Cancelling the information dialog means the server never receives a request for the file.
    EXPECT_EQ(server_.RequestCount("/folhavida/setup.exe"), 0);
    EXPECT_FALSE(Exists(folder_ + L"setup.exe"));
    EXPECT_EQ(DownloadFolder(), L"") << "no folder made for a download that never came";
    CloseAndExpectFolhavida();
}

TEST_F(Updater, ClosingDuringTheDownloadCancelsItBeforeFolhavidaStarts) {
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1")));
    // The server holds this reply until Release, so the transfer is known to be still in progress
    // when the close is posted.
    TTestReply slow = TTestReply::Page(program_);
    slow.Slow = true;
    server_.Set("/folhavida/setup.exe", slow);
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(AskForTheUpdate(dialog));
    ASSERT_NO_FATAL_FAILURE(Click(dialog, L"TButton", L"&OK"));
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização será feita.";
    ASSERT_TRUE(WaitFor([&] { return server_.SlowHolding(); })) << "the download did not start";

    // The close waits in the queue until the next block arrives, as it would from a slow server.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    server_.Release();
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0) << "the updater kept running";
    // FormClose cancelled the transfer; WebUpdateAfterDownload then sees no successful transfer
    // and shows nothing.
    EXPECT_TRUE(NoMessageFor(500ms)) << "no \"A atualização foi baixada.\" nor an error";
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(folder_ + L"Folhavida.exe.ran").find('\n') != std::string::npos; }))
        << "Folhavida.exe was not started";
    EXPECT_FALSE(Exists(folder_ + L"setup.exe"));
    ExpectNothingElseInTheProgramFolder();
    EXPECT_TRUE(DownloadFoldersOf(process_.dwProcessId).empty()) << "the cancelled download's folder stays behind";
}

TEST_F(Updater, ADownloadThatCannotBeStartedIsReported) {
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1")));
    // Bytes that Windows cannot run as a program: the download succeeds and running it fails.
    server_.Set("/folhavida/setup.exe", TTestReply::Page("\x1f\x8b\x08\x00 a gzip file, not a program"));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(AskForTheUpdate(dialog));
    ASSERT_NO_FATAL_FAILURE(Click(dialog, L"TButton", L"&OK"));
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização será feita.";
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização foi baixada.";
    // From WebUpdateCannotExecute.
    EXPECT_EQ(AnswerMessage(), L"Erro") << "the update could not be started";
    EXPECT_TRUE(NoMessageFor(1s));
    // The file that could not be run and its folder are expected to be gone as well.
    EXPECT_EQ(DownloadFolder(), L"") << "the file that could not be started stays behind";
    ExpectNothingElseInTheProgramFolder();
    CloseAndExpectFolhavida();
}

TEST_F(Updater, ClosingDuringADrippingDownloadStartsFolhavidaAtOnceAndLeavesNoTemporaryFile) {
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1")));
    // The reply comes in small pieces over time, so the transfer keeps running while the test
    // closes the window.
    server_.Set("/folhavida/setup.exe", TTestReply::Dripping(program_, 200));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(AskForTheUpdate(dialog));
    ASSERT_NO_FATAL_FAILURE(Click(dialog, L"TButton", L"&OK"));
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização será feita.";
    ASSERT_TRUE(WaitFor([&] { return server_.Dripping(); })) << "the download did not start";
    bool temporaryFile = false;
    // Waits until the download folder exists and holds a file whose name starts with "wu", the
    // transfer's partial file.
    ASSERT_TRUE(WaitFor([&] {
        const std::wstring downloads = DownloadFolder();
        if (downloads.empty()) return false;
        for (const std::wstring& name : Names(downloads, L"*", false))
            temporaryFile = temporaryFile || name.rfind(L"wu", 0) == 0;
        return temporaryFile;
    })) << "the download has its temporary file in its own folder";

    const auto closed = std::chrono::steady_clock::now();
    PostMessageW(window_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(folder_ + L"Folhavida.exe.ran").find('\n') != std::string::npos; }))
        << "Folhavida.exe was not started";
    const auto started = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed);
    std::cout << "[ figures  ] Folhavida started " << started.count() << " ms after closing\n";
    // A window frozen by the transfer started it only once the server gave up, if ever.
    EXPECT_LT(started.count(), 10000);
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0) << "the updater kept running";
    // Lets the server's dripping reply end once the updater has gone.
    server_.EndDrip();
    ExpectNothingElseInTheProgramFolder();
    EXPECT_TRUE(DownloadFoldersOf(process_.dwProcessId).empty()) << "the cancelled download's folder stays behind";
}

TEST_F(Updater, TheFoldersOfEarlierUpdatesAreRemovedAtTheNextStartButNotThoseOfARunningOne) {
    // An updater that has ended: a stand-in started and waited for, its handle kept so that no
    // other process takes its id meanwhile.
    ASSERT_TRUE(CopyFileW((folder_ + L"Folhavida.exe").c_str(), (folder_ + L"earlier.exe").c_str(), FALSE));
    PROCESS_INFORMATION earlier{};
    DWORD error = 0;
    ASSERT_TRUE(testing_support::StartProgram(folder_ + L"earlier.exe", folder_.c_str(), earlier, error)) << error;
    // The kept handle keeps the ended process's id reserved, so the folder named after it belongs
    // to no running process.
    const UniqueKernelHandle earlierThread(earlier.hThread), earlierProcess(earlier.hProcess);
    ASSERT_EQ(WaitForSingleObject(earlier.hProcess, 20000), WAIT_OBJECT_0);
    struct Case {
        std::wstring Folder;
        bool Removed;
    };
    const std::wstring temp = TempFolder();
    // One folder is named after the ended process and must go; the other is named after this test
    // process, which is still running, and must stay.
    const Case cases[] = {
        {temp + L"wudownload-" + std::to_wstring(earlier.dwProcessId) + L"-1\\", true},
        {temp + L"wudownload-" + std::to_wstring(GetCurrentProcessId()) + L"-7\\", false},  // its maker runs
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CreateDirectoryW(c.Folder.c_str(), nullptr)) << Narrow(c.Folder);
        std::ofstream((c.Folder + L"setup.exe").c_str(), std::ios::binary) << "an earlier update";
        // Each folder holds a finished file and a partial one, so removal has more than one file
        // to delete.
        std::ofstream((c.Folder + L"wu7F3A.tmp").c_str(), std::ios::binary) << "part of a download";
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const Case& c : cases) {
        EXPECT_EQ(Exists(c.Folder), !c.Removed) << Narrow(c.Folder);
        // Clears whichever folder the updater left, so TearDown and later tests do not see it.
        RemoveFolderOfFiles(c.Folder);
    }
    CloseAndExpectFolhavida();
}

TEST_F(Updater, ADownloadNeverLandsInTheProgramFolder) {
    // The uninstaller's name: the page may name it, but the download goes beside nothing of ours.
    std::ofstream((folder_ + L"unins000.exe").c_str(), std::ios::binary) << "the uninstaller";
    // The page names the uninstaller's file name as the download's name.
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1", "unins000.exe")));
    server_.Set("/folhavida/setup.exe", TTestReply::Page(program_));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(AskForTheUpdate(dialog));
    ASSERT_NO_FATAL_FAILURE(Click(dialog, L"TButton", L"&OK"));
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização será feita.";
    EXPECT_EQ(AnswerMessage(), L"Informa\u00E7\u00E3o") << "A atualização foi baixada.";
    const std::wstring downloads = DownloadFolder();
    ASSERT_FALSE(downloads.empty()) << "the download has a folder of its own";
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(downloads + L"unins000.exe.ran").find('\n') != std::string::npos; }))
        << "the download did not run from its folder";
    // The uninstaller already in the program folder keeps its bytes and never runs.
    EXPECT_EQ(ReadFileBytes(folder_ + L"unins000.exe"), "the uninstaller");
    EXPECT_FALSE(Exists(folder_ + L"unins000.exe.ran")) << "the program folder's file ran";
    ExpectNothingElseInTheProgramFolder();
    CloseAndExpectFolhavida();
}

// Names that read like another program's, or too long for any folder: refused before anything is
// fetched, and nothing is left anywhere.
TEST_F(Updater, ANameThatIsNotAPlainAsciiOneDownloadsNothing) {
    server_.Set("/folhavida/setup.exe", TTestReply::Page(program_));
    // One name with non-ASCII bytes and one of 246 + 4 = 250 characters.
    for (const std::string& name : {std::string("Folh\xD0\xB0vida.exe"), std::string(246, 'a') + ".exe"}) {
        SCOPED_TRACE(name.substr(0, 20));
        server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1", name)));
        ASSERT_NO_FATAL_FAILURE(Start());
        HWND dialog = nullptr;
        ASSERT_NO_FATAL_FAILURE(AskForTheUpdate(dialog));
        ASSERT_NO_FATAL_FAILURE(Click(dialog, L"TButton", L"&OK"));
        // From WebUpdateDownloadError; the file is never requested.
        EXPECT_EQ(AnswerMessage(), L"Erro") << "Não foi possível baixar a atualização.";
        EXPECT_TRUE(NoMessageFor(1s));
        EXPECT_EQ(server_.RequestCount("/folhavida/setup.exe"), 0);
        EXPECT_EQ(DownloadFolder(), L"");
        ExpectNothingElseInTheProgramFolder();
        CloseAndExpectFolhavida();
        // Closes the ended updater's handles and clears process_, so the next Start and TearDown
        // do not use them. Deleting the mark makes the next CloseAndExpectFolhavida wait for a
        // fresh one.
        const UniqueKernelHandle thread(process_.hThread), ended(process_.hProcess);
        process_ = PROCESS_INFORMATION{};
        DeleteFileW((folder_ + L"Folhavida.exe.ran").c_str());
    }
}

// A thousand seeded random actions on the updater, skin on, against a server that offers an update
// (a stand-in that only leaves a mark); closing starts the stand-in Folhavida.exe and the updater
// again. FOLHAVIDA_RANDOM_SEED chooses other actions.
TEST_F(Updater, AThousandRandomActionsNeitherCrashNorHangAndEveryWindowIsSkinned) {
    server_.Set("/folhavida/update.htm", TTestReply::Page(Page("3.1")));
    server_.Set("/folhavida/setup.exe", TTestReply::Page(program_));
    using testing_support::TRandomActions;
    // Called by the driver at each start and restart. The previous updater's handles are closed
    // first. A failed ASSERT inside Start only returns from Start, so HasFatalFailure is checked
    // to report it to the driver.
    auto start = [this](PROCESS_INFORMATION& process, HWND& window, std::string& error) {
        if (process_.hProcess != nullptr) {
            const UniqueKernelHandle thread(process_.hThread), ended(process_.hProcess);
            process_ = PROCESS_INFORMATION{};
        }
        Start();
        if (HasFatalFailure()) {
            error = "see the failure above";
            return false;
        }
        process = process_;
        window = window_;
        return true;
    };
    // The seed comes from FOLHAVIDA_RANDOM_SEED, with a fixed default when it is unset. The same
    // variable name is passed in so that a failure report says how to repeat the run.
    TRandomActions driver(testing_support::RandomSeed("FOLHAVIDA_RANDOM_SEED", 20261212), folder_, start,
                          "FOLHAVIDA_RANDOM_SEED");
    driver.AddCommonActions();
    for (const wchar_t* button : {L"Atualizar", L"Desconectar"})
        driver.Add(Narrow(button), button[0] == L'A' ? 12 : 2, [button](TRandomActions& d) -> std::string {
            if (d.ActiveWindow() != d.MainWindow()) return "";
            return TRandomActions::ClickWindow(TRandomActions::FindChild(d.MainWindow(), L"TBitBtn", button)) ? "clicked"
                                                                                                                 : "";
        });
    // An empty result means all 1000 actions ran without a failure report.
    const std::string failure = driver.Run(1000);
    EXPECT_TRUE(failure.empty()) << failure;
}

}  // namespace
