// The pages the program writes are pages the metafile check takes whole: sound, and every record
// of a type it checks. A page opened from a saved report is drawn with the records of checked
// types only, so a record of ours of any other type would be lost there. The résumé in each of
// its looks, the thousand pages of the report-printer benchmark, and a test report of each kind
// of printable.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/Curriculo.h"
#include "app/CurriculoTemplate.h"
#include "app/FullResume_test.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Metafile.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/checks/EmfCheck.h"
#include "framework/rtl/Streams.h"
#include "report/bands/QRReport.h"
#include "report/printables/QRImage.h"
#include "report/printables/QRShape.h"
#include "report/text/QRTextPrintables.h"
#include "testing/QRBenchmarkPages.h"

namespace {

// Why a page is not one the check takes whole; "" when it is.
std::string WhyNotWhole(TMetafile& page) {
    // The page is saved to a stream so the check sees the same bytes a saved report would hold.
    TStringStream stream;
    page.SaveToStream(stream);
    const std::string bytes = stream.DataString();
    if (!IsSoundEmf(std::span<const Byte>(reinterpret_cast<const Byte*>(bytes.data()), bytes.size())))
        return "the check refuses it";
    Cardinal size = 0;
    // Walks the records one by one: each starts with a 4-byte type and a 4-byte size, and the next
    // record begins that many bytes on; for example, a record of size 108 at offset 0 puts the
    // next at 108. The walk ends once fewer than 8 bytes are left.
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += size) {
        Cardinal type = 0;
        std::memcpy(&type, &bytes[at], 4);
        std::memcpy(&size, &bytes[at + 4], 4);  // at least 8 in a sound metafile
        // The first record of an unchecked type ends the walk, and its type number is named in the
        // reason.
        if (!IsCheckedEmfRecordType(type)) return "a record of type " + std::to_string(type) + ", which is not checked";
    }
    return "";
}

::testing::AssertionResult EveryPageWhole(TQRPrinter* printer) {
    // A missing printer or a run with no pages fails, so a report that produced nothing cannot
    // pass.
    if (printer == nullptr || printer->PageCount() == 0) return ::testing::AssertionFailure() << "no pages";
    // Pages are numbered from 1 to PageCount; the first page that is not whole ends the check and
    // is named.
    for (int n = 1; n <= printer->PageCount(); ++n) {
        const std::unique_ptr<TMetafile> page = printer->PageMetafile(n);
        // A page whose metafile comes back empty counts as a failure rather than being passed
        // over.
        const std::string why = page ? WhyNotWhole(*page) : "it cannot be read";
        if (!why.empty()) return ::testing::AssertionFailure() << "page " << n << ": " << why;
    }
    return ::testing::AssertionSuccess();
}

// Four plain quarters.
void PutPhoto(TPicture& photo) {
    // A 40 by 40 bitmap in 20 by 20 quarters: for q = 3, q % 2 = 1 and q / 2 = 1 give Rect(20, 20,
    // 40, 40), the yellow lower right.
    TBitmap bitmap(40, 40);
    const TColor quarters[] = {clRed, clLime, clBlue, clYellow};
    for (int q = 0; q < 4; ++q) {
        bitmap.Canvas().Brush().SetColor(quarters[q]);
        bitmap.Canvas().FillRect(Rect(q % 2 * 20, q / 2 * 20, q % 2 * 20 + 20, q / 2 * 20 + 20));
    }
    photo.Assign(bitmap);
}

// The printable is parented to the band first; Native units make the given numbers stand as they
// are, with no conversion.
void Place(TQRPrintable& control, TQRBand& band, int left, int top, int width, int height) {
    control.SetParent(&band);
    TQRPrintableSize& size = *control.Size();
    size.SetUnits(TQRUnit::Native);
    size.SetLeft(left);
    size.SetTop(top);
    size.SetWidth(width);
    size.SetHeight(height);
}

TEST(OwnPages, EveryPageOfTheResumeInEachLook) {
    TResumeData resume = FullResume();
    resume.FraseMarcada = {false, true, false, false};
    TPicture photo;
    PutPhoto(photo);
    const struct {
        const char* name;
        TFillVariant variant;
        TResumeStyle style;
    } looks[] = {
        {"plain", TFillVariant::Default, {}},
        {"Arial in navy, without the page counter", TFillVariant::Styled, {L"Arial", clNavy, false}},
        {"Monotype Corsiva", TFillVariant::Styled, {L"Monotype Corsiva", clMaroon, true}},
        {"Brush Script MT", TFillVariant::Styled, {L"Brush Script MT", clGreen, true}},
        {"as saved", TFillVariant::Save, {L"Brush Script MT", clPurple, false}},
    };
    // Each look gets its own TCurriculo, so no look's pages carry into the next; progress is
    // hidden and each fill step is ignored.
    for (const auto& look : looks) {
        TLocal<TCurriculo> curriculo{nullptr};
        curriculo.SetShowProgress(false);
        TCurriculoTemplate output(curriculo);
        output.Apply(FillCurriculo(resume, look.variant, look.style), photo, [](TFillStep) {});
        EXPECT_TRUE(EveryPageWhole(curriculo.ReportPrinter())) << look.name;
    }
}

TEST(OwnPages, EveryPageOfTheReportPrinterBenchmark) {
    TQRPrinter printer;
    // If the count is not 1000, the assertion ends the test before the pages are checked.
    qrtest::BuildBenchmarkPages(printer, 1000);
    ASSERT_EQ(printer.PageCount(), 1000);
    EXPECT_TRUE(EveryPageWhole(&printer));
}

TEST(OwnPages, EveryPageOfATestReportOfEachPrintable) {
    TLocal<TQRReport> report{nullptr};
    report.SetShowProgress(false);
    report.Frame()->SetDrawTop(true);
    report.Frame()->SetDrawBottom(true);
    report.Frame()->SetDrawLeft(true);
    report.Frame()->SetDrawRight(true);
    report.Frame()->SetColor(clBlue);
    TQRBand* band = report.AddBandOfType(rbTitle);
    // Native units are set before the band's height, so 1500 is taken as it stands.
    report.SetUnits(TQRUnit::Native);
    band->Size()->SetHeight(1500);
    band->SetColor(clSilver);

    // Nine shape kinds, 180 wide and placed every 200 units: left 0, 200, up to 1600, all on one
    // band.
    const TQRShapeType shapes[] = {qrsRectangle,    qrsCircle,       qrsVertLine,     qrsHorLine,      qrsTopAndBottom,
                                   qrsRightAndLeft, qrsRoundRect,    qrsLeftDiagonal, qrsRightDiagonal};
    int left = 0;
    for (TQRShapeType kind : shapes) {
        auto* shape = new TQRShape(band);
        Place(*shape, *band, left, 0, 180, 180);
        shape->SetShape(kind);
        shape->Brush()->SetColor(clYellow);
        shape->Pen()->SetColor(clRed);
        shape->Pen()->SetWidth(3);
        left += 200;
    }
    // Three pictures at left 0, 500 and 1000: the first plain, the second stretched, the third
    // centred.
    for (int picture = 0; picture < 3; ++picture) {
        auto* image = new TQRImage(band);
        Place(*image, *band, picture * 500, 300, 400, 300);
        PutPhoto(*image->Picture());
        image->SetStretch(picture == 1);
        image->SetCenter(picture == 2);
    }
    // Accented text, a bold italic underlined font, an opaque fill and a dotted partial frame put
    // text, fill and pen records onto the page.
    auto* label = new TQRLabel(band);
    Place(*label, *band, 0, 700, 1500, 100);
    label->AssignCaption(L"Experiência profissional: João Conceição");
    label->Font()->SetName(L"Times New Roman");
    label->Font()->SetStyle(TFontStyles{fsBold, fsItalic, fsUnderline});
    label->SetTransparent(false);
    label->SetColor(clAqua);
    label->Frame()->SetDrawTop(true);
    label->Frame()->SetDrawLeft(true);
    label->Frame()->SetStyle(psDot);

    // PrepareReport fills the report printer's pages, which are then checked.
    report.PrepareReport();
    EXPECT_TRUE(EveryPageWhole(report.ReportPrinter()));
}

}  // namespace
