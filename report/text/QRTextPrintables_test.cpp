// The text printables: masks, system values and printing into a recording export filter.
#include <gmock/gmock.h>

#include "framework/classes/Reader.h"
#include "framework/classes/Writer.h"
#include "framework/rtl/StringUtils.h"
#include "framework/graphics/Metafile.h"
#include "report/bands/QRBandsTestSupport_test.h"
#include "report/filters/QRExportFilter.h"
#include "report/printables/QRShape.h"
#include "report/text/QRTextPrintables.h"

namespace {

// "open" for each page and the text of each line handed over.
class TTextRecordingFilter : public TQRExportFilter {
public:
    // The base constructor takes the filter's name; nothing in these tests reads it back.
    TTextRecordingFilter() : TQRExportFilter(L"trace") {}
    // Each page opens with an "open" marker, so tests can count the pages and Texts can strip the
    // markers out.
    void OpenPage() override { Trace.push_back(L"open"); }
    // Only the text and its y position are kept; the x anchor, font, colour and alignment are
    // ignored here. Ys lets the AutoStretch test check that lines move down the page.
    void PlaceText(Extended, Extended y, TFont*, TColor, TAlignment, const String& text) override {
        Trace.push_back(text);
        Ys.push_back(y);
    }
    std::vector<String> Trace;
    std::vector<Extended> Ys;
};

// A report on A4 with 10 mm margins, in 0.1 mm, with one title band holding one label.
class TLabelFixture {
public:
    // All sizes below are in native units of 0.1 mm. The band is 10 mm high. The label is 100 mm
    // wide and 6 mm high, at the band's top-left corner. Page margins are set in millimetres
    // first.
    TLabelFixture() {
        report.SetShowProgress(false);
        TQRPage& page = *report.Page();
        page.SetUnits(TQRUnit::MM);
        page.SetPaperSize(TQRPaperSize::A4);
        page.SetTopMargin(10);
        page.SetBottomMargin(10);
        // Units go back to Native before MakeBand and again after it, as in every test that adds a
        // band, so the sizes that follow are read in 0.1 mm.
        report.SetUnits(TQRUnit::Native);
        band = MakeBand(report, L"Title", rbTitle);
        report.SetUnits(TQRUnit::Native);
        band->Size()->SetHeight(100);
        label = new TQRLabel(band);
        label->SetParent(band);
        label->Size()->SetLeft(0);
        label->Size()->SetTop(0);
        label->Size()->SetWidth(1000);
        label->Size()->SetHeight(60);
    }
    // Runs the whole report into a fresh recording filter. It keeps the y positions in ys and
    // returns the trace with its "open" markers.
    std::vector<String> Export() {
        TTextRecordingFilter filter;
        report.ExportReport(&filter);
        ys = filter.Ys;
        return filter.Trace;
    }

    TLocal<TQRReport> report{nullptr};
    TQRBand* band = nullptr;
    TQRLabel* label = nullptr;
    std::vector<Extended> ys;
};

// Joins the numbers 1 to count with "\r" between them, e.g. Numbered(3) gives "1\r2\r3". A label
// holding it prints count lines, one number per line, as the AutoStretch test expects.
String Numbered(int count) {
    String text;
    for (int i = 1; i <= count; ++i) text += (i > 1 ? L"\r" : L"") + IntToStr(i);
    return text;
}

// Keeps the printed lines in order and drops only the page markers.
std::vector<String> Texts(const std::vector<String>& trace) {
    std::vector<String> texts;
    for (const String& entry : trace)
        if (entry != L"open") texts.push_back(entry);
    return texts;
}

// One row per kind of result. Integers and floats go through the mask: 5 with "0.00" gives "5.00",
// and 0.285 rounds to "0.29". Strings, errors and booleans ignore the mask. A "%m" mask that
// carries a second specifier gives "#ERROR" instead of failing.
TEST(QRTextPrintables, MaskTable) {
    struct TCase {
        TQREvResultRecord result;
        const wchar_t* mask;
        const wchar_t* text;
    };
    const TCase cases[] = {
        {TQREvResultRecord::Integer(5), L"0.00", L"5.00"},
        {TQREvResultRecord::Integer(1234), L"#,##0", L"1,234"},
        {TQREvResultRecord::Float(2.5), L"0.0", L"2.5"},
        {TQREvResultRecord::Float(0.285), L"0.00", L"0.29"},
        {TQREvResultRecord::Float(3), L"%m", L"$3.00"},
        {TQREvResultRecord::Float(3), L"%m %d", L"#ERROR"},
        {TQREvResultRecord::Float(3), L"%m %s", L"#ERROR"},
        {TQREvResultRecord::Boolean(true), L"0.00", L"True"},
        {TQREvResultRecord::Boolean(false), L"", L"False"},
        {TQREvResultRecord::Str(L"abc"), L"0.00", L"abc"},
        {TQREvResultRecord::Error(L"Unknown field"), L"0.00", L"Unknown field"},
    };
    // The mask is streamed into the failure message so a failing row can be told apart.
    for (const TCase& c : cases) EXPECT_EQ(FormatExprResult(c.result, c.mask), c.text) << c.mask;
}

// With Data left at qrsTime the caption is "(Time)". The caption puts Text before the kind's name
// in parentheses, so "Página " and qrsPageNumber give "Página (Page#)".
TEST(QRTextPrintables, SysDataCaptionNamesItsKind) {
    TLocal<TQRSysData> data{nullptr};
    EXPECT_EQ(data.Caption(), L"(Time)");
    data.SetData(qrsPageNumber);
    data.SetText(L"Página ");
    EXPECT_EQ(data.Caption(), L"Página (Page#)");
}

TEST(QRTextPrintables, SysDataPrintsThePageNumber) {
    TLabelFixture f;
    f.label->AssignCaption(L"x");
    // In 0.1 mm, 1300 is 130 mm. A4's 297 mm less two 10 mm margins leaves 277 mm, so two 130 mm
    // bands fit on a page and a third does not.
    f.band->Size()->SetHeight(1300);  // two titles per page: the third prints on page 2
    auto* detail = MakeBand(f.report, L"Detail", rbDetail);
    f.report.SetUnits(TQRUnit::Native);
    detail->Size()->SetHeight(1300);
    auto* page = new TQRSysData(detail);
    page->SetParent(detail);
    page->SetData(qrsPageNumber);
    page->SetText(L"Página ");
    // Counts the OnNeedData calls; the handler below reads and bumps it.
    int served = 0;
    struct TFeed : TObject {
        int* served;
        String ClassName() const override { return L"TFeed"; }
        // served goes 0, 1, 2, 3 on the calls that answer true and reaches 4 on the fifth, which
        // answers false. That makes four detail records. With the title, page 1 holds the title
        // and detail 1, page 2 holds details 2 and 3, and page 3 holds detail 4.
        void Need(TObject*, bool& more) { more = (*served)++ < 4; }
    } feed;
    feed.served = &served;
    f.report.OnNeedData = TQROnNeedDataEvent(&feed, &TFeed::Need);
    // Texts drops the page markers, so only the printed lines are searched.
    std::vector<String> texts = Texts(f.Export());
    EXPECT_THAT(texts, ::testing::Contains(L"Página 3"));
    // After the run the caption keeps the text of the last page printed, not the "(Page#)" form
    // shown above.
    EXPECT_EQ(page->Caption(), L"Página 3");
}

// The shapes of a run, by their fill colour, among the text lines.
class TShapeRecordingFilter : public TTextRecordingFilter {
public:
    // Only shapes are recorded, as "fill " plus the brush colour. A label's background then shows
    // in the trace next to its text.
    void PlaceGraphic(TQRPrintable* control, Extended, Extended) override {
        if (auto* shape = dynamic_cast<TQRShape*>(control)) Trace.push_back(L"fill " + IntToStr(shape->Brush()->Color()));
    }
};

// An opaque label in a colour other than white hands its background to the filter as a shape of
// that colour before its text; a white or transparent one hands none.
TEST(QRTextPrintables, AColouredLabelExportsItsBackgroundFirst) {
    // The trace entry expected for a yellow background shape.
    const String yellow = L"fill " + IntToStr(clYellow);
    const struct {
        const char* Name;
        bool Transparent;
        TColor Colour;
        std::vector<String> Expected;
    } cases[] = {
        {"opaque yellow", false, clYellow, {yellow, L"Nome"}},
        {"opaque white", false, clWhite, {L"Nome"}},
        {"transparent yellow", true, clYellow, {L"Nome"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLabelFixture f;
        f.label->AssignCaption(L"Nome");
        f.label->SetTransparent(c.Transparent);
        f.label->SetColor(c.Colour);
        TShapeRecordingFilter filter;
        f.report.ExportReport(&filter);
        std::vector<String> seen;
        // Keeps only the yellow fill and the caption, so page markers and any other graphics do
        // not count against the expected order.
        for (const String& entry : filter.Trace)
            if (entry == yellow || entry == L"Nome") seen.push_back(entry);
        EXPECT_EQ(seen, c.Expected);
    }
}

// An empty caption still reaches the filter as one PlaceText call with an empty string, not as no
// call.
TEST(QRTextPrintables, EmptyLabelStillHandsOneEmptyLine) {
    TLabelFixture f;
    f.label->AssignCaption(L"");
    EXPECT_EQ(Texts(f.Export()), std::vector<String>{L""});
}

// Five lines do not fit in the 6 mm label. Without AutoStretch the lines past its bottom never
// reach the filter, but the first one does.
TEST(QRTextPrintables, LinesBelowTheLabelAreDroppedWithoutAutoStretch) {
    TLabelFixture f;
    f.label->AssignCaption(Numbered(5));
    std::vector<String> texts = Texts(f.Export());
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.size(), 5u);
    EXPECT_EQ(texts.front(), L"1");
}

// 150 lines overflow the 10 mm band and the rest of the page. The label grows the band, stops at
// the page bottom and resumes on the next page at the line it stopped at, so every number prints
// once and in order.
TEST(QRTextPrintables, AutoStretchGrowsTheBandAndContinuesOnTheNextPage) {
    TLabelFixture f;
    f.label->SetAutoStretch(true);
    f.label->AssignCaption(Numbered(150));
    std::vector<String> trace = f.Export();
    std::vector<String> expected;
    for (int i = 1; i <= 150; ++i) expected.push_back(IntToStr(i));
    EXPECT_EQ(Texts(trace), expected);
    // Two pages at least, and the lines run down the page without overlapping.
    EXPECT_GE(std::count(trace.begin(), trace.end(), L"open"), 2);
    ASSERT_GE(f.ys.size(), 2u);
    // The second line lies below the first, so growth moved each line down rather than printing
    // over the previous one.
    EXPECT_GT(f.ys[1], f.ys[0]);
}

// The fonts a page's metafile makes.
int FontsMade(const TMetafile& page) {
    // The first call with a null buffer returns the size, and the second fills a buffer of that
    // size.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(page.Handle(), 0, nullptr));
    GetEnhMetaFileBits(page.Handle(), static_cast<UINT>(bytes.size()), bytes.data());
    int fonts = 0;
    for (std::size_t at = 0; at + sizeof(EMR) <= bytes.size();) {
        const auto* record = reinterpret_cast<const EMR*>(&bytes[at]);
        // A record shorter than its header would stop the walk from moving forward, so reading
        // ends there.
        if (record->nSize < sizeof(EMR)) break;
        // Each EMR_EXTCREATEFONTINDIRECTW record is one font created on the page.
        if (record->iType == EMR_EXTCREATEFONTINDIRECTW) ++fonts;
        at += record->nSize;
    }
    return fonts;
}

// Three labels share one plain font and one is bold. The page should create exactly two fonts, so
// labels of the same font must reuse it rather than make it again.
TEST(QRTextPrintables, LabelsOfOneFontPutThatFontOnThePageOnce) {
    TLabelFixture f;
    f.label->AssignCaption(L"Nome:");
    const struct {
        const wchar_t* Caption;
        bool Bold;
    } others[] = {{L"Maria", false}, {L"Sexo:", false}, {L"Feminino", true}};
    for (const auto& other : others) {
        auto* label = new TQRLabel(f.band);
        label->SetParent(f.band);
        label->Size()->SetTop(0);
        label->Size()->SetLeft(1100);
        label->Size()->SetWidth(200);
        label->Size()->SetHeight(60);
        if (other.Bold) label->Font()->SetStyle({fsBold});
        label->AssignCaption(other.Caption);
    }
    // PrepareReport renders the pages into metafiles, which the font count reads back.
    f.report.PrepareReport();
    std::unique_ptr<TMetafile> page = f.report.ReportPrinter()->PageMetafile(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(FontsMade(*page), 2) << "the labels' font and the bold one";
}

// The caption follows the name while it is still the name it came from, here through two renames.
// After AssignCaption sets it, a rename leaves it alone.
TEST(QRTextPrintables, CaptionFollowsTheNameOnlyOutsideLoading) {
    TLocal<TQRLabel> label{nullptr};
    label.SetName(L"QRLabel1");
    EXPECT_EQ(label.Caption(), L"QRLabel1");
    label.SetName(L"nome");
    EXPECT_EQ(label.Caption(), L"nome");
    label.AssignCaption(L"Nome:");
    label.SetName(L"outro");
    EXPECT_EQ(label.Caption(), L"Nome:");
}

// A right-justified label that AutoSize widens keeps its right edge where the short caption put
// it. The longer text also stays on one line.
TEST(QRTextPrintables, AutoSizeKeepsTheRightEdgeOfARightJustifiedLabel) {
    TLabelFixture f;
    f.label->SetAlignment(taRightJustify);
    f.label->SetAutoSize(true);
    f.label->AssignCaption(L"a");
    int right = f.label->Left() + f.label->Width();
    f.label->AssignCaption(L"um texto bem mais longo");
    EXPECT_EQ(f.label->Left() + f.label->Width(), right);
    EXPECT_EQ(f.label->FormattedLines().size(), 1u);
}

}  // namespace

namespace {

// "vazio" is stored with no Caption and reads back empty rather than taking its name. Its FontSize
// of 14 wins over the Font.Height read before it.
TEST(QRTextPrintables, ReadLabelsKeepTheirCaptionAndPointSize) {
    TLocal<TQRReport> report(nullptr);
    ReadComponentFromText(&report,
                          L"object R: TQRReport\n"
                          L"  object Band: TQRBand\n"
                          L"    BandType = rbTitle\n"
                          L"    object vazio: TQRLabel\n"
                          L"      Font.Height = -40\n"
                          L"      FontSize = 14\n"
                          L"    end\n"
                          L"    object rotulo: TQRLabel\n"
                          L"      Caption = 'Nome:'\n"
                          L"      FontSize = 10\n"
                          L"    end\n"
                          L"  end\n"
                          L"end\n",
                          L"R");
    auto* empty = dynamic_cast<TQRLabel*>(report.FindComponent(L"vazio"));
    auto* named = dynamic_cast<TQRLabel*>(report.FindComponent(L"rotulo"));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(empty->Caption(), L"") << "a label stored empty prints empty";
    EXPECT_EQ(empty->Font()->Size(), 14);
    EXPECT_EQ(named->Caption(), L"Nome:");
    EXPECT_EQ(named->Font()->Size(), 10);
}

}  // namespace

namespace {

// Expressions printed by a real run over three records: a field per detail, a count in the
// summary, a constant through a mask, and a mask the formatter refuses.
TEST(QRTextPrintables, ExpressionsPrintThroughARun) {
    // Three records feed the run. The title prints "Relatorio", then 2 * 21 through "#,##0.0" as
    // "42.0". The detail prints one name per record. The summary prints COUNT of 3 through "0.00"
    // as "3.00", and then "#ERROR" for the refused mask.
    TLabelFixture f;
    f.label->AssignCaption(L"Relatorio");
    auto* data = new TMemoryDataSet(&f.report);
    data->SetName(L"Dados");
    data->SetFields({L"nome", L"valor"});
    data->Rows = {{L"Ana", L"10"}, {L"Bia", L"20"}, {L"Caio", L"30"}};
    f.report.SetDataSet(data);
    auto* detail = MakeBand(f.report, L"Detail", rbDetail);
    auto* summary = MakeBand(f.report, L"Summary", rbSummary);
    f.report.SetUnits(TQRUnit::Native);
    detail->Size()->SetHeight(80);
    summary->Size()->SetHeight(80);
    // Each expression printable gets a parent band, a left edge, a 400 (40 mm) width, an
    // expression and a mask.
    auto expr = [](TQRCustomBand* band, const wchar_t* expression, const wchar_t* mask, int left) {
        auto* e = new TQRExpr(band);
        e->SetParent(band);
        e->Size()->SetLeft(left);
        e->Size()->SetWidth(400);
        e->SetExpression(expression);
        e->SetMask(mask);
        return e;
    };
    expr(f.band, L"2 * 21", L"#,##0.0", 1000);
    expr(detail, L"Dados.nome", L"", 0);
    auto* count = expr(summary, L"COUNT", L"0.00", 0);
    expr(summary, L"1.5", L"%m %d", 500);

    const std::vector<String> texts = Texts(f.Export());
    EXPECT_EQ(texts, (std::vector<String>{L"Relatorio", L"42.0", L"Ana", L"Bia", L"Caio", L"3.00", L"#ERROR"}));
    // Unlike TQRSysData, an expression's caption keeps the expression text after the run rather
    // than the printed value.
    EXPECT_EQ(count->Caption(), L"COUNT") << "the caption keeps the expression";
}

}  // namespace

namespace {

// The alignment and anchor of each line handed to the filter.
class TPlacementRecordingFilter : public TQRExportFilter {
public:
    TPlacementRecordingFilter() : TQRExportFilter(L"placement") {}
    // Records where each line is anchored and how it is aligned; the text itself is ignored.
    void PlaceText(Extended x, Extended, TFont*, TColor, TAlignment alignment, const String&) override {
        Anchors.push_back(x);
        Alignments.push_back(alignment);
    }
    std::vector<Extended> Anchors;
    std::vector<TAlignment> Alignments;
};

// The output options of each text a page's metafile draws.
std::vector<DWORD> TextOptions(const TMetafile& page) {
    // Sized and filled as in FontsMade, walking the same record chain but reading the output
    // options of each EMR_EXTTEXTOUTW record.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(page.Handle(), 0, nullptr));
    GetEnhMetaFileBits(page.Handle(), static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<DWORD> options;
    for (std::size_t at = 0; at + sizeof(EMR) <= bytes.size();) {
        const auto* record = reinterpret_cast<const EMR*>(&bytes[at]);
        if (record->nSize < sizeof(EMR)) break;
        if (record->iType == EMR_EXTTEXTOUTW)
            options.push_back(reinterpret_cast<const EMREXTTEXTOUTW*>(record)->emrtext.fOptions);
        at += record->nSize;
    }
    return options;
}

// A left-justified label 100 mm wide: right to left mirrors it to the right
// edge only in bdRightToLeft, and every right-to-left mode prints in right-to-left reading order.
TEST(QRTextPrintables, RightToLeftMirrorsTheAlignmentAndReadsRightToLeft) {
    const struct {
        TBiDiMode Mode;
        TAlignment Printed;
        Extended AnchorShift;  // from the left-to-right anchor, 0.1 mm
        bool Reading;
    } cases[] = {
        {bdLeftToRight, taLeftJustify, 0, false},
        {bdRightToLeft, taRightJustify, 1000, true},
        {bdRightToLeftNoAlign, taLeftJustify, 0, true},
        {bdRightToLeftReadingOnly, taLeftJustify, 0, true},
    };
    // Set by the bdLeftToRight case, which must stay first in the table since every later case
    // measures its shift from it.
    Extended leftToRightAnchor = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.Mode));
        TLabelFixture f;
        // With AutoSize off the label stays 1000 wide, so the mirrored anchor moves by exactly
        // that width, from the left edge to the right one.
        f.label->SetAutoSize(false);
        f.label->SetBiDiMode(c.Mode);
        f.label->AssignCaption(L"Nome:");
        TPlacementRecordingFilter filter;
        f.report.ExportReport(&filter);
        ASSERT_EQ(filter.Alignments.size(), 1u);
        EXPECT_EQ(filter.Alignments[0], c.Printed);
        if (c.Mode == bdLeftToRight) leftToRightAnchor = filter.Anchors[0];
        EXPECT_EQ(filter.Anchors[0], leftToRightAnchor + c.AnchorShift);

        // A second render into metafiles, where the ETO_RTLREADING flag of the one text drawn
        // shows the reading order.
        f.report.PrepareReport();
        std::unique_ptr<TMetafile> page = f.report.ReportPrinter()->PageMetafile(1);
        ASSERT_NE(page, nullptr);
        const std::vector<DWORD> options = TextOptions(*page);
        ASSERT_EQ(options.size(), 1u);
        EXPECT_EQ((options[0] & ETO_RTLREADING) != 0, c.Reading);
    }
}

// AutoSize grows a label from the side its printed alignment holds: a left-justified label
// mirrored right to left keeps its right edge.
TEST(QRTextPrintables, AutoSizeOfAMirroredLabelKeepsItsRightEdge) {
    // bdRightToLeft mirrors the alignment to the right, so growth keeps the right edge.
    // bdRightToLeftReadingOnly leaves it left-justified, so growth keeps the left edge.
    for (TBiDiMode mode : {bdRightToLeft, bdRightToLeftReadingOnly}) {
        TLabelFixture f;
        f.label->SetBiDiMode(mode);
        f.label->AssignCaption(L"a");
        const int left = f.label->Left();
        const int right = f.label->Left() + f.label->Width();
        f.label->AssignCaption(L"um texto bem mais longo");
        if (mode == bdRightToLeft)
            EXPECT_EQ(f.label->Left() + f.label->Width(), right);
        else
            EXPECT_EQ(f.label->Left(), left);
    }
}

// A mode of the label's own goes into the stored description and comes back; a mode followed
// from the parent is not stored, and the label read back follows its new parent.
TEST(QRTextPrintables, BiDiModeRoundTripsThroughTheDescription) {
    // The band is right to left. "own" and "ownLeft" set modes of their own, the second matching
    // neither the band nor a default it would follow. "followed" takes the band's mode.
    String text;
    {
        TLocal<TQRReport> report(nullptr);
        report.SetName(L"R");
        TQRBand* band = MakeBand(report, L"Band", rbTitle);
        band->SetBiDiMode(bdRightToLeft);
        auto* own = new TQRLabel(&report);
        own->SetName(L"own");
        own->SetParent(band);
        own->SetBiDiMode(bdRightToLeftReadingOnly);
        auto* ownLeft = new TQRExpr(&report);
        ownLeft->SetName(L"ownLeft");
        ownLeft->SetParent(band);
        ownLeft->SetBiDiMode(bdLeftToRight);
        auto* followed = new TQRSysData(&report);
        followed->SetName(L"followed");
        followed->SetParent(band);
        EXPECT_EQ(followed->BiDiMode(), bdRightToLeft);
        EXPECT_TRUE(followed->ParentBiDiMode());
        // Written inside the block, so the first report is gone before the text is read back into
        // a new one.
        text = WriteComponentToText(&report);
    }
    EXPECT_NE(text.find(L"BiDiMode = bdRightToLeftReadingOnly"), String::npos) << StringToUtf8(text);
    EXPECT_NE(text.find(L"BiDiMode = bdLeftToRight"), String::npos) << StringToUtf8(text);
    auto count = [&text](const String& part) {
        int n = 0;
        // Counts every occurrence, restarting the search one character past each hit.
        for (size_t at = text.find(part); at != String::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    // The leading space keeps "ParentBiDiMode = " from matching, so only the two own modes count.
    EXPECT_EQ(count(L" BiDiMode = "), 2) << "the followed mode is not stored";
    EXPECT_EQ(count(L"ParentBiDiMode = False"), 2);

    TLocal<TQRReport> report(nullptr);
    ReadComponentFromText(&report, text, L"R");
    auto* band = dynamic_cast<TQRBand*>(report.FindComponent(L"Band"));
    auto* own = dynamic_cast<TQRLabel*>(report.FindComponent(L"own"));
    auto* ownLeft = dynamic_cast<TQRExpr*>(report.FindComponent(L"ownLeft"));
    auto* followed = dynamic_cast<TQRSysData*>(report.FindComponent(L"followed"));
    ASSERT_TRUE(band != nullptr && own != nullptr && ownLeft != nullptr && followed != nullptr);
    // Read back, "followed" is left to right until the band is set right to left below. Then it
    // follows the band, while both own modes keep their stored values.
    EXPECT_EQ(followed->BiDiMode(), bdLeftToRight);
    band->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(own->BiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_FALSE(own->ParentBiDiMode());
    EXPECT_EQ(ownLeft->BiDiMode(), bdLeftToRight);
    EXPECT_FALSE(ownLeft->ParentBiDiMode());
    EXPECT_EQ(followed->BiDiMode(), bdRightToLeft) << "follows its parent";
    EXPECT_TRUE(followed->ParentBiDiMode());
}

}  // namespace
