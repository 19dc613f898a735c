// TWebUpdate against a local HTTP server that the tests start and stop: the order of the events
// for each way a check can go, every fault the server can show the transfer, a hostile server's
// replies, cancelling, and running the download.
#include "testing/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

#include "framework/classes/Component.h"
#include "framework/forms/Forms.h"
#include "framework/rtl/StringUtils.h"
#include "webupdate/DownloadFolder.h"
#include "webupdate/WebUpdate.h"
#include "webupdate/testing/WebUpdateTestSupport.h"

namespace {

// Shared setup for the check tests: one local server, one scratch folder as the download target,
// and a recorder that logs the component's events by name.
class WebUpdateCheck : public ::testing::Test {
protected:
    // Members are built in declaration order, so server and folder already exist when the
    // constructor body reads them, and recorder is built after the wu it takes.
    WebUpdateCheck() : wu(nullptr), recorder(wu) {
        wu.SetHTTPPort(server.Port());
        wu.ProductInfo()->SetURL(L"http://127.0.0.1/folhavida/update.htm");
        wu.ProductInfo()->SetVersion(L"1.0");
        // An empty option set: no overwrite, no running, no ending the application, unless a test
        // sets them.
        wu.SetOptions(TWuUpdateOptions{});
        wu.SetTargetFolder(folder.Path());
    }

    TTestHttpServer server;
    TScratchFolder folder;
    TLocal<TWebUpdate> wu;
    TEventRecorder recorder;
};

// Each row runs a complete check against a fresh page and download, then compares the joined event
// names and what the folder holds.
TEST_F(WebUpdateCheck, EventOrderTable) {
    const std::string payload = Payload(5000);
    struct Case {
        const char* Name;
        std::string Page;           // at /folhavida/update.htm
        TTestReply Download;        // at /setup.exe
        bool CanUpdate;
        bool Result;
        const char* Events;
    };
    // Rows ending right after BeforeShowInfo show the page's client name or address refused before
    // any file is named or fetched; a cut-short body still fires Download once before its error.
    const Case cases[] = {
        {"newer, downloaded", UpdatePage("2.0"), TTestReply::Page(payload), true, true,
         "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo GetClientFileName "
         "BeforeDownload Download AfterDownload"},
        {"same version", UpdatePage("1.0"), TTestReply::Page(payload), true, false,
         "BeforeGetInfo Download AfterGetInfo NoUpdateFound"},
        {"user says no", UpdatePage("2.0"), TTestReply::Page(payload), false, false,
         "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0)"},
        {"page without version", UpdatePage(""), TTestReply::Page(payload), true, false,
         "BeforeGetInfo Download AfterGetInfo DownloadError"},
        {"download missing", UpdatePage("2.0"), TTestReply::WithStatus(404, "<html>404</html>"), true, false,
         "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo GetClientFileName "
         "BeforeDownload DownloadError AfterDownload"},
        {"download cut short", UpdatePage("2.0"), TTestReply::Page(payload, TTestReply::Larger), true, false,
         "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo GetClientFileName "
         "BeforeDownload Download DownloadError AfterDownload"},
        {"client name with a path", UpdatePage("2.0", "/setup.exe", "..\\setup.exe"), TTestReply::Page(payload), true,
         false, "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo DownloadError"},
        {"client name empty", UpdatePage("2.0", "/setup.exe", ""), TTestReply::Page(payload), true, false,
         "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo DownloadError"},
        {"download address of another scheme", UpdatePage("2.0", "file:///C:/windows/win.ini"),
         TTestReply::Page(payload), true, false,
         "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo DownloadError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both replies are replaced in each row, so nothing from the row before is served.
        server.Set("/folhavida/update.htm", TTestReply::Page(c.Page));
        server.Set("/setup.exe", c.Download);
        recorder.Events.clear();
        recorder.CanUpdate = c.CanUpdate;
        // The target is deleted first, so the file checks below see only this row's work.
        DeleteFileW((folder / L"setup.exe").c_str());
        EXPECT_EQ(wu.CheckAndUpdate(), c.Result);
        EXPECT_EQ(recorder.Joined(), c.Events);
        // A file exists only when the check succeeded: a 404 or truncated body must leave nothing.
        EXPECT_EQ(FileExists(folder / L"setup.exe"), c.Result) << "only a complete download is kept";
        if (c.Result) {
            EXPECT_EQ(ReadFileBytes(folder / L"setup.exe"), payload);
        }
        EXPECT_EQ(folder.Files().size(), c.Result ? 1u : 0u) << "no partial file stays behind";
        // Busy must be false again whether the check ended by success or by an error.
        EXPECT_FALSE(wu.Busy());
    }
}

TEST_F(WebUpdateCheck, ThePageValuesAndTheDownloadAddressWithoutHost) {
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("2.0", "setup.exe", "novo.exe",
                                                                    "<META NAME=\"wuRunParameters\" CONTENT=\"/s\">\n")));
    server.Set("/setup.exe", TTestReply::Page("x"));  // a bare name is the path on the page's host
    EXPECT_TRUE(wu.CheckAndUpdate());
    // The last request shows the bare name became /setup.exe on the page's host.
    EXPECT_EQ(server.Requests().back(), "/setup.exe");
    EXPECT_EQ(wu.WebProductName(), L"Folhavida");
    EXPECT_EQ(wu.WebAuthor(), L"Equipe");
    EXPECT_EQ(wu.WebEmail(), L"a@b.c");
    EXPECT_EQ(wu.WebVersion(), L"2.0");
    EXPECT_EQ(wu.WebRunParameters(), L"/s");
    // The local name comes from the page's client file name, not from the download's address.
    EXPECT_EQ(wu.LocalFile(), folder / L"novo.exe");
    EXPECT_EQ(ReadFileBytes(folder / L"novo.exe"), "x");
}

TEST_F(WebUpdateCheck, AnExistingFileIsReplacedOnlyWhenAllowedAndOnlyByACompleteDownload) {
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("2.0")));
    // A file with the client name already exists before the check.
    WriteFileBytes(folder / L"setup.exe", "old");

    server.Set("/setup.exe", TTestReply::Page("new"));
    // Without uoOverwrite the existing file stops the check at ClientFileExists, before
    // BeforeDownload, and the old contents stay.
    EXPECT_FALSE(wu.CheckAndUpdate());
    EXPECT_EQ(recorder.Joined(), "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo "
                                 "GetClientFileName ClientFileExists DownloadError");
    EXPECT_EQ(ReadFileBytes(folder / L"setup.exe"), "old");

    // Overwriting is now allowed, but the server answers 500.
    wu.SetOptions(TWuUpdateOptions{uoOverwrite});
    server.Set("/setup.exe", TTestReply::WithStatus(500, "<html>erro</html>"));
    EXPECT_FALSE(wu.CheckAndUpdate());
    EXPECT_EQ(ReadFileBytes(folder / L"setup.exe"), "old") << "a failed download leaves the file alone";

    server.Set("/setup.exe", TTestReply::Page("new"));
    // Only a complete download replaces the file, and no temporary file remains beside it.
    EXPECT_TRUE(wu.CheckAndUpdate());
    EXPECT_EQ(ReadFileBytes(folder / L"setup.exe"), "new");
    EXPECT_EQ(folder.Files().size(), 1u);
}

TEST_F(WebUpdateCheck, RedirectionsAreFollowedUpToFiveHops) {
    // Every redirecting page also names version 9, so the version read afterwards shows whose
    // values were kept.
    auto redirectTo = [](const std::string& to) {
        return TTestReply::Page("<META NAME=\"wuRedirection\" CONTENT=\"" + to + "\">\n<META NAME=\"wuVersion\" CONTENT=\"9\">\n");
    };
    server.Set("/setup.exe", TTestReply::Page("x"));
    server.Set("/final.htm", TTestReply::Page(UpdatePage("2.0")));
    wu.SetOptions(TWuUpdateOptions{uoOverwrite});

    // One hop, and two hops (the second with a full address)
    server.Set("/folhavida/update.htm", redirectTo("/final.htm"));
    // One hop: update.htm names /final.htm, which holds version 2.0.
    EXPECT_TRUE(wu.CheckAndUpdate());
    EXPECT_EQ(wu.WebVersion(), L"2.0") << "the last page's values count";
    server.Set("/folhavida/update.htm", redirectTo("/hop.htm"));
    server.Set("/hop.htm", redirectTo("http://127.0.0.1/final.htm"));
    EXPECT_TRUE(wu.CheckAndUpdate());
    EXPECT_EQ(server.RequestCount("/hop.htm"), 1);
    // /final.htm has been served twice in all, once for each of the two checks above.
    EXPECT_EQ(server.RequestCount("/final.htm"), 2);

    // A page that names itself: the initial page and five hops, then the check fails
    server.Set("/folhavida/update.htm", redirectTo("/loop.htm"));
    // /loop.htm names itself, so the redirections never end on their own.
    server.Set("/loop.htm", redirectTo("/loop.htm"));
    recorder.Events.clear();
    EXPECT_FALSE(wu.CheckAndUpdate());
    // The first request goes to update.htm; the five hops allowed all go to /loop.htm, then the
    // check gives up.
    EXPECT_EQ(server.RequestCount("/loop.htm"), 5);
    // The failed page fetch reports DownloadError inside the get-info pair and again after it.
    EXPECT_EQ(recorder.Joined(), "BeforeGetInfo Download DownloadError AfterGetInfo DownloadError");
    // The version 9 from the looping pages is not kept.
    EXPECT_EQ(wu.WebVersion(), L"");
}

// The page's own redirection and download address keep to its host: "localhost" reaches the
// same server, yet is another host.
TEST_F(WebUpdateCheck, ThePageSendsNeitherItsRedirectionNorItsDownloadToAnotherHost) {
    auto redirectTo = [](const std::string& to) {
        return TTestReply::Page("<META NAME=\"wuRedirection\" CONTENT=\"" + to + "\">\n");
    };
    // The events up to BeforeShowInfo, shared by the rows whose page itself is accepted.
    const std::string fetched = "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo";
    struct Case {
        const char* Name;
        TTestReply Page;
        bool Result;
        std::string Events;
    };
    const Case cases[] = {
        {"redirection to another host", redirectTo("http://localhost/final.htm"), false,
         "BeforeGetInfo Download DownloadError AfterGetInfo DownloadError"},
        {"redirection to the page's host", redirectTo("http://127.0.0.1/final.htm"), true,
         fetched + " GetClientFileName BeforeDownload Download AfterDownload"},
        {"download on another host", TTestReply::Page(UpdatePage("2.0", "http://localhost/setup.exe")), false,
         fetched + " DownloadError"},
        {"download on a host that ends like the page's", TTestReply::Page(UpdatePage("2.0", "http://x127.0.0.1/setup.exe")),
         false, fetched + " DownloadError"},
        {"download on the page's host", TTestReply::Page(UpdatePage("2.0", "http://127.0.0.1/setup.exe")), true,
         fetched + " GetClientFileName BeforeDownload Download AfterDownload"},
    };
    server.Set("/final.htm", TTestReply::Page(UpdatePage("2.0")));
    server.Set("/setup.exe", TTestReply::Page("x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        server.Set("/folhavida/update.htm", c.Page);
        // Counts taken before the row, so a refused row can show that neither file was requested.
        const int finalRequests = server.RequestCount("/final.htm"), setupRequests = server.RequestCount("/setup.exe");
        DeleteFileW((folder / L"setup.exe").c_str());
        recorder.Events.clear();
        EXPECT_EQ(wu.CheckAndUpdate(), c.Result);
        EXPECT_EQ(recorder.Joined(), c.Events);
        if (!c.Result) {
            EXPECT_EQ(server.RequestCount("/final.htm"), finalRequests) << "fetched from the other host";
            EXPECT_EQ(server.RequestCount("/setup.exe"), setupRequests) << "fetched from the other host";
        }
    }
}

TEST_F(WebUpdateCheck, ASecondCheckDuringACheckIsRefused) {
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("1.0")));
    // The recorder starts a second CheckAndUpdate from inside OnBeforeGetInfo and keeps its
    // result.
    recorder.ReenterOnBeforeGetInfo = true;
    EXPECT_FALSE(wu.CheckAndUpdate());
    EXPECT_FALSE(recorder.ReentryResult);
    EXPECT_EQ(recorder.Joined(), "BeforeGetInfo Download AfterGetInfo NoUpdateFound") << "the second check did nothing";
    // A single page request shows the nested call fetched nothing.
    EXPECT_EQ(server.RequestCount("/folhavida/update.htm"), 1);
}

TEST_F(WebUpdateCheck, CancellingASlowDownloadEndsSilentlyAndKeepsTheOldFile) {
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("2.0")));
    TTestReply slow = TTestReply::Page(Payload(20000));
    // The slow reply keeps the transfer running long enough for the recorder to cancel in its
    // Download handler.
    slow.Slow = true;
    server.Set("/setup.exe", slow);
    wu.SetOptions(TWuUpdateOptions{uoOverwrite, uoRunUpdate});
    // uoOverwrite is on, so the old file survives only if the cancel discards the partial
    // download.
    WriteFileBytes(folder / L"setup.exe", "old");
    recorder.CancelInDownload = true;
    EXPECT_FALSE(wu.CheckAndUpdate());
    // After the cancel no DownloadError is reported, and though uoRunUpdate is set nothing is
    // started: the events end at AfterDownload.
    EXPECT_EQ(recorder.Joined(), "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo "
                                 "GetClientFileName ClientFileExists BeforeDownload Download AfterDownload");
    EXPECT_FALSE(wu.TransferOk());
    EXPECT_EQ(ReadFileBytes(folder / L"setup.exe"), "old");
    // Only the old file is left: the partial download was removed.
    EXPECT_EQ(folder.Files(), std::vector<String>{L"setup.exe"}) << "the partial file is gone";
}

TEST_F(WebUpdateCheck, TheDownloadRunsWithThePageParameters) {
    const std::string program = ReadFileBytes(ProgramFolder() + L"RecordCommandLine.exe");
    // The size check makes sure a real program was read before it is served as the download.
    ASSERT_GT(program.size(), 1000u);
    // The page gives run parameters of two words, to see them passed whole.
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("2.0", "/setup.exe", "setup.exe",
                                                                    "<META NAME=\"wuRunParameters\" CONTENT=\"/silent x\">\n")));
    server.Set("/setup.exe", TTestReply::Page(program));
    wu.SetOptions(TWuUpdateOptions{uoRunUpdate});
    EXPECT_TRUE(wu.CheckAndUpdate());
    // The program that ran is expected to record its command line in this file beside itself.
    const String mark = folder / L"setup.exe.ran";
    bool ran = false;
    // Polls up to 400 times 50 ms, 20 seconds, until the mark holds a full line, since the started
    // program runs on its own and finishes later.
    for (int i = 0; i < 400 && !ran; ++i) {
        ran = FileExists(mark) && ReadFileBytes(mark).find('\n') != std::string::npos;
        if (!ran) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(ran) << "the downloaded program did not run";
    EXPECT_NE(ReadFileBytes(mark).find("/silent x"), std::string::npos) << ReadFileBytes(mark);
    // uoTerminate is not among the options, so the application keeps running.
    EXPECT_FALSE(Application().Terminated()) << "uoTerminate is not set";
    EXPECT_EQ(recorder.Joined().find("CannotExecute"), std::string::npos);
}

TEST_F(WebUpdateCheck, AFileThatCannotBeStartedIsReportedAndTheCheckStillSucceeds) {
    // The download is the single byte x, which cannot be started as a program.
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("2.0", "/d", "setup.exe")));
    server.Set("/d", TTestReply::Page("x"));
    wu.SetOptions(TWuUpdateOptions{uoRunUpdate, uoTerminate});
    EXPECT_TRUE(wu.CheckAndUpdate());
    // Starting fails, yet CheckAndUpdate returns true; CannotExecute is the last event.
    EXPECT_EQ(recorder.Events.back(), "CannotExecute");
    // Messages are pumped before looking, so an end of the application requested through the queue
    // has been handled.
    Application().ProcessMessages();
    EXPECT_TRUE(Application().Terminated()) << "uoTerminate with uoRunUpdate ends the application";
}

TEST_F(WebUpdateCheck, TerminateAloneRunsNothing) {
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("2.0", "/d", "setup.exe")));
    server.Set("/d", TTestReply::Page("x"));
    // Without uoRunUpdate, uoTerminate alone is expected neither to start the file nor to end the
    // application.
    wu.SetOptions(TWuUpdateOptions{uoTerminate});
    EXPECT_TRUE(wu.CheckAndUpdate());
    EXPECT_EQ(recorder.Events.back(), "AfterDownload");
    Application().ProcessMessages();
    EXPECT_FALSE(Application().Terminated());
}

// Removes a file or folder once what ran from it has ended: a program the updater started holds
// its file open until then, and may outlive the check that started it.
bool RemoveOnceFree(const std::function<void()>& remove, const std::function<bool()>& exists) {
    // At most 200 tries 50 ms apart, about 10 seconds; the sleep is skipped on the try that
    // succeeds.
    for (int i = 0; i < 200 && exists(); ++i) {
        remove();
        if (exists()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // True once the item is gone, false when it was still there after every try.
    return !exists();
}

bool RemoveWhenFree(const String& folder) {
    return RemoveOnceFree([&] { RemoveDownloadFolder(folder); }, [&] { return DirectoryExists(folder); });
}

bool DeleteWhenFree(const String& file) {
    // DeleteFileW fails while a started program holds the file open; the retries wait for it to
    // end.
    return RemoveOnceFree([&] { DeleteFileW(file.c_str()); }, [&] { return FileExists(file); });
}

// ---- a hostile server: every reply below comes from whatever answers on the network

bool WaitForFile(const String& name) {
    // A 20-second deadline on the steady clock, which changes to the wall clock do not shift.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        // A newline means a complete line was written; an empty or half-written file keeps the
        // wait going.
        if (ReadFileBytes(name).find('\n') != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Converts wide names to UTF-8 so gtest messages and page markup can carry them.
std::string Utf8(const String& text) { return StringToUtf8(text); }

TEST_F(WebUpdateCheck, AHostileServerTable) {
    const std::string program = ReadFileBytes(ProgramFolder() + L"RecordCommandLine.exe");
    ASSERT_GT(program.size(), 1000u);
    const std::string page = UpdatePage("2.0");
    // A complete HTTP/1.0 reply, used where something else is sent before it.
    const std::string fullReply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  std::to_string(page.size()) + "\r\n\r\n" + page;
    // The server's own port, written into redirect addresses that name one.
    const std::string port = std::to_string(server.Port());
    // A path in the scratch folder that the chained echo would create if the run parameters passed
    // through a shell.
    const std::string chained = Utf8(folder / L"chained.txt");
    auto pageNaming = [](const std::string& clientName) { return TTestReply::Page(UpdatePage("2.0", "/setup.exe", clientName)); };
    auto redirect = [](const std::string& to) { return TTestReply::Redirect(to); };
    TTestReply gzipPage = TTestReply::Page(page);
    // The header claims gzip while the body is the plain page.
    gzipPage.Headers = "Content-Encoding: gzip\r\n";
    TTestReply held = TTestReply::Page(program);
    // Per its row's name, this reply stops after 2 KiB and holds the connection.
    held.Slow = true;
    TTestReply huge;
    // 65 × 1024 × 1024 = 68,157,440 filler bytes; the row using it expects DownloadError and no
    // stored file.
    huge.FillerBytes = 65u * 1024 * 1024;
    TTestReply large;
    // 60 MiB, 62,914,560 bytes, sent fast so the cancel arrives while the temporary file is still
    // growing.
    large.FillerBytes = 60u * 1024 * 1024;

    const std::string fetched = "BeforeGetInfo Download AfterGetInfo UpdateAvailable(1.0,2.0) BeforeShowInfo";
    const std::string downloading = fetched + " GetClientFileName BeforeDownload";
    // The page fetch fails before any Download event, so get-info ends in error.
    const std::string pageRefused = "BeforeGetInfo DownloadError AfterGetInfo DownloadError";
    // When the probe cancels: never, after a second of dripping, once a held reply has bytes on
    // disk, or once 1 MiB is written.
    enum TCancel { Never, WhileDripping, WhileHeld, WhileWriting };
    struct Case {
        const char* Name;
        std::map<std::string, TTestReply> Replies;  // by path; the page is at /folhavida/update.htm
        TCancel Cancel;
        bool Result;
        std::string Events;
        std::vector<String> Files;  // in the folder afterwards, besides Folhavida.exe and update-server.txt
        const char* Arguments;      // null: no program started; else what its command line holds
    };
    // Five redirects, one with an explicit port, are followed; a sixth, a redirect to itself, to
    // another host, port or scheme, a reply without a status line, a banner first, or gzip
    // encoding fail the page.
    const std::vector<Case> cases = {
        {"an update", {{"/folhavida/update.htm", TTestReply::Page(page)}, {"/setup.exe", TTestReply::Page(program)}},
         Never, true, downloading + " Download AfterDownload", {L"setup.exe"}, "setup.exe"},
        {"the page drips a byte at a time", {{"/folhavida/update.htm", TTestReply::Dripping(page, 100)}},
         WhileDripping, false, "BeforeGetInfo AfterGetInfo", {}, nullptr},
        {"the download drips a byte at a time",
         {{"/folhavida/update.htm", TTestReply::Page(page)}, {"/setup.exe", TTestReply::Dripping(program, 100)}},
         WhileDripping, false, downloading + " AfterDownload", {}, nullptr},
        {"the download stops after 2 KiB", {{"/folhavida/update.htm", TTestReply::Page(page)}, {"/setup.exe", held}},
         WhileHeld, false, downloading + " Download AfterDownload", {}, nullptr},
        {"five redirects", {{"/folhavida/update.htm", redirect("/r1")}, {"/r1", redirect("http://127.0.0.1:" + port + "/r2")},
                            {"/r2", redirect("/r3")}, {"/r3", redirect("/r4")}, {"/r4", redirect("/r5")},
                            {"/r5", TTestReply::Page(page)}, {"/setup.exe", TTestReply::Page(program)}},
         Never, true, downloading + " Download AfterDownload", {L"setup.exe"}, "setup.exe"},
        {"six redirects", {{"/folhavida/update.htm", redirect("/r1")}, {"/r1", redirect("/r2")}, {"/r2", redirect("/r3")},
                           {"/r3", redirect("/r4")}, {"/r4", redirect("/r5")}, {"/r5", redirect("/r6")},
                           {"/r6", TTestReply::Page(page)}},
         Never, false, pageRefused, {}, nullptr},
        {"a redirect to itself", {{"/folhavida/update.htm", redirect("/folhavida/update.htm")}}, Never, false,
         pageRefused, {}, nullptr},
        {"a redirect to another host", {{"/folhavida/update.htm", redirect("http://localhost:" + port + "/r5")},
                                        {"/r5", TTestReply::Page(page)}},
         Never, false, pageRefused, {}, nullptr},
        {"a redirect to another port",
         {{"/folhavida/update.htm", redirect("http://127.0.0.1:" + std::to_string(TTestHttpServer::RefusedPort()) + "/")}},
         Never, false, pageRefused, {}, nullptr},
        {"a redirect to a local file", {{"/folhavida/update.htm", redirect("file:///C:/windows/win.ini")}}, Never, false,
         pageRefused, {}, nullptr},
        {"an HTTP/0.9 reply", {{"/folhavida/update.htm", TTestReply::RawBytes(page)}}, Never, false, pageRefused, {},
         nullptr},
        {"a banner before the reply", {{"/folhavida/update.htm", TTestReply::RawBytes("SSH-2.0-OpenSSH_9.6\r\n" + fullReply)}},
         Never, false, pageRefused, {}, nullptr},
        {"a gzip-encoded page", {{"/folhavida/update.htm", gzipPage}}, Never, false, pageRefused, {}, nullptr},
        {"a gzip file as the download",
         {{"/folhavida/update.htm", TTestReply::Page(page)}, {"/setup.exe", TTestReply::Page("\x1f\x8b\x08\x00gzip-data")}},
         Never, true, downloading + " Download AfterDownload CannotExecute", {L"setup.exe"}, nullptr},
        {"a download of 65 MB", {{"/folhavida/update.htm", TTestReply::Page(page)}, {"/setup.exe", huge}}, Never, false,
         downloading + " DownloadError AfterDownload", {}, nullptr},
        {"a fast download of 60 MB, cancelled", {{"/folhavida/update.htm", TTestReply::Page(page)}, {"/setup.exe", large}},
         WhileWriting, false, downloading + " Download AfterDownload", {}, nullptr},
        {"run parameters that chain a command",
         {{"/folhavida/update.htm",
           TTestReply::Page(UpdatePage("2.0", "/setup.exe", "setup.exe",
                                       "<META NAME=\"wuRunParameters\" CONTENT=\"& echo chained > " + chained + "\">\n"))},
          {"/setup.exe", TTestReply::Page(program)}},
         Never, true, downloading + " Download AfterDownload", {L"setup.exe"}, "& echo chained >"},
    };
    // Each name below is offered as the client file name; every one is expected to be refused
    // after BeforeShowInfo, with nothing requested from /setup.exe.
    std::vector<Case> names;
    // They include the files already in the folder in either letter case, device names such as CON
    // and LPT9, the test program's own name, other file kinds, and names built from byte escapes.
    for (const char* name : {"Folhavida.exe", "FOLHAVIDA.EXE", "update.exe", "update-server.txt", "evil.bat", "x.dll",
                             "CON.exe", "nul.exe", "COM1.exe", "LPT9.exe", "FOLHAV~1.EXE", "webupdate_tests.exe",
                             "setup\xE2\x80\xAE" "exe.txt.exe", "a\xE2\x80\x8E" "b.exe", "a\xE2\x81\xA6" "b.exe"})
        names.push_back({name, {{"/folhavida/update.htm", pageNaming(name)}, {"/setup.exe", TTestReply::Page(program)}},
                         Never, false, fetched + " DownloadError", {}, nullptr});

    std::vector<Case> all = cases;
    all.insert(all.end(), names.begin(), names.end());
    // Overwrite is on, so no refusal comes just from an existing file.
    wu.SetOptions(TWuUpdateOptions{uoRunUpdate, uoOverwrite});  // as the updater sets them
    for (const Case& c : all) {
        SCOPED_TRACE(c.Name);
        // The program started by the previous row may still hold its file, so deletion is retried.
        for (const String& name : folder.Files())
            ASSERT_TRUE(DeleteWhenFree(folder / name)) << "left by the case before: " << Utf8(name);
        // Two files that no row may change or remove.
        WriteFileBytes(folder / L"Folhavida.exe", "original program");
        WriteFileBytes(folder / L"update-server.txt", "original address");
        const int setupRequests = server.RequestCount("/setup.exe");
        // Only the paths a row names are replaced; other paths keep what an earlier row set.
        for (const auto& [path, reply] : c.Replies) server.Set(path, reply);
        recorder.Events.clear();

        bool result = false;
        // -1 marks that no cancel was sent.
        long long silenceMs = 0, cancelToEndMs = -1;
        {
            std::chrono::steady_clock::time_point dripSeen{};
            // The condition handed to the probe, checked while the check runs; once it returns
            // true the probe cancels.
            TResponsivenessProbe probe(wu, [&, cancel = c.Cancel]() {
                // The download's temporary file has more than this many bytes: its first blocks
                // have been written, and reported, by the thread running the check.
                auto written = [&](Int64 bytes) {
                    for (const String& name : folder.Files())
                        if (name.rfind(L"wu", 0) == 0 && FileSize(folder / name) > bytes) return true;
                    return false;
                };
                // written(0) needs a temporary file with more than zero bytes, so the cancel comes
                // after the first block reached disk.
                if (cancel == WhileHeld) return server.SlowHolding() && written(0);
                if (cancel == WhileWriting) return written(1024 * 1024);
                // Any other row, or a drip not yet under way, keeps waiting.
                if (cancel != WhileDripping || !server.Dripping()) return false;
                // Cancelled after a second of dripping: long enough for a call to block on it.
                if (dripSeen == std::chrono::steady_clock::time_point{}) dripSeen = std::chrono::steady_clock::now();
                return std::chrono::steady_clock::now() - dripSeen >= std::chrono::seconds(1);
            });
            result = wu.CheckAndUpdate();
            const auto end = std::chrono::steady_clock::now();
            if (probe.CancelSent())
                cancelToEndMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - probe.CancelTime()).count();
            // The longest time the window went without answering, as the probe measured it.
            silenceMs = probe.LongestSilenceMs();
        }
        // Frees a dripping or held reply, so the server is ready for the next row.
        server.EndDrip();
        server.Release();
        std::cout << "[ figures  ] " << c.Name << ": longest silence " << silenceMs << " ms"
                  << (cancelToEndMs >= 0 ? ", cancel to end " + std::to_string(cancelToEndMs) + " ms" : "") << "\n";

        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(recorder.Joined(), c.Events);
        EXPECT_FALSE(wu.Busy());
        // For cancelled rows the window must keep answering and the cancel must take effect within
        // 5 seconds.
        if (c.Cancel != Never) {
            // Without the transfer's own thread, the window froze until the server gave up.
            EXPECT_LT(silenceMs, 5000) << "the window did not answer";
            EXPECT_GE(cancelToEndMs, 0);
            EXPECT_LT(cancelToEndMs, 5000) << "the cancel took effect late";
        }
        if (c.Arguments != nullptr) {
            // Rows that start a program wait for it to record its command line.
            ASSERT_TRUE(WaitForFile(folder / L"setup.exe.ran")) << "the download did not run";
            // For the chain row the text arrives as plain arguments; chained.txt is absent from
            // the expected files, so no shell ran the echo.
            EXPECT_NE(ReadFileBytes(folder / L"setup.exe.ran").find(c.Arguments), std::string::npos)
                << ReadFileBytes(folder / L"setup.exe.ran");
        }
        std::vector<String> expected = c.Files;
        // The two kept files and, when a program ran, its mark file are added, then both lists are
        // sorted so order does not matter.
        expected.insert(expected.end(), {L"Folhavida.exe", L"update-server.txt"});
        if (c.Arguments != nullptr) expected.push_back(L"setup.exe.ran");
        std::vector<String> files = folder.Files();
        std::sort(files.begin(), files.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected) << "no temporary file, nothing overwritten or written beside";
        EXPECT_EQ(ReadFileBytes(folder / L"Folhavida.exe"), "original program");
        EXPECT_EQ(ReadFileBytes(folder / L"update-server.txt"), "original address");
        // Rows refused at the client name must not have requested /setup.exe at all.
        if (c.Events == fetched + " DownloadError") {
            EXPECT_EQ(server.RequestCount("/setup.exe"), setupRequests) << "refused before anything is downloaded";
        }
    }
    EXPECT_EQ(server.RequestCount("/folhavida/update.htm") > 0, true);
}

TEST_F(WebUpdateCheck, ALeftoverTemporaryFileIsRemovedButNotOneInUse) {
    // A name with the component's prefix, left from an earlier run.
    WriteFileBytes(folder / L"wu1A2B.tmp", "from a killed run");
    // Without the prefix the file is not the component's, so it stays.
    WriteFileBytes(folder / L"other.tmp", "not ours");
    const String inUse = folder / L"wu3C4D.tmp";
    WriteFileBytes(inUse, "a download still running");
    // Opened for writing with share mode 0, so the file cannot be deleted while the handle is
    // open.
    const HANDLE open = CreateFileW(inUse.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    wu.RemoveLeftoverDownloads();
    // Closed only after the call, so the removal met an open file.
    CloseHandle(open);
    std::vector<String> files = folder.Files();
    std::sort(files.begin(), files.end());
    // Only wu1A2B.tmp is gone.
    EXPECT_EQ(files, (std::vector<String>{L"other.tmp", L"wu3C4D.tmp"}));
}

// ---- without a TargetFolder: a fresh folder of its own for each download

class WebUpdateDownloadFolder : public WebUpdateCheck {
protected:
    // An empty target folder sends each download to a folder of its own.
    WebUpdateDownloadFolder() { wu.SetTargetFolder(String()); }
};

TEST_F(WebUpdateDownloadFolder, EachDownloadGetsAFreshFolderThatGoesWithAFailure) {
    const std::string program = ReadFileBytes(ProgramFolder() + L"RecordCommandLine.exe");
    ASSERT_GT(program.size(), 1000u);
    const std::string payload = Payload(5000);
    TTestReply slow = TTestReply::Page(Payload(20000));
    slow.Slow = true;
    struct Case {
        const char* Name;
        TTestReply Download;
        TWuUpdateOptions Options;
        bool Cancel;
        bool Kept;  // the folder and the download stay
        const char* LastEvent;
    };
    const Case cases[] = {
        {"downloaded", TTestReply::Page(payload), {}, false, true, "AfterDownload"},
        {"downloaded and started", TTestReply::Page(program), {uoRunUpdate}, false, true, "AfterDownload"},
        {"not found", TTestReply::WithStatus(404, "<html>404</html>"), {}, false, false, "AfterDownload"},
        {"cut short", TTestReply::Page(payload, TTestReply::Larger), {}, false, false, "AfterDownload"},
        {"not a program", TTestReply::Page("\x1f\x8b\x08\x00gzip-data"), {uoRunUpdate}, false, false, "CannotExecute"},
        {"cancelled", slow, {}, true, false, "AfterDownload"},
    };
    server.Set("/folhavida/update.htm", TTestReply::Page(UpdatePage("2.0")));
    // The prefix every download folder of this process is expected to start with: the temporary
    // directory, wudownload-, the process id and a dash.
    const String ours = GetTempDirectory() + L"wudownload-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::vector<String> folders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        server.Set("/setup.exe", c.Download);
        wu.SetOptions(c.Options);
        recorder.CancelInDownload = c.Cancel;
        recorder.Events.clear();
        // The result is not checked here; each row is judged by its last event and what stays on
        // disk.
        wu.CheckAndUpdate();
        // Frees a held slow reply so the next row starts clean.
        server.Release();
        const String file = wu.LocalFile();
        const String made = ExtractFilePath(file);
        EXPECT_EQ(ExtractFileName(file), L"setup.exe");
        // rfind from position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(made.rfind(ours, 0), 0u) << "not in a download folder of this process: " << Utf8(file);
        // A folder already used in an earlier row would count 1.
        EXPECT_EQ(std::count(folders.begin(), folders.end(), made), 0) << "a folder is never reused";
        folders.push_back(made);
        EXPECT_EQ(recorder.Events.back(), c.LastEvent);
        // Failed, cancelled and unstartable downloads take their folder with them; the successful
        // ones keep it.
        EXPECT_EQ(DirectoryExists(made), c.Kept) << Utf8(made);
        if (c.Kept) {
            // The run row stored the helper program, the others the payload.
            EXPECT_TRUE(ReadFileBytes(file) == (c.Options.Contains(uoRunUpdate) ? program : payload)) << "the bytes sent";
        }
        if (c.Options.Contains(uoRunUpdate) && c.Kept) {
            EXPECT_TRUE(WaitForFile(file + L".ran")) << "the download ran from its folder";
        }
    }
    EXPECT_FALSE(FileExists(ProgramFolder() + L"setup.exe")) << "nothing lands beside the program";
    // Cleanup waits for any program started from its folder to end.
    for (const String& f : folders) EXPECT_TRUE(RemoveWhenFree(f)) << Utf8(f);
}

// ---- the transfer on its own, against each fault of the server

class WebUpdateTransfer : public WebUpdateCheck {};

// Each fault is tried twice: read into memory, where a missing length is allowed, and into a file,
// where it is required.
TEST_F(WebUpdateTransfer, ServerFaultsTable) {
    const std::string body = Payload(3000);
    struct Case {
        const char* Name;
        TTestReply Reply;
        bool PageOk;  // memory mode, no length required
        bool FileOk;  // file mode, length required
    };
    const Case cases[] = {
        {"normal", TTestReply::Page(body), true, true},
        {"no Content-Length", TTestReply::Page(body, TTestReply::NoLength), true, false},
        {"length larger than the body, then closed", TTestReply::Page(body, TTestReply::Larger), false, false},
        {"length smaller than the body", TTestReply::Page(body, TTestReply::Smaller), false, false},
        {"length that is no number", TTestReply::Page(body, TTestReply::NotANumber), false, false},
        {"404", TTestReply::WithStatus(404, body), false, false},
        {"500", TTestReply::WithStatus(500, body), false, false},
        {"empty body", TTestReply::Page(""), false, false},
        {"empty body without length", TTestReply::Page("", TTestReply::NoLength), false, false},
        {"HTTP redirect", TTestReply::Redirect("/target"), true, true},
    };
    server.Set("/target", TTestReply::Page(body));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        server.Set("/x", c.Reply);
        const String target = folder / L"file.bin";
        // Written before each row, so a failed file transfer can be seen to leave the old bytes.
        WriteFileBytes(target, "old");

        recorder.Events.clear();
        // Memory mode: both flags off and no target file.
        wu.HttpGet(L"http://127.0.0.1/x", L"", L"", false, false, L"");
        EXPECT_EQ(wu.TransferOk(), c.PageOk);
        EXPECT_EQ(recorder.Joined().find("DownloadError") != std::string::npos, !c.PageOk) << recorder.Joined();

        recorder.Events.clear();
        // File mode with the target named; on failure the target keeps old.
        wu.HttpGet(L"http://127.0.0.1/x", L"", L"", true, true, target);
        EXPECT_EQ(wu.TransferOk(), c.FileOk);
        EXPECT_EQ(recorder.Joined().find("DownloadError") != std::string::npos, !c.FileOk) << recorder.Joined();
        const std::string stored = ReadFileBytes(target);
        if (c.FileOk) {
            EXPECT_EQ(stored, body);
        } else {
            EXPECT_EQ(stored, "old");
        }
        // Only file.bin remains: no temporary file is left whatever the outcome.
        EXPECT_EQ(folder.Files().size(), 1u) << "no partial file stays behind";
    }
}

TEST_F(WebUpdateTransfer, ThePageIsReadIntoLinesWithProgressPerBlock) {
    // 7 + 2 + 7 + 1 + 7 = 24 characters of text plus 3000 x's make 3024 bytes, split at both the
    // CRLF and the lone LF into 3 lines.
    server.Set("/p", TTestReply::Page("linha 1\r\nlinha 2\nlinha 3" + std::string(3000, 'x')));
    wu.HttpGet(L"/p", L"", L"", false, false, L"");  // no host: the page address's host
    ASSERT_TRUE(wu.TransferOk());
    ASSERT_EQ(wu.PageLines().size(), 3u);
    EXPECT_EQ(wu.PageLines()[1], L"linha 2");
    EXPECT_EQ(wu.DownloadedSize(), 3024);
    EXPECT_EQ(wu.TotalSize(), 3024);
    // With blocks of at most 1025 bytes, 3024 bytes need at least 3: 1025, 1025 and 974.
    ASSERT_GE(recorder.Blocks.size(), 3u) << "blocks of at most 1025 bytes";
    EXPECT_EQ(recorder.Blocks.back(), std::make_pair(3024, 3024));
    // Each block reports the full 3024 as its total.
    for (const auto& [total, done] : recorder.Blocks) EXPECT_EQ(total, 3024);
}

TEST_F(WebUpdateTransfer, AnOversizedPageIsRefused) {
    // One byte over the limit, with the length sent by the server.
    server.Set("/big", TTestReply::Page(std::string(static_cast<size_t>(TWebUpdate::MaxPageBytes) + 1, 'x')));
    wu.HttpGet(L"/big", L"", L"", false, false, L"");
    EXPECT_FALSE(wu.TransferOk());
    // Without a length the size is learned only while reading.
    server.Set("/big", TTestReply::Page(std::string(static_cast<size_t>(TWebUpdate::MaxPageBytes) + 5000, 'x'),
                                        TTestReply::NoLength));
    wu.HttpGet(L"/big", L"", L"", false, false, L"");
    EXPECT_FALSE(wu.TransferOk());
    // Reading stops within one block after the limit is passed.
    EXPECT_LE(wu.DownloadedSize(), TWebUpdate::MaxPageBytes + 1025);
}

TEST_F(WebUpdateTransfer, ARefusedPortFailsWithTheErrorEvent) {
    // A port on which nothing accepts connections.
    wu.SetHTTPPort(TTestHttpServer::RefusedPort());
    wu.HttpGet(L"/x", L"", L"", false, false, L"");
    EXPECT_FALSE(wu.TransferOk());
    EXPECT_EQ(recorder.Joined(), "DownloadError");
}

TEST_F(WebUpdateTransfer, CancelDuringASlowPageEndsWithoutAnEvent) {
    TTestReply slow = TTestReply::Page(Payload(20000));
    slow.Slow = true;
    server.Set("/slow", slow);
    // The recorder cancels in the first Download event.
    recorder.CancelOnFirstBlock = true;
    wu.HttpGet(L"/slow", L"", L"", false, false, L"");
    EXPECT_FALSE(wu.TransferOk());
    // The cancel is silent: the Download event alone, no DownloadError.
    EXPECT_EQ(recorder.Joined(), "Download");
    EXPECT_LT(wu.DownloadedSize(), 20000);
}

TEST(WebUpdateComponent, Defaults) {
    TLocal<TWebUpdate> wu(nullptr);
    // The version is read-only: setting it changes nothing.
    EXPECT_EQ(wu.Version(), L"1.21");
    wu.SetVersion(L"9.9");
    EXPECT_EQ(wu.Version(), L"1.21");
    EXPECT_EQ(wu.ProductInfo()->URL(), L"http://");
    EXPECT_EQ(wu.ProductInfo()->Version(), L"1.0");
    EXPECT_EQ(wu.HTTPPort(), 80u);
    EXPECT_EQ(wu.Options(), (TWuUpdateOptions{uoRunUpdate, uoTerminate}));
    EXPECT_EQ(wu.TagInfo()->Version(), L"wuVersion");
    EXPECT_EQ(wu.InfoCaption()->CheckForUpdate(), L"C&heck for updates in the future");
    // An address that already names the scheme, in either letter case, is kept as given.
    wu.ProductInfo()->SetURL(L"HTTP://h/u.htm");
    EXPECT_EQ(wu.ProductInfo()->URL(), L"HTTP://h/u.htm");
    wu.ProductInfo()->SetURL(L"h/u.htm");
    EXPECT_EQ(wu.ProductInfo()->URL(), L"http://h/u.htm");
}

}  // namespace
