/*
 * Makes fresh download folders under the temporary folder, each named "wudownload-<pid>-<n>", and
 * removes them again. CreateDownloadFolder builds names from this process's id and a counter that
 * rises across calls. Entries lists a folder, and both removers walk that list.
 * RemoveDownloadFolders uses MakerOf to read the maker's pid from each matching name and IsRunning
 * to spare the folders of makers that still run.
 */
#include "webupdate/DownloadFolder.h"

#include <cwchar>
#include <vector>

#include "framework/rtl/FileUtils.h"
#include "framework/rtl/UniqueHandle.h"
#include "framework/rtl/WinApi.h"

namespace {

const String Prefix = L"wudownload-";

using UniqueFind = UniqueHandle<HANDLE, ReleaseBy<&FindClose>>;

// The names in folder (without "." and ".."), each with its attributes.
std::vector<WIN32_FIND_DATAW> Entries(const String& folder, const String& pattern) {
    std::vector<WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW found{};
    // folder must already end with a delimiter, because the pattern is appended directly; both
    // callers pass such a path.
    const HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    const UniqueFind owner(search);
    do {
        if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) entries.push_back(found);
    } while (FindNextFileW(search, &found));
    return entries;
}

// The pid in "wudownload-<pid>-<n>"; 0 when the name is not one of ours.
DWORD MakerOf(const wchar_t* name) {
    if (wcsncmp(name, Prefix.c_str(), Prefix.size()) != 0) return 0;
    const wchar_t* digits = name + Prefix.size();
    wchar_t* end = nullptr;
    const unsigned long pid = wcstoul(digits, &end, 10);
    // Only "<digits>-<something>" after the prefix passes. "wudownload-1234-5" gives 1234, but
    // "wudownload-1234", "wudownload-1234-" and "wudownload-x-1" all give 0.
    if (end == digits || *end != L'-' || end[1] == L'\0') return 0;
    return static_cast<DWORD>(pid);
}

bool IsRunning(DWORD pid) {
    // This process's own folders always count as in use, so a sweep never removes them.
    if (pid == GetCurrentProcessId()) return true;
    const UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    // One we may not open runs all the same.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended. Any OpenProcess
    // failure other than access denied counts as ended.
    return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace

String CreateDownloadFolder() {
    const String temp = GetTempDirectory();
    if (temp.empty()) return String();
    const String stem = temp + Prefix + std::to_wstring(GetCurrentProcessId()) + L"-";
    // A name taken (by an earlier check of this process, or by anyone) is never reused: its
    // content is not ours to trust.
    static unsigned counter = 0;
    // The counter keeps rising, so taken names are skipped and never retried. The 1000 attempts
    // only cap a single call.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const String folder = stem + std::to_wstring(++counter);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder + L"\\";
        // Only a name clash is retried; any other failure gives up with an empty path.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return String();
    }
    return String();
}

void RemoveDownloadFolder(const String& folder) {
    if (folder.empty()) return;
    const String path = IncludeTrailingPathDelimiter(folder);
    for (const WIN32_FIND_DATAW& entry : Entries(path, L"*")) {
        const String name = path + entry.cFileName;
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        // A link to a folder is removed with RemoveDirectoryW, which takes away the link and
        // leaves its target alone.
        if (isFolder && !isLink) {
            RemoveDownloadFolder(name);
        } else if (isFolder) {
            RemoveDirectoryW(name.c_str());
        } else {
            // The read-only flag is cleared first, because DeleteFileW refuses read-only files.
            // Failures are ignored, so a file in use stays, and the removal below then fails too.
            SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(name.c_str());
        }
    }
    RemoveDirectoryW(path.c_str());
}

void RemoveDownloadFolders() {
    const String temp = GetTempDirectory();
    if (temp.empty()) return;
    for (const WIN32_FIND_DATAW& entry : Entries(temp, Prefix + L"*")) {
        // Plain files and links are skipped even when their names match.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            continue;
        const DWORD maker = MakerOf(entry.cFileName);
        if (maker != 0 && !IsRunning(maker)) RemoveDownloadFolder(temp + entry.cFileName);
    }
}
