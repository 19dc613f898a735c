// A thousand seeded random actions on Folhavida.exe, skin on: clicks, keys, menus, tabs, and its
// dialogs opened and closed often. The program runs from a copy in a folder of its own (no
// update.exe beside it: the update command only reports that), where everything it saves goes.
// FOLHAVIDA_RANDOM_SEED chooses other actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/rtl/UniqueHandle.h"
#include "testing/KeyInput.h"
#include "testing/ProgramStart.h"
#include "testing/RandomActions.h"
#include "testing/RemoteBuffer.h"

#include <commctrl.h>

namespace {

using testing_support::TRandomActions;

const wchar_t* const MainCaption = L"Folhavida 3.0 - Crie o seu currículo com facilidade!";

struct TMainSearch {
    DWORD Process;
    HWND Found;
};

BOOL CALLBACK MatchMainWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TMainSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->Process && IsWindowVisible(window) && TRandomActions::CaptionOf(window) == MainCaption) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

class FolhavidaRandomActions : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::OwnTemporaryFolder(L"fv-random-");
        ASSERT_TRUE(CopyFileW((testing_support::BuildProgramsFolder() + L"Folhavida.exe").c_str(), Program().c_str(), FALSE));
    }

    void TearDown() override {
        End();
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Program() const { return folder_ + L"\\Folhavida.exe"; }

    // Ends the running program, if any, and lets its handles go.
    void End() {
        if (process_.hProcess == nullptr) return;
        const UniqueKernelHandle thread(process_.hThread), process(process_.hProcess);
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        }
        process_ = PROCESS_INFORMATION{};
        window_ = nullptr;
    }

    bool Start(PROCESS_INFORMATION& process, HWND& window, std::string& error) {
        End();
        DWORD code = 0;
        if (!testing_support::StartProgram(Program(), folder_.c_str(), process_, code)) {
            error = "CreateProcessW failed with error " + std::to_string(code);
            return false;
        }
        TMainSearch search{process_.dwProcessId, nullptr};
        if (!TRandomActions::WaitFor([&] {
                search.Found = nullptr;
                EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&search));
                return search.Found != nullptr || WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
            }, 30000) || search.Found == nullptr) {
            error = "the main window did not show";
            return false;
        }
        window_ = search.Found;
        WaitForInputIdle(process_.hProcess, 10000);
        process = process_;
        window = window_;
        return true;
    }

    std::wstring folder_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The outer tab control of the main window: the topmost one.
HWND PageControl(HWND main) {
    HWND found = nullptr;
    LONG top = 0;
    for (HWND tabs = FindWindowExW(main, nullptr, nullptr, nullptr); tabs != nullptr;
         tabs = FindWindowExW(main, tabs, nullptr, nullptr)) {
        RECT r{};
        if (TRandomActions::ClassOf(tabs) == L"TPageControl" && IsWindowVisible(tabs) && GetWindowRect(tabs, &r) &&
            (found == nullptr || r.top < top)) {
            found = tabs;
            top = r.top;
        }
    }
    return found;
}

// Clicks a visible button of the main window, when it is usable.
std::string ClickMainButton(TRandomActions& d, const wchar_t* caption) {
    if (d.ActiveWindow() != d.MainWindow()) return "";
    HWND button = TRandomActions::FindChild(d.MainWindow(), L"TBitBtn", caption);
    if (!TRandomActions::ClickWindow(button)) return "";
    return TRandomActions::Narrow(caption);
}

void AddFolhavidaActions(TRandomActions& driver) {
    // A tab of the outer page control, clicked where it shows.
    driver.Add("switch tabs", 10, [](TRandomActions& d) -> std::string {
        if (d.ActiveWindow() != d.MainWindow()) return "";
        HWND tabs = PageControl(d.MainWindow());
        if (tabs == nullptr) return "";
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        if (count <= 0) return "";
        const int index = d.Below(count);
        RemoteBuffer buffer(d.Process(), sizeof(RECT));
        if (SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(buffer.Address())) == 0) return "";
        RECT r{};
        buffer.Read(&r, sizeof(r));
        POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        RECT client{};
        GetClientRect(tabs, &client);
        if (middle.x >= client.right - 40) return "";  // behind the scroll arrows
        ClientToScreen(tabs, &middle);
        TRandomActions::ClickAt(middle);
        return "tab " + std::to_string(index);
    });
    // The résumé: the style question, then the style form or the preview.
    driver.Add("generate", 8, [](TRandomActions& d) { return ClickMainButton(d, L"Gerar Curriculo!"); });
    driver.Add("save form", 5, [](TRandomActions& d) { return ClickMainButton(d, L"Salvar (QRP)"); });
    driver.Add("open dialog", 5, [](TRandomActions& d) { return ClickMainButton(d, L"Abrir (QRP)"); });
    driver.Add("photo dialog", 3, [](TRandomActions& d) { return ClickMainButton(d, L"Procurar uma Foto"); });
    driver.Add("webcam form", 3, [](TRandomActions& d) { return ClickMainButton(d, L"Usar a WebCam"); });
    // The menu bar's entries: Sobre (the about box) acts at once, Atualizar reports the missing updater.
    driver.Add("menu entry", 5, [](TRandomActions& d) -> std::string {
        if (d.ActiveWindow() != d.MainWindow()) return "";
        PressKey(VK_F10);
        const int entry = 1 + d.Below(2);
        for (int i = 0; i < entry; ++i) PressKey(VK_RIGHT);
        if (entry == 1) PressKey(VK_RETURN);
        return entry == 2 ? "F10 Right Right (Sobre)" : "F10 Right Enter (Atualizar)";
    });
    // The preview's tool bar: page moves, zoom, the page number, print, print setup, save and open;
    // its buttons sit at its left, in its first 600 pixels.
    driver.Add("preview tool bar", 15, [](TRandomActions& d) -> std::string {
        HWND preview = d.ActiveWindow();
        if (preview == nullptr || TRandomActions::ClassOf(preview) != L"TQRStandardPreview") return "";
        HWND bar = TRandomActions::FindChild(preview, L"TToolBar", nullptr);
        RECT r{};
        if (bar == nullptr || !GetWindowRect(bar, &r) || r.right <= r.left || r.bottom <= r.top) return "";
        const POINT point{r.left + d.Below(std::min(600L, r.right - r.left)), r.top + d.Below(r.bottom - r.top)};
        TRandomActions::ClickAt(point);
        return "at " + std::to_string(point.x - r.left) + "," + std::to_string(point.y - r.top);
    });
    // The save form saves into the folder it opens on, the driver's, before anything else moved it.
    driver.Add("save in the save form", 6, [](TRandomActions& d) -> std::string {
        HWND form = d.ActiveWindow();
        if (form == nullptr || TRandomActions::ClassOf(form) != L"Tfrm_salvar" || !d.Fresh(form)) return "";
        return TRandomActions::ClickWindow(TRandomActions::FindChild(form, L"TBitBtn", L"Salvar")) ? "Salvar" : "";
    });
}

TEST_F(FolhavidaRandomActions, AThousandRandomActionsNeitherCrashNorHangAndEveryWindowIsSkinned) {
    if (testing_support::InstalledPrinters() > 0)
        GTEST_SKIP() << "this machine has a printer: random clicks on the preview's print button would print on it";
    TRandomActions driver(
        testing_support::RandomSeed("FOLHAVIDA_RANDOM_SEED", 20261212), folder_,
        [this](PROCESS_INFORMATION& process, HWND& window, std::string& error) { return Start(process, window, error); },
        "FOLHAVIDA_RANDOM_SEED");
    driver.AddCommonActions();
    AddFolhavidaActions(driver);
    const std::string failure = driver.Run(1000);
    EXPECT_TRUE(failure.empty()) << failure;
}

}  // namespace
