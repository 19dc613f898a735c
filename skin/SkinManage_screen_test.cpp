/*
 * Tests the skin manager against a probe skin loaded from a buffer. The fixture's window factory
 * hands the manager a TStandInLink over a TStandInSkinForm in place of a real skinned-window
 * object, so each manager call lands in log_ by name and CM_SKINQUERY answers 1 while the object
 * holds its window. The cases cover which windows are accepted, skinning on activation, scoping a
 * refresh to one skin component, the popup-menu window's background, and unskinning or freeing
 * when a component, a form or a window goes. The last test switches to the real MakeSkinForm
 * factory.
 */
#include "skin/SkinManage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Forms.h"
#include "skin/SkinData.h"
#include "skin/SkinForm.h"
#include "skin/SkinPopMenu.h"
#include "skin/testing/ProbeSkin.h"
#include "testing/ControlTestSupport.h"

namespace {

// The MenuBackground row of the skin layout table: the probe skin's element number.
constexpr int kMenuBackgroundElement = 26;

// What the stand-ins for skinned windows were asked, in order, by window class.
struct TStandInLog {
    // Holds one entry per Note call, in call order; Count matches whole names, so Count("freed")
    // is 2 after two objects are destroyed.
    std::vector<std::string> Calls;
    int Count(const std::string& call) const { return static_cast<int>(std::count(Calls.begin(), Calls.end(), call)); }
};

// Stands in for the skinned window's object: answers CM_SKINQUERY while it holds the window, notes
// what the manager asks of it, and leaves the registry when freed, as the real one does.
class TStandInSkinForm : public TComponent {
    FV_CLASS(TStandInSkinForm, TComponent)
public:
    // The subclass answers CM_SKINQUERY itself with 1 and does not pass it on, so Query reads 1
    // exactly while the subclass is attached. Every other message is passed on first; after
    // WM_NCDESTROY, State becomes 6, which the link reports as SkinState.
    TStandInSkinForm(TComponent* owner, HWND window, TSkinData* skin, TStandInLog* log)
        : TComponent(owner), Window(window), Skin(skin), log_(log) {
        subclass_ = std::make_unique<TWindowSubclass>(window, this, [this](TChainedMessage& m) {
            if (m.Msg == CM_SKINQUERY) {
                m.Result = 1;
                return;
            }
            m.PassOn();
            if (m.Msg == WM_NCDESTROY) State = 6;
        });
        Note("attach");
    }
    // Leaving the registry here is what makes SkinFormCount drop as soon as the object is deleted,
    // for instance together with its owning form.
    ~TStandInSkinForm() override {
        Note("freed");
        if (TSkinManage* manager = SkinManager()) manager->RemoveSkinForm(Window, this);
    }
    void Note(const char* call) { log_->Calls.push_back(call); }
    // Dropping the subclass makes the window stop answering CM_SKINQUERY, so Query returns 0 after
    // Unskin or Unhook.
    void Release() { subclass_.reset(); }

    HWND Window;
    TSkinData* Skin;
    int State = 0;

private:
    TStandInLog* log_;
    std::unique_ptr<TWindowSubclass> subclass_;
};

// The link the factory returns. It takes identity, skin and state from the form object and records
// each manager call by name. Unskin and Unhook both release the subclass and differ only in the
// name they log.
class TStandInLink : public TSkinnedWindow {
public:
    explicit TStandInLink(TStandInSkinForm& form) : form_(form) {}
    TComponent& Object() override { return form_; }
    HWND WindowHandle() const override { return form_.Window; }
    TSkinData* SkinData() const override { return form_.Skin; }
    int SkinState() const override { return form_.State; }
    void Unskin() override {
        form_.Note("Unskin");
        form_.Release();
    }
    void Unhook() override {
        form_.Note("Unhook");
        form_.Release();
    }
    void RefreshWindow() override { form_.Note("RefreshWindow"); }
    void ClearSysButtons() override { form_.Note("ClearSysButtons"); }
    void UpdateBorderMetrics() override { form_.Note("UpdateBorderMetrics"); }
    void ReskinColors() override { form_.Note("ReskinColors"); }
    void SkinChildWindow(HWND) override { form_.Note("SkinChildWindow"); }

private:
    TStandInSkinForm& form_;
};

struct TSkinChangedCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

// The tests read 1 as skinned and 0 as not skinned.
LRESULT Query(HWND window) { return SendMessageW(window, CM_SKINQUERY, 0, 0); }

// A top-level window of a class of this program (not a form).
UniqueWindow MakeRawWindow(const wchar_t* className, DWORD style, int width, int height, HWND parent = nullptr) {
    // The class is registered on every call; a name that is already registered keeps its first
    // registration. The window is placed at (40, 40) with the size given and is owned by the
    // returned UniqueWindow.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);  // fails harmlessly when registered
    return UniqueWindow(CreateWindowExW(0, className, L"", style, 40, 40, width, height, parent, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
}

class SkinManage : public ::testing::Test {
protected:
    // The application scope is created only when the test program has none, and the manager is
    // installed before SetUp uses it.
    SkinManage() {
        if (TApplicationScope::Current() == nullptr) scope_.emplace();
        InstallSkinManager();
    }

    // The main form owns the skin data. Each object the factory creates is owned by the component
    // passed to it, so that component's destruction frees the object.
    void SetUp() override {
        Application().CreateForm(main_);
        skin_ = new TSkinData(main_);
        const std::vector<Byte> packed = MakeProbeSkin();
        skin_->SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
        ASSERT_TRUE(skin_->LoadSkin());
        manager_ = &CreateSkinManager();
        manager_->AddSkinData(skin_);
        manager_->InstallHook();
        manager_->SetWindowFactory([this](HWND window, const String&, TSkinData& skin, TWinControl* form) {
            auto* object = new TStandInSkinForm(form, window, &skin, &log_);
            return std::unique_ptr<TSkinnedWindow>(std::make_unique<TStandInLink>(*object));
        });
    }

    // As after the first activation with skinning on.
    void StartSkinning() {
        // State 1 together with Active is what the later checks on State() expect after skinning
        // has started.
        manager_->SetState(1);
        manager_->SetActive(true);
    }

    TForm* NewForm(int tag = 0) {
        TForm* form = nullptr;
        Application().CreateForm(form);
        form->SetTag(tag);
        form->SetBounds(60, 60, 300, 200);
        return form;
    }

    TStandInLog log_;  // outlives the scope, whose end frees the stand-ins
    TForm* main_ = nullptr;
    TSkinData* skin_ = nullptr;
    TSkinManage* manager_ = nullptr;
    std::optional<TApplicationScope> scope_;  // when the test program made none
};

// SkinWindow returns true only when it skins the window on that call. Each case therefore accepts
// either that result or an earlier skinning by the hook, then checks that the count grew by one,
// that the window answers the query, and that a second call is refused.
TEST_F(SkinManage, SkinsOnlyTheWindowsItsRulesAccept) {
    StartSkinning();
    std::vector<UniqueWindow> windows;
    struct TCase {
        const char* Name;
        std::function<HWND()> Make;
        bool Skinned;
    };
    const TCase cases[] = {
        {"a sizeable form", [&] { TForm* f = NewForm(); f->Show(); return f->Handle(); }, true},
        {"a form tagged 99", [&] { TForm* f = NewForm(99); f->Show(); return f->Handle(); }, false},
        {"a \"Preview\" class with xoPreview",
         [&] {
             // The option is changed before the window exists. The next case clears it and reuses
             // the same class name, so only the option differs between the two.
             skin_->SetOptions(skin_->Options() + TSkinOptions{xoPreview});
             windows.push_back(MakeRawWindow(L"TSkinTestPreviewWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100));
             return windows.back().get();
         },
         true},
        {"a \"Preview\" class without xoPreview",
         [&] {
             skin_->SetOptions(skin_->Options() - TSkinOptions{xoPreview});
             windows.push_back(MakeRawWindow(L"TSkinTestPreviewWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100));
             return windows.back().get();
         },
         false},
        {"a plain child",
         [&] {
             windows.push_back(MakeRawWindow(L"TSkinTestChild", WS_CHILD | WS_VISIBLE, 50, 50, main_->Handle()));
             return windows.back().get();
         },
         false},
        {"a zero-size window",
         [&] {
             // Zero width and height with no WS_VISIBLE; the rules are expected to refuse this
             // window.
             windows.push_back(MakeRawWindow(L"TSkinTestWindow", WS_POPUP, 0, 0));
             return windows.back().get();
         },
         false},
        {"the application window", [] { return Application().Handle(); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = manager_->SkinFormCount();
        const HWND window = c.Make();
        ASSERT_NE(window, nullptr);
        // The hook may have skinned it already when it was activated.
        const bool now = manager_->SkinWindow(window);
        EXPECT_EQ(now || manager_->FindSkinForm(window) != nullptr, c.Skinned);
        EXPECT_EQ(manager_->SkinFormCount(), before + (c.Skinned ? 1 : 0));
        EXPECT_EQ(Query(window), c.Skinned ? 1 : 0);
        EXPECT_FALSE(manager_->SkinWindow(window)) << "a window is skinned once";
    }
}

INT_PTR CALLBACK EmptyDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Only SetActive is called here, with no SetState. The watcher spots the dialog-class window
// "#32770", records its answer and posts a click on OK, which ends MessageBoxW with IDOK. The
// final check shows that State became 1 on its own.
TEST_F(SkinManage, SystemDialogsAreSkinnedWhenActivated) {
    manager_->SetActive(true);
    std::atomic<LRESULT> answer{-1};
    {
        TWindowWatcher watcher(L"#32770", [&answer](HWND box) {
            answer = Query(box);
            PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(MessageBoxW(nullptr, L"Currículo salvo.", L"Folhavida", MB_OK), IDOK);
        EXPECT_TRUE(watcher.Found());
    }
    EXPECT_EQ(answer, 1) << "the message box was not skinned";
    EXPECT_EQ(manager_->State(), 1);

    // A dialog made from a template in memory.
    alignas(4) WORD buffer[32] = {};
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
    dialog->cx = 120;
    dialog->cy = 60;
    const UniqueWindow window(
        CreateDialogIndirectW(GetModuleHandleW(nullptr), dialog, nullptr, &EmptyDialogProc));
    ASSERT_NE(window.get(), nullptr);
    // Skinning happens on activation, so the test brings the dialog to the front and pumps
    // messages until the registry has it.
    SetForegroundWindow(window.get());
    EXPECT_TRUE(PumpUntil([&] { return manager_->FindSkinForm(window.get()) != nullptr; }))
        << DescribeWindow(window.get()) << " was not skinned";
    EXPECT_EQ(Query(window.get()), 1);
}

// Before the first activation, saSkinAll starts no timer and skins nothing; it only sets Active.
// The form is skinned once it is activated, and that moves State from 0 to 1.
TEST_F(SkinManage, SkinAllBeforeTheFirstActivationOnlySwitchesOnAndTheFormIsSkinnedWhenActivated) {
    ASSERT_EQ(manager_->State(), 0);
    manager_->SetRequestingSkinData(skin_);
    manager_->SetAction(saSkinAll, kSkinActionDelay);
    EXPECT_FALSE(manager_->TimerEnabled());
    EXPECT_TRUE(manager_->Active());
    EXPECT_EQ(manager_->SkinFormCount(), 0);

    TForm* form = NewForm();
    form->Show();
    SetForegroundWindow(form->Handle());
    EXPECT_TRUE(PumpUntil([&] { return manager_->FindSkinForm(form->Handle()) != nullptr; }))
        << "the form was not skinned when activated";
    EXPECT_EQ(manager_->State(), 1);
    EXPECT_EQ(Query(form->Handle()), 1);
}

// The second component has form type sfDialog, so the shown form is not one of its windows. Its
// refresh must fire only its own OnSkinChanged and reach no window. Afterwards the requesting
// component is cleared and the timer stops.
TEST_F(SkinManage, ARefreshReachesOnlyTheWindowsOfTheRequestingComponentThenFiresItsEvent) {
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    auto* unused = new TSkinData(main_);
    unused->SetSkinFormtype(sfDialog);
    manager_->AddSkinData(unused);
    TSkinChangedCounter unusedChanged, usedChanged;
    unused->OnSkinChanged = TNotifyEvent(&unusedChanged, &TSkinChangedCounter::Changed);
    skin_->OnSkinChanged = TNotifyEvent(&usedChanged, &TSkinChangedCounter::Changed);
    log_.Calls.clear();

    manager_->SetRequestingSkinData(unused);
    manager_->SetAction(saRefresh, 1);
    EXPECT_TRUE(manager_->TimerEnabled());
    EXPECT_TRUE(PumpUntil([&] { return unusedChanged.Count == 1; }));
    EXPECT_EQ(log_.Calls, std::vector<std::string>{}) << "a window of another component was refreshed";
    EXPECT_EQ(manager_->RequestingSkinData(), nullptr);
    EXPECT_FALSE(manager_->TimerEnabled());

    manager_->SetRequestingSkinData(skin_);
    manager_->SetAction(saRefresh, 1);
    EXPECT_TRUE(PumpUntil([&] { return usedChanged.Count == 1; }));
    // The three calls to the form's object must come in this order; RefreshWindow is not among
    // them.
    EXPECT_EQ(log_.Calls, (std::vector<std::string>{"ClearSysButtons", "UpdateBorderMetrics", "ReskinColors"}));
    EXPECT_EQ(unusedChanged.Count, 1);
}

// The manager reads what it finds on the open popup-menu window from a timer inside the menu's loop.
struct TMenuProbe {
    HWND Menu = nullptr;
    LRESULT Answer = -1;
    std::optional<TProbePixel> TopLeft, BottomRight;
    static inline TMenuProbe* current = nullptr;

    static BOOL CALLBACK FindMenu(HWND window, LPARAM param) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (IsWindowVisible(window) && wcscmp(name, L"#32768") == 0) {
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND owner, UINT, UINT_PTR id, DWORD) {
        HWND menu = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindMenu, reinterpret_cast<LPARAM>(&menu));
        if (menu == nullptr || current == nullptr) return;
        KillTimer(owner, id);
        current->Menu = menu;
        current->Answer = Query(menu);
        UpdateWindow(menu);
        auto image = WindowImage(menu);
        SaveScreenshot(*image);
        current->TopLeft = DecodeProbeColour(ColorToRGB(image->Canvas().Pixels(1, 1)));
        current->BottomRight = DecodeProbeColour(ColorToRGB(image->Canvas().Pixels(image->Width() - 2, image->Height() - 2)));
        EndMenu();
    }
};

TEST_F(SkinManage, APopupMenuWindowIsSkinnedWithTheMenuBackgroundAndMenuKindEndsWithTheLastPopup) {
    StartSkinning();
    // MenuKind is set to a non-zero kind beforehand, so the final check shows it was reset once
    // the last popup closed.
    manager_->SetMenuKind(1);
    TForm* form = NewForm();
    form->Show();
    SetForegroundWindow(form->Handle());
    PumpMessages();
    const UniqueMenu menu(CreatePopupMenu());
    AppendMenuW(menu.get(), MF_STRING, 1, L"Abrir");
    AppendMenuW(menu.get(), MF_STRING, 2, L"Salvar");
    TMenuProbe probe;
    TMenuProbe::current = &probe;
    constexpr UINT_PTR kProbeTimer = 77;
    SetTimer(form->Handle(), kProbeTimer, 50, &TMenuProbe::Tick);
    // With TPM_RETURNCMD nothing is sent to the form, and the probe's EndMenu closes the menu with
    // no choice made.
    TrackPopupMenu(menu.get(), TPM_RETURNCMD, 80, 80, 0, form->Handle(), nullptr);
    KillTimer(form->Handle(), kProbeTimer);
    TMenuProbe::current = nullptr;

    ASSERT_NE(probe.Menu, nullptr) << "no popup-menu window was seen";
    EXPECT_EQ(probe.Answer, 1);
    EXPECT_EQ(probe.TopLeft, (TProbePixel{kMenuBackgroundElement, 1, 1}));
    EXPECT_EQ(probe.BottomRight, (TProbePixel{kMenuBackgroundElement, 1, 5}));
    EXPECT_TRUE(PumpUntil([&] { return manager_->PopupMenuCount() == 0; }));
    EXPECT_EQ(manager_->MenuKind(), 0);
}

TEST_F(SkinManage, FreeingTheSkinComponentUnskinsItsWindows) {
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    ASSERT_EQ(Query(form->Handle()), 1);
    manager_->SetRequestingSkinData(skin_);

    // Unskinning happens inside the delete: the query, the registry and every manager reference to
    // the component are clear straight afterwards. The object is freed later, once messages are
    // pumped, after Unskin and RefreshWindow.
    delete skin_;
    skin_ = nullptr;
    EXPECT_EQ(Query(form->Handle()), 0);
    EXPECT_EQ(manager_->SkinFormCount(), 0);
    EXPECT_EQ(manager_->DefaultSkinData(), nullptr);
    EXPECT_EQ(manager_->RequestingSkinData(), nullptr);
    EXPECT_TRUE(manager_->SkinDataList().empty());
    EXPECT_TRUE(PumpUntil([&] { return log_.Count("freed") == 1; }));
    EXPECT_EQ(log_.Calls, (std::vector<std::string>{"attach", "Unskin", "RefreshWindow", "freed"}));
}

TEST_F(SkinManage, ASkinnedWindowsObjectIsFreedOnceWithItsFormOrPurgedAfterItsWindow) {
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    UniqueWindow raw = MakeRawWindow(L"TSkinTestWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100);
    ASSERT_TRUE(manager_->SkinWindow(raw.get()) || manager_->FindSkinForm(raw.get()) != nullptr);
    ASSERT_EQ(manager_->SkinFormCount(), 2);

    // The form owns its object, so the object is freed and unregistered during this delete,
    // without a purge.
    delete form;  // its object goes with it and leaves the registry
    EXPECT_EQ(log_.Count("freed"), 1);
    EXPECT_EQ(manager_->SkinFormCount(), 1);

    // A window that is simply destroyed leaves its object registered until PurgeForms runs. The
    // final pump and recount check that the object is freed only once.
    raw.reset();  // the window goes; its object waits for the next purge
    EXPECT_EQ(manager_->SkinFormCount(), 1);
    manager_->PurgeForms();
    EXPECT_EQ(manager_->SkinFormCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return log_.Count("freed") == 2; }));
    PumpMessages();
    EXPECT_EQ(log_.Count("freed"), 2);
}

}  // namespace

namespace {

TEST_F(SkinManage, AFormSkinnedForRealIsGivenBackWhenItsSkinComponentGoes) {
    manager_->SetWindowFactory(&MakeSkinForm);
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    // The real object starts through a posted message, so the test pumps until SkinState reports
    // 1.
    EXPECT_TRUE(PumpUntil([&] { return manager_->FindSkinForm(form->Handle())->SkinState() == 1; }))
        << "the start message was not handled";
    EXPECT_EQ(Query(form->Handle()), 1);

    delete skin_;
    skin_ = nullptr;
    EXPECT_EQ(manager_->SkinFormCount(), 0);
    // The query reads 0 straight after the delete and still reads 0 after pumping, so no pending
    // message skins the form again.
    EXPECT_EQ(Query(form->Handle()), 0);
    PumpMessages();
    EXPECT_EQ(Query(form->Handle()), 0);
}

}  // namespace
