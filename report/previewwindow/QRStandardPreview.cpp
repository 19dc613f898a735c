/*
 * Shows a report printer's pages in a window with a tool bar, a status line, thumbnail and
 * search-result tabs, and the page view (QRPreview). The constructor builds the controls and then
 * binds them to the printer and, when there is one, the report that owns it; the report supplies
 * window settings, may take over buttons through OnStandPrevEvent, and is needed to rerun, print
 * live or export. As the printer builds pages it calls QRPreviewPageAvailable and
 * QRPreviewProgressUpdate, which refresh the status line, the thumbnail row count and which
 * buttons work. pageChangeGuard_ keeps the thumbnail grid and page moves from starting each other
 * again. TQRStandardPreviewInterface makes these windows and the progress window for a printer.
 */
#include "report/previewwindow/QRStandardPreview.h"

#include <algorithm>
#include <cstdint>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ControlDrawing.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/SpeedButton.h"
#include "framework/controls/Splitter.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/ToolBar.h"
#include "framework/forms/Application.h"
#include "framework/forms/Dialogs.h"
#include "framework/forms/InputBox.h"
#include "framework/graphics/Clipboard.h"
#include "framework/rtl/FileUtils.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/Numeric.h"
#include "report/bands/QRReport.h"
#include "report/preview/QRTextSearch.h"
#include "report/previewwindow/QRPreviewGlyphs.h"
#include "report/previewwindow/QRProgressForm.h"
#include "report/previewwindow/QRSearchDialog.h"
#include "report/printer/QRWaitTrace.h"

namespace {

// The preview's scroll steps for the arrow keys, pixels.
constexpr int VertIncrement = 43;

}  // namespace

// The order matters: CreatePreview sets captions, hints and zoom on the controls that BuildWindow
// creates.
TQRStandardPreview::TQRStandardPreview(TComponent* owner, TQRPrinter* printer) : TForm(owner) {
    BuildWindow();
    CreatePreview(printer);
}

TQRStandardPreview::~TQRStandardPreview() = default;

// The window as laid out: tool bar on top, status line below, thumbnails and search results on
// the left beside the page.
void TQRStandardPreview::BuildWindow() {
    SetCaption(L"Print Preview");
    SetBounds(0, 0, 784, 563);
    // This is only a default; CreatePreview replaces it with the report's PrevFormStyle when there
    // is a report.
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    // Key preview gives FormKeyDown the keys before the focused control, so paging keys work
    // wherever the focus is.
    SetKeyPreview(true);
    SetShowHint(true);

    Images = new TImageList(this);
    Images->SetName(L"Images");
    AddPreviewGlyphs(*Images);

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName(L"ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetImages(Images);
    ToolBar1->SetButtonWidth(34);
    ToolBar1->SetButtonHeight(30);
    // The field is taken by reference, so each call also stores the new button in its member
    // before the click handlers are wired below.
    const auto button = [this](TToolButton*& field, const wchar_t* name, TToolButtonStyle style, int image) {
        field = new TToolButton(this);
        field->SetName(name);
        field->SetParent(ToolBar1);
        field->SetStyle(style);
        field->SetImageIndex(image);
    };
    button(ZoomFit, L"ZoomFit", tbsCheck, pgZoomFit);
    button(ZoomToWidth, L"ZoomToWidth", tbsCheck, pgZoomWidth);
    button(Zoom100, L"Zoom100", tbsCheck, pgZoom100);
    // Grouped check buttons let only one zoom mode show as pressed at a time.
    for (TToolButton* b : {ZoomFit, ZoomToWidth, Zoom100}) b->SetGrouping(true);
    button(Spacer3, L"Spacer3", tbsSeparator, -1);
    button(FirstPage, L"FirstPage", tbsButton, pgFirstPage);
    button(PreviousPage, L"PreviousPage", tbsButton, pgPreviousPage);
    button(nextPage, L"nextPage", tbsButton, pgNextPage);
    button(LastPage, L"LastPage", tbsButton, pgLastPage);
    button(Spacer2, L"Spacer2", tbsSeparator, -1);
    button(GotoPageButton, L"GotoPageButton", tbsButton, pgGotoPage);
    button(FindButton, L"FindButton", tbsButton, pgFind);
    button(Spacer1, L"Spacer1", tbsSeparator, -1);
    button(copybutton, L"copybutton", tbsButton, pgCopy);
    button(PrintSetup, L"PrintSetup", tbsButton, pgPrintSetup);
    button(Print, L"Print", tbsButton, pgPrint);
    button(LoadReport, L"LoadReport", tbsButton, pgLoad);
    button(SaveReport, L"SaveReport", tbsButton, pgSave);
    button(Spacer5, L"Spacer5", tbsSeparator, -1);
    button(CancelButton, L"CancelButton", tbsButton, pgCancel);
    ExitButton = new TSpeedButton(this);
    ExitButton->SetName(L"ExitButton");
    ExitButton->SetParent(ToolBar1);
    ExitButton->SetFlat(true);
    ExitButton->SetWidth(64);

    StatusBar = new TStatusBar(this);
    StatusBar->SetName(L"StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    // The panels are later found by index: 0 is the percentage, 1 is "Page n of m" and 2 is the
    // report title or file name.
    TStatusPanel* percent = StatusBar->Panels()->Add();
    percent->SetAlignment(taRightJustify);
    // Wide enough for "100%" with the panel's own margins.
    percent->SetWidth(50);
    percent->SetText(L"0%");
    TStatusPanel* page = StatusBar->Panels()->Add();
    page->SetWidth(120);
    page->SetText(L"Page");
    TStatusPanel* status = StatusBar->Panels()->Add();
    status->SetWidth(50);
    status->SetText(L" ");

    Tabs = new TPageControl(this);
    Tabs->SetName(L"Tabs");
    Tabs->SetParent(this);
    Tabs->SetWidth(193);
    Tabs->SetAlign(alLeft);
    TabThumbs = new TTabSheet(this);
    TabThumbs->SetName(L"TabThumbs");
    TabThumbs->SetPageControl(Tabs);
    ThumbGrid = new TDrawGrid(this);
    ThumbGrid->SetName(L"ThumbGrid");
    ThumbGrid->SetParent(TabThumbs);
    ThumbGrid->SetAlign(alClient);
    // One column and one row per page: grid row r shows page r + 1, and selecting it moves to that
    // page.
    ThumbGrid->SetColCount(1);
    ThumbGrid->SetDefaultColWidth(90);
    ThumbGrid->SetDefaultRowHeight(90);
    ThumbGrid->SetRowSelect(true);
    TabSearchResult = new TTabSheet(this);
    TabSearchResult->SetName(L"TabSearchResult");
    TabSearchResult->SetPageControl(Tabs);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName(L"GroupBox1");
    GroupBox1->SetParent(TabSearchResult);
    GroupBox1->SetHeight(45);
    GroupBox1->SetAlign(alTop);
    SearchTextLabel = new TLabel(this);
    SearchTextLabel->SetName(L"SearchTextLabel");
    SearchTextLabel->SetParent(GroupBox1);
    SearchTextLabel->SetBounds(10, 20, 160, 15);
    Splitter2 = new TSplitter(this);
    Splitter2->SetName(L"Splitter2");
    Splitter2->SetParent(TabSearchResult);
    Splitter2->SetAlign(alTop);
    Splitter2->SetHeight(3);
    Splitter2->SetCursor(crSizeNS);
    SearchResultBox = new TListBox(this);
    SearchResultBox->SetName(L"SearchResultBox");
    SearchResultBox->SetParent(TabSearchResult);
    SearchResultBox->SetAlign(alClient);
    // Disabled until a search finds something, so clicking the empty list cannot jump anywhere.
    SearchResultBox->SetEnabled(false);

    Splitter1 = new TSplitter(this);
    Splitter1->SetName(L"Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alLeft);

    QRPreview = new TQRPreview(this);
    QRPreview->SetName(L"QRPreview");
    QRPreview->SetParent(this);
    QRPreview->SetAlign(alClient);
    // The initial zoom of 70 lasts only until CreatePreview applies the report's zoom mode.
    QRPreview->SetZoom(70);
    QRPreview->OnPageAvailable = TQRPageAvailableEvent(this, &TQRStandardPreview::QRPreviewPageAvailable);
    QRPreview->OnProgressUpdate = TQRProgressUpdateEvent(this, &TQRStandardPreview::QRPreviewProgressUpdate);

    ZoomFit->OnClick = TNotifyEvent(this, &TQRStandardPreview::ZoomToFitClick);
    ZoomToWidth->OnClick = TNotifyEvent(this, &TQRStandardPreview::ZoomToWidthClick);
    Zoom100->OnClick = TNotifyEvent(this, &TQRStandardPreview::ZoomTo100Click);
    FirstPage->OnClick = TNotifyEvent(this, &TQRStandardPreview::FirstPageClick);
    PreviousPage->OnClick = TNotifyEvent(this, &TQRStandardPreview::PrevPageClick);
    nextPage->OnClick = TNotifyEvent(this, &TQRStandardPreview::NextPageClick);
    LastPage->OnClick = TNotifyEvent(this, &TQRStandardPreview::LastPageClick);
    GotoPageButton->OnClick = TNotifyEvent(this, &TQRStandardPreview::GotoPageButtonClick);
    FindButton->OnClick = TNotifyEvent(this, &TQRStandardPreview::FindButtonClick);
    SearchResultBox->OnClick = TNotifyEvent(this, &TQRStandardPreview::SearchResultBoxClick);
    ThumbGrid->OnSelectCell = TSelectCellEvent(this, &TQRStandardPreview::ThumbGridSelectCell);
    ThumbGrid->OnDrawCell = TDrawCellEvent(this, &TQRStandardPreview::ThumbGridDrawCell);
    ThumbGrid->OnResize = TNotifyEvent(this, &TQRStandardPreview::ThumbGridResize);
    copybutton->OnClick = TNotifyEvent(this, &TQRStandardPreview::copybuttonClick);
    PrintSetup->OnClick = TNotifyEvent(this, &TQRStandardPreview::PrintSetupClick);
    Print->OnClick = TNotifyEvent(this, &TQRStandardPreview::PrintClick);
    SaveReport->OnClick = TNotifyEvent(this, &TQRStandardPreview::SaveClick);
    LoadReport->OnClick = TNotifyEvent(this, &TQRStandardPreview::LoadClick);
    CancelButton->OnClick = TNotifyEvent(this, &TQRStandardPreview::CancelButtonClick);
    ExitButton->OnClick = TNotifyEvent(this, &TQRStandardPreview::ExitClick);
    OnClose = TCloseEvent(this, &TQRStandardPreview::FormClose);
    OnKeyDown = TKeyEvent(this, &TQRStandardPreview::FormKeyDown);
}

void TQRStandardPreview::CreatePreview(TQRPrinter* printer) {
    // The texts of the engine's string table.
    TabThumbs->SetCaption(L"ThumbNails");
    TabSearchResult->SetCaption(L"Search Results");
    GroupBox1->SetCaption(L"Search Text");
    ZoomFit->SetHint(L"Zoom to fit");
    ZoomToWidth->SetHint(L"Zoom to width");
    Zoom100->SetHint(L"100% Size");
    FirstPage->SetHint(L"First page");
    nextPage->SetHint(L"Next page");
    PreviousPage->SetHint(L"Previous page");
    LastPage->SetHint(L"Last page");
    GotoPageButton->SetHint(L"Select a Page");
    FindButton->SetHint(L"Search for Text");
    PrintSetup->SetHint(L"Printer setup");
    Print->SetHint(L"Print");
    SaveReport->SetHint(L"Save report");
    LoadReport->SetHint(L"Load report");
    ExitButton->SetHint(L"Close Preview");
    SetCaption(L"Report Preview : ");
    ExitButton->SetCaption(L"&Close");
    CancelButton->SetEnabled(false);

    // With no printer, or a parent whose component is not a TCustomQRReport, report_ stays null
    // and the window uses its defaults, maximised.
    IQRParentReport* parent = printer != nullptr ? printer->ParentReport() : nullptr;
    report_ = parent != nullptr ? dynamic_cast<TCustomQRReport*>(parent->ReportComponent()) : nullptr;
    int zoom = 100;
    if (report_ != nullptr) {
        // This asks for a removal notice, so Notification clears report_ when the report is
        // destroyed before the window.
        report_->FreeNotification(this);
        SetFormStyle(report_->PrevFormStyle() == TQRPrevFormStyle::fsStayOnTop ? fsStayOnTop : fsNormal);
        SetWidth(report_->PreviewWidth());
        SetHeight(report_->PreviewHeight());
        showThumbnails_ = report_->PrevShowThumbs();
        showSearch_ = report_->PrevShowSearch();
        initialZoom_ = report_->PrevInitialZoom();
        zoom = report_->Zoom();
        previewStatusText_ = report_->ReportTitle();
        printer->SetTitle(report_->ReportTitle());
        // landscape_ decides the printer's orientation below and the thumbnail's height-to-width
        // ratio in LayoutThumbnails.
        landscape_ = report_->Page() != nullptr && report_->Page()->Orientation() == poLandscape;
        switch (report_->PreviewInitialState()) {
        case TQRPrevWindowState::wsMaximized: SetWindowState(wsMaximized); break;
        case TQRPrevWindowState::wsMinimized: SetWindowState(wsMinimized); break;
        default: SetWindowState(wsNormal); break;
        }
        // Only told: the window is made in any case.
        ReportHandles(spOpen, L"");
    } else {
        SetWindowState(wsMaximized);
    }

    QRPreview->AttachPrinter(printer);
    if (printer != nullptr) {
        printer->SetOrientation(landscape_ ? poLandscape : poPortrait);
        if (!printer->Title().empty()) SetCaption(L"Report Preview : " + printer->Title());
    }

    // The grid keeps at least one row; it gets one per page only when the tabs show and the
    // printer already holds pages.
    ThumbGrid->SetRowCount(1);
    Tabs->SetVisible(showThumbnails_ || showSearch_);
    Splitter1->SetVisible(Tabs->Visible());
    try {
        if (Tabs->Visible() && printer != nullptr && printer->PageCount() > 0)
            ThumbGrid->SetRowCount(printer->PageCount());
        TabThumbs->SetTabVisible(showThumbnails_);
        FindButton->SetVisible(showSearch_);
        // The search tab is hidden only when the tab control shows at all; with both flags false
        // the whole control is already hidden.
        if (!showSearch_ && Tabs->Visible()) TabSearchResult->SetTabVisible(false);
        Tabs->SetActivePage(showThumbnails_ ? TabThumbs : TabSearchResult);
    } catch (const Exception&) {
        // The thumbnails are a convenience: the window works without them.
    }

    // Fit modes compute their own zoom; any other mode uses the report's zoom (100 without a
    // report) and presses the 100% button.
    switch (initialZoom_) {
    case qrZoomToFit:
        QRPreview->FitWholePage();
        ZoomFit->SetDown(true);
        break;
    case qrZoomToWidth:
        QRPreview->FitPageWidth();
        ZoomToWidth->SetDown(true);
        break;
    default:
        QRPreview->SetZoom(zoom);
        QRPreview->LayoutPage();
        Zoom100->SetDown(true);
        break;
    }
    // A printer already done when the window is made sends no further page notices, so Print is
    // enabled here and the percentage set to 100.
    if (printer != nullptr && printer->Status() == qpDone) {
        Print->SetEnabled(true);
        ShowProgressDone();
    }
}

// Pages built before the window opened send no progress: the status line still tells that the
// report is complete.
void TQRStandardPreview::ShowProgressDone() {
    StatusBar->Panels()->Items(0)->SetText(L"100%");
    MarkWait("status line 100%");
}

TQRPrinter* TQRStandardPreview::QRPrinter() const { return QRPreview->QRPrinter(); }

void TQRStandardPreview::Notification(TComponent* component, TOperation operation) {
    TForm::Notification(component, operation);
    // After this, every report_ check treats the window as one without a report: no take-over
    // events, no live print and no export.
    if (operation == opRemove && component == report_) report_ = nullptr;
}

void TQRStandardPreview::ShowWithStatus() {
    Show();
    UpdateStatus();
}

void TQRStandardPreview::UpdateStatus() {
    TQRPrinter* printer = QRPrinter();
    // With no printer the count is 0, so the line reads "Page n of 0".
    MarkWait("status line", QRPreview->PageNumber(), printer ? printer->PageCount() : 0);
    StatusBar->Panels()->Items(1)->SetText(PageStatusText(QRPreview->PageNumber(), printer ? printer->PageCount() : 0));
    StatusBar->Panels()->Items(2)->SetText(previewStatusText_);
}

void TQRStandardPreview::GoToPage(int page) {
    try {
        // The preview is moved first; the grid follows only for a page that both the printer and
        // the grid's rows hold, since the grid can be one row short while pages are still being
        // built.
        QRPreview->SetPageNumber(page);
        UpdateStatus();
        TQRPrinter* printer = QRPrinter();
        if (printer != nullptr && page >= 1 && page <= printer->PageCount() && page <= ThumbGrid->RowCount()) {
            // The guard makes ThumbGridSelectCell ignore the row change this code makes, so the
            // page is not set a second time.
            pageChangeGuard_ = true;
            ThumbGrid->SetRow(page - 1);
            pageChangeGuard_ = false;
        }
    } catch (const Exception&) {
        // A page that cannot be shown leaves the window as it was.
        pageChangeGuard_ = false;
    }
}

std::vector<TToolButton*> TQRStandardPreview::PageButtons() const {
    // These buttons start runs or move between pages; Cancel, Exit and the zoom buttons are left
    // out and stay usable while the report builds.
    return {PrintSetup, Print, SaveReport, LoadReport, FindButton, GotoPageButton, FirstPage, nextPage, PreviousPage, LastPage};
}

void TQRStandardPreview::EnablePageButtons(bool enabled) {
    for (TToolButton* b : PageButtons()) b->SetEnabled(enabled);
}

void TQRStandardPreview::LayoutThumbnails() {
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr || !ThumbGrid->HandleAllocated()) return;
    // The height of "P" in the grid font stands for the page number line drawn at each cell's top.
    thumbTextHeight_ = TextHeightOf(*ThumbGrid->Font(), L"P");
    // The grid redraws (and updates its scroll bar) at every setting: only a change is set.
    if (const int width = std::max(ThumbGrid->Width() - 4, 1); width != ThumbGrid->DefaultColWidth())
        ThumbGrid->SetDefaultColWidth(width);
    // Example: a 190-pixel grid gives columns 186 wide and thumbnails 166 wide.
    thumbWidth_ = ThumbGrid->DefaultColWidth() - 20;
    const Extended paperWidth = printer->Settings().PaperWidth();
    const Extended paperLength = printer->Settings().PaperLength();
    // A printer that reports no paper has nothing to scale a thumbnail by.
    if (paperWidth <= 0 || paperLength <= 0 || thumbWidth_ <= 0) return;
    // Example, portrait with paper 210 by 297: ratio 1.414; times 166 is 234.8; less a 15-pixel
    // text height gives a row height of 220. Horizontal offset (186 - 166) / 2 = 10, vertical
    // offset 0.
    const Extended ratio = landscape_ ? paperWidth / paperLength : paperLength / paperWidth;
    thumbHeight_ = static_cast<int>(Round(ratio * thumbWidth_ - thumbTextHeight_));
    if (const int height = std::max(thumbHeight_, 1); height != ThumbGrid->DefaultRowHeight())
        ThumbGrid->SetDefaultRowHeight(height);
    thumbHorzOffset_ = static_cast<int>(Round((ThumbGrid->DefaultColWidth() - thumbWidth_) / 2.0));
    thumbVertOffset_ = static_cast<int>(Round((ThumbGrid->DefaultRowHeight() - thumbHeight_) / 2.0));
}

void TQRStandardPreview::ThumbGridResize(TObject*) { LayoutThumbnails(); }

// ---- page moves ----

void TQRStandardPreview::ZoomToFitClick(TObject*) {
    // Pending messages are handled before the page is laid out again at the new zoom.
    Application().ProcessMessages();
    QRPreview->FitWholePage();
}

void TQRStandardPreview::ZoomToWidthClick(TObject*) {
    Application().ProcessMessages();
    QRPreview->FitPageWidth();
}

void TQRStandardPreview::ZoomTo100Click(TObject*) {
    Application().ProcessMessages();
    QRPreview->SetZoom(100);
    QRPreview->LayoutPage();
}

void TQRStandardPreview::FirstPageClick(TObject*) { GoToPage(1); }

// The previous page is never below 1; the next page is passed on without an upper bound here.
void TQRStandardPreview::PrevPageClick(TObject*) { GoToPage(std::max(QRPreview->PageNumber() - 1, 1)); }

void TQRStandardPreview::NextPageClick(TObject*) { GoToPage(QRPreview->PageNumber() + 1); }

void TQRStandardPreview::LastPageClick(TObject*) {
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr) return;
    // While the report is built the last page is still being drawn: the one before is complete.
    const int last = printer->Status() == qpBuilding ? printer->PageCount() - 1 : printer->PageCount();
    GoToPage(std::max(last, 1));
}

void TQRStandardPreview::GotoPageButtonClick(TObject*) {
    TQRPrinter* printer = QRPrinter();
    const int count = printer != nullptr ? printer->PageCount() : 0;
    // The answer starts as the current page; PageFromAnswer reads "$A" as 10, and with 12 pages
    // maps "20" or an empty answer to page 1.
    const String answer = InputBox(Format(L"Select a page from 1 to %d", {count}), L"Enter page number",
                                   IntToStr(QRPreview->PageNumber()));
    GoToPage(PageFromAnswer(answer, count));
}

void TQRStandardPreview::ThumbGridSelectCell(TObject*, int, int row, bool&) {
    // A row change made while the guard is set comes from this window's own page moves and is
    // ignored; setting the guard here keeps the page change below from coming back.
    if (pageChangeGuard_) return;
    pageChangeGuard_ = true;
    // Row r is page r + 1; the page is set only when it differs, so reselecting the shown page
    // does not redraw it.
    if (row + 1 != QRPreview->PageNumber()) QRPreview->SetPageNumber(row + 1);
    UpdateStatus();
    pageChangeGuard_ = false;
}

void TQRStandardPreview::ThumbGridDrawCell(TObject*, int, int row, const TRect& rect, TGridDrawState) {
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr) return;
    TCanvas& canvas = ThumbGrid->Canvas();
    MarkWait("thumbnail drawing", row + 1);
    // A page the printer cannot yet give leaves the cell with just its number; the image sits 10
    // pixels in from top and bottom and 30 from the right.
    if (std::unique_ptr<TMetafile> page = printer->PageMetafile(row + 1))
        DrawPageImage(page.get(), canvas,
                      Rect(rect.Left + thumbHorzOffset_, rect.Top + 10, rect.Right - 30, rect.Bottom - 10), true);
    canvas.Brush().SetColor(clBtnFace);
    canvas.Pen().SetColor(clBlack);
    // Transparent background lets the page number lie over the thumbnail without a box; the mode
    // is set back to opaque for the grid's other drawing.
    SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.TextOut(rect.Left, rect.Top, IntToStr(row + 1));
    SetBkMode(canvas.Handle(), OPAQUE);
    MarkWait("thumbnail drawn", row + 1);
}

// ---- search ----

void TQRStandardPreview::FindButtonClick(TObject*) {
    TQRPrinter* printer = QRPrinter();
    // No search while pages are still being built. The unique_ptr frees the dialog on every return
    // path, including cancel.
    if (printer == nullptr || printer->Status() == qpBuilding) return;
    auto* dialog = new TSearchDlg(this);
    std::unique_ptr<TSearchDlg> owned(dialog);
    dialog->ShowModal();
    if (dialog->Cancelled()) return;
    RunSearch(dialog->SearchText(), dialog->MatchCase());
}

void TQRStandardPreview::RunSearch(const String& text, bool matchCase) {
    TQRPrinter* printer = QRPrinter();
    SearchResultBox->SetEnabled(true);
    SearchResultBox->Clear();
    SearchTextLabel->SetCaption(text);
    const int count = printer != nullptr ? printer->PageCount() : 0;
    // Each page's image is searched; a hit adds "Page n" with n stored as the item's object, so a
    // click reads the page back without parsing the text.
    for (int page = 1; page <= count; ++page) {
        std::unique_ptr<TMetafile> metafile = printer->PageMetafile(page);
        if (metafile && FindTextInMetafile(text, metafile.get(), matchCase))
            SearchResultBox->Items()->AddObject(L"Page " + IntToStr(page),
                                                reinterpret_cast<TObject*>(static_cast<std::intptr_t>(page)));
    }
    // The placeholder has no page stored; disabling the list keeps it from being clicked.
    if (SearchResultBox->Count() == 0) {
        SearchResultBox->Items()->Add(L"No matching text");
        SearchResultBox->SetEnabled(false);
    }
    // The results tab is brought forward only when it can be seen.
    if (Tabs->Visible() && TabSearchResult->TabVisible()) Tabs->SetActivePage(TabSearchResult);
}

void TQRStandardPreview::ClearSearchResults() {
    SearchResultBox->Clear();
    SearchResultBox->SetEnabled(false);
    SearchTextLabel->SetCaption(L"");
}

void TQRStandardPreview::SearchResultBoxClick(TObject*) {
    TQRPrinter* printer = QRPrinter();
    const int count = printer != nullptr ? printer->PageCount() : 0;
    const int index = SearchResultBox->ItemIndex();
    // A click with no selection, or on an item whose stored page is outside 1..count, goes to page
    // 1.
    int page = 1;
    if (index >= 0 && index < SearchResultBox->Count())
        page = static_cast<int>(reinterpret_cast<std::intptr_t>(SearchResultBox->Items()->Objects(index)));
    if (page < 1 || page > count) page = 1;
    GoToPage(page);
}

// ---- clipboard, printing, files ----

bool TQRStandardPreview::ReportHandles(TStandPrevEventType type, const wchar_t* control) {
    // The report's handler may set handled to true and do the action itself; with no report or no
    // handler the preview's own code always runs.
    bool handled = false;
    if (report_ != nullptr && report_->OnStandPrevEvent) report_->OnStandPrevEvent(this, type, control, handled);
    return handled;
}

void TQRStandardPreview::copybuttonClick(TObject*) {
    if (ReportHandles(spCopy, L"Copy")) return;
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr) return;
    std::unique_ptr<TMetafile> page = printer->PageMetafile(QRPreview->PageNumber());
    if (page == nullptr) return;  // nothing shown, nothing copied
    Clipboard().Assign(*page);
}

// Busy means the report still runs its pages; with no report nothing is ever busy.
bool TQRStandardPreview::ReportBusy() const { return report_ != nullptr && !report_->Available(); }

bool TQRStandardPreview::TellWhenBusy() const {
    if (!ReportBusy()) return false;
    Application().MessageBox(ReportBusyMessage());
    return true;
}

void TQRStandardPreview::PrintClick(TObject*) {
    if (ReportHandles(spPrint, L"Print")) return;
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr || TellWhenBusy()) return;
    if (!printer->PrintersInstalled()) {
        Application().MessageBox(NoPrinterMessage());
        return;
    }
    auto* live = dynamic_cast<TQRReport*>(report_);
    // The report runs again only for a live report showing its own pages; a prepared report or a
    // loaded file prints the pages the printer already holds.
    if (!PreparedReportLoaded() && !showsLoadedFile_ && live != nullptr)
        live->PrintReport();
    else
        printer->PrintStoredPages();
}

void TQRStandardPreview::PrintSetupClick(TObject*) {
    if (report_ == nullptr || QRPrinter() == nullptr) return;
    report_->RunPrinterSetup();
    // RunPrinterSetup leaves Tag at 1 when cancelled, and then nothing is copied.
    if (report_->Tag() == 1) return;  // cancelled: the settings stay as they were
    ApplyPrinterSetup();
}

void TQRStandardPreview::ApplyPrinterSetup() {
    // PrintSetupClick has checked that report_ and the printer exist before calling this.
    TQRPrinter& printer = *QRPrinter();
    TQRReportPrinterSettings& chosen = *report_->DialogPrinterSettings();
    printer.SelectPrinter(report_->PrinterSettings()->PrinterIndex());
    TPrinterSettings& settings = printer.Settings();
    const int bin = chosen.CustomBinCode();
    // Codes 0..12 are used as standard bins and anything else as a custom code: 4 selects bin 4,
    // 15 and -1 become custom codes.
    const bool customBin = bin >= 13 || bin < 0;
    settings.SetUseCustomBinCode(customBin);
    if (customBin)
        settings.SetCustomBinCode(bin);
    else
        printer.SetOutputBin(static_cast<TQRBin>(bin));
    settings.SetCollate(chosen.Collate());
    settings.SetColorOption(chosen.ColorOption());
    settings.SetPrintQuality(chosen.PrintQuality());
    printer.SetCopies(chosen.Copies());
    printer.SetDuplex(chosen.Duplex());
    printer.SetLastPage(chosen.LastPage());
    printer.SetFirstPage(chosen.FirstPage());
    settings.SetExtendedDuplex(chosen.ExtendedDuplex());
    settings.SetUseExtendedDuplex(chosen.UseExtendedDuplex());
    // For stored or loaded pages only the printer gets the choices; the report's own settings are
    // written only when the window shows the report's own run.
    if (PreparedReportLoaded() || showsLoadedFile_) return;
    TQRReportPrinterSettings& own = *report_->PrinterSettings();
    own.SetUseCustomBinCode(customBin);
    if (customBin)
        own.SetCustomBinCode(bin);
    else
        own.SetOutputBin(static_cast<TQRBin>(bin));
    own.SetPrinterIndex(chosen.PrinterIndex());
    own.SetCopies(chosen.Copies());
    own.SetDuplex(chosen.Duplex());
    own.SetFirstPage(chosen.FirstPage());
    own.SetLastPage(chosen.LastPage());
    own.SetUseStandardprinter(chosen.UseStandardprinter());
    own.SetExtendedDuplex(chosen.ExtendedDuplex());
    own.SetUseExtendedDuplex(chosen.UseExtendedDuplex());
    own.SetUseCustomPaperCode(chosen.UseCustomPaperCode());
    own.SetCustomPaperCode(chosen.CustomPaperCode());
    own.SetMemoryLimit(chosen.MemoryLimit());
    own.SetPrintQuality(chosen.PrintQuality());
    own.SetCollate(chosen.Collate());
    own.SetColorOption(chosen.ColorOption());
    own.SetOrientation(chosen.Orientation());
    own.SetPaperSize(chosen.PaperSize());
}

void TQRStandardPreview::SaveClick(TObject*) {
    if (ReportHandles(spSave, L"Save") || TellWhenBusy()) return;
    // With no report the type is 0, so the dialog proposes ".QRP".
    const int saveType = report_ != nullptr ? static_cast<int>(report_->PreviewDefaultSaveType()) : 0;
    const String& d = DefaultSaveExtension(saveType);
    TLocal<TSaveDialog> dialog(nullptr);
    dialog.SetTitle(L"Save report");
    dialog.SetFilter(SaveDialogFilter(d, ExportFilterLibrary()));
    // Example: a PDF default starts the name box as "*.PDF".
    dialog.SetFileName(L"*" + d);
    // A name typed without extension gets the chosen type's before the dialog looks for it, so
    // that replacing an existing file is asked about whichever way the name was given.
    dialog.SetDefaultExt(d);
    // The overwrite prompt is added to the options the dialog already has.
    dialog.SetOptions(dialog.Options() + TOpenOptions{ofOverwritePrompt});
    if (!dialog.Execute()) return;
    MarkWait("save dialog closed");
    // FilterIndex counts from 1, matching what ResolveSaveTarget expects: 1 the default, 2 the
    // prepared report, 3 on the library's filters.
    SaveTo(dialog.FileName(), dialog.FilterIndex());
    MarkWait("saved");
    // The export's progress window hands the activation back to the window it was shown from;
    // should another window have taken it meanwhile, the user still goes on in the preview.
    // Focused again while active, the preview would only move its focus away and back.
    if (Showing() && !Active()) {
        BringToFront();
        SetFocus();
    }
}

void TQRStandardPreview::SaveTo(const String& fileName, int filterIndex) {
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr) return;
    const int saveType = report_ != nullptr ? static_cast<int>(report_->PreviewDefaultSaveType()) : 0;
    const TSaveTarget target =
        ResolveSaveTarget(fileName, filterIndex, DefaultSaveExtension(saveType), ExportFilterLibrary());
    if (target.Extension == L"QRP") {
        // A prepared-report file shown by another preview is not written; the user is told which
        // file and nothing else happens.
        if (ShownInAnotherPreview(target.FileName)) {
            Application().MessageBox(FileInPreviewMessage(target.FileName));
            return;
        }
        // A save that could not write must not look like one that did.
        if (!printer->SavePreparedReport(target.FileName))
            Application().MessageBox(L"The report could not be saved to " + target.FileName);
        return;
    }
    // Every other extension needs a library filter; an unknown one such as "DOC" stops with a
    // message and nothing is written.
    const auto entry = ExportFilterLibrary().EntryForExtension(target.Extension);
    if (!entry) {
        Application().MessageBox(L"No export filter for files of type ." + target.Extension);
        return;
    }
    if (report_ == nullptr) {
        // Pages read from a file can be saved again, but exporting needs the report to run.
        Application().MessageBox(L"Pages loaded from a file can only be saved as a report file (.QRP)");
        return;
    }
    // Busy is checked again right before the export starts its run.
    if (TellWhenBusy()) return;
    // The filter is created for the target file and is destroyed when this function returns, after
    // ExportReport has finished with it.
    std::unique_ptr<TQRExportFilter> filter = entry->FilterClass->Create(target.FileName);
    report_->ExportReport(filter.get());
    MarkWait("export done");
}

bool TQRStandardPreview::ShownInAnotherPreview(const String& fileName) const {
    // All forms on the screen are searched; only another preview whose printer shows this file
    // counts, never this window itself.
    for (int i = 0; i < Screen().FormCount(); ++i) {
        auto* other = dynamic_cast<TQRStandardPreview*>(Screen().Forms(i));
        if (other != nullptr && other != this && other->QRPrinter() != nullptr &&
            PrinterShowsFile(*other->QRPrinter(), fileName))
            return true;
    }
    return false;
}

void TQRStandardPreview::LoadClick(TObject*) {
    if (ReportHandles(spLoad, L"Load")) return;
    TLocal<TOpenDialog> dialog(nullptr);
    dialog.SetTitle(L"Load report");
    dialog.SetFilter(String(L"Report file") + L" (*." + L"QRP" + L")|*." + L"QRP");
    if (dialog.Execute()) LoadFrom(dialog.FileName());
}

void TQRStandardPreview::LoadFrom(const String& fileName) {
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr) return;
    // A name that does not exist stops before the printer or the window is changed.
    if (!FileExists(fileName)) {
        Application().MessageBox(L"File does not exist");
        return;
    }
    // The file belongs to this window alone: later previews of the report are live ones.
    const bool loadedBefore = PreparedReportLoaded();
    // Results from the previous pages are cleared before new pages are loaded, since they would
    // point at pages that are gone.
    ClearSearchResults();
    try {
        printer->LoadPreparedReport(fileName);
    } catch (...) {
        // The printer is left empty: so is the window, and the user is told why.
        SetPreparedReportLoaded(loadedBefore);
        // After a failed load the window shows page 1 of whatever the printer holds and updates
        // its status before the error goes on to the caller.
        QRPreview->Image().ShowPage(1);
        UpdateStatus();
        throw;
    }
    SetPreparedReportLoaded(loadedBefore);
    previewStatusText_ = fileName;
    QRPreview->SetPageNumber(1);
    QRPreview->Image().ShowPage(1);
    landscape_ = printer->Orientation() == poLandscape;
    printer->SetOrientation(printer->Orientation());
    // The report's own page stays as it is: the file is shown, the template is not rewritten.
    QRPreview->LayoutPage();
    // The file may carry another orientation or paper, so the thumbnail sizes are worked out
    // again.
    LayoutThumbnails();
    // The load is handled like a new page being ready, so the status line, grid rows and buttons
    // all follow the new pages.
    QRPreviewPageAvailable(this, 1);
    pageChangeGuard_ = true;
    ThumbGrid->SetRow(0);
    pageChangeGuard_ = false;
    // From here on Print and printer setup treat the window as showing stored pages, and Save is
    // removed.
    showsLoadedFile_ = true;
    Print->SetEnabled(true);
    SaveReport->SetEnabled(false);
    SaveReport->SetVisible(false);
}

void TQRStandardPreview::CancelButtonClick(TObject*) {
    if (ReportHandles(spCancel, L"Cancel")) return;
    // Cancel only asks the report to stop; the page notices that follow update the buttons.
    if (report_ != nullptr) report_->SetStopRequest(true);
}

void TQRStandardPreview::ExitClick(TObject*) { Close(); }

void TQRStandardPreview::FormResize(TObject*) {
    if (QRPreview != nullptr) QRPreview->LayoutPage();
}

void TQRStandardPreview::FormClose(TObject*, TCloseAction& action) {
    TQRPrinter* printer = QRPrinter();
    if (printer != nullptr) {
        // A build still running is stopped; the window then goes like any other.
        if (printer->Status() == qpBuilding) {
            // A build still running is asked to stop both through the report and through the
            // printer before the printer is told the preview closed.
            if (report_ != nullptr) report_->SetStopRequest(true);
            printer->RequestCancel();
        }
        printer->PreviewClosed();
    }
    // caFree makes the form free itself after closing; nothing else deletes the window.
    action = caFree;
}

// ---- keys and wheel ----

void TQRStandardPreview::FormKeyDown(TObject*, Word& key, TShiftState shift) {
    try {
        // Ctrl must be the only modifier held: Ctrl+Shift+PageUp is a plain previous page.
        const bool ctrlAlone = shift == TShiftState{ssCtrl};
        // The page is read before any move, so Up can tell whether it started on page 1.
        const int page = QRPreview->PageNumber();
        switch (key) {
        case VK_ESCAPE: Close(); break;
        case VK_PRIOR:
            if (ctrlAlone) FirstPageClick(this);
            else PrevPageClick(this);
            break;
        case VK_NEXT:
            if (ctrlAlone) LastPageClick(this);
            else NextPageClick(this);
            break;
        case VK_END: LastPageClick(this); break;
        case VK_HOME: FirstPageClick(this); break;
        case VK_UP:
            // Up scrolls 43 pixels while that stays above the top; otherwise it goes back a page.
            if (QRPreview->VertPosition() - VertIncrement > 0) {
                QRPreview->SetVertPosition(QRPreview->VertPosition() - VertIncrement);
            } else {
                pageChangeGuard_ = true;
                PrevPageClick(this);
                pageChangeGuard_ = false;
                // Stepping back from a page shows the bottom of the one before.
                QRPreview->SetVertPosition(
                    page == 1 ? 0 : QRPreview->ContentHeight() - QRPreview->Height() - VertIncrement);
            }
            break;
        case VK_DOWN:
            // Example: content 1200, view 500, limit 700; from 650 the step to 693 scrolls, from
            // 660 the step to 703 does not, so the next page shows.
            if (QRPreview->VertPosition() + VertIncrement < QRPreview->ContentHeight() - QRPreview->Height()) {
                QRPreview->SetVertPosition(QRPreview->VertPosition() + VertIncrement);
            } else {
                pageChangeGuard_ = true;
                NextPageClick(this);
                pageChangeGuard_ = false;
            }
            break;
        // Other keys return without clearing key, so they still reach the focused control.
        default: return;
        }
        // A handled key is cleared, so the focused control does not act on it as well.
        key = 0;
    } catch (const Exception&) {
        // A key that cannot be carried out leaves the window as it was.
        pageChangeGuard_ = false;
    }
}

void TQRStandardPreview::WndProc(TMessage& message) {
    if (message.Msg == WM_MOUSEWHEEL) {
        // The wheel scrolls as the arrow keys do: forward is up. The turn, wParam's high word,
        // read as wParam / 4096 fits 16 signed bits only for a forward turn.
        const std::uint32_t v = static_cast<std::uint32_t>(message.WParam) / 4096;
        Word key = v > 0 && v <= 0x7FFF ? VK_UP : VK_DOWN;
        FormKeyDown(this, key, TShiftState{});
        // The wheel message is answered here and never reaches the base form.
        message.Result = 0;
        return;
    }
    if (message.Msg == WM_SIZE) {
        // The base form handles the resize first, so LayoutPage sees the new size.
        TForm::WndProc(message);
        FormResize(this);
        return;
    }
    // The activation a closing file dialog hands back comes before the dialog's call returns: the
    // frame's repainting for it is part of the dialog's closing.
    if (message.Msg == WM_ACTIVATE && LOWORD(message.WParam) != WA_INACTIVE) MarkWait("preview activated");
    TForm::WndProc(message);
}

// ---- what the printer tells ----

void TQRStandardPreview::QRPreviewPageAvailable(TObject*, int page) {
    TQRPrinter* printer = QRPrinter();
    if (printer == nullptr) return;
    const bool done = printer->Status() == qpDone;
    MarkWait("page available", page, done ? 1 : 0);
    UpdateStatus();
    // While pages come, the last one is still being drawn: it gets its thumbnail once it is
    // complete. The grid redraws at every row count it is given: only a change is given.
    const int rows = std::max(done ? printer->PageCount() : printer->PageCount() - 1, 1);
    if (rows != ThumbGrid->RowCount()) ThumbGrid->SetRowCount(rows);
    ThumbGrid->Invalidate();
    // The printer is done before the run that fills it has ended: the buttons that start another
    // run wait for the run's end, which the report announces once more.
    EnablePageButtons(done && !ReportBusy());
    // Cancel works only while pages are still coming.
    CancelButton->SetEnabled(!done);
    if (done) ShowProgressDone();
    // When PagesInPreview is set, the run is asked to stop once the printer holds that many pages:
    // with 3, after the third.
    if (report_ != nullptr && report_->PagesInPreview() != 0 && report_->PagesInPreview() == printer->PageCount())
        report_->SetStopRequest(true);
}

void TQRStandardPreview::QRPreviewProgressUpdate(TObject*, int progress) {
    // The panel changes only when the progress text gives a new value.
    if (const auto text = progressText_.Update(progress)) StatusBar->Panels()->Items(0)->SetText(*text);
}

// ---------------------------------------------------------------------------------------------
// TQRStandardPreviewInterface

namespace {

// The progress window as the printer's client; the window goes with it.
class TProgressClient : public IQRPrinterClient {
public:
    // The client owns the progress form, so destroying the client removes the window.
    explicit TProgressClient(std::unique_ptr<TQRProgressForm> form) : form_(std::move(form)) {}
    HWND ClientHandle() override { return form_->ClientHandle(); }
    void PrinterDestroyed(TQRPrinter& printer) override { form_->PrinterDestroyed(printer); }

private:
    std::unique_ptr<TQRProgressForm> form_;
};

// An optional hook run on a new preview before it first shows; null means none.
TPreviewBeforeShowing previewBeforeShowing = nullptr;

}  // namespace

void SetPreviewBeforeShowing(TPreviewBeforeShowing before) { previewBeforeShowing = before; }

TComponent* TQRStandardPreviewInterface::Show(TQRPrinter& printer) {
    MarkWait("preview window making");
    // The application owns the window, and caFree in FormClose frees it when it closes.
    auto* window = new TQRStandardPreview(&Application(), &printer);
    MarkWait("preview window made");
    if (previewBeforeShowing != nullptr) {
        // Reading Handle makes the window now, so the hook works on a window that exists.
        window->Handle();
        previewBeforeShowing(*window);
        MarkWait("preview window dressed");
    }
    window->ShowWithStatus();
    MarkWait("preview window shown");
    return window;
}

TComponent* TQRStandardPreviewInterface::ShowModal(TQRPrinter& printer) {
    // Unlike Show, no hook is run before the window shows.
    auto* window = new TQRStandardPreview(&Application(), &printer);
    window->ShowModal();
    return window;
}

std::unique_ptr<IQRPrinterClient> TQRStandardPreviewInterface::ShowProgress(TQRPrinter& printer,
                                                                            const String& caption) {
    // The form has no component owner; the client returned below is its only owner. The active
    // window at this moment becomes its owner window.
    auto form = std::make_unique<TQRProgressForm>(nullptr);
    form->SetOwnerWindow(Application().ActiveWindowHandle());
    form->SetQRPrinter(&printer);
    if (!caption.empty()) form->SetCaption(caption);
    // The form is shown before the printer gets it, so ClientHandle can return the handle for
    // progress notices.
    form->Show();
    return std::make_unique<TProgressClient>(std::move(form));
}
