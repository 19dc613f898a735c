// The pages of the report-printer benchmark, drawn as the pagination draws a résumé page: a
// frame, sixty lines of text and a rule every ten, through the 0.1 mm conversions. The benchmark
// times a thousand of them; a test checks that the page store reads every one of them back whole.
#pragma once

#include <string>

#include "report/printer/QRPrinter.h"

namespace qrtest {

inline void DrawBenchmarkPage(TQRPrinter& printer, int page) {
    TCanvas& canvas = *printer.PageCanvas();
    canvas.Font().SetName(L"Arial");
    canvas.Font().SetSize(10);
    canvas.Rectangle(printer.ToDeviceX(100), printer.ToDeviceY(100), printer.ToDeviceX(2000), printer.ToDeviceY(2870));
    for (int line = 0; line < 60; ++line) {
        const int y = 150 + line * 44;
        canvas.TextOut(printer.ToDeviceX(150), printer.ToDeviceY(y),
                       L"Experi\u00EAncia profissional " + std::to_wstring(page) + L"." + std::to_wstring(line) +
                           L": analista de sistemas, 2019 a 2024");
        if (line % 10 == 0) {
            canvas.MoveTo(printer.ToDeviceX(150), printer.ToDeviceY(y - 8));
            canvas.LineTo(printer.ToDeviceX(1950), printer.ToDeviceY(y - 8));
        }
    }
}

// Builds pages of the benchmark into the printer's page store.
inline void BuildBenchmarkPages(TQRPrinter& printer, int pages) {
    printer.OpenDocument();
    for (int page = 1; page <= pages; ++page) {
        printer.StartNewPage();
        DrawBenchmarkPage(printer, page);
    }
    printer.CloseDocument();
}

}  // namespace qrtest
