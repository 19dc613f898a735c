/*
 * Table-driven checks of the address and name rules: each test pairs inputs with the expected
 * result, runs the function on every row and streams the input with any failed expectation so the
 * row is named. IsOnHost is judged on SplitURL's verdict, and it and RedirectPath are checked
 * against the host "h.com".
 */
#include "webupdate/UpdateAddress.h"

#include <gtest/gtest.h>

TEST(SplitURL, HostAndPathByTheRulesOfThePage) {
    struct Case {
        const wchar_t* Url;
        bool Valid;
        const wchar_t* Host;
        const wchar_t* Path;
    };
    const Case cases[] = {
        {L"http://www.exemplo.com.br/a/b.htm", true, L"www.exemplo.com.br", L"/a/b.htm"},
        {L"HTTP://h/x", true, L"h", L"/x"},                       // the prefix goes in any case
        {L"setup.exe", true, L"", L"setup.exe"},                  // no "/": all of it is the path
        {L"/folhavida/setup.exe", true, L"", L"/folhavida/setup.exe"},  // a leading "/": no host
        {L"http://host", true, L"", L"host"},
        {L"http://host/", true, L"host", L"/"},
        {L"", true, L"", L""},
        // Only an address that starts with the prefix loses it; other schemes are not fetched.
        {L"ftp://x/http://y", false, L"", L""},
        {L"file://127.0.0.1/c:/x.htm?x&http://", false, L"", L""},
        {L"FILE:///c:/x", false, L"", L""},
        {L"C:\\x\\setup.exe", false, L"", L""},
        {L"//server/share/setup.exe", false, L"", L""},
        {L"\\\\server\\share\\setup.exe", false, L"", L""},
        {L"http://user@evil/x", false, L"", L""},
        {L"http://h:81/x", false, L"", L""},
        {L"http://h/x\r\nHost: y", false, L"", L""},
        {L"/a?b=c:d", true, L"", L"/a?b=c:d"},                    // a ":" after the first "/" is the path's
    };
    for (const Case& c : cases) {
        const TWuAddress a = SplitURL(c.Url);
        EXPECT_EQ(a.Valid, c.Valid) << c.Url;
        // A refused address returns before Host and Path are set, so only the verdict is checked.
        if (!c.Valid) continue;
        EXPECT_EQ(a.Host, c.Host) << c.Url;
        EXPECT_EQ(a.Path, c.Path) << c.Url;
    }
}

TEST(RedirectPath, OnlyToTheSameHostAndPort) {
    struct Case {
        const wchar_t* Location;
        Word Port;
        const wchar_t* Path;  // null: refused
    };
    const Case cases[] = {
        {L"/b.htm", 80, L"/b.htm"},
        {L"http://h.com/b.htm", 80, L"/b.htm"},
        {L"HTTP://H.COM:80/b", 80, L"/b"},
        {L"http://h.com:8080/b", 8080, L"/b"},
        {L"http://h.com", 80, L"/"},
        {L"http://h.com/b", 8080, nullptr},          // another port
        {L"http://h.com:81/b", 80, nullptr},
        {L"http://other.com/b", 80, nullptr},        // another host
        {L"http://h.com.evil/b", 80, nullptr},
        {L"http://h.com@evil/b", 80, nullptr},
        {L"//other.com/b", 80, nullptr},             // scheme-relative: another host
        {L"https://h.com/b", 80, nullptr},
        {L"file:///c:/x", 80, nullptr},
        {L"b.htm", 80, nullptr},                     // relative paths are not followed
        {L"http://h.com:99999/b", 80, nullptr},
        {L"", 80, nullptr},
    };
    for (const Case& c : cases) {
        String path;
        const bool ok = RedirectPath(c.Location, L"h.com", c.Port, path);
        EXPECT_EQ(ok, c.Path != nullptr) << c.Location;
        if (ok && c.Path != nullptr) {
            EXPECT_EQ(path, c.Path) << c.Location;
        }
    }
}

TEST(IsOnHost, APathOrAnAddressOnTheSameHost) {
    struct Case {
        const wchar_t* Address;
        bool OnHost;
    };
    // An address with a port is refused because SplitURL keeps ":8080" in the host and ':' is not
    // a host character; "h.com@evil" fails the same way on '@'.
    const Case cases[] = {
        {L"/folhavida/setup.exe", true},
        {L"setup.exe", true},                            // a path on the page's host
        {L"http://h.com/setup.exe", true},
        {L"HTTP://H.COM/setup.exe", true},
        {L"http://other.com/setup.exe", false},
        {L"http://h.com.evil/setup.exe", false},
        {L"http://evil.h.com/setup.exe", false},
        {L"http://h.co/setup.exe", false},
        {L"http://h.com:8080/setup.exe", false},         // no port of its own
        {L"http://h.com@evil/setup.exe", false},
        {L"//other.com/setup.exe", false},
        {L"file:///c:/x.exe", false},
        {L"\\\\h.com\\share\\setup.exe", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOnHost(c.Address, L"h.com"), c.OnHost) << c.Address;
    // The page's host is compared in full: an empty one matches only addresses that name no host.
    EXPECT_FALSE(IsOnHost(L"http://h.com/x", L"")) << "a page without a host gives none to an address";
    EXPECT_TRUE(IsOnHost(L"/x", L""));
}

TEST(WithHttpPrefix, AddedOnlyWhenMissing) {
    EXPECT_EQ(WithHttpPrefix(L""), L"http://");
    EXPECT_EQ(WithHttpPrefix(L"www.x.com/u.htm"), L"http://www.x.com/u.htm");
    EXPECT_EQ(WithHttpPrefix(L"HTTP://www.x.com/u.htm"), L"HTTP://www.x.com/u.htm");
    EXPECT_EQ(WithHttpPrefix(L"http://"), L"http://");
}

TEST(IsPlainFileName, OnlyABareNameInTheTargetFolder) {
    for (const wchar_t* good : {L"setup.exe", L"Folhavida 3.1.exe", L"a", L"x.y.z"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    // "a..b.exe" is refused though it leaves no folder, since any ".." is; a blank inside a name
    // is accepted, and only trailing dots and blanks are refused.
    for (const wchar_t* bad : {L"", L"..", L"..\\setup.exe", L"../setup.exe", L"sub\\setup.exe", L"sub/setup.exe",
                               L"C:setup.exe", L"C:\\Windows\\x.exe", L"\\\\server\\share\\x.exe", L"a..b.exe",
                               L"setup.exe:stream", L"set*up.exe", L"setup.exe.", L"setup.exe ", L"tab\there"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST(IsAcceptableSetupName, OnlyANewProgramsPlainAsciiNameNotOneThatShipsOrADevice) {
    const std::vector<String> reserved = {L"Folhavida.exe", L"update.exe"};
    // 60 letters plus ".exe" make exactly MaxSetupNameLength, the longest accepted; one letter
    // more is refused.
    const String longest = String(MaxSetupNameLength - 4, L'a') + L".exe";
    for (const String& good : {String(L"setup.exe"), String(L"SETUP.EXE"), String(L"folhavida-setup_3.1.exe"),
                               String(L"unins000.exe"), longest})
        EXPECT_TRUE(IsAcceptableSetupName(good, reserved)) << good;
    const String bad[] = {
        L"", L".exe", L"setup", L"setup.bat", L"setup.exe.txt", L"evil.cmd", L"setup.exe:x", L"..\\setup.exe",
        L"Folhavida.exe", L"FOLHAVIDA.EXE", L"update.exe", L"Update.Exe", L"update-server.txt", L"x.dll",
        L"FOLHAV~1.EXE",  // the short alias of Folhavida.exe
        L"CON.exe", L"con.exe", L"NUL.exe", L"aux.exe", L"PRN.exe", L"COM1.exe", L"com9.exe", L"LPT1.exe",
        L"lpt9.exe", L"CON .exe", L"nul.tar.exe", L"COM\u00B9.exe",
        L"setup\u202Eexe.txt.exe", L"a\u200Eb.exe", L"a\u200Fb.exe", L"a\u202Ab.exe", L"a\u2066b.exe",
        L"a\u2069b.exe", L"a\u200Bb.exe", L"a\u0085b.exe", L"a\tb.exe",
        L"Folh\u0430vida.exe",  // a Cyrillic "a": another name that reads the same
        L"Folhavida 3.1.exe", L"setup\u00A0.exe", L"instala\u00E7\u00E3o.exe", L"\uFF53etup.exe",
        L"set+up.exe", L"set%20up.exe", L"set$up.exe", L"set'up.exe",
        L"a" + longest,  // one character longer than the longest
        String(246, L'a') + L".exe"};
    for (const String& name : bad) EXPECT_FALSE(IsAcceptableSetupName(name, reserved)) << name;
    // "COM10" has five characters before the dot, and only four-character COM or LPT names ending
    // in a digit are devices; "console" is not in the device list.
    EXPECT_TRUE(IsAcceptableSetupName(L"COM10.exe", reserved)) << "not a device";
    EXPECT_TRUE(IsAcceptableSetupName(L"console.exe", reserved));
}

TEST(DisplayableText, ControlFormatBidiAndNonCharactersAndLoneSurrogatesGo) {
    struct Case {
        String Value;
        String Shown;
    };
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600 and stays; D83F DFFF gives U+1FFFF,
    // which the 0xFFFE mask marks a non-character. U+FFFD stays because 0xFFFD & 0xFFFE is 0xFFFC.
    const Case cases[] = {
        {L"Equipe \u202Eadidnaf\u202C & Cia", L"Equipe adidnaf & Cia"},
        {L"a\tb\r\nc\u0007\u200E\u200F\u2066\u2069\uFEFFd", L"abcd"},
        {L"Jos\u00E9 da Silva", L"Jos\u00E9 da Silva"},
        {L"a\u202Ab\u202Bc\u202Dd\u2067e\u2068f\u061Cg", L"abcdefg"},
        {L"a\uFFFFb\uFFFEc\uFDD0d\uFDEFe", L"abcde"},
        {L"a\uFDCFb\uFDF0c\uFFFDd", L"a\uFDCFb\uFDF0c\uFFFDd"},           // beside the non-characters
        {String(L"a") + wchar_t(0xD83D) + wchar_t(0xDE00) + L"b",             // a pair: U+1F600
         String(L"a") + wchar_t(0xD83D) + wchar_t(0xDE00) + L"b"},
        {String(L"a") + wchar_t(0xD83F) + wchar_t(0xDFFF) + L"b", L"ab"},     // U+1FFFF
        {String(L"a") + wchar_t(0xDBFF) + wchar_t(0xDFFE) + L"b", L"ab"},     // U+10FFFE
        {String(L"a") + wchar_t(0xD800) + L"b", L"ab"},                       // a lone high half
        {String(L"a") + wchar_t(0xDC00) + L"b", L"ab"},                       // a lone low half
        {String(L"a") + wchar_t(0xDC00) + wchar_t(0xD800) + L"b", L"ab"},     // halves in the wrong order
        {String(L"a") + wchar_t(0xD800), L"a"},                               // cut off at the end
    };
    // In the wrong-order case the low half is dropped alone, then the high half finds 'b' after
    // it, is dropped too, and 'b' is read on the next step.
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayableText(c.Value), c.Shown) << c.Value;
        // Without line breaks, the text of several lines loses the same characters.
        if (c.Value.find_first_of(L"\t\r\n") == String::npos) {
            EXPECT_EQ(DisplayableLines(c.Value), c.Shown) << c.Value;
        }
    }
}

TEST(DisplayableLines, KeepsLineBreaksAndTabsOnly) {
    // Vertical tab and form feed go even here: of the controls only CR, LF and tab are kept.
    EXPECT_EQ(DisplayableLines(L"Folhavida 3.1\r\n\tNovidades\n\u202Eadidnaf\uFFFF\u0007\u000B\u000C."),
              L"Folhavida 3.1\r\n\tNovidades\nadidnaf.");
    EXPECT_EQ(DisplayableLines(String(L"x\n") + wchar_t(0xDC00) + L"y"), L"x\ny");
}
