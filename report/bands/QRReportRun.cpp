// The report's generation run and the output operations built on it.
#include <algorithm>

#include "framework/rtl/Numeric.h"
#include "report/bands/QRPagination.h"
#include "report/bands/QRReport.h"
#include "report/expressions/QREvEnvironment.h"
#include "report/filters/QRExportFilter.h"
#include "report/printables/QRPrintable.h"
#include "report/printer/QRPrintDialog.h"
#include "report/printer/QRWaitTrace.h"

namespace {

int Rounded(Extended value) { return static_cast<int>(Round(value)); }

// Runs a cleanup when the scope ends, however it ends.
template <class F>
class TOnExit {
public:
    explicit TOnExit(F f) : f_(std::move(f)) {}
    ~TOnExit() { f_(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F f_;
};

}  // namespace

// A run of the report: not Available while it lasts, and its visibility as it was, whatever
// ends it.
class TCustomQRReport::TRunGuard {
public:
    // Records the visibility before the run begins so the destructor can put it back. Clearing
    // available_ makes RunDataLevels, GenerateReport, CreateReportPrinter, PrintReport,
    // ExportReport and ShowPreview return at once if they are called from inside the run. Each run
    // also starts uncancelled, with no stop request and its own empty dataset list.
    explicit TRunGuard(TCustomQRReport& report) : report_(report), visible_(report.Visible()) {
        report_.available_ = false;
        report_.cancelled_ = false;
        report_.stopRequest_ = false;
        report_.headerJustPrinted_ = false;
        report_.runDataSets_ = std::make_unique<TQRDataSetList>();
    }
    ~TRunGuard() {
        // The functions are unbound from the dataset list before that list is freed on the next
        // line, so they never hold a pointer into a destroyed list.
        report_.functions_->BindDataSets(nullptr);
        report_.runDataSets_.reset();
        report_.backgroundControl_ = nullptr;
        // Visibility is written back only when the run changed it, so an unchanged report gets no
        // extra SetVisible call.
        if (report_.Visible() != visible_) report_.SetVisible(visible_);
        // The report is available again before any pending band rebuild, so whatever the rebuild
        // triggers sees the report as idle.
        report_.available_ = true;
        // Band list changes asked for during the run wait until its lists are no longer walked.
        if (report_.bandListPending_ && !report_.Destroying()) {
            // The pending flag is cleared before rebuilding, so a request made during
            // RebuildBandList or ArrangeBands is kept rather than wiped out.
            report_.bandListPending_ = false;
            report_.RebuildBandList();
            report_.ArrangeBands();
        }
    }
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;

private:
    TCustomQRReport& report_;
    bool visible_;
};

// ---- the levels ----

void TCustomQRReport::CollectFormDataSets() {
    // The report is the root of its own description: the datasets beside its bands, and those
    // of the component that owns it.
    for (TComponent* owner : {Owner(), static_cast<TComponent*>(this)}) {
        // Owner() may be null. The report itself is never null, so its own datasets are always
        // collected, after the owner's.
        if (owner == nullptr) continue;
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* dataSet = dynamic_cast<TDataSet*>(owner->Components(i)))
                runDataSets_->push_back(&dataSet->Fields());
    }
}

// Visits the report's direct controls and the controls one level inside each band; printables
// nested any deeper are not reached. A true argument calls PrepareForRun, a false one calls
// ReleaseAfterRun.
void TCustomQRReport::PreparePrintables(bool prepare) {
    auto each = [prepare](TControl* control) {
        if (auto* printable = dynamic_cast<TQRPrintable*>(control)) {
            if (prepare)
                printable->PrepareForRun();
            else
                printable->ReleaseAfterRun();
        }
    };
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        each(control);
        if (auto* band = dynamic_cast<TQRCustomBand*>(control))
            for (int j = 0; j < band->ControlCount(); ++j) each(band->Controls(j));
    }
}

// A null pagination means a data-only run: no printables are prepared and no page is finished.
// With a pagination, the last page is closed and any export filter is ended.
void TCustomQRReport::RunLevels(TQRPagination* pagination) {
    controller_->RebuildLists();
    TQREvEnvironment* global = GetGlobalEnvironment();
    if (global != nullptr) global->Compile();
    functions_->BindDataSets(runDataSets_.get());
    functions_->Compile();
    // TReleased undoes the setup on every exit, exceptions included. It releases the printables,
    // the level, the functions and then the global environment, the reverse of the order in which
    // they were set up.
    struct TReleased {
        TCustomQRReport& report;
        TQREvEnvironment* global;
        bool printables;
        ~TReleased() {
            if (printables) report.PreparePrintables(false);
            report.controller_->UnprepareLevel();
            report.functions_->Release();
            if (global != nullptr) global->Release();
        }
    } released{*this, global, false};
    // The title constant is filled in only when the compiled functions define REPORTTITLE.
    if (TQREvElement* title = functions_->FindConstant(L"REPORTTITLE"))
        TQREvEnvironment::AssignStringConstant(title, reportTitle_);
    controller_->PrepareLevel();
    if (pagination != nullptr) {
        // The flag is raised before the call, so a throw partway through PreparePrintables still
        // releases every printable.
        released.printables = true;
        PreparePrintables(true);
    }
    RunController();
    if (pagination == nullptr) return;
    // The position is reset to the left margin and the page is marked as the last before finishing
    // it. A cancelled run skips FinishPage but still ends the export.
    pagination->SetCurrentX(Rounded(page_->StoredValue(TQRPage::iLeftMargin)));
    pagination->SetLastPage(true);
    if (!cancelled_) pagination->FinishPage();
    if (exportFilter_ != nullptr) exportFilter_->EndExport();
}

// Returns false without running when the report is busy. The guard lives inside the try block, so
// it has already restored the report before FreeNow may free it, on both the normal and the
// exception path.
bool TCustomQRReport::RunDataLevels() {
    if (!available_) return false;
    try {
        TRunGuard guard(*this);
        CollectFormDataSets();
        RunLevels(nullptr);
    } catch (...) {
        if (releasePending_) FreeNow();
        throw;
    }
    // Nothing of the report is touched after this: it may be gone.
    if (releasePending_) FreeNow();
    return true;
}

// ---- the generation run ----

void TCustomQRReport::GenerateReport() {
    if (!available_) return;
    designPicture_.reset();
    // Oversized margins are zeroed in pairs. For example, a width of 2100 with left and right
    // margins of 1500 gives 2100 - 3000 < 0, so both margins become 0, even if only one of them is
    // too wide.
    if (page_->Width() - page_->LeftMargin() - page_->RightMargin() < 0) {
        page_->SetLeftMargin(0);
        page_->SetRightMargin(0);
    }
    if (page_->Length() - page_->TopMargin() - page_->BottomMargin() < 0) {
        page_->SetTopMargin(0);
        page_->SetBottomMargin(0);
    }
    try {
        TRunGuard guard(*this);
        CollectFormDataSets();
        // The background is a direct control whose name matches the non-empty backImageControl_
        // and whose class name is TQRImage. If several controls match, the last one wins.
        for (int i = 0; i < ControlCount(); ++i)
            if (Controls(i)->Name() == backImageControl_ && !backImageControl_.empty() &&
                Controls(i)->ClassName() == L"TQRImage")
                backgroundControl_ = dynamic_cast<TQRPrintable*>(Controls(i));
        bool print = true;
        // BeforePrint is skipped at design time. When it clears print, no printer document is
        // opened at all.
        if (BeforePrint && !ComponentState().Contains(csDesigning)) BeforePrint(this, print);
        if (print) RunPrintingBlock();
    } catch (...) {
        if (releasePending_) FreeNow();
        throw;
    }
    if (releasePending_) FreeNow();
}

void TCustomQRReport::RunPrintingBlock() {
    // GenerateReport may be called without PrepareReport or ShowPreview, so a printer is made on
    // demand.
    if (printer_ == nullptr) printer_ = MakeReportPrinter();
    TQRPrinter& printer = *printer_;
    const TQRUnit units = Units();
    // The TOnExit guards are destroyed in reverse order. On exit, uninstall runs first, then
    // endDocument, then restoreUnits. The units are put back only if the run changed them and the
    // report is not being destroyed.
    TOnExit restoreUnits([this, units] {
        if (Units() != units && !Destroying()) SetUnits(units);
    });
    SetUnits(TQRUnit::Native);
    ApplyPrinterSettings();
    printer.SetTitle(reportTitle_);
    printer.SetCompression(options_.Contains(TQRReportOption::Compression));
    // The document is opened before endDocument is declared, so every abandon or close pairs with
    // a document that is actually open.
    printer.OpenDocument();
    // An export keeps no pages: its document is abandoned like a cancelled one.
    TOnExit endDocument([this, &printer] {
        if (cancelled_ || !canvasOutput_)
            printer.AbandonDocument();
        else
            printer.CloseDocument();
    });

    TQRPagination pagination(*this);
    // The previous band printer is captured by value, so an outer one is restored. This guard is
    // declared after pagination, so both pointers are cleared before the local pagination they
    // point at is destroyed.
    TOnExit uninstall([this, previous = bandPrinter_] {
        bandPrinter_ = previous;
        pagination_ = nullptr;
    });
    bandPrinter_ = &pagination;
    pagination_ = &pagination;
    pagination.SetBackgroundControl(backgroundControl_);
    // Export begins only if the filter is not already active, and receives the page width and
    // length rounded to int.
    if (exportFilter_ != nullptr && !exportFilter_->Active())
        exportFilter_->BeginExport(Rounded(page_->StoredValue(TQRPage::iWidth)),
                                   Rounded(page_->StoredValue(TQRPage::iLength)), Font());
    // The footer height is measured once, before any band is laid out, so pagination can reserve
    // that space on every page.
    pagination.SetPageFooterHeight(pagination.MeasurePageFooters());
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* band = dynamic_cast<TQRCustomBand*>(Controls(i))) band->SetParentReport(this);
    pagination.SetCurrentX(Rounded(page_->StoredValue(TQRPage::iLeftMargin)));
    RunLevels(&pagination);
}

// ---- printers ----

std::unique_ptr<TQRPrinter> TCustomQRReport::MakeReportPrinter() {
    // Each new printer is tied to printerLink_ and routes its AfterPreview and AfterPrint
    // callbacks back to this report.
    auto printer = std::make_unique<TQRPrinter>(&printerLink_);
    printer->AfterPreview = TQRPrinterCallback(this, &TCustomQRReport::NotifyAfterPreview);
    printer->AfterPrint = TQRPrinterCallback(this, &TCustomQRReport::NotifyAfterPrint);
    return printer;
}

// Checks the current printer first, then the retired ones in the order they were retired. Returns
// the first printer whose preview is showing, or null if none is.
TQRPrinter* TCustomQRReport::ShowingPrinter() const {
    if (printer_ != nullptr && printer_->PreviewShowing()) return printer_.get();
    for (const auto& printer : retiredPrinters_)
        if (printer->PreviewShowing()) return printer.get();
    return nullptr;
}

void TCustomQRReport::RetirePrinter(std::unique_ptr<TQRPrinter> printer) {
    // A printer whose preview is not showing is not kept, so the by-value unique_ptr destroys it
    // when this call returns.
    if (printer != nullptr && printer->PreviewShowing()) retiredPrinters_.push_back(std::move(printer));
}

bool TCustomQRReport::CreateReportPrinter() {
    if (!available_) return false;
    std::unique_ptr<TQRPrinter> fresh = MakeReportPrinter();
    // The new printer inherits the old printer's client, such as a progress window. The old
    // printer is then retired, and it survives only if its preview is open.
    if (printer_ != nullptr) fresh->SetClient(printer_->Client());
    RetirePrinter(SetReportPrinter(std::move(fresh)));
    return true;
}

void TCustomQRReport::AttachExportFilter(TQRExportFilter* filter) { exportFilter_ = filter; }

void TCustomQRReport::ApplyPrinterSettings() {
    if (printer_ == nullptr) return;
    TQRPrinter& printer = *printer_;
    const TQRReportPrinterSettings& s = *printerSettings_;
    printer.SelectPrinter(s.PrinterIndex());
    printer.SetPaperSize(page_->PaperSize());
    // The custom size is checked on the printer after SetPaperSize, so it follows the paper the
    // printer actually accepted, not just the page's request.
    if (printer.PaperSize() == TQRPaperSize::Custom) {
        printer.Settings().SetCustomPaperWidth(Rounded(page_->Width()));
        printer.Settings().SetCustomPaperLength(Rounded(page_->Length()));
    }
    printer.SetOrientation(page_->Orientation());
    printer.SetCopies(s.Copies());
    printer.SetOutputBin(s.OutputBin());
    printer.SetFirstPage(s.FirstPage());
    printer.SetLastPage(s.LastPage());
    printer.SetDuplex(s.Duplex());
    TPrinterSettings& d = printer.Settings();
    d.SetUseStandardPrinter(s.UseStandardprinter());
    d.SetPrintMetaFile(s.PrintMetaFile());
    d.SetUseCustomBinCode(s.UseCustomBinCode());
    d.SetCustomBinCode(s.CustomBinCode());
    d.SetUseCustomPaperCode(s.UseCustomPaperCode());
    d.SetCustomPaperCode(s.CustomPaperCode());
    d.SetPrintQuality(s.PrintQuality());
    d.SetCollate(s.Collate());
    d.SetColorOption(s.ColorOption());
    d.SetExtendedDuplex(s.ExtendedDuplex());
    // The printer settings object receives the report's own handlers, so they can act on or read
    // the settings as they are applied.
    d.OnApplyPrinterSettings = OnApplyPrinterSettings;
    d.OnGetPrinterSettings = OnGetPrinterSettings;
}

// ---- the output operations ----

void TCustomQRReport::PrepareReport() {
    // SetPrepared is reached even when BeforePrint refused the run or the run was cancelled. It is
    // skipped only if GenerateReport throws.
    if (!CreateReportPrinter()) return;
    TQRPrinter* printer = printer_.get();
    printer->SetDestination(ptPageStore);
    printer->SetReportWindow(ReportWindow());
    printer->SetTitle(reportTitle_);
    if (OnPreview) printer->OnPreview = OnPreview;
    GenerateReport();
    printer->SetPrepared(true);
}

void TCustomQRReport::ShowPreview() {
    // Pending messages are processed before the busy check, so a close that is already queued
    // takes effect first.
    QRProcessMessages();
    if (!available_) return;
    // A preview that is already open is brought to the front instead of starting another run.
    if (TQRPrinter* showing = ShowingPrinter()) {
        if (auto* window = dynamic_cast<TControl*>(showing->PreviewForm())) window->BringToFront();
        return;
    }
    if (!CreateReportPrinter()) return;
    TQRPrinter* printer = printer_.get();
    printer->SetDestination(ptPageStore);
    printer->SetReportWindow(ReportWindow());
    printer->SetTitle(reportTitle_);
    if (OnPreview) printer->OnPreview = OnPreview;
    ApplyPrinterSettings();
    // The preview is opened before the run, so it can show pages while they are generated. A close
    // during the run leaves cancelled_ set.
    printer->ShowPreview();
    MarkWait("preview window up");
    GenerateReport();
    MarkWait("report run done", printer->PageCount());
    printer->SetPrepared(true);
    // The preview heard of the last page while the run still held the report: told again, it
    // now offers what needs the report free (saving, printing).
    if (!cancelled_) printer->SetAvailablePages(printer->AvailablePages());
    if (AfterPreview) AfterPreview(this);
    if (cancelled_) {
        // The printer is dropped only if printer_ still holds the one made by this call.
        if (printer_.get() == printer) printer_.reset();
        return;
    }
    // The loop watches printer_, not the local printer, so it follows a replacement made while the
    // preview is open. It ends when QRHandleMessage returns false, or when no current printer is
    // showing a preview.
    do {
        if (!QRHandleMessage()) break;
    } while (printer_ != nullptr && printer_->PreviewShowing());
}

void TCustomQRReport::PrintReport() {
    if (!available_) return;
    std::unique_ptr<TQRPrinter> fresh = MakeReportPrinter();
    // With no printers installed, the call returns and the unused printer is destroyed.
    if (!fresh->PrintersInstalled()) return;
    fresh->SetDestination(ptPrinter);
    std::unique_ptr<IQRPrinterClient> progress;
    if (showProgress_) progress = CreatePreviewInterface()->ShowProgress(*fresh, String());
    fresh->SetClient(progress.get());
    // remembered holds the previous printer and is put back on every exit, exceptions included, so
    // the print run's printer does not outlive the call.
    std::unique_ptr<TQRPrinter> remembered = SetReportPrinter(std::move(fresh));
    // The print run's printer goes before its progress window, which it tells that it goes.
    TOnExit restore([this, &remembered, &progress] {
        SetReportPrinter(std::move(remembered)).reset();
        progress.reset();
    });
    GenerateReport();
}

void TCustomQRReport::ExportReport(TQRExportFilter* filter) {
    // A busy report's run would return at once, but not before its printer and canvas output
    // had been taken from the run in progress.
    if (!available_ || filter == nullptr) return;
    AttachExportFilter(filter);
    filter->SetOwnerReport(this);
    // The filter is given the report printer as it was before the export printer is swapped in
    // below; this may be null.
    filter->SetReportPrinter(printer_.get());
    // With canvasOutput_ false, RunPrintingBlock abandons the document instead of closing it.
    canvasOutput_ = false;
    MarkWait("export set-up");
    std::unique_ptr<TQRPrinter> exportPrinter = MakeReportPrinter();
    std::unique_ptr<IQRPrinterClient> progress;
    if (showProgress_) progress = CreatePreviewInterface()->ShowProgress(*exportPrinter, L"Exporting Progress");
    exportPrinter->SetClient(progress.get());
    std::unique_ptr<TQRPrinter> remembered = SetReportPrinter(std::move(exportPrinter));
    MarkWait("export run");
    // A failed export leaves the report as a finished one does: the filter goes with the run.
    TOnExit restore([this, &remembered, &progress] {
        MarkWait("export ending");
        SetReportPrinter(std::move(remembered)).reset();
        progress.reset();
        AttachExportFilter(nullptr);
        canvasOutput_ = true;
    });
    GenerateReport();
}

void TCustomQRReport::RunPrinterSetup() {
    TLocal<TQRPrintDialog> dialog(nullptr);
    TPrinter& printerObject = dialog.PrinterObject();
    // The saved printer index is applied only if it falls within the installed printer list.
    if (printerSettings_->PrinterIndex() >= 0 &&
        printerSettings_->PrinterIndex() < static_cast<int>(printerObject.Printers().size()))
        printerObject.SetPrinterIndex(printerSettings_->PrinterIndex());
    // The page range defaults to 0 through 9999. After a finished run it is narrowed to 1 through
    // the run's page count.
    dialog.SetMinPage(0);
    dialog.SetMaxPage(9999);
    if (printer_ != nullptr && printer_->Status() == qpDone) {
        dialog.SetMinPage(1);
        dialog.SetMaxPage(printer_->PageCount());
        dialog.SetFromPage(1);
        dialog.SetToPage(printer_->PageCount());
    }
    dialog.SetOptions({poPageNums, poWarning});
    dialog.SetOrientation(page_->Orientation());
    dialog.ChangeCopies(printerSettings_->Copies());
    // A cancelled dialog sets tag 1 and leaves every setting untouched.
    if (!dialog.Execute()) {
        SetTag(1);
        return;
    }
    // printerSettings_ and page_ take only the copies, printer index, orientation and page range.
    // dialogSettings_ receives the dialog's full answer.
    printerSettings_->SetCopies(dialog.Copies());
    printerSettings_->SetPrinterIndex(printerObject.PrinterIndex());
    page_->SetOrientation(dialog.Orientation());
    TQRReportPrinterSettings& d = *dialogSettings_;
    d.SetCustomBinCode(dialog.OutputBin());
    d.SetExtendedDuplex(dialog.DuplexCode());
    d.SetPrintQuality(dialog.PrintQuality());
    d.SetCollate(dialog.Collate());
    d.SetColorOption(dialog.ColorOption());
    d.SetCopies(dialog.Copies());
    d.SetOrientation(dialog.Orientation());
    // Starts from the report's own bin, which is kept if no bin code matches below.
    d.SetOutputBin(printerSettings_->OutputBin());
    // Codes above 255 are reduced by 256 before matching, so 257 becomes 1. If several bins share
    // the code, the last one wins.
    const int bin = dialog.OutputBin() > 255 ? dialog.OutputBin() - 256 : dialog.OutputBin();
    for (int i = 0; i < QRBinCount; ++i)
        if (QRBinCode(static_cast<TQRBin>(i)) == bin) d.SetOutputBin(static_cast<TQRBin>(i));
    d.SetCustomPaperCode(dialog.PaperSize());
    d.SetPrinterIndex(printerObject.PrinterIndex());
    d.SetFirstPage(dialog.FromPage());
    d.SetLastPage(dialog.ToPage());
    d.SetDuplex(dialog.Duplex());
    // A page range is stored only when the dialog chose page numbers; otherwise first and last
    // page are both set to 0.
    if (dialog.PrintRange() == prPageNums) {
        printerSettings_->SetFirstPage(dialog.FromPage());
        printerSettings_->SetLastPage(dialog.ToPage());
    } else {
        printerSettings_->SetFirstPage(0);
        printerSettings_->SetLastPage(0);
    }
    SetTag(0);
}
