// The progress window of printing and exporting: the report printer's client while it runs, it
// shows the printer's progress in steps of 5 percent, and its Cancel stops the run.
#pragma once

#include "framework/forms/Form.h"
#include "report/previewwindow/QRPreviewRules.h"
#include "report/printer/QRPrinter.h"

class TProgressBar;
class TLabel;
class TButton;

class TQRProgressForm : public TForm, public IQRPrinterClient {
    FV_CLASS(TQRProgressForm, TForm)
public:
    explicit TQRProgressForm(TComponent* owner);
    ~TQRProgressForm() override;

    TQRPrinter* QRPrinter() const { return printer_; }
    void SetQRPrinter(TQRPrinter* printer) { printer_ = printer; }
    // The window the run was started from, made the window's owner: when the progress window
    // goes, the system hands the activation straight back to it (owned by the main window, it
    // went elsewhere first, and the started-from window had to take it back). Set before the
    // window is made.
    void SetOwnerWindow(HWND owner) { ownerWindow_ = owner; }
    // Reads the printer's progress and shows it when it reached a new step of 5 percent.
    void ProgressMessage();

    TProgressBar* Gauge;
    TLabel* Info;
    TButton* CancelButton;

    // IQRPrinterClient
    HWND ClientHandle() override { return HandleIfAllocated(); }
    void PrinterDestroyed(TQRPrinter& printer) override;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;

private:
    void CancelButtonClick(TObject*);

    TQRPrinter* printer_ = nullptr;
    HWND ownerWindow_ = nullptr;
    TProgressFormSteps steps_;
};
