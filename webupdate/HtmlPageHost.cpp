/*
 * Shows an HTML page, given as a string, inside a window by embedding the system's HTML document
 * object. THtmlPageSite is the single container object the document sees: client site, in-place
 * site, frame and ambient-property dispatch at once. It answers only the download-control ambient,
 * with restrictions that forbid scripts, controls and downloads. THtmlPageHost::Show creates the
 * document, attaches the site, has the document re-read that ambient, loads the page from a UTF-8
 * stream and activates it in place. Resize follows the window's size, and the destructor
 * deactivates, closes and detaches the document in that order.
 */
#include "webupdate/HtmlPageHost.h"

#include <string>

#include "framework/rtl/StringUtils.h"

#include <mshtmdid.h>
#include <ocidl.h>

namespace {

// The download-control flags, as documented (the mingw headers do not carry them).
enum : long {
    // Documented download-control values, combined into HtmlPageDownloadControl below.
    DownloadNoScripts = 0x00000080,
    DownloadNoJava = 0x00000100,
    DownloadNoRunActiveXControls = 0x00000200,
    DownloadNoDownloadActiveXControls = 0x00000400,
    DownloadNoFrameDownload = 0x00001000,
    DownloadNoBehaviors = 0x00008000,
    DownloadForceOffline = 0x10000000,
    DownloadNoClientPull = 0x20000000,
    DownloadSilent = 0x40000000,
};

// The system's HTML document class, {25336920-03F9-11CF-8FD0-00AA00686F13}.
const CLSID HtmlDocumentClass = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

RECT ClientRect(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    return area;
}

// The document's one way to its container: it asks the ambient properties through IDispatch and
// in-place activates into window. Whatever it asks beyond that is refused or ignored.
class THtmlPageSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, public IDispatch {
public:
    // window is borrowed, not owned: the site never destroys it.
    explicit THtmlPageSite(HWND window) : window_(window) {}
    THtmlPageSite(const THtmlPageSite&) = delete;
    THtmlPageSite& operator=(const THtmlPageSite&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // IUnknown always maps to the IOleClientSite base, so every query for identity gives the
        // same pointer, as COM requires.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IOleClientSite))
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == __uuidof(IOleWindow) || iid == __uuidof(IOleInPlaceSite))
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (iid == __uuidof(IOleInPlaceUIWindow) || iid == __uuidof(IOleInPlaceFrame))
            *object = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == __uuidof(IDispatch))
            *object = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        // Each interface handed out carries its own reference, which the caller releases.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // The object frees itself when the last reference goes, which is why its destructor is
        // private.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: the ambient properties, of which only the download control is answered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // Every other ambient gets DISP_E_MEMBERNOTFOUND, and the document then uses its own
        // default for it.
        if (member != DISPID_AMBIENT_DLCONTROL || (flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
        if (result == nullptr) return E_POINTER;
        VariantInit(result);
        V_VT(result) = VT_I4;
        V_I4(result) = HtmlPageDownloadControl;
        return S_OK;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker != nullptr) *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container != nullptr) *container = nullptr;
        // No container is offered, so the document cannot enumerate or reach sibling objects.
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, for the in-place site and the frame alike
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        // All five outputs are required; a null among them fails before anything is written.
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || info == nullptr)
            return E_POINTER;
        *frame = static_cast<IOleInPlaceFrame*>(this);
        // The frame returned is this object, with an extra reference that the document releases.
        AddRef();
        *document = nullptr;
        *position = *clip = ClientRect(window_);
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, toolbars or status line to share.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return OLE_E_INVALIDRECT; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override { return S_OK; }
    // S_FALSE means the key was not handled here, which leaves it to normal message processing.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    ~THtmlPageSite() = default;  // only Release frees it

    HWND window_;
    // Starts at 1 for the reference held by whoever made the object.
    LONG references_ = 1;
};

// html as UTF-8 after a byte-order mark, which tells the document its encoding.
TComPtr<IStream> PageStream(const String& html) {
    TComPtr<IStream> stream;
    // A null HGLOBAL with TRUE makes the stream allocate its own memory and free it when released.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()))) return TComPtr<IStream>();
    const std::string bytes = "\xEF\xBB\xBF" + StringToUtf8(html);
    ULONG written = 0;
    // A short write counts as failure, just like a failed call.
    if (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
        return TComPtr<IStream>();
    const LARGE_INTEGER start{};
    // The stream is rewound because Load reads from the current position, which after Write is the
    // end.
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return TComPtr<IStream>();
    return stream;
}

}  // namespace

// Pages get no scripts, Java, ActiveX controls, frame downloads, behaviors or client pull. They
// load offline and silently.
const long HtmlPageDownloadControl = DownloadNoScripts | DownloadNoJava | DownloadNoRunActiveXControls |
                                     DownloadNoDownloadActiveXControls | DownloadNoFrameDownload |
                                     DownloadNoBehaviors | DownloadNoClientPull | DownloadSilent |
                                     DownloadForceOffline;

bool HtmlEngineAvailable() {
    // Only probes that the engine can be loaded; the module is freed at once.
    HMODULE engine = LoadLibraryW(L"mshtml.dll");
    if (engine == nullptr) return false;
    FreeLibrary(engine);
    return true;
}

TComPtr<IOleClientSite> CreateHtmlPageSite(HWND window) {
    return TComPtr<IOleClientSite>(static_cast<IOleClientSite*>(new THtmlPageSite(window)));
}

THtmlPageHost::THtmlPageHost(HWND window) : window_(window) {}

THtmlPageHost::~THtmlPageHost() {
    if (!document_) return;
    // Deactivation comes before Close, and detaching the site last drops the document's reference
    // to it.
    if (const TComPtr<IOleInPlaceObject> inPlace = document_.As<IOleInPlaceObject>()) inPlace->InPlaceDeactivate();
    document_->Close(OLECLOSE_NOSAVE);
    document_->SetClientSite(nullptr);
}

std::unique_ptr<THtmlPageHost> THtmlPageHost::Create(HWND window, const String& html) {
    if (!HtmlEngineAvailable()) return nullptr;
    std::unique_ptr<THtmlPageHost> host(new THtmlPageHost(window));
    // On failure the partly built host is freed here, which releases whatever Show got as far as
    // creating.
    if (!host->Show(html)) return nullptr;
    return host;
}

bool THtmlPageHost::Show(const String& html) {
    // Nothing is attempted unless ole_ reports Ok.
    if (!ole_.Ok) return false;
    site_ = CreateHtmlPageSite(window_);
    if (FAILED(CoCreateInstance(HtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IOleObject),
                                document_.PutVoid())))
        return false;
    // The site first, so that the document knows the restrictions before it reads a byte.
    if (FAILED(document_->SetClientSite(site_.Get()))) return false;
    // Telling the document the ambient changed makes it query Invoke for DISPID_AMBIENT_DLCONTROL
    // before any content loads.
    if (const TComPtr<IOleControl> control = document_.As<IOleControl>())
        control->OnAmbientPropertyChange(DISPID_AMBIENT_DLCONTROL);
    const TComPtr<IPersistStreamInit> persist = document_.As<IPersistStreamInit>();
    const TComPtr<IStream> page = PageStream(html);
    // InitNew must precede Load, and a missing interface, a missing stream or either failing call
    // ends Show with false.
    if (!persist || !page || FAILED(persist->InitNew()) || FAILED(persist->Load(page.Get()))) return false;
    RECT area = ClientRect(window_);
    // Activation places the document in window over its current client area.
    return SUCCEEDED(document_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, window_, &area));
}

void THtmlPageHost::Resize() {
    // Before a document exists, a resize does nothing.
    if (!document_) return;
    const RECT area = ClientRect(window_);
    if (const TComPtr<IOleInPlaceObject> inPlace = document_.As<IOleInPlaceObject>())
        inPlace->SetObjectRects(&area, &area);
}
