// Pagination figures: a report of text bands prepared into the page store until it fills 1000
// A4 pages (a page header, a page footer and 4 mm detail bands, each with a line of text), timed
// as pages per second. Beside it stands its floor: the same lines of text drawn straight into
// metafiles of the same pages, one after the other, and appended to a page store as the report
// printer appends them; the target is within 1.15 times the floor's time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ControlsScope.h"
#include "report/bands/BandsRegistration.h"
#include "report/bands/QRReport.h"
#include "framework/graphics/Metafile.h"
#include "framework/graphics/ScreenMetrics.h"
#include "framework/rtl/Streams.h"
#include "report/expressions/QREvEnvironment.h"
#include "report/pagestore/QRPageList.h"
#include "report/pagestore/QRStream.h"
#include "report/printer/QRPrinter.h"
#include "report/printables/QRCanvasFont.h"
#include "report/printables/QRPrintable.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PagesWanted = 1000;
// A page body of 2970 - 2 x 100 (margins) - 100 (header) - 100 (footer) = 2570 holds 64 bands
// (the bands have no room left for a 65th); the title-less first page the same.
constexpr int LinesPerPage = 64;
const wchar_t* const LineText = L"Experi\u00EAncia profissional: analista de sistemas, 2019 a 2024";

// One line of text where its band prints, as a label without stretching draws it.
class TTextLine : public TQRPrintable {
    FV_CLASS(TTextLine, TQRPrintable)
public:
    explicit TTextLine(TComponent* owner) : TQRPrintable(owner) {}
    std::wstring Text;
    void PrintAt(int x, int y) override {
        TQRPrinter* printer = QRPrinter();
        if (printer == nullptr || printer->PageCanvas() == nullptr) return;
        TCanvas& canvas = *printer->PageCanvas();
        UseFont(canvas, *Font());
        canvas.TextOut(printer->ToDeviceX(x + Size()->StoredValue(TQRPrintableSize::iLeft)),
                       printer->ToDeviceY(y + Size()->StoredValue(TQRPrintableSize::iTop)), String(Text.c_str()));
    }
};

class TBenchReport : public TObject {
public:
    explicit TBenchReport(int records) : records_(records) {
        report.SetShowProgress(false);
        report.Page()->SetUnits(TQRUnit::MM);
        report.Page()->SetPaperSize(TQRPaperSize::A4);
        report.Page()->SetTopMargin(10);
        report.Page()->SetBottomMargin(10);
        header = report.AddBandOfType(rbPageHeader);
        detail = report.AddBandOfType(rbDetail);
        footer = report.AddBandOfType(rbPageFooter);
        report.SetUnits(TQRUnit::Native);
        header->Size()->SetHeight(100);
        detail->Size()->SetHeight(40);
        footer->Size()->SetHeight(100);
        line = new TTextLine(&report);
        line->SetParent(detail);
        line->Text = LineText;
        report.OnNeedData = TQROnNeedDataEvent(this, &TBenchReport::NeedData);
    }
    String ClassName() const override { return L"TBenchReport"; }
    void NeedData(TObject*, bool& more) { more = served_++ < records_; }

    TLocal<TQRReport> report{nullptr};
    TQRBand* header;
    TQRBand* detail;
    TQRBand* footer;
    TTextLine* line;

private:
    int records_;
    int served_ = 0;
};


double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The report's run: the seconds it takes to prepare the pages.
double PaginationSeconds(int& pages) {
    TBenchReport bench(LinesPerPage * PagesWanted);
    const auto start = Clock::now();
    bench.report.PrepareReport();
    const double seconds = Seconds(start);
    pages = bench.report.ReportPrinter()->PageCount();
    return seconds;
}

// The floor: each page a metafile of A4 at screen resolution with the same lines at the same
// places in the report's font, kept in a page store.
double FloorSeconds(const TFont& font) {
    TQRPageList store;
    // The report printer's page stream, which goes to a file beyond its memory limit.
    store.SetStream(std::make_unique<TQRStream>(TQRPrinter().Settings().MemoryLimit()));
    const auto start = Clock::now();
    const double perTenth = ScreenMetrics::PixelsPerInch() / 254.0;
    auto device = [&](double tenths) { return static_cast<int>(tenths * perTenth + 0.5); };
    for (int page = 0; page < PagesWanted; ++page) {
        TMetafile metafile;
        metafile.SetWidth(device(2100));
        metafile.SetHeight(device(2970));
        {
            TMetafileCanvas canvas(metafile, nullptr);
            canvas.Font().Assign(font);
            for (int line = 0; line < LinesPerPage; ++line)
                canvas.TextOut(device(0), device(200 + 40 * line), LineText);
        }
        TMemoryStream bytes;
        metafile.SaveToStream(bytes);
        store.AddPageBytes(std::span<const Byte>(static_cast<const Byte*>(bytes.Memory()),
                                                 static_cast<size_t>(bytes.Size())));
    }
    return Seconds(start);
}

}  // namespace

int main() {
    TControlsScope scope;
    RegisterReportBandsClasses();
    InitializeExpressionEngine(L"Folhavida");
    // Best of three runs of each, in turn, so that both meet the machine in the same state.
    double best = 1e30, bestFloor = 1e30;
    int pages = 0;
    const TBenchReport sample(0);  // the line's font
    for (int run = 0; run < 3; ++run) {
        best = std::min(best, PaginationSeconds(pages));
        bestFloor = std::min(bestFloor, FloorSeconds(*sample.line->Font()));
    }
    std::printf("prepare %d text bands into %d A4 pages: %.2f s = %.0f pages/s\n", LinesPerPage * PagesWanted, pages,
                best, pages / best);
    std::printf("floor, the same text drawn straight into %d metafiles: %.2f s = %.0f pages/s\n", PagesWanted,
                bestFloor, PagesWanted / bestFloor);
    std::printf("pagination / floor: %.2f (target 1.15)\n", best / bestFloor);
    return pages == PagesWanted ? 0 : 1;
}
