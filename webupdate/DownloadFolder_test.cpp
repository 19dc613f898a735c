// The download folders: each made fresh under the temporary folder, removed with what they hold,
// and those of earlier updates removed unless their maker still runs.
#include "webupdate/DownloadFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/rtl/FileUtils.h"
#include "framework/rtl/StringUtils.h"
#include "framework/rtl/UniqueHandle.h"
#include "framework/rtl/WinApi.h"

namespace {

void WriteFileBytes(const String& name, const std::string& bytes) {
    std::ofstream out(name.c_str(), std::ios::binary);
    out << bytes;
}

// Builds names by the same pattern as CreateDownloadFolder, so that the tests can predict them or
// plant look-alikes.
String FolderOf(DWORD pid, const String& rest) {
    return GetTempDirectory() + L"wudownload-" + std::to_wstring(pid) + rest;
}

// A process that has ended; its handle stays open, so that no other process takes its id.
UniqueKernelHandle EndedProcess(DWORD& pid) {
    const String program = ProgramFolder() + L"RecordCommandLine.exe";
    String commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // An empty handle tells the caller that the helper program could not be started.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return UniqueKernelHandle();
    const UniqueKernelHandle thread(process.hThread);
    UniqueKernelHandle owner(process.hProcess);
    // The wait is capped at 30 s. The handle stays open afterwards, so the ended process's id
    // stays reserved for the whole test.
    WaitForSingleObject(process.hProcess, 30000);
    DeleteFileW((program + L".ran").c_str());  // the mark it leaves
    // pid is set only on success, so a failed start leaves the caller's value untouched.
    pid = process.dwProcessId;
    return owner;
}

TEST(DownloadFolder, EachIsNewAndEmptyUnderTheTemporaryFolder) {
    const String first = CreateDownloadFolder(), second = CreateDownloadFolder();
    const String ours = FolderOf(GetCurrentProcessId(), L"-");
    EXPECT_EQ(first.rfind(ours, 0), 0u) << StringToUtf8(first);
    EXPECT_EQ(second.rfind(ours, 0), 0u) << StringToUtf8(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.back(), L'\\');
    EXPECT_TRUE(DirectoryExists(first));

    // A name someone else made first is skipped, not reused with what it holds.
    const String taken = ours + std::to_wstring(std::stoul(second.substr(ours.size())) + 1);
    ASSERT_TRUE(CreateDirectoryW(taken.c_str(), nullptr));
    WriteFileBytes(taken + L"\\setup.exe", "planted");
    const String third = CreateDownloadFolder();
    EXPECT_NE(third, taken + L"\\");
    EXPECT_TRUE(DirectoryExists(third));

    // taken has no trailing delimiter, so this also checks that RemoveDownloadFolder adds one.
    for (const String& folder : {first, second, taken, third}) {
        RemoveDownloadFolder(folder);
        EXPECT_FALSE(DirectoryExists(folder)) << StringToUtf8(folder);
    }
}

TEST(DownloadFolder, RemovedWithWhatItHolds) {
    const String folder = CreateDownloadFolder();
    ASSERT_FALSE(folder.empty());
    WriteFileBytes(folder + L"setup.exe", "x");
    WriteFileBytes(folder + L"setup.exe.ran", "x");
    ASSERT_TRUE(ForceDirectories(folder + L"inner\\deeper"));
    WriteFileBytes(folder + L"inner\\deeper\\a.dat", "x");
    WriteFileBytes(folder + L"locked.txt", "x");
    // A read-only file checks that removal clears the attribute before deleting.
    SetFileAttributesW((folder + L"locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    RemoveDownloadFolder(folder);
    EXPECT_FALSE(DirectoryExists(folder));
}

TEST(DownloadFolder, ThoseOfEarlierUpdatesGoButNotThoseOfARunningMaker) {
    DWORD ended = 0;
    const UniqueKernelHandle endedProcess = EndedProcess(ended);
    ASSERT_TRUE(endedProcess) << "cannot start RecordCommandLine.exe";
    struct Case {
        String Folder;
        bool Removed;
    };
    // The first two names are swept. The current pid counts as running. The others fail MakerOf:
    // no "-n" part, nothing after "-", no digits, or a different prefix.
    const Case cases[] = {
        {FolderOf(ended, L"-1"), true},
        {FolderOf(ended, L"-27"), true},
        {FolderOf(GetCurrentProcessId(), L"-900001"), false},  // this process runs
        {FolderOf(ended, L""), false},                         // not a name we make
        {FolderOf(ended, L"-"), false},
        {GetTempDirectory() + L"wudownload-x-1", false},
        {GetTempDirectory() + L"wudownloads-" + std::to_wstring(ended) + L"-1", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ForceDirectories(c.Folder)) << StringToUtf8(c.Folder);
        WriteFileBytes(c.Folder + L"\\setup.exe", "x");
    }
    // The sweep covers the whole temporary folder, so stale folders of other ended processes go as
    // well.
    RemoveDownloadFolders();
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryExists(c.Folder), !c.Removed) << StringToUtf8(c.Folder);
        // Clears away whatever the sweep kept, so that later runs start clean.
        RemoveDownloadFolder(c.Folder);
    }
}

}  // namespace
