// Starting a program of the build from an end-to-end test, the way Explorer would.
//
// Under Wine a new process now and then ends before it has run a line of its own: it happens about
// once in several thousand starts on a loaded machine, and CreateProcessW then fails. That start
// failure alone is tried once more, and the test's output says so (scripts/wine-run.sh does the
// same for the test programs themselves). A failure that repeats (a missing file, a bad folder)
// fails both attempts; a program that started and then went wrong is never started again.
#pragma once

#include <cstdio>
#include <string>

#include "framework/rtl/WinApi.h"

namespace testing_support {

// The folder of this test program, with its final backslash: the build's programs lie beside it.
inline std::wstring ThisProgramsFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder;
}

// The build's program folder, with its final backslash: Folhavida.exe and update.exe side by side,
// as installed. It lies in the build's root, as do the module folders that hold the test programs.
inline std::wstring BuildProgramsFolder() {
    const std::wstring relative = ThisProgramsFolder() + L"..\\bin\\";
    wchar_t full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::wstring(full) : relative;
}

// A folder of this process's own in the temporary folder (prefix and the process id; no final
// backslash), made when missing.
inline std::wstring OwnTemporaryFolder(const std::wstring& prefix) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Starts `program` (quoted, without arguments) in `folder` (nullptr: this process's). On failure
// returns false with `error` set to the last attempt's GetLastError.
inline bool StartProgram(const std::wstring& program, const wchar_t* folder, PROCESS_INFORMATION& started,
                         DWORD& error) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started = PROCESS_INFORMATION{};
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                           &started))
            return true;
        error = GetLastError();
        if (attempt == 1) {
            std::printf("e2e: Wine start failure: CreateProcessW failed with error %lu; starting the program once more\n",
                        static_cast<unsigned long>(error));
            std::fflush(stdout);
        }
    }
    return false;
}

}  // namespace testing_support
