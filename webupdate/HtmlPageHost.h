// The page view's HTML: the system's HTML document (MSHTML) hosted in a window of ours and loaded
// from memory, with scripts, Java, ActiveX controls (running or downloading them), behaviours,
// frames' downloads and client pull switched off, offline and silent. The page comes from
// whatever answered on the network: it may be rendered, and nothing more.
//
// The document asks its site for these restrictions through the site's IDispatch (the ambient
// property DISPID_AMBIENT_DLCONTROL) when the site is set and before the page loads.
#pragma once

#include <memory>

#include "framework/rtl/ComPtr.h"
#include "framework/rtl/System.h"
#include "framework/rtl/WinApi.h"

#include <ole2.h>

// What the site answers for DISPID_AMBIENT_DLCONTROL.
extern const long HtmlPageDownloadControl;

// Whether the system can render HTML at all: without its engine a document comes up but stays
// blank, and the caller's plain text is the better view.
bool HtmlEngineAvailable();

// The site an HTML document shown in window sees: its client site, in-place site and frame, and
// the IDispatch of its ambient properties.
TComPtr<IOleClientSite> CreateHtmlPageSite(HWND window);

class THtmlPageHost {
public:
    // A document showing html in window's client area, or null when the system has no HTML
    // engine or the document cannot be made (the caller then shows the page another way).
    static std::unique_ptr<THtmlPageHost> Create(HWND window, const String& html);
    ~THtmlPageHost();
    THtmlPageHost(const THtmlPageHost&) = delete;
    THtmlPageHost& operator=(const THtmlPageHost&) = delete;

    // Fits the document to its window's client area.
    void Resize();

private:
    explicit THtmlPageHost(HWND window);
    bool Show(const String& html);

    // OLE for this thread, for as long as the document lives.
    struct TOleScope {
        TOleScope() : Ok(SUCCEEDED(OleInitialize(nullptr))) {}
        ~TOleScope() {
            if (Ok) OleUninitialize();
        }
        TOleScope(const TOleScope&) = delete;
        TOleScope& operator=(const TOleScope&) = delete;
        const bool Ok;
    };

    HWND window_;
    TOleScope ole_;  // first in, last out: the COM objects below go before it
    TComPtr<IOleClientSite> site_;
    TComPtr<IOleObject> document_;
};
