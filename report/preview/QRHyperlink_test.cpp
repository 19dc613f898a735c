// Where a clicked link leads: a handler of the program, the shell, or a refusal that never
// reaches the shell. The shell is a recorder here.
#include "report/preview/QRHyperlink.h"

#include <gtest/gtest.h>

#include <vector>

#include "report/printer/QRPrinter.h"

namespace {

// Turns a link into printable ASCII for the trace. Each character outside 0x20 to 0x7E becomes
// '?', so control characters and accented letters in the rows cannot garble the failure output.
std::string Narrow(const String& s) {
    std::string out;
    for (wchar_t c : s) out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return out;
}

// Stands in for the shell while it lives.
class TShellRecorder {
public:
    // Installs a shell that records instead of opening and keeps the one it replaces. The
    // destructor puts that one back, so the recording shell lasts exactly as long as the fixture
    // that owns it.
    TShellRecorder()
        : previous_(SetQRLinkShell({[this](const String& target, HWND) { Opened.push_back(target); },
                                    [this](const String& message, HWND) { Refused.push_back(message); }})) {}
    ~TShellRecorder() { SetQRLinkShell(std::move(previous_)); }
    std::vector<String> Opened;
    std::vector<String> Refused;

private:
    TQRLinkShell previous_;
};

// A handler of the program's own links.
class TLinkSink : public TObject {
public:
    String ClassName() const override { return L"TLinkSink"; }
    // Page and Chapter record which handler took the link and what followed the prefix. For
    // example, "INT:page:3" arrives at Page as "3" and is stored as "page 3".
    void Page(TQRPrinter*, const String& rest) { Got.push_back(L"page " + rest); }
    void Chapter(TQRPrinter*, const String& rest) { Got.push_back(L"chapter " + rest); }
    std::vector<String> Got;
};

class Hyperlinks : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is shared by the whole program. The order of these pushes is the order in which
        // prefixes are tried.
        HyperlinkHandlers().push_back({L"page:", TQRHyperlinkHandler(&sink, &TLinkSink::Page)});
        // Registered later: "page:" comes first for every link that both begin.
        HyperlinkHandlers().push_back({L"page:toc", TQRHyperlinkHandler(&sink, &TLinkSink::Chapter)});
        // Nothing need follow the prefix: "int:chapter/" reaches Chapter with an empty rest, which
        // is recorded as "chapter ".
        HyperlinkHandlers().push_back({L"chapter/", TQRHyperlinkHandler(&sink, &TLinkSink::Chapter)});
    }
    // The handler list outlives the fixture, so it is emptied here; otherwise the next test would
    // start with these three handlers.
    void TearDown() override { FreeHyperlinkHandlers(); }

    TLinkSink sink;
    TShellRecorder shell;
};

}  // namespace

TEST_F(Hyperlinks, WebAndMailAddressesOpenTheProgramsLinksStayInsideAndAllElseIsRefused) {
    // Nothing means neither the shell nor a handler got anything. An "INT:" link that no prefix
    // matches is dropped, not passed to the shell. Prefixes are compared with case, as
    // "INT:Page:3" shows, while "int:" and "ext:" are matched in any case.
    enum TOutcome { Opened, Refused, Internal, Nothing };
    struct TRow {
        const wchar_t* Link;
        TOutcome Outcome;
        const wchar_t* Result;  // what the shell or the handler got
    };
    const TRow rows[] = {
        // The shell gets web and mail addresses, trimmed, the scheme in any case.
        {L"EXT:http://example.com/cv", Opened, L"http://example.com/cv"},
        {L"ext:  HTTPS://example.com/a b  ", Opened, L"HTTPS://example.com/a b"},
        {L"EXT:MailTo:ana@example.com?subject=Curr\u00edculo", Opened,
         L"MailTo:ana@example.com?subject=Curr\u00edculo"},
        {L"https://example.com/", Opened, L"https://example.com/"},
        {L"\t mailto:ana@example.com\r\n", Opened, L"mailto:ana@example.com"},
        // Programs, paths, shares and other schemes never reach it.
        {L"EXT:calc.exe", Refused, nullptr},
        {L"EXT:C:\\Windows\\System32\\calc.exe", Refused, nullptr},
        {L"EXT:cmd /c del cv.QRP", Refused, nullptr},
        {L"EXT:\\\\server\\share\\setup.exe", Refused, nullptr},
        {L"EXT:file:///C:/Windows/win.ini", Refused, nullptr},
        {L"EXT:FILE://server/share/setup.exe", Refused, nullptr},
        {L"javascript:alert(1)", Refused, nullptr},
        {L"EXT:vbscript:msgbox(1)", Refused, nullptr},
        {L"EXT:shell:startup", Refused, nullptr},
        {L"EXT:ms-settings:", Refused, nullptr},
        {L"EXT:httpx://example.com", Refused, nullptr},
        {L"EXT: http ://example.com", Refused, nullptr},
        {L"EXT:www.example.com", Refused, nullptr},
        {L"EXT:", Refused, nullptr},
        {L"INTERNET", Refused, nullptr},
        // A web address with something hidden in it.
        {L"EXT:http://example.com/\nC:\\Windows\\System32\\calc.exe", Refused, nullptr},
        {L"EXT:https://exa\tmple.com", Refused, nullptr},
        {L"EXT:http://example.com/\x7f", Refused, nullptr},
        {L"EXT:http://example.com/\x85x", Refused, nullptr},
        {L"EXT:https://example.com/\" --new-window file:///C:/", Refused, nullptr},
        // The program's own links: the first handler whose prefix begins the link.
        {L"INT:page:3", Internal, L"page 3"},
        {L"page:toc", Internal, L"page toc"},
        {L"chapter/2", Internal, L"chapter 2"},
        {L"int:chapter/", Internal, L"chapter "},
        {L"INT:Page:3", Nothing, nullptr},
        {L"INT:https://example.com/", Nothing, nullptr},
        {L"EXT:page:3", Refused, nullptr},
    };
    // The recorders are cleared for every row, so each expectation sees only what this one link
    // caused.
    for (const TRow& row : rows) {
        SCOPED_TRACE(Narrow(row.Link));
        shell.Opened.clear();
        shell.Refused.clear();
        sink.Got.clear();
        // The handlers here ignore the printer, so none is needed.
        DispatchHyperlink(nullptr, row.Link);
        const std::vector<String> none;
        // A null Result means nothing is expected to arrive anywhere.
        const std::vector<String> result = row.Result != nullptr ? std::vector<String>{row.Result} : none;
        EXPECT_EQ(shell.Opened, row.Outcome == Opened ? result : none);
        // Only the number of refusals is checked here; the wording is checked by the next test.
        EXPECT_EQ(shell.Refused.size(), row.Outcome == Refused ? 1u : 0u);
        EXPECT_EQ(sink.Got, row.Outcome == Internal ? result : none);
    }
}

TEST_F(Hyperlinks, TheRefusalNamesTheLinkAsItCanBeRead) {
    ShellOpenLink(nullptr, L"  C:\\cv\\setup.exe\r\nhttp://example.com  ");
    ASSERT_EQ(shell.Refused.size(), 1u);
    EXPECT_EQ(shell.Refused[0],
              L"O link \"C:\\cv\\setup.exe??http://example.com\" n\u00e3o foi aberto. Por seguran\u00e7a, a "
              L"visualiza\u00e7\u00e3o s\u00f3 abre endere\u00e7os da internet (http:, https:) e de e-mail (mailto:).");
    // A long one is cut short.
    shell.Refused.clear();
    // A 5000-character target is cut after its first 200 characters ("C:\" plus 197 x's), and
    // "..." marks the cut.
    ShellOpenLink(nullptr, L"C:\\" + String(5000, L'x'));
    ASSERT_EQ(shell.Refused.size(), 1u);
    EXPECT_NE(shell.Refused[0].find(L"C:\\" + String(197, L'x') + L"...\""), String::npos);
    EXPECT_LT(shell.Refused[0].size(), 400u);
}

TEST(HyperlinkHandlerList, MadeOnFirstUseAndFreed) {
    FreeHyperlinkHandlers();
    // With the list freed, a lookup finds no handler and reports false. The list it leaves behind
    // is still empty.
    EXPECT_FALSE(RunInternalHyperlink(nullptr, L"anything"));
    EXPECT_TRUE(HyperlinkHandlers().empty());
    HyperlinkHandlers().push_back({L"", TQRHyperlinkHandler()});
    // A match counts even though this handler is default-constructed.
    EXPECT_TRUE(RunInternalHyperlink(nullptr, L"anything")) << "an empty prefix begins every link";
    FreeHyperlinkHandlers();
    EXPECT_TRUE(HyperlinkHandlers().empty());
    // Freeing a list that is already freed is exercised as well.
    FreeHyperlinkHandlers();
}
