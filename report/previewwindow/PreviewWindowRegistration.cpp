#include "report/previewwindow/PreviewWindowRegistration.h"

#include "framework/forms/Application.h"
#include "framework/forms/ApplicationScope.h"
#include "framework/forms/FormsRegistration.h"
#include "framework/forms/ShellOpen.h"
#include "report/bands/BandsRegistration.h"
#include "report/preview/QRHyperlink.h"
#include "report/preview/QRPreview.h"
#include "report/printer/QRMessages.h"
#include "report/previewwindow/QRProgressForm.h"
#include "report/previewwindow/QRSearchDialog.h"
#include "report/previewwindow/QRStandardPreview.h"

namespace {

// While an application scope is in force, the engine's waits handle messages as the application's
// own loop does: shortcuts, dialog keys (Tab, Enter, Escape) and hints work in every window the
// report opens. Without a scope the engine's own dispatching is used.
void PumpThroughApplication() {
    if (TApplicationScope::Current() == nullptr) return QRDispatchWaitingMessages();
    Application().ProcessMessages();
}

bool WaitThroughApplication() {
    if (TApplicationScope::Current() == nullptr) return QRWaitForMessage();
    TApplication& application = Application();
    if (application.Terminated()) return false;
    application.HandleMessage();
    return !application.Terminated();
}

}  // namespace

void RegisterReportPreviewWindowClasses() {
    SetQRMessagePump(PumpThroughApplication);
    SetQRMessageWait(WaitThroughApplication);
    RegisterFormsClasses();
    RegisterReportBandsClasses();
    RegisterClasses<TQRPreviewImage, TQRPreview>();
    RegisterClasses<TQRStandardPreviewInterface, TQRStandardPreview, TSearchDlg, TQRProgressForm>();
    SetPreviewInterfaceClass(TQRStandardPreviewInterface::StaticClass());
    // A link followed in a preview opens through the shell; a refused one is said in a box.
    SetQRLinkShell({[](const String& target, HWND parent) { ShellOpen(target, parent); },
                    [](const String& message, HWND) {
                        Application().MessageBox(message, L"", MB_OK | MB_ICONWARNING);
                    }});
}
