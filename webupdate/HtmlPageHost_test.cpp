// The HTML document's site: what it answers when the document asks which downloads and which
// active content it may run, how it places the document, and the way back to plain text on a
// system without an HTML engine.
#include "webupdate/HtmlPageHost.h"

#include <gtest/gtest.h>

#include <mshtmdid.h>
#include <olectl.h>

#include "framework/graphics/GdiHandles.h"

namespace {

// A top-level window that is never shown; WS_OVERLAPPEDWINDOW gives it a caption and borders, so
// its client area is smaller than the 300 by 200 it is created with.
UniqueWindow HiddenWindow() {
    return UniqueWindow(CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
}

// A property get with no arguments; the HRESULT goes to answer, and the VARIANT starts as
// VT_EMPTY, so a site that does not fill it returns it that way.
VARIANT AskAmbient(IDispatch& site, DISPID property, HRESULT& answer) {
    DISPPARAMS none{};
    VARIANT value;
    VariantInit(&value);
    answer = site.Invoke(property, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
    return value;
}

TEST(HtmlPageSite, AsksForNoScriptsJavaActiveXOrDownloads) {
    // The site is made without a window; the ambient answer must not need one.
    const TComPtr<IDispatch> site = CreateHtmlPageSite(nullptr).As<IDispatch>();
    ASSERT_TRUE(site) << "the document finds its ambient properties through the site's IDispatch";
    HRESULT answer = E_FAIL;
    const VARIANT value = AskAmbient(*site.Get(), DISPID_AMBIENT_DLCONTROL, answer);
    ASSERT_EQ(answer, S_OK);
    ASSERT_EQ(V_VT(&value), VT_I4);
    // The flags by their documented values.
    struct Flag {
        const char* Name;
        long Bit;
    };
    const Flag flags[] = {
        {"DLCTL_NO_SCRIPTS", 0x80},           {"DLCTL_NO_JAVA", 0x100},
        {"DLCTL_NO_RUNACTIVEXCTLS", 0x200},   {"DLCTL_NO_DLACTIVEXCTLS", 0x400},
        {"DLCTL_NO_FRAMEDOWNLOAD", 0x1000},   {"DLCTL_NO_BEHAVIORS", 0x8000},
        {"DLCTL_FORCEOFFLINE", 0x10000000},   {"DLCTL_NO_CLIENTPULL", 0x20000000},
        {"DLCTL_SILENT", 0x40000000},
    };
    // Each listed bit must be set, but other bits are not checked, so the site may answer with
    // more; with exactly these nine the value is 0x70009780.
    for (const Flag& flag : flags) EXPECT_EQ(V_I4(&value) & flag.Bit, flag.Bit) << flag.Name;

    // Nothing else is claimed: the document keeps its own defaults for the rest.
    const VARIANT other = AskAmbient(*site.Get(), DISPID_AMBIENT_USERMODE, answer);
    // An ambient the site does not answer comes back as DISP_E_MEMBERNOTFOUND with the VARIANT
    // left empty.
    EXPECT_EQ(answer, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(V_VT(&other), VT_EMPTY);
}

TEST(HtmlPageSite, PlacesTheDocumentInItsWindowsClientArea) {
    const UniqueWindow window = HiddenWindow();
    ASSERT_TRUE(window);
    const TComPtr<IOleClientSite> site = CreateHtmlPageSite(window.get());
    const TComPtr<IOleInPlaceSite> inPlace = site.As<IOleInPlaceSite>();
    ASSERT_TRUE(inPlace);
    HWND shownIn = nullptr;
    EXPECT_EQ(inPlace->GetWindow(&shownIn), S_OK);
    EXPECT_EQ(shownIn, window.get());
    EXPECT_EQ(inPlace->CanInPlaceActivate(), S_OK);

    TComPtr<IOleInPlaceFrame> frame;
    TComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{}, client{};
    OLEINPLACEFRAMEINFO info{};
    // OLE has the caller set cb before the site fills in the rest.
    info.cb = sizeof(info);
    ASSERT_EQ(inPlace->GetWindowContext(frame.Put(), document.Put(), &position, &clip, &info), S_OK);
    GetClientRect(window.get(), &client);
    // Position and clip are compared with GetClientRect, not with the size the window was created
    // with.
    EXPECT_TRUE(EqualRect(&position, &client));
    EXPECT_TRUE(EqualRect(&clip, &client));
    ASSERT_TRUE(frame);
    // The site gives no document-level UI window; only the frame comes back.
    EXPECT_FALSE(document);
    EXPECT_EQ(frame.As<IOleClientSite>(), site) << "one object, whichever interface the document holds";
    EXPECT_EQ(info.cAccelEntries, 0u);
}

// Where HTML renders, Create would make a real document, so the test only runs without the engine.
TEST(HtmlPageHost, WithoutAnHtmlEngineThereIsNoDocumentAndNothingInTheWindow) {
    if (HtmlEngineAvailable()) GTEST_SKIP() << "this system renders HTML";
    const UniqueWindow window = HiddenWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(THtmlPageHost::Create(window.get(), L"<html><body>Novidades</body></html>"), nullptr);
    // A failed Create must leave no child window behind in the host window.
    EXPECT_EQ(GetWindow(window.get(), GW_CHILD), nullptr);
}

}  // namespace
