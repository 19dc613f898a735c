// A process that a test program starts, or that Wine starts on its behalf (a COM surrogate, a
// service), may outlive the test and keep the standard handles it inherited. The runner must not
// wait for such a process: this program starts a copy of itself that keeps its output handles and
// lives on for two minutes, and passes at once. CTest gives it a time-out well below those two
// minutes, so a runner that waits for the child's handles to close fails this test.
#include "framework/rtl/WinApi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

const wchar_t kLingerArgument[] = L"--linger";
const DWORD kLingerMilliseconds = 120 * 1000;

// The child's whole life: it holds the inherited handles, writes once into them (so they are
// really in use) and sleeps.
int Linger()
{
    std::fputs("lingering child: still holding the test's output\n", stderr);
    std::fflush(stderr);
    Sleep(kLingerMilliseconds);
    return 0;
}

// Makes a standard handle inheritable; false when the process has none.
bool Inheritable(DWORD which, HANDLE& handle)
{
    handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    return SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) != 0;
}

}  // namespace

TEST(Harness, AChildThatOutlivesTheTestAndKeepsItsOutputDoesNotHoldTheTest)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    ASSERT_TRUE(Inheritable(STD_OUTPUT_HANDLE, startup.hStdOutput)) << "no standard output to hand on";
    ASSERT_TRUE(Inheritable(STD_ERROR_HANDLE, startup.hStdError)) << "no standard error to hand on";
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);

    wchar_t self[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" " + kLingerArgument;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                               &child))
        << "CreateProcessW failed, error " << GetLastError();
    // Still running a second later: the child outlives this test, whose runner must not wait for it.
    const DWORD waited = WaitForSingleObject(child.hProcess, 1000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_TIMEOUT)) << "the child ended before the test did";
}

int main(int argc, char** argv)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const bool linger = arguments != nullptr && count == 2 && std::wcscmp(arguments[1], kLingerArgument) == 0;
    LocalFree(arguments);
    if (linger) return Linger();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
