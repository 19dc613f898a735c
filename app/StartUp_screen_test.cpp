#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/MainForm.h"
#include "app/Splash.h"
#include "framework/classes/ComponentResource.h"
#include "framework/controls/ComCtrls.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Hooks.h"
#include "framework/forms/Forms.h"
#include "framework/forms/HintWindow.h"
#include "framework/rtl/WinApi.h"
#include "report/previewwindow/QRStandardPreview.h"
#include "report/printer/QRPrinter.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/testing/FirstShowing.h"
#include "testing/ControlTestSupport.h"

namespace {

// The splash as a window of this process, or null when there is none.
Tsplash* SplashOnScreen() {
    HWND window = FindWindowW(L"Tsplash", nullptr);
    return window != nullptr && IsWindowVisible(window) ? dynamic_cast<Tsplash*>(FindControl(window))
                                                        : nullptr;
}

BOOL CALLBACK AddThreadWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::set<HWND>*>(windows)->insert(window);
    return TRUE;
}

bool IsComboDropList(HWND window) {
    wchar_t name[16]{};
    return GetClassNameW(window, name, 16) > 0 && std::wstring(name) == L"ComboLBox";
}

// The top-level windows of this thread that answer the skin engine's query with 1: skinned. A
// combo box's drop-down list is a top-level window too, skinned with its combo box (its scroll
// bar's skin answers), not by activation.
std::set<HWND> SkinnedWindows() {
    std::set<HWND> all, skinned;
    EnumThreadWindows(GetCurrentThreadId(), &AddThreadWindow, reinterpret_cast<LPARAM>(&all));
    for (HWND window : all)
        if (!IsComboDropList(window) && SendMessageW(window, CM_SKINQUERY, 0, 0) == 1) skinned.insert(window);
    return skinned;
}

}  // namespace

TEST(StartUp, SplashShowsEachStageWhileItsFormsAreCreated) {
    std::vector<int> seen;
    auto logProgress = [&] {
        Tsplash* splash = SplashOnScreen();
        seen.push_back(splash != nullptr ? splash->Progresso->Position() : -1);
    };
    RunStartUp({{25, {logProgress, logProgress}}, {50, {logProgress}}, {75, {logProgress}}});
    EXPECT_EQ(seen, (std::vector<int>{25, 25, 50, 75}));
    EXPECT_EQ(SplashOnScreen(), nullptr) << "the splash is gone once start-up is done";
}

TEST(StartUp, SplashGoesAlsoWhenAFormCannotBeCreated) {
    EXPECT_THROW(RunStartUp({{25, {[] { throw EResNotFound(L"Resource TForm1 not found"); }}}}), EResNotFound);
    EXPECT_EQ(SplashOnScreen(), nullptr);
}

TEST(StartUp, TheProgramsFormsAreCreatedInTheFixedOrderBehindTheSplash) {
    // Each creation runs as the program runs it; what the application gained by it is recorded
    // with the progress the splash showed.
    std::vector<std::pair<int, String>> created;
    auto stages = FolhavidaStartUpStages();
    for (TStartUpStage& stage : stages) {
        for (auto& create : stage.Forms) {
            create = [&created, real = create] {
                const int before = Application().ComponentCount();
                real();
                Tsplash* splash = SplashOnScreen();
                // Not the hint window: the main window's hint component gives the application
                // one of its own kind while the main window is read.
                for (int i = before; i < Application().ComponentCount(); ++i)
                    if (dynamic_cast<THintWindow*>(Application().Components(i)) == nullptr)
                        created.emplace_back(splash != nullptr ? splash->Progresso->Position() : -1,
                                             Application().Components(i)->ClassName());
            };
        }
    }
    RunStartUp(stages);
    const std::vector<std::pair<int, String>> expected = {{25, L"TForm1"},     {25, L"Tsobre"},   {25, L"Timpressao"},
                                                          {25, L"Tfrm_salvar"}, {50, L"Tfrm_foto"}, {75, L"TCurriculo"}};
    EXPECT_EQ(created, expected);
    EXPECT_EQ(Application().MainForm(), Form1) << "the main window comes first";
    std::vector<int> progress;
    for (const TStartUpStage& stage : stages) progress.push_back(stage.Progress);
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75}));
    Application().DestroyComponents();
}

TEST(StartUp, SplashPictureAndBar) {
    TLocal<Tsplash> splash(nullptr);
    EXPECT_EQ(splash.ClientWidth(), 250);
    EXPECT_EQ(splash.ClientHeight(), 198);
    EXPECT_EQ(splash.BorderStyle(), bsNone);
    EXPECT_EQ(splash.Image1->Picture()->Width(), 252);
    EXPECT_EQ(splash.Image1->Picture()->Height(), 201);
    EXPECT_EQ(splash.Progresso->Max(), 100);
}

// The skin component is read with the main window as start-up creates it, so it loads after the
// splash is up. From then on exactly the windows that get activated are skinned; the splash,
// activated before, is not.
TEST(StartUp, ExactlyTheWindowsActivatedAfterTheMainWindowIsReadAreSkinned) {
    std::vector<HWND> activated;  // since the component loaded
    std::unique_ptr<THookSubscription> watch;
    auto stages = FolhavidaStartUpStages();
    stages.front().Forms.front() = [&, createMain = stages.front().Forms.front()] {
        createMain();
        watch = std::make_unique<THookSubscription>(hkCbt, Form1, [&activated](THookCall& call) {
            // (A null window: no window takes the activation.)
            if (call.Code == HCBT_ACTIVATE && call.WParam != 0) activated.push_back(reinterpret_cast<HWND>(call.WParam));
        });
    };
    HWND splash = nullptr;
    bool splashSkinned = true;
    stages.back().Forms.push_back([&] {
        Tsplash* shown = SplashOnScreen();
        ASSERT_NE(shown, nullptr);
        splash = shown->Handle();
        splashSkinned = SendMessageW(splash, CM_SKINQUERY, 0, 0) == 1;
    });
    RunStartUp(stages);
    EXPECT_FALSE(splashSkinned) << "the splash was skinned";
    ASSERT_NE(SkinManager(), nullptr) << "the skin component started no manager";
    EXPECT_TRUE(SkinManager()->Active());
    EXPECT_EQ(SkinManager()->SkinFormCount(), 0) << "a window was skinned before any was activated";

    // As the message loop starts: the main window is shown, and later the about box.
    Application().MainForm()->Show();
    EXPECT_TRUE(PumpUntil([] { return SkinnedWindows().count(Form1->Handle()) == 1; })) << "the main window was not skinned";
    EXPECT_TRUE(PumpUntil([] {
        const TSkinnedWindow* main = SkinManager()->FindSkinForm(Form1->Handle());
        return main != nullptr && main->SkinState() == ssRunning;
    }));
    std::set<HWND> all;
    EnumThreadWindows(GetCurrentThreadId(), &AddThreadWindow, reinterpret_cast<LPARAM>(&all));
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](HWND window) {
        return IsComboDropList(window) && SendMessageW(window, CM_SKINQUERY, 0, 0) == 1;
    })) << "the main window's combo boxes were not skinned";
    RedrawWindow(Form1->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveScreenshot(*WindowImage(Form1->Handle()), L"main");
    for (int tab : {1, 4}) {  // Experiências Profissionais (a page control inside), Foto
        Form1->PageControl1->SetActivePageIndex(tab);
        RedrawWindow(Form1->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        SaveScreenshot(*WindowImage(Form1->Handle()), L"tab" + std::to_wstring(tab));
    }
    sobre->Show();
    EXPECT_TRUE(PumpUntil([] { return SkinnedWindows().count(sobre->Handle()) == 1; })) << "the about box was not skinned";
    const std::set<HWND> activatedSet(activated.begin(), activated.end());
    EXPECT_EQ(SkinnedWindows(), activatedSet);
    EXPECT_EQ(activatedSet, (std::set<HWND>{Form1->Handle(), sobre->Handle()}));
    EXPECT_EQ(activatedSet.count(splash), 0u);
    sobre->Hide();
    watch.reset();
    Application().DestroyComponents();
}

// The program's window is seen once, in its skin and at its final size: it is skinned before it
// is first shown, and its activation then skins nothing again.
TEST(StartUp, TheMainWindowFirstAppearsInItsSkinAtTheSizeItKeeps) {
    RunStartUp(FolhavidaStartUpStages());
    ASSERT_NE(Form1, nullptr);
    const HWND main = Form1->Handle();
    TFirstShowingWatch watch(main);
    ShowMainWindow();
    EXPECT_TRUE(PumpUntil([&] {
        const TSkinnedWindow* skinned = SkinManager()->FindSkinForm(main);
        return skinned != nullptr && skinned->SkinState() == ssRunning && GetForegroundWindow() == main;
    })) << "the main window was not skinned and in front";
    PumpMessages();
    ASSERT_TRUE(watch.Shown());
    EXPECT_EQ(watch.SkinDoneBeforeShown(), 1) << "shown before its skinning was done";
    EXPECT_EQ(watch.SkinDone(), 1) << "skinned once";
    RECT now{};
    GetWindowRect(main, &now);
    const RECT& first = watch.VisibleBounds();
    EXPECT_EQ(first.right - first.left, now.right - now.left) << "the width changed after the window appeared";
    EXPECT_EQ(first.bottom - first.top, now.bottom - now.top) << "the height changed after the window appeared";
    EXPECT_EQ(Form1->ClientWidth(), 506);
    EXPECT_EQ(Form1->ClientHeight(), 431);
    SaveScreenshot(*ScreenImage(main));
    Application().DestroyComponents();
}

// A report preview appears once, in its skin: it is skinned before it is first shown (and so laid
// out and painted once, in the skin's frame), and its activation then skins nothing again.
TEST(StartUp, AReportPreviewFirstAppearsInItsSkin) {
    RunStartUp(FolhavidaStartUpStages());
    ShowMainWindow();
    ASSERT_TRUE(PumpUntil([] {
        const TSkinnedWindow* main = SkinManager()->FindSkinForm(Form1->Handle());
        return main != nullptr && main->SkinState() == 1;
    }));
    SkinPreviewsBeforeShowing();
    // CM_SKINDONE sent to a preview window before it was first shown, and in all.
    int doneBeforeShown = -1, done = 0;
    THookSubscription watch(hkCallWndProc, nullptr, [&](THookCall& call) {
        const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(call.LParam);
        wchar_t name[32]{};
        if (GetClassNameW(sent.hwnd, name, 32) == 0 || std::wstring(name) != L"TQRStandardPreview") return;
        if (sent.message == CM_SKINDONE) ++done;
        const bool shown = (sent.message == WM_SHOWWINDOW && sent.wParam != 0) ||
                           (sent.message == WM_WINDOWPOSCHANGED &&
                            (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_SHOWWINDOW) != 0);
        if (shown && doneBeforeShown < 0) doneBeforeShown = done;
    });
    TQRPrinter printer(nullptr);
    TLocal<TQRStandardPreviewInterface> factory(nullptr);
    auto* preview = dynamic_cast<TCustomForm*>(factory.Show(printer));
    SetPreviewBeforeShowing(nullptr);
    ASSERT_NE(preview, nullptr);
    const HWND window = preview->Handle();
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window; })) << "the preview did not come to the front";
    PumpMessages();
    EXPECT_EQ(doneBeforeShown, 1) << "shown before its skinning was done";
    EXPECT_EQ(done, 1) << "skinned once";
    EXPECT_TRUE(IsZoomed(window));
    SaveScreenshot(*ScreenImage(window), L"preview");
    preview->Close();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "the preview stayed";
    Application().DestroyComponents();
}
