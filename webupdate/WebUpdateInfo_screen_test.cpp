// The information dialog as TWebUpdate shows it: captions and check box from the component,
// the page readable without an HTML engine, the buttons centred, and how it ends.
#include "testing/TestHttpServer.h"

#include <gtest/gtest.h>

#include "framework/controls/StdCtrls.h"
#include "framework/forms/Forms.h"
#include "testing/ControlTestSupport.h"
#include "testing/KeyInput.h"
#include "webupdate/WebUpdate.h"
#include "webupdate/WebUpdateInfo.h"
#include "testing/Foreground.h"

namespace {

// Each test gets a fresh TWebUpdate with no owner, captions set to known strings so the dialog's
// controls can be found by caption, and both show events routed into the fixture's fields.
class InfoDialog : public ::testing::Test {
protected:
    InfoDialog() : wu(nullptr) {
        wu.InfoCaption()->SetOkButton(L"&OK");
        wu.InfoCaption()->SetCancelButton(L"&Cancelar");
        wu.InfoCaption()->SetCheckForUpdate(L"Perguntar no futuro.");
        // A relative HttpGet takes its host from this address, with whatever port the test sets
        // itself.
        wu.ProductInfo()->SetURL(L"http://127.0.0.1/folhavida/update.htm");
        wu.OnBeforeShowInfo = TShowInfoEvent(this, &InfoDialog::BeforeShowInfo);
        wu.OnAfterShowInfo = TAfterShowInfoEvent(this, &InfoDialog::AfterShowInfo);
    }

    // Lets each test decide, through ShowInfo and CheckForUpdate, whether the dialog appears and
    // how its check box starts; before counts the calls.
    void BeforeShowInfo(TObject*, bool& showInfo, bool& checkForUpdate) {
        showInfo = ShowInfo;
        checkForUpdate = CheckForUpdate;
        ++before;
    }
    // Records the check box's value as each closing dialog reports it, one entry per dialog shown.
    void AfterShowInfo(TObject*, bool checkForUpdate) { after.push_back(checkForUpdate); }

    // The button is looked for among the children of the button panel, by window class and
    // caption, so the caption must match exactly, ampersand included.
    static HWND Button(HWND dialog, const wchar_t* caption) {
        return FindWindowExW(FindWindowExW(dialog, nullptr, L"TWuButtonPanel", nullptr), nullptr, L"TButton", caption);
    }

    TLocal<TWebUpdate> wu;
    bool ShowInfo = true;
    bool CheckForUpdate = true;
    int before = 0;
    std::vector<bool> after;
};

TEST_F(InfoDialog, ShowsThePageWithTheComponentsCaptionsAndEndsWithOk) {
    CheckForUpdate = false;
    bool ok = false;
    {
        // The watcher lives only in this block, so it is gone before the dialog's fields are
        // inspected; the click is posted, not sent, so it waits in the queue until the dialog's
        // own message loop handles it.
        TWindowWatcher watcher(L"Tfrm_ShowInfoUpdate",
                               [](HWND dialog) { PostMessageW(Button(dialog, L"&OK"), BM_CLICK, 0, 0); });
        ok = wu.ShowInfoDialog();
        EXPECT_TRUE(watcher.Found());
    }
    EXPECT_TRUE(ok);
    ASSERT_NE(wu.InfoDialog(), nullptr);
    Tfrm_ShowInfoUpdate& d = *wu.InfoDialog();
    EXPECT_EQ(d.Caption(), L"WebUpdate");
    EXPECT_EQ(d.btn_OK->Caption(), L"&OK");
    EXPECT_EQ(d.btn_Cancel->Caption(), L"&Cancelar");
    EXPECT_EQ(d.chk_FutureUpdate->Caption(), L"Perguntar no futuro.");
    // Html stays empty because no HttpGet ran before the dialog.
    EXPECT_TRUE(d.WebBrowser->Html().empty()) << "nothing read, so nothing shown, and no address";
    EXPECT_FALSE(d.WebBrowser->BrowserShown()) << "this system has no HTML engine";
    EXPECT_EQ(after, std::vector<bool>{false}) << "the check box's state, as OnBeforeShowInfo set it";
}

// The page as the server sent it, with a right-to-left override and a non-character in the text
// and in a META value: neither reaches the dialog, in the HTML or in the text.
TEST_F(InfoDialog, ShowsThePageWithoutDirectionControlsOrNonCharacters) {
    TTestHttpServer server;
    // The body carries, as UTF-8, the characters searched for below, once in the page text and
    // once inside the author META value.
    server.Set("/info.htm", TTestReply::Page("<HTML><HEAD><META NAME=\"wuAuthor\" CONTENT=\"Equipe \xE2\x80\xAE" "adidnaf\">"
                                             "</HEAD><BODY><P>Vers\xC3\xA3o \xE2\x80\xAEtxt.exe\xEF\xBF\xBF nova"
                                             "\xE2\x81\xA6.</P></BODY></HTML>\r\n"));
    wu.SetHTTPPort(server.Port());
    // The relative path goes to the product address's host on the port set just above.
    wu.HttpGet(L"/info.htm", L"", L"", false, false, L"");
    ASSERT_TRUE(wu.TransferOk());
    TWindowWatcher watcher(L"Tfrm_ShowInfoUpdate",
                           [](HWND dialog) { PostMessageW(Button(dialog, L"&OK"), BM_CLICK, 0, 0); });
    EXPECT_TRUE(wu.ShowInfoDialog());
    ASSERT_NE(wu.InfoDialog(), nullptr);
    const TWuPageView& view = *wu.InfoDialog()->WebBrowser;
    // Both forms are checked: the HTML a browser would render and the plain text used without an
    // HTML engine.
    for (const String& shown : {view.Html(), view.PageText()}) {
        EXPECT_EQ(shown.find_first_of(L"\u202E\uFFFF\u2066"), String::npos);
        EXPECT_NE(shown.find(L"Vers\u00E3o txt.exe nova."), String::npos) << "the text around them stays";
    }
    // Only the controls are taken out of the META value; its words, and the CRLF that ends the
    // body, remain.
    EXPECT_NE(view.Html().find(L"Equipe adidnaf"), String::npos);
    EXPECT_NE(view.Html().find(L"\r\n"), String::npos) << "the lines stay lines";
}

TEST_F(InfoDialog, CancelAndEscapeEndIt) {
    // Runs the dialog twice on the same component, once per way of cancelling.
    for (const bool escape : {false, true}) {
        TWindowWatcher watcher(L"Tfrm_ShowInfoUpdate", [escape](HWND dialog) {
            if (escape) {
                GUITHREADINFO info{};
                info.cbSize = sizeof(info);
                // Keyboard messages go to the focused control, so the thread's focus window is
                // asked for, and the dialog itself is used only when none is reported.
                GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
                HWND target = info.hwndFocus != nullptr ? info.hwndFocus : dialog;
                PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 1);
                // 0xC0000001 sets the key-up lParam bits: previous state down, transition up,
                // repeat count 1.
                PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0000001);
            } else {
                PostMessageW(Button(dialog, L"&Cancelar"), BM_CLICK, 0, 0);
            }
        });
        EXPECT_FALSE(wu.ShowInfoDialog()) << (escape ? "Escape" : "Cancel");
        EXPECT_TRUE(watcher.Found());
    }
    // OnAfterShowInfo is expected after each dialog, cancelled or not: two runs, two entries.
    EXPECT_EQ(after.size(), 2u);
}

// Pressed as a person presses them: Enter is OK, Escape is Cancelar, and Tab leads from OK to
// Cancelar, which Enter then presses.
TEST_F(InfoDialog, AnswersTheKeyboard) {
    struct TRow {
        const char* Name;
        std::vector<TKeyStroke> Keys;
        bool Ok;
    };
    const TRow rows[] = {
        {"Enter", {{VK_RETURN}}, true},
        {"Escape", {{VK_ESCAPE}}, false},
        {"Tab to Cancelar, Enter", {{VK_TAB}, {VK_RETURN}}, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // after is cleared per row, so each row expects exactly one entry.
        after.clear();
        TWindowWatcher watcher(L"Tfrm_ShowInfoUpdate", [&](HWND dialog) {
            // Real key presses go to the foreground window, so the dialog is brought forward
            // first.
            EXPECT_TRUE(testing_support::BringToFrontFromWatcher(dialog)) << "keys typed now would reach no window of it";
            for (const TKeyStroke& key : row.Keys) PressKey(key.Key, key.Shift);
        });
        EXPECT_EQ(wu.ShowInfoDialog(), row.Ok);
        EXPECT_TRUE(watcher.Found());
        // The keys change only the result; the check box keeps the state OnBeforeShowInfo gave it,
        // true here.
        EXPECT_EQ(after, std::vector<bool>{CheckForUpdate});
    }
}

TEST_F(InfoDialog, SkippedByTheEventWithoutAfterShowInfo) {
    // The event vetoes the dialog: ShowInfoDialog still returns true, no form is made and
    // OnAfterShowInfo never fires.
    ShowInfo = false;
    EXPECT_TRUE(wu.ShowInfoDialog());
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(wu.InfoDialog(), nullptr);
}

TEST(InfoDialogLayout, ButtonsStayCentredInTheirPanel) {
    TLocal<Tfrm_ShowInfoUpdate> dialog(nullptr);
    dialog.Panel_Bottom->SetAlign(alNone);  // a width of its own
    // At 400 pixels, (400 - 156) / 2 = 122 for OK and Cancel 78 further at 200, 156 being both
    // button widths plus 6.
    dialog.Panel_Bottom->SetBounds(0, 0, 400, 41);
    EXPECT_EQ(dialog.btn_OK->Left(), 122);
    EXPECT_EQ(dialog.btn_Cancel->Left(), 200);
    // At 157 pixels, (157 - 156) / 2 = 0 by integer division, so OK sits at the left edge and
    // Cancel stays 78 after it.
    dialog.Panel_Bottom->SetBounds(0, 0, 157, 41);
    EXPECT_EQ(dialog.btn_OK->Left(), 0);
    EXPECT_EQ(dialog.btn_Cancel->Left(), 78);
    // Through the form's own layout: the bottom panel spans the client width.
    dialog.Panel_Bottom->SetAlign(alBottom);
    dialog.Show();
    EXPECT_EQ(dialog.Panel_Bottom->Width(), dialog.ClientWidth());
    // The same formula, on whatever client width the form has.
    EXPECT_EQ(dialog.btn_OK->Left(), (dialog.Panel_Bottom->Width() - 156) / 2);
    dialog.Hide();
}

TEST(InfoDialogLayout, ThePageTextFillsTheBrowserArea) {
    TLocal<Tfrm_ShowInfoUpdate> dialog(nullptr);
    // The text uses a bare LF; the field is expected to show CRLF, since a multi-line EDIT control
    // breaks lines only at CRLF.
    dialog.WebBrowser->SetPage(L"<html>Folhavida 3.1<br>Novidades</html>", L"Folhavida 3.1\nNovidades");
    dialog.Show();
    // Without an HTML engine the page view's expected child is the system EDIT field.
    HWND text = FindWindowExW(dialog.WebBrowser->Handle(), nullptr, L"Edit", nullptr);
    ASSERT_NE(text, nullptr);
    wchar_t buffer[64] = {};
    GetWindowTextW(text, buffer, 64);
    EXPECT_STREQ(buffer, L"Folhavida 3.1\r\nNovidades");
    RECT area{}, field{};
    GetClientRect(dialog.WebBrowser->Handle(), &area);
    GetWindowRect(text, &field);
    // GetClientRect's origin is 0,0, so right and bottom are the area's width and height, which
    // the field's outer size must equal.
    EXPECT_EQ(field.right - field.left, area.right);
    EXPECT_EQ(field.bottom - field.top, area.bottom);
    dialog.Hide();
}

}  // namespace
