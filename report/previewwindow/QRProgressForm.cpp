/*
 * Builds the small stay-on-top progress window and links it to a report printer. The printer posts
 * CM_QRPROGRESS to it, WndProc turns that into ProgressMessage, which reads the printer's progress
 * and repaints only on a new 5 percent step. Cancel asks the printer to cancel, and
 * PrinterDestroyed clears the printer pointer so later messages and clicks do nothing.
 */
#include "report/previewwindow/QRProgressForm.h"

#include "framework/controls/ComCtrls.h"
#include "framework/controls/StdCtrls.h"
#include "framework/forms/Application.h"
#include "report/previewwindow/QRPreviewRules.h"

TQRProgressForm::TQRProgressForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetCaption(L"Printing progress");
    SetClientWidth(149);
    SetClientHeight(97);
    Gauge = new TProgressBar(this);
    Gauge->SetName(L"Gauge");
    Gauge->SetParent(this);
    Gauge->SetBounds(8, 8, 133, 17);
    Info = new TLabel(this);
    Info->SetName(L"Info");
    Info->SetParent(this);
    Info->SetAlignment(taCenter);
    Info->SetAutoSize(false);
    Info->SetBounds(8, 32, 133, 15);
    CancelButton = new TButton(this);
    CancelButton->SetName(L"CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption(L"Cancel");
    CancelButton->SetBounds(37, 60, 75, 25);
    CancelButton->SetCancel(true);
    CancelButton->OnClick = TNotifyEvent(this, &TQRProgressForm::CancelButtonClick);
}

TQRProgressForm::~TQRProgressForm() = default;

void TQRProgressForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // The owner handle is used only if it still names a live window when the form's window is
    // made; otherwise the default parent stays.
    if (ownerWindow_ != nullptr && IsWindow(ownerWindow_)) params.WndParent = ownerWindow_;
}

void TQRProgressForm::PrinterDestroyed(TQRPrinter& printer) {
    // Only the printer this form watches is cleared; notices about other printers are ignored.
    if (&printer == printer_) printer_ = nullptr;
}

void TQRProgressForm::ProgressMessage() {
    if (printer_ == nullptr) return;
    const int progress = printer_->Progress();
    if (const auto text = steps_.Update(progress)) {
        Gauge->SetPosition(progress);
        Info->SetCaption(*text);
        // Pending messages are handled here, so the Cancel button can be clicked and the window
        // repaints while the run keeps this thread busy.
        Application().ProcessMessages();
    }
}

void TQRProgressForm::CancelButtonClick(TObject*) {
    // The printer's cancel also ends a generation run: the data loop checks it.
    if (printer_ != nullptr) printer_->RequestCancel();
}

void TQRProgressForm::WndProc(TMessage& message) {
    // The progress notice is handled entirely here and never reaches the base form.
    if (message.Msg == CM_QRPROGRESS) {
        ProgressMessage();
        return;
    }
    TForm::WndProc(message);
}
