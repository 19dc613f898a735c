#include "report/preview/QRHyperlink.h"

#include <memory>

#include "framework/controls/WinControl.h"
#include "framework/rtl/StringUtils.h"
#include "report/preview/QRPreview.h"
#include "report/printer/QRPrinter.h"

namespace {

std::unique_ptr<std::vector<TQRHyperlinkSourceRecord>>& HandlerList() {
    static std::unique_ptr<std::vector<TQRHyperlinkSourceRecord>> list;
    return list;
}

TQRLinkShell& LinkShell() {
    static TQRLinkShell shell;
    return shell;
}

bool IsControlCharacter(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The window the preview of the printer sits in; null without one.
HWND PreviewWindowOf(TQRPrinter* printer) {
    auto* preview = printer != nullptr ? dynamic_cast<TQRPreview*>(printer->Client()) : nullptr;
    if (preview == nullptr) return nullptr;
    TWinControl* top = preview;
    while (top->Parent() != nullptr) top = top->Parent();
    return top->HandleIfAllocated();
}

// The beginning of the link, upper-cased, is one of the two routing prefixes.
bool StartsWithPrefix(const String& link, const wchar_t* prefix) {
    return link.size() >= 4 && UpperCase(link.substr(0, 4)) == prefix;
}

}  // namespace

std::vector<TQRHyperlinkSourceRecord>& HyperlinkHandlers() {
    auto& list = HandlerList();
    if (!list) list = std::make_unique<std::vector<TQRHyperlinkSourceRecord>>();
    return *list;
}

void FreeHyperlinkHandlers() { HandlerList().reset(); }

TQRLinkShell SetQRLinkShell(TQRLinkShell shell) {
    TQRLinkShell previous = std::move(LinkShell());
    LinkShell() = std::move(shell);
    return previous;
}

String AcceptedShellTarget(const String& target) {
    const String trimmed = Trim(target);
    for (wchar_t c : trimmed) {
        // A quote would end the address inside the command line the shell builds for the
        // browser or mail program, and let the rest through as arguments of their own.
        if (IsControlCharacter(c) || c == L'"') return String();
    }
    const std::size_t colon = trimmed.find(L':');
    if (colon == String::npos) return String();
    const String scheme = LowerCase(trimmed.substr(0, colon));
    if (scheme == L"http" || scheme == L"https" || scheme == L"mailto") return trimmed;
    return String();
}

String RefusedLinkMessage(const String& target) {
    // The address as it can be read: control characters shown as '?', a long one cut short.
    constexpr std::size_t Longest = 200;
    String shown = Trim(target);
    for (wchar_t& c : shown)
        if (IsControlCharacter(c)) c = L'?';
    if (shown.size() > Longest) shown = shown.substr(0, Longest) + L"...";
    return L"O link \"" + shown +
           L"\" não foi aberto. Por segurança, a visualização só abre endereços da internet (http:, https:) "
           L"e de e-mail (mailto:).";
}

void DispatchHyperlink(TQRPrinter* printer, const String& link) {
    if (StartsWithPrefix(link, L"EXT:")) {
        ShellOpenLink(printer, link.substr(4));
    } else if (StartsWithPrefix(link, L"INT:")) {
        RunInternalHyperlink(printer, link.substr(4));
    } else if (!RunInternalHyperlink(printer, link)) {
        ShellOpenLink(printer, link);
    }
}

bool RunInternalHyperlink(TQRPrinter* printer, const String& link) {
    if (!HandlerList()) return false;
    for (const TQRHyperlinkSourceRecord& record : *HandlerList()) {
        if (link.compare(0, record.Prefix.size(), record.Prefix) != 0) continue;
        // Copied first: a handler may register or free handlers.
        const TQRHyperlinkHandler handler = record.Handler;
        const String rest = link.substr(record.Prefix.size());
        if (handler) handler(printer, rest);
        return true;
    }
    return false;
}

void ShellOpenLink(TQRPrinter* printer, const String& target) {
    const TQRLinkShell& shell = LinkShell();
    const HWND parent = PreviewWindowOf(printer);
    const String accepted = AcceptedShellTarget(target);
    if (accepted.empty()) {
        if (shell.Refuse) shell.Refuse(RefusedLinkMessage(target), parent);
        return;
    }
    if (shell.Open) shell.Open(accepted, parent);
}
