/*
 * Tests TWindowSubclass on real hidden windows whose class procedure, SavedProc, logs into g_log
 * what reaches it. Each test installs subscriptions whose handlers log and pass messages on, then
 * sends messages and compares both the answers and the log. The newest subscription runs first,
 * and the saved procedure is reached through PassOn. TThirdParty swaps the window procedure the
 * plain way, to check what happens once a subclass of ours is no longer on top. MakeWindow clears
 * g_log, so each test logs from its newest window.
 */
#include "framework/controls/WindowSubclass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ControlsHost.h"
#include "framework/controls/ControlsScope.h"
#include "framework/graphics/GdiHandles.h"
#include "testing/ControlTestSupport.h"

namespace {

// A private message number: only SavedProc, the handlers and the tests react to it, and SavedProc
// hands every other message to DefWindowProcW.
constexpr UINT Probe = WM_USER + 7;
// Answers that only SavedProc gives, so a test can tell from the result that the saved procedure
// answered.
constexpr LRESULT SavedAnswer = 5;
constexpr LRESULT SavedHitTest = HTCAPTION;

// What reached whom, in order.
std::vector<std::string> g_log;

// The window's own procedure: the one a subclass saves.
LRESULT CALLBACK SavedProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == Probe) {
        // A nonzero wParam logs "saved, changed", so a test can see whether a handler's edits to
        // the message reached the saved procedure.
        g_log.push_back(wParam == 0 ? "saved" : "saved, changed");
        return SavedAnswer;
    }
    if (msg == WM_NCHITTEST) {
        g_log.push_back("saved hit test");
        return SavedHitTest;
    }
    // Only logged: the message still goes to DefWindowProcW so that the window's destruction
    // completes.
    if (msg == WM_NCDESTROY) g_log.push_back("saved ncdestroy");
    return DefWindowProcW(window, msg, wParam, lParam);
}

// A hidden window of a class of the test's own.
UniqueWindow MakeWindow() {
    // A function-local static registers the class once per process; later calls reuse the
    // registration.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = SavedProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SubclassTestWindow";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    // Clearing here means each test's log starts with the window it just made.
    g_log.clear();
    return UniqueWindow(CreateWindowExW(0, L"SubclassTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
}

// A handler that notes the probe (and WM_NCDESTROY) under name, then passes the message on.
TWindowSubclass::THandler Noting(std::string name) {
    // The name is captured by value, so the handler does not depend on the argument's lifetime.
    return [name](TChainedMessage& m) {
        if (m.Msg == Probe) g_log.push_back(name);
        if (m.Msg == WM_NCDESTROY) g_log.push_back(name + " ncdestroy");
        // Every message is passed on, so the subscriptions below and the saved procedure see all
        // of it.
        m.PassOn();
    };
}

// Someone else subclassing the usual way: it saves the procedure it replaces and calls it.
struct TThirdParty {
    // The procedure that was in place when Install last ran; Proc forwards every message to it. It
    // is shared by all windows, so a second Install overwrites it.
    static inline WNDPROC previous = nullptr;
    // Set after WM_NCDESTROY has gone down the chain, telling whether a subclass record was still
    // attached then; tests set it to true before destroying and expect false.
    static inline bool recordLeftAtEnd = true;
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == Probe) g_log.push_back("third");
        // The call goes down first, so a record below has already handled WM_NCDESTROY when
        // HasRecord is asked.
        const LRESULT result = CallWindowProcW(previous, window, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) recordLeftAtEnd = TWindowSubclass::HasRecord(window);
        return result;
    }
    static void Install(HWND window) {
        // SetWindowLongPtrW returns the procedure it replaces, which becomes the one Proc forwards
        // to.
        previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TThirdParty::Proc)));
    }
};

LONG_PTR ProcOf(HWND window) { return GetWindowLongPtrW(window, GWLP_WNDPROC); }
// Comparing with this raw value shows whether the window runs its class procedure again.
const LONG_PTR SavedProcValue = reinterpret_cast<LONG_PTR>(&SavedProc);

using Log = std::vector<std::string>;

// B, put on later, runs before A. Removing A first leaves the window under the subclass procedure
// for B. Only when B goes does SavedProc come back and the record disappear.
TEST(WindowSubclass, RemovedInAnyOrderTheSavedProcedureComesBackAfterTheLast) {
    UniqueWindow window = MakeWindow();
    auto a = std::make_unique<TWindowSubclass>(window.get(), nullptr, Noting("A"));
    TWindowSubclass b(window.get(), nullptr, Noting("B"));
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"B", "A", "saved"}));

    g_log.clear();
    a.reset();
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"B", "saved"}));
    EXPECT_NE(ProcOf(window.get()), SavedProcValue);

    b.Remove();
    EXPECT_EQ(ProcOf(window.get()), SavedProcValue);
    EXPECT_FALSE(TWindowSubclass::HasRecord(window.get()));
    EXPECT_EQ(TWindowSubclass::RecordCount(), 0);
}

// Once the third party sits over our procedure, Remove cannot restore SavedProc without cutting
// the third party off. The record therefore stays, passing messages on.
TEST(WindowSubclass, ALaterSubclassKeepsWorkingWhenTheEarlierOneEnds) {
    UniqueWindow window = MakeWindow();
    TWindowSubclass a(window.get(), nullptr, Noting("A"));
    TThirdParty::Install(window.get());
    a.Remove();
    // Ours stays under the third party's procedure, passing everything on.
    EXPECT_EQ(ProcOf(window.get()), reinterpret_cast<LONG_PTR>(&TThirdParty::Proc));
    EXPECT_TRUE(TWindowSubclass::HasRecord(window.get()));
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"third", "saved"}));

    // A new subscription joins the record left behind.
    g_log.clear();
    // C joins the existing record, so the count stays 1, and C runs below the third party but
    // above SavedProc.
    TWindowSubclass c(window.get(), nullptr, Noting("C"));
    EXPECT_EQ(TWindowSubclass::RecordCount(), 1);
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"third", "C", "saved"}));

    TThirdParty::recordLeftAtEnd = true;
    // Destroying the window drops the record during WM_NCDESTROY, before the third party checks
    // for it, and detaches C.
    window.reset();
    EXPECT_FALSE(TThirdParty::recordLeftAtEnd);
    EXPECT_FALSE(c.Attached());
    EXPECT_EQ(TWindowSubclass::RecordCount(), 0);
}

TEST(WindowSubclass, AHandlerThatEndsItsSubscriptionStillPassesTheMessageOnOnce) {
    UniqueWindow window = MakeWindow();
    std::unique_ptr<TWindowSubclass> a;
    // The handler destroys its own subscription while it runs.
    a = std::make_unique<TWindowSubclass>(window.get(), nullptr, [&a](TChainedMessage& m) {
        if (m.Msg == Probe) {
            g_log.push_back("A");
            // Even with its subscription gone, the current message still continues down to
            // SavedProc.
            a.reset();
        }
        m.PassOn();
        m.PassOn();  // a second call hands nothing on
    });
    TWindowSubclass b(window.get(), nullptr, Noting("B"));
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"B", "A", "saved"}));

    g_log.clear();
    // A is gone, so only B and the saved procedure see the second probe.
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"B", "saved"}));
}

TEST(WindowSubclass, ASubscriptionEndedBeforeTheMessageReachesItSeesNothingOfIt) {
    UniqueWindow window = MakeWindow();
    TWindowSubclass a(window.get(), nullptr, Noting("A"));
    // B runs first and removes A before the message gets down to it.
    TWindowSubclass b(window.get(), nullptr, [&a](TChainedMessage& m) {
        if (m.Msg == Probe) {
            g_log.push_back("B");
            a.Remove();
        }
        m.PassOn();
    });
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"B", "saved"}));
    EXPECT_FALSE(a.Attached());
}

// Setting Result without PassOn keeps the message from SavedProc. After PassOn, the handler
// adjusts SavedProc's answer: 5 + 10 = 15.
TEST(WindowSubclass, AHandlerAnswersWithoutPassingOnOrAfterPassingOn) {
    UniqueWindow window = MakeWindow();
    TWindowSubclass a(window.get(), nullptr, [](TChainedMessage& m) {
        if (m.Msg == Probe && m.WParam == 1) {
            m.Result = 100;  // taken here: the saved procedure never sees it
            return;
        }
        m.PassOn();
        if (m.Msg == Probe) m.Result += 10;
    });
    EXPECT_EQ(SendMessageW(window.get(), Probe, 1, 0), 100);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer + 10);
    EXPECT_EQ(g_log, (Log{"saved"}));
}

// B passes nothing on, yet WM_NCDESTROY still reaches A and SavedProc, in the order B, A, saved.
// The third party on top then finds the record gone.
TEST(WindowSubclass, DestroyedWindowEveryoneSeesNcDestroyOnceAndNoPropertyIsLeft) {
    UniqueWindow window = MakeWindow();
    TWindowSubclass a(window.get(), nullptr, Noting("A"));
    // B passes nothing on: WM_NCDESTROY goes on all the same.
    TWindowSubclass b(window.get(), nullptr, [](TChainedMessage& m) {
        if (m.Msg == WM_NCDESTROY) g_log.push_back("B ncdestroy");
    });
    TThirdParty::Install(window.get());
    TThirdParty::recordLeftAtEnd = true;
    window.reset();
    EXPECT_EQ(g_log, (Log{"B ncdestroy", "A ncdestroy", "saved ncdestroy"}));
    EXPECT_FALSE(TThirdParty::recordLeftAtEnd);
    EXPECT_FALSE(a.Attached());
    EXPECT_FALSE(b.Attached());
    EXPECT_EQ(TWindowSubclass::RecordCount(), 0);
    a.Remove();  // detached: nothing to do
}

// A handler that raises reaches the application's handler; the window's own procedure still
// answers a message the handler raised before passing on, and what a handler did after passing
// it on stands.
TEST(WindowSubclass, AHandlerThatRaisesReachesTheApplicationsHandler) {
    struct Case {
        const char* name;
        UINT msg;
        TWindowSubclass::THandler handler;
        LRESULT answer;
        Log log;
    };
    // Each case pairs a raising handler with the answer and log expected. The cases cover a raise
    // before PassOn, where SavedProc still answers; a raise after the message was edited, where
    // SavedProc gets the unedited message ("saved", not "saved, changed"); and a raise after
    // PassOn, where the added 10 is kept.
    const Case cases[] = {
        {"raises before passing on", Probe,
         [](TChainedMessage& m) {
             if (m.Msg == Probe) throw Exception(L"handler failed");
             m.PassOn();
         },
         SavedAnswer, {"saved"}},
        {"raises on a hit test", WM_NCHITTEST,
         [](TChainedMessage& m) {
             if (m.Msg == WM_NCHITTEST) throw Exception(L"handler failed");
             m.PassOn();
         },
         SavedHitTest, {"saved hit test"}},
        {"changes the message, then raises", Probe,
         [](TChainedMessage& m) {
             if (m.Msg == Probe) {
                 m.Msg = WM_NULL;
                 m.WParam = 1;
                 throw Exception(L"handler failed");
             }
             m.PassOn();
         },
         SavedAnswer, {"saved"}},
        {"raises after passing on", Probe,
         [](TChainedMessage& m) {
             m.PassOn();
             if (m.Msg != Probe) return;
             m.Result += 10;
             throw Exception(L"handler failed");
         },
         SavedAnswer + 10, {"saved"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own recorder and window, so the messages and the log belong to that
        // case alone.
        ExceptionRecorder recorder;
        UniqueWindow window = MakeWindow();
        TWindowSubclass a(window.get(), nullptr, c.handler);
        EXPECT_EQ(SendMessageW(window.get(), c.msg, 0, 0), c.answer);
        EXPECT_EQ(recorder.Messages, std::vector<String>{L"handler failed"});
        EXPECT_EQ(g_log, c.log) << "what reached the window's own procedure";
    }
}

// An ANSI window: its procedure gets ANSI text, ours wide text.
std::string g_ansiText;
LRESULT CALLBACK AnsiProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Keeps the narrow text the ANSI procedure received, for comparison after conversion.
    if (msg == WM_SETTEXT && lParam != 0) g_ansiText = reinterpret_cast<const char*>(lParam);
    return DefWindowProcA(window, msg, wParam, lParam);
}

TEST(WindowSubclass, AnAnsiWindowsTextSurvivesTheWideSubclass) {
    static const ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = AnsiProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = "SubclassTestAnsiWindow";
        return RegisterClassA(&wc);
    }();
    (void)atom;
    UniqueWindow window(CreateWindowExA(0, "SubclassTestAnsiWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    // The test means nothing for a Unicode window, so it stops here.
    ASSERT_FALSE(IsWindowUnicode(window.get()));
    const String text = L"Currículo ção";
    String seen;
    // The handler reads the text as wide characters even though the window is ANSI.
    TWindowSubclass a(window.get(), nullptr, [&seen](TChainedMessage& m) {
        if (m.Msg == WM_SETTEXT) seen = reinterpret_cast<const wchar_t*>(m.LParam);
        m.PassOn();
    });
    SetWindowTextW(window.get(), text.c_str());
    EXPECT_EQ(seen, text);
    wchar_t converted[64] = {};
    // The narrow text is converted back with the ANSI code page, to check it is the same text.
    MultiByteToWideChar(CP_ACP, 0, g_ansiText.c_str(), -1, converted, 64);
    EXPECT_EQ(String(converted), text) << "the ANSI procedure got other text";
    wchar_t back[64] = {};
    GetWindowTextW(window.get(), back, 64);
    EXPECT_EQ(String(back), text);
    // After removal the window still returns the same text.
    a.Remove();
    GetWindowTextW(window.get(), back, 64);
    EXPECT_EQ(String(back), text);
}

TEST(WindowSubclass, OnlyAWindowOfThisThreadCanBeSubclassed) {
    // Refused with EInvalidOperation: a null handle, and the desktop window, which this thread did
    // not create.
    EXPECT_THROW(TWindowSubclass(nullptr, nullptr, Noting("A")), EInvalidOperation);
    EXPECT_THROW(TWindowSubclass(GetDesktopWindow(), nullptr, Noting("A")), EInvalidOperation);
}

// The suite makes its own scopes (its name ends in "Scope").
TEST(WindowSubclassOutlivingScope, ARecordUnderALaterSubclassPassesMessagesOnUntilItsWindowGoes) {
    // Declared outside the scope so that the window outlives the TControlsScope.
    UniqueWindow window;
    {
        TControlsScope scope;
        window = MakeWindow();
        TWindowSubclass a(window.get(), nullptr, Noting("A"));
        TThirdParty::Install(window.get());
    }
    // A has ended with the scope, but the third party sits above its record, which keeps passing
    // messages on.
    EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
    EXPECT_EQ(g_log, (Log{"third", "saved"}));
    {
        TControlsScope scope;
        g_log.clear();
        EXPECT_EQ(SendMessageW(window.get(), Probe, 0, 0), SavedAnswer);
        EXPECT_EQ(g_log, (Log{"third", "saved"}));
    }
    TThirdParty::recordLeftAtEnd = true;
    g_log.clear();
    window.reset();
    // Only SavedProc logs WM_NCDESTROY, since A's subscription ended with the first scope.
    EXPECT_EQ(g_log, (Log{"saved ncdestroy"}));
    EXPECT_FALSE(TThirdParty::recordLeftAtEnd);
}

// The name of the property our records live in; an atom of the session's global table.
ATOM RecordPropertyAtom() {
    // The name is built from a prefix and the process id, so each process has its own atom.
    // GlobalFindAtomW returns 0 when no such atom exists.
    return GlobalFindAtomW((L"FolhavidaSubclass" + std::to_wstring(GetCurrentProcessId())).c_str());
}

// The atom must stay while any record still needs it and go with the last one.
TEST(WindowSubclassOutlivingScope, TheLastOutlivingRecordTakesThePropertysAtomAlong) {
    UniqueWindow first, second;
    {
        TControlsScope scope;
        first = MakeWindow();
        second = MakeWindow();
        TWindowSubclass a(first.get(), nullptr, Noting("A"));
        TWindowSubclass b(second.get(), nullptr, Noting("B"));
        TThirdParty::Install(first.get());
        WNDPROC firstsPrevious = TThirdParty::previous;
        TThirdParty::Install(second.get());
        // Equal previous procedures show that both windows run the same subclass procedure below
        // the third party.
        ASSERT_EQ(firstsPrevious, TThirdParty::previous) << "both windows run our procedure under the third party's";
    }
    EXPECT_NE(RecordPropertyAtom(), 0) << "the outliving records lost their property's atom";
    first.reset();
    EXPECT_NE(RecordPropertyAtom(), 0) << "the atom went while a record still needs it";
    EXPECT_EQ(SendMessageW(second.get(), Probe, 0, 0), SavedAnswer);
    second.reset();
    EXPECT_EQ(RecordPropertyAtom(), 0) << "the atom outlived the last record";
}

}  // namespace
