/*
 * Tests TSkinManage against real windows on screen. The fixture makes a main form, loads the probe
 * skin into a TSkinData owned by that form, creates the manager and installs its hook. By default
 * the manager wraps each window it accepts in a TStandInSkinForm, whose TStandInLink writes every
 * call it gets into a shared TStandInLog; tests that need real skinning switch the factory to
 * MakeSkinForm first. Each test drives the manager through SetActive, SetState, SetAction and
 * SkinWindow, and pumps messages until the start that follows reaches ssRunning. Results are read
 * back through CM_SKINQUERY answers, window procedures, rectangles, subclass record counts and
 * probe-skin pixels, and the checks on modal dialogs and popup menus run from inside their own
 * loops.
 */
#include "skin/window/SkinManage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/classes/Reader.h"
#include "framework/controls/Hooks.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Forms.h"
#include "framework/rtl/StringUtils.h"
#include "skin/controls/SkinControl.h"
#include "skin/window/SkinControlRegistry.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinPopMenu.h"
#include "skin/testing/ProbeSkin.h"
#include "testing/ControlTestSupport.h"
#include "testing/Foreground.h"

#include <commdlg.h>  // after windows.h

namespace {

// The MenuBackground row of the skin layout table: the probe skin's element number.
constexpr int kMenuBackgroundElement = 26;

// What the stand-ins for skinned windows were asked, in order, by window class.
struct TStandInLog {
    // Every Note appends one entry, so both order and repeats are kept; tests compare the whole
    // vector or count a single name.
    std::vector<std::string> Calls;
    // Counts exact matches only; a name that was never noted gives 0.
    int Count(const std::string& call) const { return static_cast<int>(std::count(Calls.begin(), Calls.end(), call)); }
};

// Stands in for the skinned window's object: answers CM_SKINQUERY while it holds the window, notes
// what the manager asks of it, and leaves the registry when freed, as the real one does.
class TStandInSkinForm : public TComponent {
    FV_CLASS(TStandInSkinForm, TComponent)
public:
    // The window is subclassed at once, so CM_SKINQUERY answers 1 from construction on without
    // reaching the window's own procedure. Every other message is passed down the chain first, and
    // once WM_NCDESTROY has gone through, SkinState reports ssDestroyed.
    TStandInSkinForm(TComponent* owner, HWND window, TSkinData* skin, std::shared_ptr<TStandInLog> log)
        : TComponent(owner), Window(window), Skin(skin), log_(std::move(log)) {
        subclass_ = std::make_unique<TWindowSubclass>(window, this, [this](TChainedMessage& m) {
            if (m.Msg == CM_SKINQUERY) {
                m.Result = 1;
                return;
            }
            m.PassOn();
            // Checked after PassOn, so the state changes only after the rest of the chain has
            // handled the window's last message.
            if (m.Msg == WM_NCDESTROY) State = ssDestroyed;
        });
        // This is the first log entry of every object the factory makes.
        Note("attach");
    }
    // Notes "freed" before leaving the registry; RemoveSkinForm is given both the window and this
    // object, and the call is skipped when there is no manager. The subclass is destroyed after
    // this body, with the members.
    ~TStandInSkinForm() override {
        Note("freed");
        if (TSkinManage* manager = SkinManager()) manager->RemoveSkinForm(Window, this);
    }
    void Note(const char* call) { log_->Calls.push_back(call); }
    // After this the object no longer answers CM_SKINQUERY, because the subclass that answered it
    // is gone; this is why queries read 0 after Unskin or Unhook.
    void Release() { subclass_.reset(); }

    HWND Window;
    TSkinData* Skin;
    // Starts at ssAttached and is changed only by the subclass, to ssDestroyed. It never becomes
    // ssRunning, so the fixture's Running() stays false for these objects.
    int State = ssAttached;

private:
    std::shared_ptr<TStandInLog> log_;  // a stand-in may be freed after the test, with the scope
    std::unique_ptr<TWindowSubclass> subclass_;
};

// The link the manager holds for each window. Every query reads the TStandInSkinForm it refers to,
// and every action only records its name there; Unskin and Unhook also drop the subclass. It holds
// a reference, so it must not be used after that object is freed.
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
    // The child handle is ignored; only the call is recorded.
    void SkinChildWindow(HWND) override { form_.Note("SkinChildWindow"); }

private:
    TStandInSkinForm& form_;
};

// Target for OnSkinChanged: Changed ignores its sender and only counts the calls.
struct TSkinChangedCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

// Sent synchronously. A window whose chain does not handle the message reaches the default
// procedure, which returns 0, so 1 means skinned and 0 means not skinned.
LRESULT Query(HWND window) { return SendMessageW(window, CM_SKINQUERY, 0, 0); }

// A form class of its own, as each form of the programs is: its window class is "TPreviewTest".
class TPreviewTest : public TForm {
    FV_CLASS(TPreviewTest, TForm)
public:
    explicit TPreviewTest(TComponent* owner) : TForm(owner) {}
};

// Small test forms, read from descriptions as the programs' forms are.
const wchar_t* const kSizeableWithMenu =
    L"object SizeableForm: TForm\r\n"
    L"  Left = 60\r\n  Top = 60\r\n  BorderStyle = bsSizeable\r\n  Caption = 'Curr\u00edculo'\r\n"
    L"  ClientWidth = 300\r\n  ClientHeight = 200\r\n  Menu = MainMenu1\r\n"
    L"  object MainMenu1: TMainMenu\r\n"
    L"    object Arquivo1: TMenuItem\r\n      Caption = '&Arquivo'\r\n    end\r\n"
    L"  end\r\n"
    L"end\r\n";
// A bsDialog form with no menu, placed to the right of the sizeable one, so its skinned height
// adds no menu strip.
const wchar_t* const kDialog =
    L"object DialogForm: TForm\r\n"
    L"  Left = 420\r\n  Top = 60\r\n  BorderStyle = bsDialog\r\n  Caption = 'Op\u00e7\u00f5es'\r\n"
    L"  ClientWidth = 240\r\n  ClientHeight = 120\r\n"
    L"end\r\n";
// Tag 99 is the case SkinsOnlyTheWindowsItsRulesAccept expects the manager to refuse.
const wchar_t* const kTagged =
    L"object TaggedForm: TForm\r\n"
    L"  Left = 60\r\n  Top = 300\r\n  Caption = 'Sem pele'\r\n  ClientWidth = 200\r\n  ClientHeight = 100\r\n"
    L"  Tag = 99\r\n"
    L"end\r\n";
// The object names the TPreviewTest class, so it has to be read through ReadForm<TPreviewTest> for
// the form and its window class to match.
const wchar_t* const kPreview =
    L"object PreviewTest: TPreviewTest\r\n"
    L"  Left = 300\r\n  Top = 300\r\n  Caption = 'Visualizar'\r\n  ClientWidth = 200\r\n  ClientHeight = 100\r\n"
    L"end\r\n";

// A top-level window of a class registered with the A functions (an ANSI window procedure).
UniqueWindow MakeAnsiWindow() {
    // The class is registered once per process through a static initialiser; after that only its
    // name is used, never the atom.
    static const ATOM atom = [] {
        WNDCLASSA wc{};
        // DefWindowProcA makes this an ANSI window, which the manager must still accept.
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = "TSkinTestAnsiWindow";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        return RegisterClassA(&wc);
    }();
    (void)atom;
    return UniqueWindow(CreateWindowExA(0, "TSkinTestAnsiWindow", "ansi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 200,
                                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

// Counts the components it watches as they are freed.
class TFreeWatch : public TComponent {
    FV_CLASS(TFreeWatch, TComponent)
public:
    explicit TFreeWatch(TComponent* owner) : TComponent(owner) {}
    // Asks the component for its free notification, which the override below counts.
    void Watch(TComponent& component) { FreeNotification(&component); }
    int Freed = 0;

protected:
    // Counts every opRemove, whichever component it names, and then lets the base class handle the
    // notification as usual.
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove) ++Freed;
        TComponent::Notification(component, operation);
    }
};

// The screen rectangle, including frame, title bar and menu strip.
TRect OuterRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

// GetClientRect always puts the origin at 0,0, so right and bottom are the width and height.
TPoint ClientSize(HWND window) {  // width, height
    RECT r;
    GetClientRect(window, &r);
    return TPoint{r.right, r.bottom};
}

// The probe skin's frame: 4 pixels at each side, a title bar of 31 and a bottom of 5.
constexpr int kFrameWidth = 4 + 4, kFrameHeight = 31 + 5;

// A top-level window of a class of this program (not a form).
UniqueWindow MakeRawWindow(const wchar_t* className, DWORD style, int width, int height, HWND parent = nullptr) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);  // fails harmlessly when registered
    // Parent and style come from the caller. A WS_CHILD window given the main form as parent is
    // one of the cases the manager must refuse.
    return UniqueWindow(CreateWindowExW(0, className, L"", style, 40, 40, width, height, parent, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
}

// A window made by a thread of its own, which keeps it until the object goes.
class TOtherThreadWindow {
public:
    // The window is made and its messages pumped on the new thread. The constructor waits on the
    // promise so that window_ is set before it is read, and then gets the thread id from the
    // window for the WM_QUIT the destructor posts.
    TOtherThreadWindow(const wchar_t* className, DWORD style) {
        // className is captured as a pointer, so the string must outlive the thread; the one
        // caller passes a literal.
        thread_ = std::thread([this, className, style] {
            // The UniqueWindow lives in the thread's lambda, so the window is destroyed on its own
            // thread when the loop ends.
            UniqueWindow window = MakeRawWindow(className, style, 120, 80);
            window_ = window.get();
            made_.set_value();
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        });
        made_.get_future().wait();
        threadId_ = GetWindowThreadProcessId(window_, nullptr);
    }
    // WM_QUIT makes GetMessageW return 0, which ends the loop; join then waits until the lambda's
    // scope, and with it the window, is gone.
    ~TOtherThreadWindow() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    TOtherThreadWindow(const TOtherThreadWindow&) = delete;
    TOtherThreadWindow& operator=(const TOtherThreadWindow&) = delete;
    HWND Window() const { return window_; }

private:
    std::promise<void> made_;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    // Declared last and only started in the body, so the promise and the other fields exist before
    // the thread touches them.
    std::thread thread_;
};

// Makes an application scope only when none exists yet. SetUp then builds the main form, the probe
// skin and a hooked manager whose factory makes TStandInSkinForm objects; tests replace the
// factory before they skin anything when they need real skin forms.
class SkinManage : public ::testing::Test {
protected:
    SkinManage() {
        // An existing scope is kept; scope_ then stays empty and nothing of it is torn down with
        // the fixture.
        if (TApplicationScope::Current() == nullptr) scope_.emplace();
        InstallSkinManager();
    }

    void SetUp() override {
        Application().CreateForm(main_);
        // The skin data is owned by the main form, so freeing main_ also frees skin_.
        skin_ = new TSkinData(main_);
        const std::vector<Byte> packed = MakeProbeSkin();
        // The probe skin's packed bytes go into the skin image stream before LoadSkin reads them;
        // the ASSERT ends the test if the skin fails to load.
        skin_->SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
        ASSERT_TRUE(skin_->LoadSkin());
        manager_ = &CreateSkinManager();
        // The skin is added before the hook is installed, so it is already listed when the hook
        // first sees a window.
        manager_->AddSkinData(skin_);
        manager_->InstallHook();
        // Each accepted window gets a TStandInSkinForm owned by its form, or by nothing for a
        // window without a form, and writing to this fixture's log. Only the link is handed back
        // as a unique_ptr.
        manager_->SetWindowFactory([this](HWND window, const String&, TSkinData& skin, TWinControl* form) {
            auto* object = new TStandInSkinForm(form, window, &skin, log_);
            return std::unique_ptr<TSkinnedWindow>(std::make_unique<TStandInLink>(*object));
        });
    }

    // As after the first activation with skinning on.
    void StartSkinning() {
        manager_->SetState(msRunning);
        manager_->SetActive(true);
    }

    // A plain form at 60,60, 300 by 200 outside; a tag of 99 is how kTagged makes the refused
    // case.
    TForm* NewForm(int tag = 0) {
        TForm* form = nullptr;
        Application().CreateForm(form);
        form->SetTag(tag);
        form->SetBounds(60, 60, 300, 200);
        return form;
    }
    template <class T = TForm>
    T* ReadForm(const wchar_t* description) {
        T* form = nullptr;
        Application().CreateForm(form);
        ReadComponentFromText(form, description, L"test form");
        return form;
    }
    // Shown while skinning is off: the activation skins nothing.
    template <class T = TForm>
    T* ShowUnskinned(const wchar_t* description) {
        // The earlier Active value is put back afterwards, so a test that has started skinning can
        // then offer the window itself through SkinWindow.
        const bool active = manager_->Active();
        manager_->SetActive(false);
        T* form = ReadForm<T>(description);
        form->Show();
        // Pumping while inactive lets the activation go by without skinning anything.
        PumpMessages();
        manager_->SetActive(active);
        return form;
    }
    // False for an unregistered window and for every state except ssRunning; with TStandInSkinForm
    // objects it is never true.
    bool Running(HWND window) const {
        TSkinnedWindow* skinned = manager_->FindSkinForm(window);
        return skinned != nullptr && skinned->SkinState() == ssRunning;
    }

    // One log for all windows of a test; tests clear it when they look only at later calls.
    std::shared_ptr<TStandInLog> log_ = std::make_shared<TStandInLog>();
    TForm* main_ = nullptr;
    TSkinData* skin_ = nullptr;
    TSkinManage* manager_ = nullptr;
    std::optional<TApplicationScope> scope_;  // when the test program made none
};

// Fresh windows, each made while skinning is off and then offered to the manager.
TEST_F(SkinManage, SkinsOnlyTheWindowsItsRulesAccept) {
    // Real skin forms are used here, because the cases compare window procedures and wait for
    // ssRunning.
    manager_->SetWindowFactory(&MakeSkinForm);
    // msRunning without SetActive: each case switches activity on and off itself.
    manager_->SetState(msRunning);
    std::vector<UniqueWindow> windows;
    // Keeps each raw window alive until the test ends and returns its handle.
    auto raw = [&windows](UniqueWindow window) {
        windows.push_back(std::move(window));
        return windows.back().get();
    };
    // Holds the other-thread window so its thread keeps running while the manager is offered it.
    std::unique_ptr<TOtherThreadWindow> other;
    // Turns xoPreview on or off in the skin options and then shows a new TPreviewTest unskinned,
    // so the same window class is accepted or refused by that option alone.
    auto preview = [this](bool allowed) {
        skin_->SetOptions(allowed ? skin_->Options() + TSkinOptions{xoPreview} : skin_->Options() - TSkinOptions{xoPreview});
        return ShowUnskinned<TPreviewTest>(kPreview)->Handle();
    };
    struct TCase {
        const char* Name;
        std::function<HWND()> Make;
        bool Skinned;
    };
    const TCase cases[] = {
        {"a sizeable form with a menu", [&] { return ShowUnskinned(kSizeableWithMenu)->Handle(); }, true},
        {"a dialog form", [&] { return ShowUnskinned(kDialog)->Handle(); }, true},
        {"a form tagged 99", [&] { return ShowUnskinned(kTagged)->Handle(); }, false},
        {"TPreviewTest with xoPreview", [&] { return preview(true); }, true},
        {"TPreviewTest without xoPreview", [&] { return preview(false); }, false},
        {"a window of an A class", [&] { return raw(MakeAnsiWindow()); }, true},
        {"a plain child", [&] { return raw(MakeRawWindow(L"TSkinTestChild", WS_CHILD | WS_VISIBLE, 50, 50, main_->Handle())); }, false},
        {"a zero-size window", [&] { return raw(MakeRawWindow(L"TSkinTestWindow", WS_POPUP, 0, 0)); }, false},
        {"the application window", [] { return Application().Handle(); }, false},
        // What the hook names when another program's window is activated under Wine: never ours.
        {"a window of another thread", [&] {
             // Made inside the lambda, so the thread starts only when this case runs.
             other = std::make_unique<TOtherThreadWindow>(L"TSkinTestWindow", WS_POPUP | WS_VISIBLE);
             return other->Window();
         }, false},
    };
    // Each window is made while inactive, so its activation skins nothing; the manager is then
    // switched on and offered the window directly.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        manager_->SetActive(false);
        const HWND window = c.Make();
        ASSERT_NE(window, nullptr);
        // The procedure before the offer: a window that is skinned must end up with a different
        // one, and a refused window keeps this one.
        const LONG_PTR procedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
        const int before = manager_->SkinFormCount();
        manager_->SetActive(true);
        // SkinWindow reports whether it took the window; the form count, the CM_SKINQUERY answer
        // and the procedure check must all agree with that.
        EXPECT_EQ(manager_->SkinWindow(window), c.Skinned);
        EXPECT_EQ(manager_->SkinFormCount(), before + (c.Skinned ? 1 : 0));
        EXPECT_EQ(Query(window), c.Skinned ? 1 : 0);
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC) != procedure, c.Skinned) << "the window procedure";
        // A second offer returns false, whether the window was skinned or refused.
        EXPECT_FALSE(manager_->SkinWindow(window)) << "a window is skinned once";
        if (c.Skinned) {
            // The start runs after SkinWindow returns, so the test pumps messages until the window
            // is running.
            EXPECT_TRUE(PumpUntil([&] { return Running(window); })) << "the start never ran";
        }
    }
}

// Returns FALSE for every message, leaving all handling to the dialog defaults.
INT_PTR CALLBACK EmptyDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// There is no SetState here: activation with skinning on, through the hook, must bring the manager
// to msRunning by itself.
TEST_F(SkinManage, SystemDialogsAreSkinnedWhenActivated) {
    manager_->SetActive(true);
    // -1 marks a callback that never ran.
    std::atomic<LRESULT> answer{-1};
    {
        // Watches for a window of the system dialog class, queries it, then posts a click on OK so
        // that MessageBoxW returns.
        TWindowWatcher watcher(L"#32770", [&answer](HWND box) {
            answer = Query(box);
            PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(MessageBoxW(nullptr, L"Currículo salvo.", L"Folhavida", MB_OK), IDOK);
        EXPECT_TRUE(watcher.Found());
    }
    // Read after the watcher's scope has closed.
    EXPECT_EQ(answer, 1) << "the message box was not skinned";
    EXPECT_EQ(manager_->State(), msRunning);

    // A dialog made from a template in memory.
    alignas(4) WORD buffer[32] = {};
    // The template starts zeroed, so its control count is 0 and the words after the header give it
    // no menu, class or title; alignas(4) gives the DWORD alignment the template needs.
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
    dialog->cx = 120;
    dialog->cy = 60;
    const UniqueWindow window(
        CreateDialogIndirectW(GetModuleHandleW(nullptr), dialog, nullptr, &EmptyDialogProc));
    ASSERT_NE(window.get(), nullptr);
    // Bringing the dialog to the front activates it, and that is when the hook skins it; nothing
    // here calls SkinWindow.
    testing_support::BringToFront(window.get());
    EXPECT_TRUE(PumpUntil([&] { return manager_->FindSkinForm(window.get()) != nullptr; }))
        << DescribeWindow(window.get()) << " was not skinned";
    EXPECT_EQ(Query(window.get()), 1);
}

// A dialog's children get their skins at the start; a size grip made inside it later is skinned
// as it is created, and a plain scroll bar made later is left to the dialog's own drawing.
TEST_F(SkinManage, ADialogsChildrenAreSkinnedAtTheStartAndASizeGripMadeLaterAsItIsCreated) {
    // Real skin forms, because the checks read the TSkinControl objects of the TSkinForm.
    manager_->SetWindowFactory(&MakeSkinForm);
    manager_->SetActive(true);
    alignas(4) WORD buffer[32] = {};
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
    dialog->cx = 160;
    dialog->cy = 80;
    const UniqueWindow window(CreateDialogIndirectW(GetModuleHandleW(nullptr), dialog, nullptr, &EmptyDialogProc));
    ASSERT_NE(window.get(), nullptr);
    // Children are placed 30 pixels apart by id: id 1 at y 10, id 2 at y 40, id 3 at y 70. The id
    // also becomes the control id.
    const auto child = [&](const wchar_t* windowClass, DWORD style, int id) {
        return CreateWindowExW(0, windowClass, L"Sim", WS_CHILD | WS_VISIBLE | style, 10, 10 + 30 * (id - 1), 80, 24,
                               window.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                               nullptr);
    };
    // Made before the dialog is activated, so it already exists when the start skins the children.
    const HWND check = child(L"BUTTON", BS_AUTOCHECKBOX, 1);
    testing_support::BringToFront(window.get());
    ASSERT_TRUE(PumpUntil([&] { return Running(window.get()); })) << DescribeWindow(window.get()) << " was not skinned";
    // The reference dynamic_cast throws if the object is not a TSkinForm, which fails the test.
    auto& skinned = dynamic_cast<TSkinForm&>(manager_->FindSkinForm(window.get())->Object());
    // Gives "none" for a child that has no skin control.
    const auto skinClassOf = [&](HWND control) {
        const TSkinControl* skin = skinned.Controls().FindSkinByHandle(control);
        return skin != nullptr ? StringToUtf8(skin->ClassName()) : std::string("none");
    };
    EXPECT_EQ(skinClassOf(check), "TSkinCheckBox") << "a child present at the start";
    EXPECT_EQ(Query(check), 1);

    // Both scroll bars are made after the start, so only their creation can get them skinned.
    const HWND grip = child(L"SCROLLBAR", SBS_SIZEGRIP, 2);
    const HWND bar = child(L"SCROLLBAR", SBS_HORZ, 3);
    EXPECT_EQ(skinClassOf(grip), "TSkinSizer") << "a size grip made after the start";
    EXPECT_EQ(Query(grip), 1);
    EXPECT_EQ(skinClassOf(bar), "none") << "only size grips are skinned as they are made";
    EXPECT_EQ(Query(bar), 0);
}

TEST_F(SkinManage, SkinAllBeforeTheFirstActivationOnlySwitchesOnAndTheFormIsSkinnedWhenActivated) {
    // Nothing has been activated yet in this fixture.
    ASSERT_EQ(manager_->State(), msWaiting);
    manager_->SetRequestingSkinData(skin_);
    // While msWaiting, saSkinAll leaves the timer off and the delay unused.
    manager_->SetAction(saSkinAll, kSkinActionDelay);
    EXPECT_FALSE(manager_->TimerEnabled());
    EXPECT_TRUE(manager_->Active());
    EXPECT_EQ(manager_->SkinFormCount(), 0);

    TForm* form = NewForm();
    form->Show();
    // The skinning comes from the activation, through the hook.
    testing_support::BringToFront(form->Handle());
    EXPECT_TRUE(PumpUntil([&] { return manager_->FindSkinForm(form->Handle()) != nullptr; }))
        << "the form was not skinned when activated";
    EXPECT_EQ(manager_->State(), msRunning);
    EXPECT_EQ(Query(form->Handle()), 1);
}

TEST_F(SkinManage, ARefreshReachesOnlyTheWindowsOfTheRequestingComponentThenFiresItsEvent) {
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    // Either SkinWindow takes the form now, or the activation on Show already did.
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    // A second skin component added to the manager; no window is skinned with it, so a refresh it
    // asks for must reach no window.
    auto* unused = new TSkinData(main_);
    unused->SetSkinFormtype(sfDialog);
    manager_->AddSkinData(unused);
    TSkinChangedCounter unusedChanged, usedChanged;
    unused->OnSkinChanged = TNotifyEvent(&unusedChanged, &TSkinChangedCounter::Changed);
    skin_->OnSkinChanged = TNotifyEvent(&usedChanged, &TSkinChangedCounter::Changed);
    // Cleared so that the "attach" entries are not counted.
    log_->Calls.clear();

    manager_->SetRequestingSkinData(unused);
    // A delay of 1 arms the timer, and the refresh runs from it.
    manager_->SetAction(saRefresh, 1);
    EXPECT_TRUE(manager_->TimerEnabled());
    EXPECT_TRUE(PumpUntil([&] { return unusedChanged.Count == 1; }));
    EXPECT_EQ(log_->Calls, std::vector<std::string>{}) << "a window of another component was refreshed";
    // Once the refresh has run, the requesting component is cleared and the timer is stopped.
    EXPECT_EQ(manager_->RequestingSkinData(), nullptr);
    EXPECT_FALSE(manager_->TimerEnabled());

    manager_->SetRequestingSkinData(skin_);
    manager_->SetAction(saRefresh, 1);
    EXPECT_TRUE(PumpUntil([&] { return usedChanged.Count == 1; }));
    // A refresh makes exactly these three calls on each window of the requesting component, in
    // this order; RefreshWindow is not among them.
    EXPECT_EQ(log_->Calls, (std::vector<std::string>{"ClearSysButtons", "UpdateBorderMetrics", "ReskinColors"}));
    // The first component's event does not fire again.
    EXPECT_EQ(unusedChanged.Count, 1);
}

// The manager reads what it finds on the open popup-menu window from a timer inside the menu's loop.
struct TMenuProbe {
    HWND Menu = nullptr;
    LRESULT Answer = -1;
    std::optional<TProbePixel> TopLeft, BottomRight;
    // Static because the timer callback gets no user data; it is null between cases, so a late
    // tick does nothing.
    static inline TMenuProbe* current = nullptr;

    // Stops the enumeration at the first visible window of the popup-menu class and stores it
    // through param.
    static BOOL CALLBACK FindMenu(HWND window, LPARAM param) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (IsWindowVisible(window) && wcscmp(name, L"#32768") == 0) {
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        }
        return TRUE;
    }
    // Runs inside TrackPopupMenu's loop, which dispatches timer messages. Until the menu window is
    // visible it returns and waits for the next tick; then it kills its timer, queries and shoots
    // the menu, and EndMenu closes it so that TrackPopupMenu returns.
    static void CALLBACK Tick(HWND owner, UINT, UINT_PTR id, DWORD) {
        HWND menu = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindMenu, reinterpret_cast<LPARAM>(&menu));
        if (menu == nullptr || current == nullptr) return;
        KillTimer(owner, id);
        current->Menu = menu;
        current->Answer = Query(menu);
        // Paints anything still pending before the image is taken.
        UpdateWindow(menu);
        auto image = WindowImage(menu);
        SaveScreenshot(*image);
        // Both pixels lie one step inside the corners, at 1,1 and at width-2, height-2, on the
        // frame. DecodeProbeColour gives an empty optional for a colour that is not from the probe
        // skin, which is what an unskinned menu must give.
        current->TopLeft = DecodeProbeColour(ColorToRGB(image->Canvas().Pixels(1, 1)));
        current->BottomRight = DecodeProbeColour(ColorToRGB(image->Canvas().Pixels(image->Width() - 2, image->Height() - 2)));
        EndMenu();
    }
};

// Each kind of popup menu needs its own switch; a skinned one shows the MenuBackground's frame.
TEST_F(SkinManage, APopupMenuWindowIsSkinnedByItsKindsSwitchAndMenuKindEndsWithTheLastPopup) {
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    testing_support::BringToFront(form->Handle());
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form->Handle(); })) << "the window did not come to the front";
    const UniqueMenu menu(CreatePopupMenu());
    AppendMenuW(menu.get(), MF_STRING, 1, L"Abrir");
    AppendMenuW(menu.get(), MF_STRING, 2, L"Salvar");
    // The default controls plus xcMenuItem.
    const TSkinControlTypes all = kDefaultSkinControls + TSkinControlTypes{xcMenuItem};
    struct TCase {
        const char* Name;
        TSkinMenuKind MenuKind;
        TSkinControlTypes Controls;
        bool Skinned;
    };
    // Each kind is refused when its own switch is taken away: xcPopupMenu for a context menu,
    // xcSystemMenu for the system menu, and both xcMainMenu and xcMenuItem for a window's menu.
    // Taking away the other switches does not stop a kind.
    const TCase cases[] = {
        {"a context menu", mkPopupMenu, all, true},
        {"a context menu without xcPopupMenu", mkPopupMenu, all - TSkinControlTypes{xcPopupMenu}, false},
        {"a window's menu", mkWindowMenu, all - TSkinControlTypes{xcPopupMenu, xcSystemMenu}, true},
        {"a window's menu without xcMainMenu and xcMenuItem", mkWindowMenu,
         all - TSkinControlTypes{xcMainMenu, xcMenuItem}, false},
        {"the system menu", mkSystemMenu, TSkinControlTypes{xcSystemMenu}, true},
        {"the system menu without xcSystemMenu", mkSystemMenu, all - TSkinControlTypes{xcSystemMenu}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        skin_->SetSkinControls(c.Controls);
        // The kind is set by hand, as a skinned window would set it before the menu opens.
        manager_->SetMenuKind(c.MenuKind);
        TMenuProbe probe;
        TMenuProbe::current = &probe;
        constexpr UINT_PTR kProbeTimer = 77;
        // A 50 ms timer on the form, fired while the menu's loop runs.
        SetTimer(form->Handle(), kProbeTimer, 50, &TMenuProbe::Tick);
        // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND to the form.
        TrackPopupMenu(menu.get(), TPM_RETURNCMD, 80, 80, 0, form->Handle(), nullptr);
        // Also killed here for a menu that never appeared, where the tick never killed it.
        KillTimer(form->Handle(), kProbeTimer);
        TMenuProbe::current = nullptr;

        ASSERT_NE(probe.Menu, nullptr) << "no popup-menu window was seen";
        EXPECT_EQ(probe.Answer, c.Skinned ? 1 : 0);
        if (c.Skinned) {
            // The two corners carry different values, 1,1 at the top left and 1,5 at the bottom
            // right, so each corner is checked on its own.
            EXPECT_EQ(probe.TopLeft, (TProbePixel{kMenuBackgroundElement, 1, 1}));
            EXPECT_EQ(probe.BottomRight, (TProbePixel{kMenuBackgroundElement, 1, 5}));
            // Once the last skinned popup has closed, the count drops to zero and the kind goes
            // back to mkPopupMenu.
            EXPECT_TRUE(PumpUntil([&] { return manager_->PopupMenuCount() == 0; }));
            EXPECT_EQ(manager_->MenuKind(), mkPopupMenu);
        } else {
            EXPECT_FALSE(probe.TopLeft.has_value()) << "an unskinned menu shows a skin's pixel";
            EXPECT_EQ(manager_->PopupMenuCount(), 0);
        }
    }
}

// A skinned window tells the manager which menu opens: its system menu, or another.
TEST_F(SkinManage, ASkinnedWindowTellsTheKindOfTheMenuThatOpens) {
    manager_->SetWindowFactory(&MakeSkinForm);
    StartSkinning();
    TForm* form = ReadForm(kSizeableWithMenu);
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Running(form->Handle()); }));
    const HMENU system = GetSystemMenu(form->Handle(), FALSE);
    ASSERT_NE(system, nullptr);
    // A TRUE high word in lParam marks the popup as the window's system menu.
    SendMessageW(form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
    EXPECT_EQ(manager_->MenuKind(), mkSystemMenu);
    // The form's menu bar handle with a zero high word, which the skinned window reports as a
    // window menu.
    SendMessageW(form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(form->Menu()->Handle()), 0);
    EXPECT_EQ(manager_->MenuKind(), mkWindowMenu);
}

TEST_F(SkinManage, FreeingTheSkinComponentUnskinsItsWindows) {
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    ASSERT_EQ(Query(form->Handle()), 1);
    // Set so the test can show that freeing the skin data clears it.
    manager_->SetRequestingSkinData(skin_);

    // Freeing the skin data makes the manager unskin the windows it skinned, drop it from its list
    // and clear both its default and requesting pointers, all before delete returns.
    delete skin_;
    skin_ = nullptr;
    EXPECT_EQ(Query(form->Handle()), 0);
    EXPECT_EQ(manager_->SkinFormCount(), 0);
    EXPECT_EQ(manager_->DefaultSkinData(), nullptr);
    EXPECT_EQ(manager_->RequestingSkinData(), nullptr);
    EXPECT_TRUE(manager_->SkinDataList().empty());
    // The object itself is freed later, so messages are pumped for it.
    EXPECT_TRUE(PumpUntil([&] { return log_->Count("freed") == 1; }));
    // The order is Unskin then RefreshWindow, with no Unhook; "freed" comes last.
    EXPECT_EQ(log_->Calls, (std::vector<std::string>{"attach", "Unskin", "RefreshWindow", "freed"}));
}

TEST_F(SkinManage, ASkinnedWindowsObjectIsFreedOnceWithItsFormOrPurgedAfterItsWindow) {
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    // A window without a form, so its object has no owner and only a purge can free it.
    UniqueWindow raw = MakeRawWindow(L"TSkinTestWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100);
    ASSERT_TRUE(manager_->SkinWindow(raw.get()) || manager_->FindSkinForm(raw.get()) != nullptr);
    ASSERT_EQ(manager_->SkinFormCount(), 2);

    delete form;  // its object goes with it and leaves the registry
    EXPECT_EQ(log_->Count("freed"), 1);
    EXPECT_EQ(manager_->SkinFormCount(), 1);

    raw.reset();  // the window goes; its object waits for the next purge
    EXPECT_EQ(manager_->SkinFormCount(), 1);
    manager_->PurgeForms();
    EXPECT_EQ(manager_->SkinFormCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return log_->Count("freed") == 2; }));
    // One more pump shows that nothing is freed a second time.
    PumpMessages();
    EXPECT_EQ(log_->Count("freed"), 2);
}

// The objects the manager makes: one owned by its form goes with it, once; one of a window
// without form is purged after its window, which keeps no subclass of it.
TEST_F(SkinManage, ARealSkinnedWindowIsFreedWithItsFormOrPurgedAfterItsWindow) {
    manager_->SetWindowFactory(&MakeSkinForm);
    StartSkinning();
    // The form is shown unskinned, and the raw window below is made while inactive, so both are
    // skinned only by the explicit SkinWindow calls.
    TForm* form = ShowUnskinned(kSizeableWithMenu);
    manager_->SetActive(false);
    UniqueWindow raw = MakeRawWindow(L"TSkinTestWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100);
    manager_->SetActive(true);
    const HWND rawWindow = raw.get();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()));
    ASSERT_TRUE(manager_->SkinWindow(rawWindow));
    ASSERT_TRUE(PumpUntil([&] { return Running(form->Handle()) && Running(rawWindow); }));
    TLocal<TFreeWatch> watch(nullptr);
    // Watches the objects the real factory made for both windows.
    watch.Watch(manager_->FindSkinForm(form->Handle())->Object());
    watch.Watch(manager_->FindSkinForm(rawWindow)->Object());

    delete form;
    EXPECT_EQ(watch.Freed, 1);
    EXPECT_EQ(manager_->SkinFormCount(), 1);

    // Destroying the window removes exactly one subclass record, while its object stays registered
    // until the purge.
    const int records = TWindowSubclass::RecordCount();
    raw.reset();
    EXPECT_EQ(TWindowSubclass::RecordCount(), records - 1);
    ASSERT_EQ(manager_->SkinFormCount(), 1) << "the object goes at the next purge, not before";
    // Still registered, but it reports ssDestroyed.
    EXPECT_EQ(manager_->FindSkinForm(rawWindow)->SkinState(), ssDestroyed);
    manager_->PurgeForms();
    EXPECT_EQ(manager_->SkinFormCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return watch.Freed == 2; }));
    PumpMessages();
    EXPECT_EQ(watch.Freed, 2);
}

// Unskinning all gives each window its own frame, size and menu back.
TEST_F(SkinManage, UnskinAllGivesEveryWindowItsOwnSizeBack) {
    manager_->SetWindowFactory(&MakeSkinForm);
    StartSkinning();
    TForm* sizeable = ShowUnskinned(kSizeableWithMenu);
    TForm* dialog = ShowUnskinned(kDialog);
    manager_->SetActive(false);
    UniqueWindow raw = MakeRawWindow(L"TSkinTestWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100);
    manager_->SetActive(true);
    // Index 0 is the form with a menu, the only one whose outer height includes a menu strip.
    const std::vector<HWND> windows = {sizeable->Handle(), dialog->Handle(), raw.get()};
    std::vector<TRect> outer;
    std::vector<TPoint> client;
    for (HWND window : windows) {
        outer.push_back(OuterRect(window));
        client.push_back(ClientSize(window));
        // The sizes are stored before skinning, to compare against after unskinning.
        ASSERT_TRUE(manager_->SkinWindow(window)) << DescribeWindow(window);
    }
    ASSERT_TRUE(PumpUntil([&] { return std::all_of(windows.begin(), windows.end(), [&](HWND w) { return Running(w); }); }));
    const int menuBar = GetSystemMetrics(SM_CYMENU);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(DescribeWindow(windows[i]));
        EXPECT_EQ(ClientSize(windows[i]), client[i]);
        EXPECT_EQ(OuterRect(windows[i]).Width(), client[i].X + kFrameWidth);
        // Outer size equals client size plus the skin's frame: a 300 by 200 client gives 308 by
        // 236, plus the menu strip height for index 0 only.
        EXPECT_EQ(OuterRect(windows[i]).Height(), client[i].Y + kFrameHeight + (i == 0 ? menuBar : 0));
    }

    manager_->SetRequestingSkinData(skin_);
    // A delay of 1 runs the unskin from the timer.
    manager_->SetAction(saUnskinAll, 1);
    ASSERT_TRUE(PumpUntil([&] { return manager_->SkinFormCount() == 0; }));
    // Unskinning all also switches the manager off.
    EXPECT_FALSE(manager_->Active());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(DescribeWindow(windows[i]));
        // Each outer rectangle comes back exactly, position included.
        EXPECT_EQ(OuterRect(windows[i]), outer[i]);
        EXPECT_EQ(ClientSize(windows[i]), client[i]);
        EXPECT_EQ(Query(windows[i]), 0);
    }
    // The menu bar is back on the sizeable form.
    EXPECT_NE(GetMenu(sizeable->Handle()), nullptr) << "the menu bar did not come back";
}

// What a person sees of a system dialog: its client size, outer rectangle and picture, taken once
// it is painted (and, when skinning is on, once its skin has started). Each "#32770" activated is
// shot from a timer inside the dialog's own loop and then cancelled.
struct TDialogShot {
    bool Skinned = false;  // wait for the skin's start first
    HWND Window = nullptr;
    UINT_PTR Timer = 0;
    TPoint Client;
    TRect Outer;
    std::unique_ptr<TBitmap> Image;
    // Counts waiting ticks of 50 ms each; 200 ticks is the 10 s limit, and a final count below 200
    // means the start ran in time.
    int Ticks = 0;
    static inline TDialogShot* current = nullptr;

    // Does nothing until a dialog has been found, and nothing after its image exists.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TDialogShot* shot = current;
        if (shot == nullptr || shot->Window == nullptr || shot->Image != nullptr) return;
        // A skin that never starts is shot all the same after 10 s, and the checks tell.
        if (shot->Skinned && ++shot->Ticks < 200) {
            TSkinnedWindow* skinned = SkinManager()->FindSkinForm(shot->Window);
            if (skinned == nullptr || skinned->SkinState() != ssRunning) return;
        }
        // Killed with a null window and the id that SetTimer returned, matching how the timer was
        // made.
        KillTimer(nullptr, shot->Timer);
        // Redraws the frame, the client area and all children synchronously, so the image shows
        // the current state.
        RedrawWindow(shot->Window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        shot->Client = ClientSize(shot->Window);
        shot->Outer = OuterRect(shot->Window);
        shot->Image = WindowImage(shot->Window);
        PostMessageW(shot->Window, WM_COMMAND, IDCANCEL, 0);  // once: a file dialog takes no second
    }
    // Only the first window of the dialog class that is activated is taken; later activations are
    // ignored.
    void Activated(HWND window) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (Window != nullptr || wcscmp(name, L"#32770") != 0) return;
        Window = window;
        // A timer with no window, so it fires in whatever modal loop the dialog runs on this
        // thread.
        Timer = SetTimer(nullptr, 0, 50, &Tick);
    }
};

// Shows a system dialog through show(), once unskinned and once skinned, and gives both shots.
std::pair<TDialogShot, TDialogShot> ShootDialog(TSkinManage& manager, TObject* owner, const std::function<void()>& show) {
    std::pair<TDialogShot, TDialogShot> shots;
    for (TDialogShot* shot : {&shots.first, &shots.second}) {
        // The first shot is unskinned and the second skinned, so the manager's Active flag follows
        // each pass.
        shot->Skinned = shot == &shots.second;
        manager.SetActive(shot->Skinned);
        TDialogShot::current = shot;
        // After the manager's: a dialog is skinned before it is watched.
        THookSubscription watch(hkCbt, owner, [shot](THookCall& call) {
            // For HCBT_ACTIVATE, wParam is the window being activated.
            if (call.Code == HCBT_ACTIVATE) shot->Activated(reinterpret_cast<HWND>(call.WParam));
        });
        // Blocks until the posted IDCANCEL closes the dialog.
        show();
        // Cleared before the subscription ends with the loop body, so a stray tick finds no shot.
        TDialogShot::current = nullptr;
    }
    return shots;
}

// A form with a menu, a message box and a file-open dialog skinned with the probe skin (its frame
// filled with the face colour for now), for a person to look at: each keeps its client area, and
// its outer size is that plus the skin's frame (and the menu strip).
TEST_F(SkinManage, AFormAMessageBoxAndAFileDialogKeepTheirClientAreasInTheSkinsFrame) {
    manager_->SetWindowFactory(&MakeSkinForm);
    StartSkinning();
    // Shown unskinned and then offered explicitly, so the client size before skinning can be read.
    TForm* form = ShowUnskinned(kSizeableWithMenu);
    const TPoint client = ClientSize(form->Handle());
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return Running(form->Handle()); }));
    // Repaints everything, including the frame, before the screenshot.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveScreenshot(*WindowImage(form->Handle()), L"form");
    EXPECT_EQ(ClientSize(form->Handle()), client);
    EXPECT_EQ(OuterRect(form->Handle()).Width(), client.X + kFrameWidth);
    EXPECT_EQ(OuterRect(form->Handle()).Height(), client.Y + kFrameHeight + GetSystemMetrics(SM_CYMENU));

    // MB_YESNOCANCEL gives the box a Cancel button, so the IDCANCEL the shot posts closes it.
    const auto box = ShootDialog(*manager_, main_, [] {
        MessageBoxW(nullptr, L"Deseja salvar o curr\u00edculo antes de sair?", L"Folhavida", MB_YESNOCANCEL | MB_ICONQUESTION);
    });
    // Empty, so the dialog opens with no file name filled in.
    wchar_t file[MAX_PATH] = L"";
    const auto open = ShootDialog(*manager_, main_, [&file] {
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        // Each filter string ends with \0, and the literal's own terminator ends the list.
        ofn.lpstrFilter = L"Curr\u00edculos (*.cur)\0*.cur\0Todos os arquivos\0*.*\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrTitle = L"Abrir curr\u00edculo";
        ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        GetOpenFileNameW(&ofn);
    });
    struct TCase {
        const char* Name;
        const std::pair<TDialogShot, TDialogShot>& Shots;
    };
    // TCase holds the shots by reference; box and open stay alive for the whole loop.
    for (const TCase& c : {TCase{"message box", box}, TCase{"file dialog", open}}) {
        SCOPED_TRACE(c.Name);
        const TDialogShot& plain = c.Shots.first;
        const TDialogShot& skinned = c.Shots.second;
        ASSERT_NE(plain.Image, nullptr) << "the unskinned dialog was never seen";
        ASSERT_NE(skinned.Image, nullptr) << "the skinned dialog was never seen";
        // Fewer than 200 ticks means the skin started before the 10 s limit.
        EXPECT_LT(skinned.Ticks, 200) << "the skinned dialog's start never ran";
        SaveScreenshot(*plain.Image, String(c.Name[0] == 'm' ? L"messagebox" : L"filedialog") + L"-unskinned");
        SaveScreenshot(*skinned.Image, String(c.Name[0] == 'm' ? L"messagebox" : L"filedialog") + L"-skinned");
        EXPECT_EQ(skinned.Client, plain.Client);
        EXPECT_EQ(skinned.Outer.Width(), skinned.Client.X + kFrameWidth);
        // These dialogs have no menu, so no menu strip is added.
        EXPECT_EQ(skinned.Outer.Height(), skinned.Client.Y + kFrameHeight);
    }
}

}  // namespace

namespace {

TEST_F(SkinManage, AFormSkinnedForRealIsGivenBackWhenItsSkinComponentGoes) {
    // Real skin forms, so the start must really run and the unskinning must really restore the
    // window.
    manager_->SetWindowFactory(&MakeSkinForm);
    StartSkinning();
    TForm* form = NewForm();
    form->Show();
    ASSERT_TRUE(manager_->SkinWindow(form->Handle()) || manager_->FindSkinForm(form->Handle()) != nullptr);
    EXPECT_TRUE(PumpUntil([&] { return manager_->FindSkinForm(form->Handle())->SkinState() == ssRunning; }))
        << "the start message was not handled";
    EXPECT_EQ(Query(form->Handle()), 1);

    // Freeing the skin data unskins the form at once, before delete returns.
    delete skin_;
    skin_ = nullptr;
    EXPECT_EQ(manager_->SkinFormCount(), 0);
    EXPECT_EQ(Query(form->Handle()), 0);
    // A later pump shows that nothing skins the form again.
    PumpMessages();
    EXPECT_EQ(Query(form->Handle()), 0);
}

}  // namespace
