/*
 * Tests the form layer on Windows: forms built from a description resource, key preview, menus
 * (commands, shortcuts, items added at run time, owner-drawn items, typed letters), modal loops,
 * close actions, message boxes and message dialogs, exception routing, hints, the open dialog,
 * auto-scroll, repainting on resize, Application().Run, the ways a form is freed, Release, and
 * client sizes and child forms. Most tests drive the thread's message queue through PumpUntil or
 * PumpMessages. A step that must happen while ShowModal or a dialog blocks the test runs in a
 * timer's OnTimer, since timers fire inside the modal loop, or in a TWindowWatcher callback that
 * gets the window by its class name. TEvents, shared by several tests, appends one word per event
 * to its log, so a test can compare the order and count of events.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/classes/ComponentResource.h"
#include "framework/controls/ControlsScope.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/Timer.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Dialogs.h"
#include "framework/forms/Forms.h"
#include "framework/graphics/Bitmap.h"
#include "framework/rtl/StringUtils.h"
#include "testing/ControlTestSupport.h"
#include "testing/KeyInput.h"
#include "testing/Foreground.h"

// A form built from its description resource "TTestForm1" (Forms_test.desc), declared the way the
// program's forms are.
class TTestForm1 : public TForm {
    FV_CLASS(TTestForm1, TForm)
public:
    explicit TTestForm1(TComponent* owner) : TForm(owner) {
        // The lambda binds each named member to the component the description made;
        // DescriptionBuildsTheForm checks through fieldsBoundAtCreate that this has happened by
        // the time FormCreate runs.
        ReadForm([this] {
            FV_BIND(Edit1);
            FV_BIND(Edit2);
            FV_BIND(File1);
            FV_BIND(Save1);
            FV_BIND(MainMenu1);
        });
    }
    // Maps the handler names the description can refer to onto member functions of this class.
    static void Publish(TPublisher<TTestForm1>& p) {
        p.Handler(L"FormCreate", &TTestForm1::FormCreate);
        p.Handler(L"FormKeyPress", &TTestForm1::FormKeyPress);
        p.Handler(L"Edit1KeyPress", &TTestForm1::Edit1KeyPress);
        p.Handler(L"Save1Click", &TTestForm1::Save1Click);
        p.Handler(L"About1Click", &TTestForm1::About1Click);
    }

    TTestEdit* Edit1 = nullptr;
    TTestEdit* Edit2 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Save1 = nullptr;

    bool created = false;
    // True only if both Edit1 and Save1 were already set when FormCreate ran.
    bool fieldsBoundAtCreate = false;
    int saves = 0;
    int abouts = 0;
    // Counts CM_MENUCHANGED messages; the menu test compares it before and after adding an item at
    // run time.
    int menuChanges = 0;

    // Counts before calling the base, so the message is still handled as usual.
    void WndProc(TMessage& message) override {
        if (message.Msg == CM_MENUCHANGED) ++menuChanges;
        TForm::WndProc(message);
    }

private:
    void FormCreate(TObject*) {
        created = true;
        fieldsBoundAtCreate = Edit1 != nullptr && Save1 != nullptr;
    }
    void FormKeyPress(TObject*, wchar_t& key) {
        // Setting key to 0 swallows it: typing "aqb" into Edit1 leaves "ab" there.
        if (key == L'q') key = 0;  // the form sees keys first (KeyPreview)
    }
    // Enter is swallowed and the focus moves to Edit2, which the key-press test waits for.
    void Edit1KeyPress(TObject*, wchar_t& key) {
        if (key == L'\r') {
            key = 0;
            Edit2->SetFocus();
        }
    }
    void Save1Click(TObject*) { ++saves; }
    void About1Click(TObject*) { ++abouts; }
};

namespace {

// action is what Close answers for OnClose and canClose what CloseQuery answers for OnCloseQuery,
// so a test sets them before the event fires.
struct TEvents : TObject {
    std::vector<String> log;
    TCloseAction action = caHide;
    bool canClose = true;
    void Close(TObject*, TCloseAction& a) {
        log.push_back(L"close");
        a = action;
    }
    void CloseQuery(TObject*, bool& can) {
        log.push_back(L"query");
        can = canClose;
    }
    void Destroyed(TObject*) { log.push_back(L"destroy"); }
    void Shown(TObject*) { log.push_back(L"show"); }
    void Clicked(TObject*) { log.push_back(L"click"); }
    // Logs the exception's message text, so a test compares it directly.
    void OnError(TObject*, Exception& e) { log.push_back(e.Message()); }
};

// Records the hints it is asked to show.
class TTestHintWindow : public THintWindow {
    FV_CLASS(TTestHintWindow, THintWindow)
public:
    explicit TTestHintWindow(TComponent* owner) : THintWindow(owner) {}
    std::vector<String> shown;
    // Records first and then calls the base, which still shows the window.
    void ActivateHint(TRect rect, const String& hint) override {
        shown.push_back(hint);
        THintWindow::ActivateHint(rect, hint);
    }
};

String WindowText(HWND h) {
    // GetWindowTextW writes at most 255 characters plus the terminating null into this buffer, so
    // longer texts come back cut.
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    return text;
}

// The texts of a dialog's static controls: its message among them (the icon's is empty).
std::vector<String> StaticTexts(HWND dialog) {
    std::vector<String> texts;
    // EnumChildWindows visits every descendant, not only direct children; the vector reaches the
    // capture-less callback through the LPARAM.
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) CALLBACK -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            // Class names are compared without regard to case; the 32-character buffer is enough
            // for "Static".
            if (_wcsicmp(name, L"Static") == 0) reinterpret_cast<std::vector<String>*>(param)->push_back(WindowText(child));
            // Returning TRUE keeps the enumeration going over the remaining children.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Clicks the button with this text inside window (from the watcher's thread).
void ClickButton(HWND window, const wchar_t* className, const wchar_t* text) {
    // Nothing is sent if no such child is found; posting returns at once instead of waiting for
    // the dialog's thread to handle the click.
    if (HWND button = FindChild(window, className, text)) PostMessageW(button, BM_CLICK, 0, 0);
}

TEST(Forms, DescriptionBuildsTheFormBindsFieldsAndRunsOnCreate) {
    TLocal<TTestForm1> form(nullptr);
    EXPECT_EQ(form.Name(), L"TestForm1");
    EXPECT_TRUE(form.created);
    EXPECT_TRUE(form.fieldsBoundAtCreate);
    EXPECT_EQ(form.Edit1->Parent(), &form);
    EXPECT_EQ(form.Menu(), form.MainMenu1);
    // The description gives Edit2 the first tab order, and the form starts with it active.
    EXPECT_EQ(form.ActiveControl(), form.Edit2);
    EXPECT_EQ(form.Edit2->TabOrder(), 0);
    EXPECT_EQ(form.Edit1->TabOrder(), 1);
    EXPECT_EQ(form.Caption(), L"Formulário de teste");
    EXPECT_FALSE(form.Visible());

    HWND h = form.Handle();
    RECT client;
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 300);  // the client size holds with the menu bar
    EXPECT_EQ(client.bottom, 200);
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    EXPECT_STREQ(name, L"TTestForm1");

    form.Show();
    // On failure the message names the window that does have the focus.
    EXPECT_TRUE(PumpUntil([&] { return form.Edit2->Focused(); })) << "focus in " << DescribeWindow(GetFocus());
    TRect area = Screen().WorkAreaRect();
    // Centred in the work area to within a pixel of rounding: for a work area 1920 wide at 0 and a
    // form 316 wide, Left is (1920 - 316) / 2 = 802.
    EXPECT_NEAR(form.Left(), area.Left + (area.Width() - form.Width()) / 2, 1);
    EXPECT_NEAR(form.Top(), area.Top + (area.Height() - form.Height()) / 2, 1);
    EXPECT_EQ(Screen().ActiveForm(), &form);
}

class TFormWithoutDescription : public TForm {
    FV_CLASS(TFormWithoutDescription, TForm)
public:
    // ReadForm with no binding step; no description resource exists for this class, so reading
    // raises.
    explicit TFormWithoutDescription(TComponent* owner) : TForm(owner) { ReadForm(); }
};

TEST(Forms, AFormWithoutItsDescriptionIsNotCreated) {
    int before = Screen().FormCount();
    // A temporary is built directly inside EXPECT_THROW; the unchanged FormCount then shows the
    // form whose reading raised was not left registered with the screen.
    EXPECT_THROW(TFormWithoutDescription(nullptr), EResNotFound);
    EXPECT_EQ(Screen().FormCount(), before);
}

TEST(Forms, KeyPreviewAndOnKeyPressDecideWhatTheFieldGets) {
    TLocal<TTestForm1> form(nullptr);
    form.Show();
    form.Edit1->SetFocus();
    // Each PostChar queues a character; 'q' is removed by FormKeyPress before Edit1 gets it.
    for (wchar_t c : String(L"aqb")) PostChar(c);
    PostChar(L'\r');  // Edit1's handler consumes Enter and moves on
    EXPECT_TRUE(PumpUntil([&] { return form.Edit2->Focused(); })) << "focus in " << DescribeWindow(GetFocus());
    EXPECT_EQ(form.Edit1->Text(), L"ab");
    EXPECT_EQ(Screen().ActiveControl(), form.Edit2);
}

TEST(Forms, MenuCommandsShortcutsAndRunTimeItems) {
    TLocal<TTestForm1> form(nullptr);
    form.Show();
    HWND h = form.Handle();
    HMENU bar = GetMenu(h);
    ASSERT_EQ(bar, form.MainMenu1->Handle());
    // File1 and the About item, which About is at index 1 of Items.
    EXPECT_EQ(GetMenuItemCount(bar), 2);

    // SendMessageW dispatches at once, so saves is already 1; the posted command below needs the
    // queue pumped.
    SendMessageW(h, WM_COMMAND, form.Save1->Command(), 0);
    EXPECT_EQ(form.saves, 1);
    TMenuItem* about = form.MainMenu1->Items()->Items(1);
    PostMessageW(h, WM_COMMAND, about->Command(), 0);
    PumpUntil([&] { return form.abouts == 1; });
    EXPECT_EQ(form.abouts, 1);

    // Ctrl+S runs the item's OnClick through the key handling.
    form.Edit1->SetFocus();
    BYTE keys[256];
    // Marks Ctrl as down in the thread's keyboard state, so the posted 'S' is read as Ctrl+S; the
    // state is put back afterwards so later keys are not read as held with Ctrl.
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostKey('S');
    PumpUntil([&] { return form.saves == 2; });
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(form.saves, 2);
    // The shortcut takes the key, so the edit never gets the 'S'.
    EXPECT_EQ(form.Edit1->Text(), L"");

    // An item added at run time shows in the menu, dispatches its command and tells the form.
    TEvents events;
    int changesBefore = form.menuChanges;
    // Owned by the form but deleted explicitly below, which must also take it out of the native
    // menu.
    auto* added = new TMenuItem(&form);
    added->SetCaption(L"&Novo");
    added->OnClick = TNotifyEvent(&events, &TEvents::Clicked);
    form.File1->Add(added);
    // Adding an item sends CM_MENUCHANGED to the form.
    EXPECT_GT(form.menuChanges, changesBefore);
    HMENU sub = form.File1->Handle();
    // Save1 plus the item just added.
    ASSERT_EQ(GetMenuItemCount(sub), 2);
    wchar_t text[32] = {};
    GetMenuStringW(sub, 1, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Novo");
    GetMenuStringW(sub, 0, text, 32, MF_BYPOSITION);
    // The shortcut's text follows the caption after a tab.
    EXPECT_STREQ(text, L"&Salvar\tCtrl+S");
    SendMessageW(h, WM_COMMAND, added->Command(), 0);
    EXPECT_EQ(events.log, std::vector<String>{L"click"});

    added->SetEnabled(false);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STATE;
    // TRUE means position 1, the added item.
    GetMenuItemInfoW(sub, 1, TRUE, &mii);
    EXPECT_TRUE(mii.fState & MFS_DISABLED);
    delete added;
    EXPECT_EQ(GetMenuItemCount(sub), 1);

    // A bar entry that gains its first sub-item at run time opens a menu from then on, and is a
    // command again once its last sub-item goes.
    EXPECT_EQ(GetSubMenu(bar, 1), nullptr);
    auto* version = new TMenuItem(&form);
    version->SetCaption(L"Versão");
    about->Add(version);
    EXPECT_EQ(GetSubMenu(bar, 1), about->Handle());
    delete version;
    EXPECT_EQ(GetSubMenu(bar, 1), nullptr);
}

TEST(Forms, OwnerDrawnMenuItemsAreMeasuredAndDrawnByTheirHandlers) {
    TLocal<TTestForm1> form(nullptr);
    struct TDrawer : TObject {
        int measured = 0;
        int drawn = 0;
        void Measure(TObject*, TCanvas*, int& w, int& h) {
            ++measured;
            w = 120;
            h = 30;
        }
        void Draw(TObject*, TCanvas* canvas, TRect r, bool) {
            ++drawn;
            canvas->Brush().SetColor(clRed);
            canvas->FillRect(r);
        }
    } drawer;
    form.Save1->OnMeasureItem = TMethod<void(TObject*, TCanvas*, int&, int&)>(&drawer, &TDrawer::Measure);
    form.Save1->OnDrawItem = TMenuDrawItemEvent(&drawer, &TDrawer::Draw);
    // Rebuilds the native menu items after the handlers are set; the check at the end then finds
    // MFT_OWNERDRAW on Save1's item.
    form.MainMenu1->RebuildMenu();
    form.Show();
    HWND h = form.Handle();
    // Fields in order: CtlType, CtlID, itemID (Save1's command, by which the form finds the item),
    // itemWidth, itemHeight, itemData; the handler's 120 by 30 come back in the struct.
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, form.Save1->Command(), 0, 0, 0};
    SendMessageW(h, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(mis.itemWidth, 120u);
    EXPECT_EQ(mis.itemHeight, 30u);
    // The bitmap is larger than the 120 by 30 item rectangle, and pixel (5, 5) inside it must turn
    // red from the Draw handler's FillRect.
    auto bitmap = std::make_unique<TBitmap>(130, 40);
    // Asks for the whole item to be drawn into the bitmap's device context, with no item window
    // and no state flags.
    DRAWITEMSTRUCT dis{ODT_MENU, 0, form.Save1->Command(), ODA_DRAWENTIRE, 0, nullptr,
                       bitmap->Canvas().Handle(), RECT{0, 0, 120, 30}, 0};
    SendMessageW(h, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(drawer.drawn, 1);
    EXPECT_EQ(bitmap->Canvas().Pixels(5, 5), clRed);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(form.File1->Handle(), 0, TRUE, &mii);
    EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);
}

// The system asks the owner of an open menu what a typed letter means when its items are
// owner-drawn: the one item with that '&' letter runs, one of several (or a disabled one) is only
// highlighted, and a letter no item has, or a menu the system reads itself, is left to the system.
TEST(Forms, ALetterTypedInAnOwnerDrawnMenuChoosesItsItem) {
    TLocal<TForm> form(nullptr);
    form.Show();
    auto* menu = new TPopupMenu(&form);
    // Positions follow the native menu, the separator included: 0 Abrir, 1 separator, 2 Dados, 3
    // Documentos, 4 Fechar, 5 Sair.
    for (const wchar_t* caption : {L"&Abrir", L"-", L"&Dados", L"&Documentos", L"&Fechar", L"Sai&r"}) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    // Disables Fechar, at position 4.
    menu->Items()->Items(4)->SetEnabled(false);
    menu->SetOwnerDraw(true);
    struct TCase {
        wchar_t Key;
        LRESULT Answer;
    };
    // The low word is the position, the high word what to do. 'a' matches Abrir alone: execute 0.
    // 'R' matches Sai&r regardless of case: execute 5. 'd' matches Dados and Documentos: select
    // the first, 2. 'f' matches only the disabled Fechar: select 4. 'z' matches nothing: 0, left
    // to the system.
    const TCase cases[] = {{L'a', MAKELRESULT(0, MNC_EXECUTE)}, {L'R', MAKELRESULT(5, MNC_EXECUTE)},
                           {L'd', MAKELRESULT(2, MNC_SELECT)},  {L'f', MAKELRESULT(4, MNC_SELECT)},
                           {L'z', 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.Key));
        const LPARAM handle = reinterpret_cast<LPARAM>(menu->Handle());
        // The character goes in the low word of wParam, MF_POPUP in the high word, and the menu's
        // handle in lParam.
        EXPECT_EQ(SendMessageW(form.Handle(), WM_MENUCHAR, MAKEWPARAM(c.Key, MF_POPUP), handle), c.Answer);
        // A menu shown for no window has the framework's own window as its owner.
        EXPECT_EQ(SendMessageW(TControlsScope::Required().UtilityWindow(), WM_MENUCHAR, MAKEWPARAM(c.Key, MF_POPUP),
                               handle),
                  c.Answer);
    }
    // With owner drawing off the form answers 0 for every letter.
    menu->SetOwnerDraw(false);
    EXPECT_EQ(SendMessageW(form.Handle(), WM_MENUCHAR, MAKEWPARAM(L'a', MF_POPUP),
                           reinterpret_cast<LPARAM>(menu->Handle())),
              0)
        << "the system finds the letters of the items it draws";
}

TEST(Forms, ModalFormDisablesOnlyTheWindowsThatExistedAndEndsOnModalResult) {
    TLocal<TForm> owner(nullptr);
    owner.SetCaption(L"owner");
    owner.Show();
    TLocal<TForm> dialog(nullptr);
    dialog.SetCaption(L"dialog");
    std::unique_ptr<TForm> later;
    bool ownerDisabledDuringModal = false;
    bool laterUsable = false;
    int step = 0;

    // ShowModal does not return until the modal result is set, so the timer runs the script inside
    // its loop, one step per tick.
    TLocal<TTimer> timer(nullptr);
    timer.SetInterval(20);
    struct TScript : TObject {
        std::function<void()> tick;
        void Tick(TObject*) { tick(); }
    } script;
    script.tick = [&] {
        ++step;
        if (step == 1) {
            ownerDisabledDuringModal = !IsWindowEnabled(owner.Handle());
            // A form made while the modal loop runs stays enabled; only windows that existed when
            // it began were disabled.
            later = std::make_unique<TForm>(nullptr);  // made while the modal loop runs
            later->SetCaption(L"later");
            later->Show();
        } else if (step == 2) {
            laterUsable = IsWindowEnabled(later->Handle()) != FALSE;
            // Writes the window text straight through the handle; the Caption check afterwards
            // shows the form reads it back from the window.
            SetWindowTextW(later->Handle(), L"typed into");
        } else if (step == 3) {
            // Setting the modal result ends the loop and ShowModal returns mrOk.
            dialog.SetModalResult(mrOk);
        }
    };
    timer.OnTimer = TNotifyEvent(&script, &TScript::Tick);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // Stopped before the checks so no further tick runs the script.
    timer.SetEnabled(false);

    EXPECT_TRUE(ownerDisabledDuringModal);
    EXPECT_TRUE(laterUsable);
    EXPECT_EQ(later->Caption(), L"typed into");
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    EXPECT_FALSE(dialog.Visible());
    // ShowModal on a form that is already visible raises.
    EXPECT_THROW(owner.ShowModal(), EInvalidOperation);  // already visible
}

TEST(Forms, CloseOnAModalFormAnswersCancelAndCloseQueryCanRefuse) {
    TLocal<TForm> dialog(nullptr);
    TEvents events;
    events.canClose = false;
    dialog.OnCloseQuery = TCloseQueryEvent(&events, &TEvents::CloseQuery);
    TLocal<TTimer> timer(nullptr);
    timer.SetInterval(20);
    struct TScript : TObject {
        std::function<void()> tick;
        void Tick(TObject*) { tick(); }
    } script;
    int ticks = 0;
    script.tick = [&] {
        ++ticks;
        // OnCloseQuery answers false, so this close is refused and the loop keeps running.
        if (ticks == 1) PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0);  // refused by OnCloseQuery
        if (ticks == 3) {
            events.canClose = true;
            // Now allowed: closing a modal form ends it with mrCancel. No OnClose handler is set,
            // so the log holds only the two queries.
            dialog.Close();
        }
    };
    timer.OnTimer = TNotifyEvent(&script, &TScript::Tick);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(events.log, (std::vector<String>{L"query", L"query"}));
}

// caNone leaves the form shown, caHide hides it, caMinimize keeps it visible but iconic, and
// caFree destroys it and takes it out of its owner's components.
TEST(Forms, CloseActionsDecideWhatHappensToTheForm) {
    struct TCase {
        TCloseAction action;
        bool visible;
        bool minimized;
        bool destroyed;
    };
    for (const TCase& c : {TCase{caNone, true, false, false}, TCase{caHide, false, false, false},
                           TCase{caMinimize, true, true, false}, TCase{caFree, false, false, true}}) {
        TEvents events;  // outlives the form, whose OnDestroy it records
        events.action = c.action;
        TLocal<TComponent> owner(nullptr);
        // Owned by owner, so in every case but caFree the owner frees it at the end of the
        // iteration.
        auto* form = new TForm(&owner);
        form->OnClose = TCloseEvent(&events, &TEvents::Close);
        form->OnDestroy = TNotifyEvent(&events, &TEvents::Destroyed);
        form->Show();
        HWND h = form->Handle();
        form->Close();
        // caFree frees the form later, through the queue, so the test waits for its window to go;
        // the other actions return at once.
        PumpUntil([&] { return !c.destroyed || !IsWindow(h); });
        bool destroyed = std::find(events.log.begin(), events.log.end(), L"destroy") != events.log.end();
        EXPECT_EQ(destroyed, c.destroyed) << c.action;
        EXPECT_EQ(owner.ComponentCount(), c.destroyed ? 0 : 1) << c.action;
        // After caFree the pointer no longer refers to a form, so it is read only when no destroy
        // was logged.
        if (!destroyed) {
            EXPECT_EQ(form->Visible(), c.visible) << c.action;
            EXPECT_EQ(IsIconic(h) != FALSE, c.minimized) << c.action;
        }
    }
}

TEST(Forms, ModalLoopEndsWhenTheFormIsDestroyed) {
    TLocal<TComponent> owner(nullptr);
    auto* dialog = new TForm(&owner);
    TEvents events;
    dialog->OnDestroy = TNotifyEvent(&events, &TEvents::Destroyed);
    TLocal<TTimer> timer(nullptr);
    timer.SetInterval(20);
    struct TScript : TObject {
        TForm* form;
        void Tick(TObject* t) {
            // Stopped first so the timer does not run Release again while the release is pending.
            static_cast<TTimer*>(t)->SetEnabled(false);
            // Releasing the modal form ends ShowModal, which returns mrCancel.
            form->Release();
        }
    } script;
    script.form = dialog;
    timer.OnTimer = TNotifyEvent(&script, &TScript::Tick);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(events.log, std::vector<String>{L"destroy"});
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Forms, MessageBoxIsAnsweredByAPerson) {
    // The empty caption passed below makes the message box take the application's title, which the
    // watcher reads.
    Application().SetTitle(L"Folhavida 3.0");
    String caption;
    // "#32770" is the system's dialog class, the one message boxes use; the callback answers No.
    TWindowWatcher watcher(L"#32770", [&](HWND box) {
        caption = WindowText(box);
        PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(Application().MessageBox(L"Deseja continuar?", L"", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(watcher.Found());
    EXPECT_EQ(caption, L"Folhavida 3.0");
}

TEST(Forms, MessageDialogIsAFormOfClassTMessageForm) {
    // The watcher clicks the TButton captioned "Cancelar", the mbCancel button, so MessageDlg
    // returns mrCancel.
    TWindowWatcher watcher(L"TMessageForm", [](HWND form) { ClickButton(form, L"TButton", L"Cancelar"); });
    EXPECT_EQ(MessageDlg(L"Salvar as alterações?", mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}), mrCancel);
    EXPECT_TRUE(watcher.Found());

    // Built but never shown: its caption comes from mtInformation and its mbOK button is a
    // component named "OK".
    auto dialog = CreateMessageDialog(L"Pronto", mtInformation, TMsgDlgButtons{mbOK});
    EXPECT_EQ(dialog->Caption(), L"Informação");
    ASSERT_NE(dialog->FindComponent(L"OK"), nullptr);
}

TEST(Forms, EnterPressesTheDefaultButtonOfAMessageDialog) {
    TWindowWatcher watcher(L"TMessageForm", [](HWND form) {
        HWND focus = FindChild(form, L"TButton", L"&Sim");
        // Enter is posted to the Yes button; lParam 1 is the repeat count.
        PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 1);
    });
    EXPECT_EQ(MessageDlg(L"Continuar?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}), mrYes);
}

// Questions and message boxes answered from the keyboard: Enter presses the default button (or the
// one Tab moved the focus to), Escape the cancel button.
TEST(Forms, QuestionsAndMessageBoxesAnswerTheKeyboard) {
    const TShiftState shift{ssShift};
    struct TDialogRow {
        const char* Name;
        TMsgDlgButtons Buttons;
        std::vector<TKeyStroke> Keys;
        int Result;
    };
    // Traced from the default button: "Tab, Enter" moves Yes to No and presses No; Tab, Tab,
    // Shift+Tab goes Yes, No, Cancel, No, and Space presses No; with OK and Cancel two Tabs come
    // back to OK. Escape answers No when there is no Cancel button.
    const TDialogRow dialogRows[] = {
        {"Enter, yes or no", {mbYes, mbNo}, {{VK_RETURN}}, mrYes},
        {"Escape, yes or no", {mbYes, mbNo}, {{VK_ESCAPE}}, mrNo},
        {"Escape, OK or Cancel", {mbOK, mbCancel}, {{VK_ESCAPE}}, mrCancel},
        {"Escape, three buttons", {mbYes, mbNo, mbCancel}, {{VK_ESCAPE}}, mrCancel},
        {"Tab, Enter", {mbYes, mbNo, mbCancel}, {{VK_TAB}, {VK_RETURN}}, mrNo},
        {"Tab, Tab, Shift+Tab, Space", {mbYes, mbNo, mbCancel}, {{VK_TAB}, {VK_TAB}, {VK_TAB, shift}, {VK_SPACE}}, mrNo},
        {"Tab wraps round", {mbOK, mbCancel}, {{VK_TAB}, {VK_TAB}, {VK_RETURN}}, mrOk},
    };
    for (const TDialogRow& row : dialogRows) {
        SCOPED_TRACE(row.Name);
        TWindowWatcher watcher(L"TMessageForm", [&](HWND form) {
            EXPECT_TRUE(testing_support::BringToFrontFromWatcher(form)) << "keys typed now would reach no window of it";
            // Keys are pressed only after the bring-to-front attempt, whose failure is recorded
            // without stopping the row.
            for (const TKeyStroke& key : row.Keys) PressKey(key.Key, key.Shift);
        });
        EXPECT_EQ(MessageDlg(L"Continuar?", mtConfirmation, row.Buttons), row.Result);
        EXPECT_TRUE(watcher.Found());
    }

    struct TBoxRow {
        const char* Name;
        UINT Flags;
        std::vector<TKeyStroke> Keys;
        int Result;
    };
    // Same traces for system message boxes: with Yes, No and Cancel one Tab moves from Yes to No.
    const TBoxRow boxRows[] = {
        {"Enter, yes or no", MB_YESNO, {{VK_RETURN}}, IDYES},
        {"Escape, OK or Cancel", MB_OKCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        {"Tab, Enter", MB_YESNOCANCEL, {{VK_TAB}, {VK_RETURN}}, IDNO},
        {"Enter, OK alone", MB_OK, {{VK_RETURN}}, IDOK},
    };
    for (const TBoxRow& row : boxRows) {
        SCOPED_TRACE(row.Name);
        TWindowWatcher watcher(L"#32770", [&](HWND box) {
            EXPECT_TRUE(testing_support::BringToFrontFromWatcher(box)) << "keys typed now would reach no window of it";
            for (const TKeyStroke& key : row.Keys) PressKey(key.Key, key.Shift);
        });
        EXPECT_EQ(Application().MessageBox(L"Deseja continuar?", L"", row.Flags | MB_ICONQUESTION), row.Result);
        EXPECT_TRUE(watcher.Found());
    }
}

TEST(Forms, ExceptionsGoToOnExceptionOrAMessageBox) {
    TEvents events;
    // Exceptions that escape a timer's OnTimer go to this handler; every tick here raises.
    Application().OnException = TExceptionEvent(&events, &TEvents::OnError);
    TLocal<TTestRoot> root(nullptr);
    struct TThrowing : TObject {
        void Raise(TObject*) { throw EConvertError(L"'abc' is not a valid integer value"); }
    } thrower;
    TLocal<TTimer> timer(nullptr);
    timer.SetInterval(10);
    timer.OnTimer = TNotifyEvent(&thrower, &TThrowing::Raise);
    PumpUntil([&] { return !events.log.empty(); });
    // The timer stops before the handler is cleared, so no later tick raises with nothing to catch
    // it but an unwatched message box.
    timer.SetEnabled(false);
    Application().OnException = nullptr;
    ASSERT_FALSE(events.log.empty());
    EXPECT_EQ(events.log.front(), L"'abc' is not a valid integer value");

    // Without a handler the message box shows it, with a full stop added.
    std::vector<String> shown;
    TWindowWatcher watcher(L"#32770", [&](HWND box) {
        shown = StaticTexts(box);
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    try {
        throw Exception(L"Falha ao ler o arquivo");
    } catch (...) {
        // Called inside the catch block so the current exception is the one handled; with no
        // OnException it goes to a message box.
        Application().HandleException(nullptr);
    }
    ASSERT_TRUE(watcher.Found());
    String seen;
    // Joins the texts in brackets, only for the failure message.
    for (const String& text : shown) seen += L"[" + text + L"]";
    EXPECT_NE(std::find(shown.begin(), shown.end(), L"Falha ao ler o arquivo."), shown.end())
        << "the message box showed " << StringToUtf8(seen);
}

TEST(Forms, HintOfTheControlUnderTheMouseShowsInTheReplaceableHintWindow) {
    // The class must be set before ShowHint is switched back on for the new window to be of it.
    Application().SetHintWindowClass(TTestHintWindow::StaticClass());
    Application().SetShowHint(false);
    Application().SetShowHint(true);  // a new hint window of the new class
    auto* window = dynamic_cast<TTestHintWindow*>(Application().HintWindow());
    ASSERT_NE(window, nullptr);
    // A pause of 1 keeps the hint from waiting long after the mouse move.
    Application().SetHintPause(1);
    Application().SetHintColor(clAqua);

    TLocal<TTestForm1> form(nullptr);
    // Text after '|' is not shown: only the part before it reaches ActivateHint.
    form.Edit1->SetHint(L"Digite o seu nome completo|longo");
    form.Edit1->SetShowHint(true);
    // The real pointer rests where the field will be before the form shows: a pointer moved only
    // afterwards would bring the window a late move over the form, away from the field, that
    // takes the hint down again. And the form is active before the pointer is used, as the
    // application's activation takes a hint down too.
    form.SetPosition(poDesigned);  // where it is now, so that the field's place is known before it shows
    // Creating both handles first gives the field a real place on screen before the form shows.
    form.HandleNeeded();
    form.Edit1->HandleNeeded();
    const TPoint over = form.Edit1->ClientToScreen(Point(3, 3));
    SetCursorPos(over.X, over.Y);
    EXPECT_TRUE(PumpUntil([&] {
        POINT at;
        return GetCursorPos(&at) && at.x == over.X && at.y == over.Y;
    })) << "the pointer did not reach the field";
    form.Show();
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.Handle() && form.Active(); }))
        << "the form did not become active";
    // Handles what activation queued before the move arrives.
    PumpMessages();
    // The same point, (3, 3) in the field, where the cursor was put.
    SendMessageW(form.Edit1->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    PumpUntil([&] { return !window->shown.empty(); });
    ASSERT_EQ(window->shown, std::vector<String>{L"Digite o seu nome completo"});
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_EQ(window->Color(), clAqua);
    PostMessageW(form.Edit1->Handle(), WM_KEYDOWN, VK_SHIFT, 1);  // any key hides it
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window->Handle()); }, 10000,
                          [] { Application().ProcessMessages(); }))
        << "the hint window stays visible after a key";
    // Only hint window classes are accepted; a form class raises.
    EXPECT_THROW(Application().SetHintWindowClass(TForm::StaticClass()), EInvalidArgument);
}

TEST(Forms, OpenDialogCancelledKeepsItsFileName) {
    TLocal<TOpenDialog> dialog(nullptr);
    dialog.SetTitle(L"Escolha uma Foto para o seu Curriculo!");
    dialog.SetFilter(L"Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg");
    // The index counts from 1, so 2 selects the JPEG filter.
    dialog.SetFilterIndex(2);
    dialog.SetFileName(L"foto.jpg");
    String title;
    TWindowWatcher watcher(L"#32770", [&](HWND box) {
        title = WindowText(box);
        // Cancelling leaves FileName and FilterIndex as they were set before Execute.
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(watcher.Found());
    EXPECT_EQ(title, L"Escolha uma Foto para o seu Curriculo!");
    EXPECT_EQ(dialog.FileName(), L"foto.jpg");
    EXPECT_EQ(dialog.FilterIndex(), 2);
}

TEST(Forms, AutoScrollShowsScrollBarsForControlsOutsideTheClientArea) {
    TLocal<TForm> form(nullptr);
    // The panel sits at top 300, wholly below the 100-pixel client area, which makes auto-scroll
    // show a vertical bar.
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* distant = new TTestPanel(&form);
    distant->SetParent(&form);
    distant->SetBounds(10, 300, 50, 50);
    form.SetAutoScroll(true);
    form.Show();
    EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_STYLE) & WS_VSCROLL);
    // Scrolling to the bottom moves children up; a top under 100 with a bottom not above 0 means
    // part of the panel is in view.
    SendMessageW(form.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_LT(distant->Top(), 100);  // scrolled into view
    EXPECT_GE(distant->Top() + distant->Height(), 0);
}

// A shown form laid out for a new size by the program repaints as a whole once its children are
// in place, the ones that did not move included; while the user drags its frame it leaves those
// alone, as a repaint of everything at every step would flicker.
TEST(Forms, AResizeRepaintsTheWholeFormOnceExceptWhileTheUserDragsTheFrame) {
    TLocal<TForm> form(nullptr);
    form.SetBounds(50, 50, 300, 200);
    auto* fixed = new TTestPanel(&form);
    fixed->SetParent(&form);
    auto* follower = new TTestPanel(&form);
    follower->SetParent(&form);
    follower->SetAlign(alRight);
    form.Show();
    // True once the unmoved panel has no region left to repaint.
    const auto settled = [&] {
        PumpMessages();
        return GetUpdateRect(fixed->Handle(), nullptr, FALSE) == FALSE;
    };
    ASSERT_TRUE(PumpUntil(settled));

    const int right = follower->Left();
    // The right-aligned follower moves by the 40 added, and the unmoved panel is marked for
    // repainting too.
    form.SetWidth(form.Width() + 40);
    EXPECT_EQ(follower->Left(), right + 40);
    EXPECT_NE(GetUpdateRect(fixed->Handle(), nullptr, FALSE), FALSE) << "the form repaints as a whole";
    ASSERT_TRUE(PumpUntil(settled));

    // Marks the start of a frame drag, so the next resize moves the follower to 80 past its start
    // but leaves the unmoved panel unmarked.
    SendMessageW(form.Handle(), WM_ENTERSIZEMOVE, 0, 0);
    form.SetWidth(form.Width() + 40);
    EXPECT_EQ(follower->Left(), right + 80);
    EXPECT_EQ(GetUpdateRect(fixed->Handle(), nullptr, FALSE), FALSE) << "a child that did not move is left as it is";
    // Ends the drag and handles what it queued, so no state leaks into later tests.
    SendMessageW(form.Handle(), WM_EXITSIZEMOVE, 0, 0);
    PumpMessages();
}

TEST(Forms, ApplicationRunEndsWhenTheMainFormCloses) {
    TTestForm1* main = nullptr;
    // The first form created becomes the main form and gets its window at once.
    Application().CreateForm(main);
    TForm* second = nullptr;
    Application().CreateForm(second);
    EXPECT_EQ(Application().MainForm(), main);
    EXPECT_TRUE(main->HandleAllocated());
    // The second form's window is owned by the main form's.
    EXPECT_EQ(GetWindow(second->Handle(), GW_OWNER), main->Handle());  // other forms stay above it
    TLocal<TTimer> timer(nullptr);
    timer.SetInterval(30);
    struct TScript : TObject {
        TForm* form;
        void Tick(TObject*) { form->Close(); }
    } script;
    script.form = main;
    timer.OnTimer = TNotifyEvent(&script, &TScript::Tick);
    Application().Run();  // shows the main form; returns once it has closed
    EXPECT_TRUE(Application().Terminated());
    // Closing the main form ends Run with the application terminated and the main form still
    // reported visible.
    EXPECT_TRUE(main->Visible());
    delete second;
    delete main;
    // Deleting the main form clears MainForm.
    EXPECT_EQ(Application().MainForm(), nullptr);
}

// A form whose OnDestroy handler reads a member of its own class, a component field and its
// window.
class TFormWithState : public TForm {
public:
    // The edit and the window exist from construction, so FormDestroy can read both in every
    // freeing path.
    explicit TFormWithState(TComponent* owner) : TForm(owner) {
        Edit = new TTestEdit(this);
        Edit->SetParent(this);
        Edit->SetText(L"typed");
        OnDestroy = TNotifyEvent(this, &TFormWithState::FormDestroy);
        HandleNeeded();
    }
    std::vector<String> history{L"opened"};
    TTestEdit* Edit = nullptr;
    std::vector<String>* log = nullptr;

private:
    // Reads a class member, a child component and the window, so the log shows each of them still
    // there when OnDestroy runs.
    void FormDestroy(TObject*) {
        log->push_back(history.front() + L", " + Edit->Text() + L", window " +
                       (IsWindow(HandleIfAllocated()) ? L"exists" : L"gone"));
    }
};

TEST(Forms, OnDestroySeesTheWholeFormWhicheverWayItIsFreed) {
    struct TCase {
        const char* path;
        std::function<void(std::vector<String>&)> run;
    } cases[] = {
        {"delete", [](std::vector<String>& log) {
             auto* form = new TFormWithState(nullptr);
             form->log = &log;
             delete form;
         }},
        {"owner", [](std::vector<String>& log) {
             // The TLocal owner frees the form it owns when the lambda returns.
             TLocal<TComponent> owner(nullptr);
             (new TFormWithState(&owner))->log = &log;
         }},
        {"application", [](std::vector<String>& log) {
             TFormWithState* form = nullptr;
             Application().CreateForm(form);
             form->log = &log;
             // Frees the forms the application created.
             Application().DestroyComponents();
         }},
        {"TLocal", [](std::vector<String>& log) {
             TLocal<TFormWithState> form(nullptr);
             form.log = &log;
         }},
        {"Release", [](std::vector<String>& log) {
             auto* form = new TFormWithState(nullptr);
             form->log = &log;
             HWND h = form->Handle();
             form->Release();
             // Release frees the form later, through the queue, so the test waits for the window
             // to go.
             PumpUntil([&] { return !IsWindow(h); });
         }},
    };
    for (const TCase& c : cases) {
        std::vector<String> log;
        c.run(log);
        EXPECT_EQ(log, std::vector<String>{L"opened, typed, window exists"}) << c.path;
    }
}

TEST(Forms, ReleaseFreesTheFormWhateverBecomesOfItsWindow) {
    struct TCase {
        const char* name;
        bool shown;
        std::function<void(TForm&)> afterRelease;
        bool windowAtTheEnd;
    } cases[] = {
        {"never shown", false, [](TForm&) {}, false},
        {"window made anew", true, [](TForm& form) { form.SetBorderIcons(TBorderIcons{biSystemMenu}); }, true},
    };
    for (const TCase& c : cases) {
        struct TWatch : TObject {
            TForm* form = nullptr;
            bool destroyed = false;
            bool hadWindow = false;
            void Destroyed(TObject*) {
                destroyed = true;
                hadWindow = form->HandleIfAllocated() != nullptr;
            }
        } watch;
        // Allocated with new: only Release frees it.
        watch.form = new TForm(nullptr);
        watch.form->OnDestroy = TNotifyEvent(&watch, &TWatch::Destroyed);
        if (c.shown) watch.form->Show();
        watch.form->Release();
        c.afterRelease(*watch.form);
        EXPECT_TRUE(PumpUntil([&] { return watch.destroyed; })) << c.name << ": the released form is still there";
        EXPECT_EQ(watch.hadWindow, c.windowAtTheEnd) << c.name;
    }
}

// A form held by TLocal refuses Release and a caFree close with an EInvalidOperation that names
// the form; it stays shown.
TEST(Forms, ReleasingOrFreeingOnCloseATLocalFormIsRefused) {
    struct TCase {
        const char* path;
        std::function<void(TForm&, TEvents&)> release;
    } cases[] = {
        {"Release", [](TForm& form, TEvents&) { form.Release(); }},
        {"caFree", [](TForm& form, TEvents& events) {
             events.action = caFree;
             form.Close();
         }},
    };
    for (const TCase& c : cases) {
        TEvents events;
        TLocal<TForm> form(nullptr);
        form.SetName(L"Dialogo");
        form.OnClose = TCloseEvent(&events, &TEvents::Close);
        form.Show();
        try {
            c.release(form, events);
            ADD_FAILURE() << c.path << ": no error";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), L"Form 'Dialogo' is a TLocal: only the end of its scope may free it") << c.path;
        }
        // Lets any queued release run before Visible is checked.
        Application().ProcessMessages();
        EXPECT_TRUE(form.Visible()) << c.path;
    }
}

// A form released inside its own handler is freed only after that handler and the hook in its
// WindowProc have finished; both still see the caption and no destroy, and the form is destroyed
// once.
TEST(Forms, AFormReleasedFromItsOwnHandlerIsFreedOnlyOnceNoHandlerRuns) {
    TEvents events;
    auto* form = new TForm(nullptr);
    form->SetCaption(L"alive");
    form->OnDestroy = TNotifyEvent(&events, &TEvents::Destroyed);
    auto* button = new TButton(form);
    button->SetParent(form);
    // The handler releases its own form, then lets messages be handled and still uses the form;
    // a hook in the form's WindowProc (as a skin engine installs) uses it after CM_RELEASE.
    struct TScript : TObject {
        TForm* form = nullptr;
        TEvents* events = nullptr;
        TWndMethod saved;
        std::vector<String> seen;
        void Click(TObject*) {
            form->Release();
            Application().ProcessMessages();
            seen.push_back(L"handler: " + form->Caption() + L", destroyed " + std::to_wstring(events->log.size()));
        }
        void Hook(TMessage& message) {
            // Passes the message on first, so the hook reads the form after CM_RELEASE has been
            // handled.
            saved(message);
            if (message.Msg == CM_RELEASE)
                seen.push_back(L"hook: " + form->Caption() + L", destroyed " + std::to_wstring(events->log.size()));
        }
    } script;
    script.form = form;
    script.events = &events;
    // Keeps the form's own WindowProc for Hook to chain to.
    script.saved = form->WindowProc;
    form->WindowProc = TWndMethod(&script, &TScript::Hook);
    button->OnClick = TNotifyEvent(&script, &TScript::Click);
    form->Show();
    HWND h = form->Handle();
    PostMessageW(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(h); })) << "the released form is still there";
    // The hook's entry comes first, as CM_RELEASE is handled inside the handler's ProcessMessages.
    EXPECT_EQ(script.seen, (std::vector<String>{L"hook: alive, destroyed 0", L"handler: alive, destroyed 0"}));
    EXPECT_EQ(events.log, std::vector<String>{L"destroy"});
    EXPECT_FALSE(IsWindow(h));
}

TEST(Forms, TheMenuBarBelongsToTheMenuNotToTheWindow) {
    TLocal<TTestForm1> form(nullptr);
    form.Show();
    HWND before = form.Handle();
    HMENU bar = form.MainMenu1->Handle();
    form.SetBorderIcons(TBorderIcons{biSystemMenu});  // a new window
    HWND after = form.Handle();
    ASSERT_NE(after, before);
    // The menu's handle outlives the old window and is attached to the new one, with both bar
    // entries.
    EXPECT_TRUE(IsMenu(bar));
    EXPECT_EQ(GetMenu(after), bar);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
}

// A frame of another size than the style's (a skin answering WM_NCCALCSIZE): the form's client
// sizes, and sizes set through them, are what the window has.
TEST(Forms, ClientSizesFollowAFrameTheWindowAnswersForItself) {
    TLocal<TForm> form(nullptr);
    form.SetBorderStyle(bsSizeable);
    form.SetBounds(40, 40, 320, 240);
    form.Show();
    const HWND window = form.Handle();
    // The subclass answers WM_NCCALCSIZE with a frame of 4 pixels on the left, right and bottom
    // and 36 on top, other messages go on as usual.
    TWindowSubclass frame(window, nullptr, [](TChainedMessage& m) {
        if (m.Msg != WM_NCCALCSIZE) {
            m.PassOn();
            return;
        }
        auto* r = reinterpret_cast<RECT*>(m.LParam);  // the first rectangle of either form
        r->left += 4;
        r->top += 36;
        r->right -= 4;
        r->bottom -= 4;
        m.Result = 0;
    });
    // SWP_FRAMECHANGED makes the system ask for the frame again, through the subclass.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // From a 320 by 240 window: 320 - 4 - 4 = 312 wide and 240 - 36 - 4 = 200 high.
    EXPECT_EQ(form.ClientWidth(), 320 - 8);
    EXPECT_EQ(form.ClientHeight(), 240 - 40);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    // Setting the client to 300 by 200 adds the same frame back: 300 + 8 = 308 and 200 + 40 = 240.
    EXPECT_EQ(form.Width(), 308);
    EXPECT_EQ(form.Height(), 240);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
}

}  // namespace

// A form put on another form is a borderless child window at the place given: it is shown
// without being moved to the screen's centre or taking the foreground, and clicks reach its
// controls.
TEST(Forms, AFormOnAnotherFormIsABorderlessChildWindow) {
    TLocal<TForm> host(nullptr);
    host.SetBounds(40, 40, 400, 300);
    host.Show();
    TLocal<TForm> child(nullptr);
    // The dialog border and screen-centred position are set first, so the test shows that putting
    // the form on a host overrides them.
    child.SetBorderStyle(bsDialog);
    child.SetPosition(poScreenCenter);
    child.SetClientWidth(200);
    child.SetClientHeight(100);
    auto* button = new TButton(&child);
    button->SetParent(&child);
    button->SetBounds(10, 10, 80, 25);
    button->SetCaption(L"Press");
    struct TClicks : TObject {
        int count = 0;
        void Click(TObject*) { ++count; }
    } clicks;
    button->OnClick = TNotifyEvent(&clicks, &TClicks::Click);
    child.SetBorderStyle(bsNone);
    child.SetParent(&host);
    // Places it at (0, 0) of the host, keeping its current size.
    child.SetBounds(0, 0, child.Width(), child.Height());
    child.Show();
    ASSERT_TRUE(PumpUntil([&] { return child.Showing(); }));

    const HWND h = child.Handle();
    EXPECT_EQ(GetParent(h), host.Handle());
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    // None of the frame styles of a top-level form remain.
    EXPECT_FALSE(style & (WS_CAPTION | WS_POPUP | WS_THICKFRAME));
    RECT r;
    GetWindowRect(h, &r);
    POINT origin{0, 0};
    ClientToScreen(host.Handle(), &origin);
    EXPECT_EQ(r.left, origin.x) << "at (0, 0) of the host, not centred";
    EXPECT_EQ(r.top, origin.y);
    // The client width set earlier holds through the change of border style and parent.
    EXPECT_EQ(child.ClientWidth(), 200);
    // Clicks reach the button on the child form, whose count the test waits for.
    PostMessageW(button->Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return clicks.count == 1; }));
    child.Hide();
    EXPECT_FALSE(IsWindowVisible(h));
}
