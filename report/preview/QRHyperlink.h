// Where a link clicked in a preview leads. A link "INT:rest" goes to the handler registered for
// the beginning of rest, "EXT:rest" to the shell, any other first to a handler and, when none
// takes it, to the shell.
//
// The pages come from the report or from a prepared-report file that anyone may have written, so
// the shell is handed only web and mail addresses (http:, https:, mailto:). Any other target (a
// program, a file or share path, a file: or script address) is refused and the user is told; it
// never reaches the shell.
#pragma once

#include <functional>
#include <vector>

#include "framework/classes/Method.h"
#include "framework/rtl/WinApi.h"

class TQRPrinter;

using TQRHyperlinkHandler = TMethod<void(TQRPrinter* Printer, const String& Link)>;

struct TQRHyperlinkSourceRecord {
    String Prefix;
    TQRHyperlinkHandler Handler;  // gets the link after the prefix
};

// The handlers, in registration order; made on first use.
std::vector<TQRHyperlinkSourceRecord>& HyperlinkHandlers();
void FreeHyperlinkHandlers();

// The shell as the links see it. The preview window's family installs the real one (the
// shell's "open" and a message box); until then targets are judged and go nowhere.
struct TQRLinkShell {
    // Opens an accepted target; parent: the preview's window.
    std::function<void(const String& target, HWND parent)> Open;
    // Tells the user why a target was refused.
    std::function<void(const String& message, HWND parent)> Refuse;
};
// Installs the shell; returns the one it replaces.
TQRLinkShell SetQRLinkShell(TQRLinkShell shell);

// The target the shell may open (trimmed), or empty when it is refused.
String AcceptedShellTarget(const String& target);
// What the user is told of a refused target.
String RefusedLinkMessage(const String& target);

// Follows the link of a page the printer's preview shows.
void DispatchHyperlink(TQRPrinter* printer, const String& link);
// The first handler whose prefix begins the link gets the rest; false when none does.
bool RunInternalHyperlink(TQRPrinter* printer, const String& link);
// Opens an accepted target with the shell, or tells the user it was refused.
void ShellOpenLink(TQRPrinter* printer, const String& target);
