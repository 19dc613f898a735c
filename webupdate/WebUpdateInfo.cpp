/*
 * The information dialog's parts: a panel that reports real size changes, a view that shows the
 * page as HTML or, when no HTML host can be made, as plain text in a read-only EDIT, and the form
 * that binds these and centres its two buttons. The view keeps the page's HTML and text so it can
 * show them again whenever its window is created; SetPage before then only stores them.
 */
#include "webupdate/WebUpdateInfo.h"

#include "framework/rtl/WinApi.h"
#include "webupdate/HtmlPageHost.h"

// ---- TWuButtonPanel

void TWuButtonPanel::Publish(TPublisher<TWuButtonPanel>& p) { p.Event(L"OnResize", &TWuButtonPanel::OnResize); }

void TWuButtonPanel::SetBounds(int left, int top, int width, int height) {
    // Read before the base call changes Width and Height, so a plain move fires no OnResize.
    const bool resized = width != Width() || height != Height();
    TPanel::SetBounds(left, top, width, height);
    if (resized && OnResize) OnResize(this);
}

// ---- TWuPageView

namespace {

// Line breaks as the EDIT control wants them.
String WithCrLf(const String& text) {
    String out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // A bare LF gets a CR in front and an existing CRLF is kept: "a\nb\r\nc" becomes
        // "a\r\nb\r\nc".
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
        out += text[i];
    }
    return out;
}

}  // namespace

TWuPageView::TWuPageView(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 200, 150); }

TWuPageView::~TWuPageView() {
    // Both children live inside this control's window, so they go before the base destructor runs.
    htmlHost_.reset();
    text_field_.reset();
}

void TWuPageView::SetPage(const String& html, const String& text) {
    html_ = html;
    text_ = text;
    if (HandleAllocated()) ShowPage();
}

void TWuPageView::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    ShowPage();
}

void TWuPageView::DestroyWnd() {
    htmlHost_.reset();
    // Both belong to the window being destroyed; CreateHandleDone makes them again for the next
    // one.
    text_field_.reset();
    TWinControl::DestroyWnd();
}

void TWuPageView::ShowPage() {
    htmlHost_.reset();
    // Empty HTML, or a host that cannot be made, leaves htmlHost_ null and falls through to the
    // text field.
    if (!html_.empty()) htmlHost_ = THtmlPageHost::Create(Handle(), html_);
    if (htmlHost_) {
        text_field_.reset();
        return;
    }
    if (!text_field_) {
        text_field_.reset(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                              ES_AUTOVSCROLL,
                                          0, 0, Width(), Height(), Handle(), nullptr, GetModuleHandleW(nullptr),
                                          nullptr));
        if (text_field_) SendMessageW(text_field_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    }
    if (text_field_) SetWindowTextW(text_field_.get(), WithCrLf(text_).c_str());
    PlaceChildren();
}

void TWuPageView::PlaceChildren() {
    if (htmlHost_) htmlHost_->Resize();
    if (text_field_) MoveWindow(text_field_.get(), 0, 0, Width(), Height(), TRUE);
}

void TWuPageView::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    PlaceChildren();
}

// ---- Tfrm_ShowInfoUpdate

Tfrm_ShowInfoUpdate::Tfrm_ShowInfoUpdate(TComponent* owner) : TForm(owner) {
    ReadForm([this] {
        FV_BIND(Panel_Bottom);
        FV_BIND(btn_OK);
        FV_BIND(btn_Cancel);
        FV_BIND(Panel2);
        FV_BIND(chk_FutureUpdate);
        FV_BIND(Panel1);
        FV_BIND(WebBrowser);
        // Places the buttons once on load; OnResize may never fire if the panel keeps its size.
        Panel_BottomResize(Panel_Bottom);
    });
}

Tfrm_ShowInfoUpdate::~Tfrm_ShowInfoUpdate() = default;

void Tfrm_ShowInfoUpdate::Publish(TPublisher<Tfrm_ShowInfoUpdate>& p) {
    p.Handler(L"Panel_BottomResize", &Tfrm_ShowInfoUpdate::Panel_BottomResize);
}

void Tfrm_ShowInfoUpdate::Panel_BottomResize(TObject*) {
    // Before the description has been read the buttons are not bound yet.
    if (btn_OK == nullptr || btn_Cancel == nullptr) return;
    // With a 300-wide panel and two 75-wide buttons: (300-75-75-6)/2 = 72, so OK sits at 72 and
    // Cancel at 72+75+3 = 150.
    const int left = (Panel_Bottom->Width() - btn_OK->Width() - btn_Cancel->Width() - 6) / 2;
    btn_OK->SetBounds(left, btn_OK->Top(), btn_OK->Width(), btn_OK->Height());
    btn_Cancel->SetBounds(left + btn_OK->Width() + 3, btn_Cancel->Top(), btn_Cancel->Width(), btn_Cancel->Height());
}
