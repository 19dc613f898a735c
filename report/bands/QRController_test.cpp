// Data levels over a band printer that writes down what it is handed: the empty level, empty
// and missing data, nested groups, cancelling and stopping, and the guards of a run.
#include <gmock/gmock.h>

#include "framework/rtl/DateTime.h"
#include "framework/rtl/StringUtils.h"
#include "report/bands/QRBandsTestSupport_test.h"
#include "report/expressions/QREvEnvironment.h"
#include "testing/ControlTestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// Title, detail, summary, a sub-level after the detail, and a column header.
struct TLevelReport {
    // Declared first because members are built in declaration order: the dataset and the bands
    // below are created with this report as their owner.
    TLocal<TQRReport> report{nullptr};
    TRecordingBandPrinter printer;
    // Owned by the report but not made its dataset here; each test that wants records calls
    // SetDataSet itself, so a test that doesn't runs with no dataset.
    TMemoryDataSet* data = new TMemoryDataSet(&report);
    // Created as Title, Detail, Summary, Sub, but the report lists them by role, so BandNames
    // gives Title, Detail, Sub, Summary.
    TQRBand* title = MakeBand(report, L"Title", rbTitle);
    TQRBand* detail = MakeBand(report, L"Detail", rbDetail);
    TQRBand* summary = MakeBand(report, L"Summary", rbSummary);
    TQRSubDetail* sub = MakeBand<TQRSubDetail>(report, L"Sub");

    TLevelReport() {
        // Expressions reach fields through the dataset's component name, so "Dados.K1" in the
        // group and Functions tests reads the K1 value of the current record.
        data->SetName(L"Dados");
        data->SetFields({L"K1", L"K2"});
        report.SetBandPrinter(&printer);
    }
};

// A need-data handler that answers at once that there is nothing, even on its first call.
void NoMoreData(TObject*, bool& more) { more = false; }

// Answers yes for the first `records` calls and no after that, counting every call; with records =
// 2, calls 1 and 2 say more, call 3 says no, so a full run leaves calls at 3.
struct TNeedData {
    int calls = 0;
    int records = 0;
    void Next(TObject*, bool& more) { more = ++calls <= records; }
};

}  // namespace

// No dataset and no need-data handler: PrintIfEmpty alone decides whether the level prints once or
// not at all, and the run reports success either way.
TEST(QRController, LevelWithoutData) {
    struct TCase {
        bool printIfEmpty;
        std::vector<String> trace;
    };
    const TCase cases[] = {
        {true, {L"Title", L"Detail", L"Sub", L"Summary"}},
        {false, {}},
    };
    for (const TCase& c : cases) {
        TLevelReport f;
        f.report.SetPrintIfEmpty(c.printIfEmpty);
        EXPECT_TRUE(f.report.RunDataLevels());
        EXPECT_EQ(c.trace, f.printer.Trace) << c.printIfEmpty;
    }
}

TEST(QRController, OpenEmptyDataSetPrintsTheLevelOnce) {
    struct TCase {
        bool printIfEmpty;
        std::vector<String> trace;
    };
    // The dataset is open but has no rows; the column header added here is missing from the
    // expected trace, so the level printed for empty data leaves it out.
    for (const TCase& c : {TCase{true, {L"Title", L"Detail", L"Sub", L"Summary"}}, TCase{false, {}}}) {
        TLevelReport f;
        MakeBand(f.report, L"ColumnHeader", rbColumnHeader);
        f.report.SetDataSet(f.data);
        f.report.SetPrintIfEmpty(c.printIfEmpty);
        f.report.RunDataLevels();
        EXPECT_EQ(c.trace, f.printer.Trace) << c.printIfEmpty;
    }
}

TEST(QRController, NeedDataSayingNoAtOncePrintsNothing) {
    TLevelReport f;
    f.report.SetPrintIfEmpty(true);
    // A null event is set first and then replaced, so only the handler set below is in force when
    // the run starts.
    f.report.OnNeedData = TQROnNeedDataEvent(nullptr);
    struct THandler {
        void Handle(TObject* sender, bool& more) { NoMoreData(sender, more); }
    } handler;
    f.report.OnNeedData = TQROnNeedDataEvent(&handler, &THandler::Handle);
    f.report.RunDataLevels();
    // Once a handler is set, a first answer of no prints nothing, even with PrintIfEmpty on.
    EXPECT_THAT(f.printer.Trace, IsEmpty());
}

TEST(QRController, NeedDataRecords) {
    TLevelReport f;
    MakeBand(f.report, L"ColumnHeader", rbColumnHeader);
    TNeedData source{0, 2};
    f.report.OnNeedData = TQROnNeedDataEvent(&source, &TNeedData::Next);
    f.report.RunDataLevels();
    EXPECT_THAT(f.printer.Trace,
                ElementsAre(L"Title", L"ColumnHeader", L"Detail", L"Sub", L"Detail", L"Sub", L"Summary"));
    // Two yes answers and the closing no make three calls; the detail number ends at the count of
    // printed records.
    EXPECT_EQ(3, source.calls);
    EXPECT_EQ(2, f.report.CurrentDetailNumber());
}

TEST(QRController, NestedGroupsBreakAndCloseInOrder) {
    TLevelReport f;
    // Title, summary and sub are removed so the trace holds only group headers, details and
    // footers.
    delete f.title;
    delete f.summary;
    delete f.sub;
    auto* outer = MakeBand<TQRGroup>(f.report, L"G1");
    outer->SetExpression(L"Dados.K1");
    auto* inner = MakeBand<TQRGroup>(f.report, L"G2");
    inner->SetExpression(L"Dados.K2");
    outer->SetFooterBand(MakeBand(f.report, L"F1"));
    inner->SetFooterBand(MakeBand(f.report, L"F2"));
    f.data->Rows = {{L"A", L"1"}, {L"A", L"2"}, {L"B", L"2"}};
    f.report.SetDataSet(f.data);
    // With the dataset given to the printer, each trace entry carries the band name and the
    // current record's K1 and K2, such as G1(A1).
    f.printer.DataSet = f.data;
    f.report.RunDataLevels();
    EXPECT_THAT(f.printer.Trace,
                ElementsAre(L"G1(A1)", L"G2(A1)", L"Detail(A1)",                       // first record
                            L"F2(A1)", L"G2(A2)", L"Detail(A2)",                       // inner group 1 closes
                            L"F2(A2)", L"F1(A2)", L"G1(B2)", L"G2(B2)", L"Detail(B2)",  // both close
                            L"F2(B2)", L"F1(B2)"));                                    // end of the data
    // In the band list the group headers come before the detail and the footers after it, inner
    // footer first.
    EXPECT_THAT(BandNames(f.report), ElementsAre(L"G1", L"G2", L"Detail", L"F2", L"F1"));
}

TEST(QRController, CancelEndsAtOnceAndStopAfterTheRecord) {
    struct TCase {
        const char* name;
        void (*interrupt)(TCustomQRReport&);
        std::vector<String> trace;
    };
    const TCase cases[] = {
        // the record being printed finishes; the open group footer and the summary print only
        // after a stop request
        {"cancel",
         [](TCustomQRReport& r) { r.RequestStop(); },
         {L"Title", L"G", L"Detail", L"Sub", L"GF", L"G", L"Detail", L"Sub"}},
        {"stop request",
         [](TCustomQRReport& r) { r.SetStopRequest(true); },
         {L"Title", L"G", L"Detail", L"Sub", L"GF", L"G", L"Detail", L"Sub", L"GF", L"Summary"}},
    };
    for (const TCase& c : cases) {
        TLevelReport f;
        // RequestStop also tells the report printer to cancel when one is set; one is given so
        // that path runs too.
        f.report.SetReportPrinter(std::make_unique<TQRPrinter>(&f.report.PrinterLink()));
        // Three records with the group on K1: A opens the group and B breaks it; the interrupt
        // comes on the second detail, record B1, so B2 is never printed.
        f.data->Rows = {{L"A", L"1"}, {L"B", L"1"}, {L"B", L"2"}};
        f.report.SetDataSet(f.data);
        auto* group = MakeBand<TQRGroup>(f.report, L"G");
        group->SetExpression(L"Dados.K1");
        group->SetFooterBand(MakeBand(f.report, L"GF"));
        int details = 0;
        f.printer.OnPlace = [&](TQRCustomBand* band) {
            if (band == f.detail && ++details == 2) c.interrupt(f.report);
        };
        f.report.RunDataLevels();
        EXPECT_EQ(c.trace, f.printer.Trace) << c.name;
    }
}

TEST(QRController, ProgressCyclesWithoutACount) {
    TLevelReport f;
    f.report.SetReportPrinter(std::make_unique<TQRPrinter>(&f.report.PrinterLink()));
    // Starts the progress near the top so the trace shows what happens when it passes 100.
    f.report.ReportPrinter()->ReportProgress(97);
    std::vector<int> progress;
    f.printer.OnPlace = [&](TQRCustomBand* band) {
        if (band == f.detail) progress.push_back(f.report.ReportPrinter()->Progress());
    };
    TNeedData source{0, 4};
    f.report.OnNeedData = TQROnNeedDataEvent(&source, &TNeedData::Next);
    f.report.RunDataLevels();
    // With no record count, progress moves 2 per record and starts again low after 99, giving 97,
    // 99, 5, 7; after the run it reads 100.
    EXPECT_THAT(progress, ElementsAre(97, 99, 5, 7));
    EXPECT_EQ(100, f.report.ReportPrinter()->Progress());
}

TEST(QRController, ProgressFollowsTheReportDataSet) {
    TLevelReport f;
    f.report.SetReportPrinter(std::make_unique<TQRPrinter>(&f.report.PrinterLink()));
    f.data->Rows = {{L"A", L"1"}, {L"B", L"1"}, {L"C", L"1"}, {L"D", L"1"}};
    f.report.SetDataSet(f.data);
    std::vector<int> progress;
    f.printer.OnPlace = [&](TQRCustomBand* band) {
        if (band == f.detail) progress.push_back(f.report.ReportPrinter()->Progress());
    };
    f.report.RunDataLevels();
    // With four records, each detail sees the share already printed: the third detail has 2 of 4
    // behind it, so 50.
    EXPECT_THAT(progress, ElementsAre(0, 25, 50, 75));
    // A count that cannot be read counts as one record.
    f.data->CountFails = true;
    EXPECT_EQ(1, f.report.MainRecordCount());
    // A closed dataset also counts as one record, even though its count could be read.
    f.data->Open = false;
    f.data->CountFails = false;
    EXPECT_EQ(1, f.report.MainRecordCount());
}

TEST(QRController, ARunIsRefusedWhileAnotherIsInProgress) {
    TLevelReport f;
    bool nested = true;
    f.printer.OnPlace = [&](TQRCustomBand* band) {
        // A run started from inside a running one is refused and returns false; the outer run goes
        // on.
        if (band == f.detail) nested = f.report.RunDataLevels();
    };
    EXPECT_TRUE(f.report.RunDataLevels());
    EXPECT_FALSE(nested);
    EXPECT_THAT(f.printer.Trace, ElementsAre(L"Title", L"Detail", L"Sub", L"Summary"));
    // After the run the report is available again.
    EXPECT_TRUE(f.report.Available());
}

TEST(QRController, ReTypingABandDuringARunWaitsForItsEnd) {
    TLevelReport f;
    std::vector<String> during;
    f.printer.OnPlace = [&](TQRCustomBand* band) {
        if (band != f.detail) return;
        // A new band is added and given a new type, and an existing one is re-typed, all while the
        // detail is being placed.
        MakeBand(f.report, L"Overlay", rbOverlay)->SetBandType(rbPageHeader);
        f.summary->SetBandType(rbTitle);
        during = BandNames(f.report);
    };
    f.report.RunDataLevels();
    // During the run the band list is not rebuilt: the new band is only appended at the end.
    EXPECT_THAT(during, ElementsAre(L"Title", L"Detail", L"Sub", L"Summary", L"Overlay"));
    // After the run the list is rebuilt by type: page header first, then both title bands, then
    // the level's bands.
    EXPECT_THAT(BandNames(f.report), ElementsAre(L"Overlay", L"Title", L"Summary", L"Detail", L"Sub"));
    // The run keeps the roles it bound at its start, so the re-typed summary still prints last.
    EXPECT_THAT(f.printer.Trace, ElementsAre(L"Title", L"Detail", L"Sub", L"Summary"));
}

namespace {

// Watches other components through free notification and sets Freed when one of them is removed.
class TFreeWatcher : public TComponent {
    FV_CLASS(TFreeWatcher, TComponent)
public:
    using TComponent::TComponent;
    bool Freed = false;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component != this) Freed = true;
    }
};

}  // namespace

TEST(QRController, ReleasingTheReportDuringItsRunWaitsForTheRunToEnd) {
    TLocal<TFreeWatcher> watcher(nullptr);
    // The report has no owner, so only its own release can free it.
    auto* report = new TQRReport(nullptr);
    // Lets the watcher hear when the report is freed.
    report->FreeNotification(&watcher);
    TRecordingBandPrinter printer;
    report->SetBandPrinter(&printer);
    MakeBand(*report, L"Detail", rbDetail);
    MakeBand(*report, L"Summary", rbSummary);
    bool freedInRun = true;
    printer.OnPlace = [&](TQRCustomBand* band) {
        if (band->Name() != L"Detail") return;
        // Release during the run only marks the report for freeing; pumping messages here must not
        // free it.
        report->Release();
        PumpMessages();
        freedInRun = watcher.Freed;
    };
    EXPECT_TRUE(report->RunDataLevels());
    EXPECT_FALSE(freedInRun);
    EXPECT_THAT(printer.Trace, ElementsAre(L"Detail", L"Summary"));
    // Once the run is over, the pending release frees the report while messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return watcher.Freed; }));
}

TEST(QRController, ALevelOutsideAReportPrintsNothing) {
    // A report with a band printer beside it: the loose level must not reach it, nor read its data.
    TLevelReport f;
    // Owned by the report but never made one of its bands, so it has no parent report.
    auto* loose = new TQRSubDetail(&f.report);
    loose->SetName(L"Loose");
    loose->SetHasChild(true);
    loose->SetHeaderBand(new TQRBand(&f.report));
    loose->SetFooterBand(new TQRBand(&f.report));
    loose->SetPrintIfEmpty(true);
    f.data->Rows = {{L"A", L"1"}, {L"B", L"2"}};
    f.data->Next();  // on the second record: a run of the level would start again at the first
    loose->SetDataSet(f.data);
    // Five records on offer; the check below proves the level never asked for any.
    TNeedData source{0, 5};
    // A level with no owner at all, which asks for data through its own need-data event.
    TLocal<TQRSubDetail> asking(nullptr);
    asking.SetOnNeedData(TQROnNeedDataEvent(&source, &TNeedData::Next));
    for (TQRSubDetail* level : {loose, static_cast<TQRSubDetail*>(&asking)}) {
        ASSERT_EQ(level->ParentReport(), nullptr);
        EXPECT_NO_THROW(level->Controller()->PrintEmptyLevel());
        EXPECT_NO_THROW(level->Controller()->RunDataLoop());
    }
    // A bare controller with PrintIfEmpty on must not print either.
    TLocal<TQRCustomController> generic(nullptr);
    generic.SetPrintIfEmpty(true);
    EXPECT_NO_THROW(generic.PrintEmptyLevel());
    EXPECT_NO_THROW(generic.RunDataLoop());
    EXPECT_THAT(f.printer.Trace, IsEmpty());
    EXPECT_EQ(f.data->Current(), L"B2") << "the level moved its dataset";
    EXPECT_EQ(source.calls, 0) << "the level asked for data";
}

TEST(QRController, SubLevelsPrintBeforeOrAfterTheDetail) {
    TLevelReport f;
    auto* before = MakeBand<TQRSubDetail>(f.report, L"Before");
    before->SetPrintBefore(true);
    auto* nested = MakeBand<TQRSubDetail>(f.report, L"Nested");
    nested->SetMaster(f.sub);
    f.sub->Bands()->SetHasFooter(true);
    f.sub->FooterBand()->SetName(L"SubFooter");
    f.data->Rows = {{L"A", L"1"}};
    f.report.SetDataSet(f.data);
    f.report.RunDataLevels();
    EXPECT_THAT(f.printer.Trace, ElementsAre(L"Title", L"Before", L"Detail", L"Sub", L"Nested", L"SubFooter",
                                             L"Summary"));
    EXPECT_THAT(BandNames(f.report), ElementsAre(L"Title", L"Before", L"Detail", L"Sub", L"Nested",
                                                 L"SubFooter", L"Summary"));
}

TEST(QRController, AFailingRunLeavesTheReportAvailable) {
    TLevelReport f;
    f.printer.OnPlace = [&](TQRCustomBand* band) {
        // A placement that throws ends the run with that exception.
        if (band == f.detail) throw EInvalidOperation(L"disk full");
    };
    EXPECT_THROW(f.report.RunDataLevels(), EInvalidOperation);
    // Even after the throw the report is available again, so the next run is accepted and prints
    // the full level.
    EXPECT_TRUE(f.report.Available());
    f.printer.OnPlace = nullptr;
    f.printer.Trace.clear();
    EXPECT_TRUE(f.report.RunDataLevels());
    EXPECT_THAT(f.printer.Trace, ElementsAre(L"Title", L"Detail", L"Sub", L"Summary"));
}

TEST(QRController, ADataSetThatGoesIsForgotten) {
    TLevelReport f;
    f.report.SetDataSet(f.data);
    f.sub->SetDataSet(f.data);
    // Deleting the dataset clears both the report's reference and the sub-level's, and a run
    // without it still succeeds.
    delete f.data;
    EXPECT_EQ(nullptr, f.report.DataSet());
    EXPECT_EQ(nullptr, f.sub->DataSet());
    EXPECT_TRUE(f.report.RunDataLevels());
}

namespace {

// A query over rows whose first value is a customer number: opening it selects the rows of the
// customer its first parameter names. Writes down each close and open.
class TOrdersQuery : public TQuery {
    FV_CLASS(TOrdersQuery, TQuery)
public:
    explicit TOrdersQuery(TComponent* owner) : TQuery(owner) {}

    std::vector<std::vector<String>> AllRows;
    std::vector<String> Events;

    bool Active() const override { return open_; }
    void Open() override {
        // The first parameter's text is the key; rows whose first value equals it are selected.
        const String key = Params().empty() ? String() : Params()[0].AsString();
        selected_.clear();
        for (const auto& row : AllRows)
            if (row[0] == key) selected_.push_back(row[1]);
        // Opening resets the position to the first selected row.
        open_ = true;
        position_ = 0;
        Events.push_back(L"open " + key);
    }
    void Close() override {
        open_ = false;
        Events.push_back(L"close");
    }
    void First() override { position_ = 0; }
    void Next() override { ++position_; }
    // Clamped at the first row: from position 0, max(0, 1) - 1 stays 0.
    void Prior() override { position_ = std::max<size_t>(position_, 1) - 1; }
    // Eof and Current both treat a position past the selected rows as the end, so a query with no
    // selected rows is at Eof at once.
    bool Eof() const override { return position_ >= selected_.size(); }
    int RecordCount() const override { return static_cast<int>(selected_.size()); }
    String Current() const { return position_ < selected_.size() ? selected_[position_] : String(); }

protected:
    // The query gives expressions no fields; only its rows, read through Current, reach the trace.
    int FieldCount() const override { return 0; }
    TQRField* FieldAt(int) override { return nullptr; }

private:
    // The query counts as open from the start, so a run may read it before its first Open.
    bool open_ = true;
    std::vector<String> selected_;
    size_t position_ = 0;
};

}  // namespace

// Each parameter that the environment names takes the entry's value when the value's kind fits
// the parameter's type; the query is closed around the filling.
TEST(QRController, QueryParametersTakeTheValuesThatFitTheirTypes) {
    const TDateTime day = EncodeDate(2026, 12, 13);
    const TDateTime time = EncodeTime(10, 30, 0, 0);
    const struct TCase {
        TFieldType Type;
        String Expression;  // of the entry named after the parameter; empty: no such entry
        const char* Expected;
        std::function<bool(const TParam&)> Check;
    } cases[] = {
        {ftString, L"'abc'", "text", [](const TParam& p) { return p.AsString() == L"abc"; }},
        {ftSmallint, L"7", "integer", [](const TParam& p) { return p.AsInteger() == 7; }},
        {ftInteger, L"7", "integer", [](const TParam& p) { return p.AsInteger() == 7; }},
        {ftWord, L"7", "integer", [](const TParam& p) { return p.AsInteger() == 7; }},
        {ftBoolean, L"1=1", "true", [](const TParam& p) { return p.AsBoolean(); }},
        {ftFloat, L"2.5", "float", [](const TParam& p) { return p.AsFloat() == 2.5; }},
        {ftCurrency, L"2.5", "float", [](const TParam& p) { return p.AsFloat() == 2.5; }},
        {ftBCD, L"2.5", "float", [](const TParam& p) { return p.AsFloat() == 2.5; }},
        {ftDate, L"'" + DateToStr(day) + L"'", "the date", [&](const TParam& p) { return p.AsDateTime() == day; }},
        {ftTime, L"'" + TimeToStr(time) + L"'", "the time", [&](const TParam& p) { return p.AsDateTime() == time; }},
        {ftDateTime, L"'" + DateTimeToStr(day + time) + L"'", "the moment",
         [&](const TParam& p) { return p.AsDateTime() == day + time; }},
        // Kinds that do not fit, types that take nothing, and names no entry has.
        {ftInteger, L"'7'", "unchanged", [](const TParam& p) { return p.IsNull(); }},
        {ftString, L"7", "unchanged", [](const TParam& p) { return p.IsNull(); }},
        {ftFloat, L"7", "unchanged", [](const TParam& p) { return p.IsNull(); }},
        {ftDate, L"7", "unchanged", [](const TParam& p) { return p.IsNull(); }},
        {ftBlob, L"'x'", "unchanged", [](const TParam& p) { return p.IsNull(); }},
        {ftString, L"", "unchanged", [](const TParam& p) { return p.IsNull(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << StringToUtf8(c.Expression) << " into " << static_cast<int>(c.Type));
        TQREvEnvironment environment;
        // The entry is named VALUE while the parameter is Value, so the names are matched without
        // regard to letter case; an empty expression defines no entry.
        if (!c.Expression.empty()) environment.DefineEntry(L"VALUE", c.Expression);
        environment.Compile();
        TLocal<TOrdersQuery> query{nullptr};
        query.Params().emplace_back(L"Value", c.Type);
        FillQueryParams(query, environment);
        EXPECT_TRUE(c.Check(query.Params()[0])) << c.Expected;
        // The query is closed and opened again in every case, including kinds that do not fit,
        // types that take nothing and names no entry has.
        EXPECT_THAT(query.Events, ElementsAre(L"close", StartsWith(L"open")));
        // Each case builds its own environment and releases it when done.
        environment.Release();
    }
}

// A detail level over a query whose parameter the report's Functions name after a field of the
// master: for each master record the query selects that record's rows.
TEST(QRController, AMastersFieldSelectsTheDetailQuerysRecords) {
    TLevelReport f;
    f.data->Rows = {{L"1", L"Ana"}, {L"2", L"Bia"}, {L"3", L"Caio"}};
    f.report.SetDataSet(f.data);
    auto* orders = new TOrdersQuery(&f.report);
    orders->SetName(L"Orders");
    orders->Params().emplace_back(L"CustId", ftString);
    orders->AllRows = {{L"1", L"a"}, {L"2", L"b"}, {L"1", L"c"}};
    f.sub->SetDataSet(orders);
    f.sub->SetPrintIfEmpty(false);
    // The CUSTID entry names the master's K1 field, so before each master record the query's
    // CustId parameter takes that record's customer number.
    f.report.Functions()->DefineEntry(L"CUSTID", L"Dados.K1");
    f.printer.DataSet = f.data;
    f.printer.OnPlace = [&](TQRCustomBand* band) {
        // Appends the query's current row to the Sub entry just recorded, so the trace shows which
        // order was printed.
        if (band == f.sub) f.printer.Trace.back() += L" " + orders->Current();
    };
    f.report.RunDataLevels();
    // Customer 3 has no orders and the sub-level does not print when empty, so Caio gets no Sub
    // entry; the title is printed with the first master record current.
    EXPECT_THAT(f.printer.Trace,
                ElementsAre(L"Title(1Ana)", L"Detail(1Ana)", L"Sub(1Ana) a", L"Sub(1Ana) c", L"Detail(2Bia)",
                            L"Sub(2Bia) b", L"Detail(3Caio)", L"Summary(3Caio)"));
    // The query is closed and opened again for each master record, once per customer number.
    EXPECT_THAT(orders->Events,
                ElementsAre(L"close", L"open 1", L"close", L"open 2", L"close", L"open 3"));
}

TEST(QRController, AQueryWhoseParametersNoEntryNamesIsLeftAsItIs) {
    TLevelReport f;
    f.data->Rows = {{L"1", L"Ana"}};
    f.report.SetDataSet(f.data);
    auto* orders = new TOrdersQuery(&f.report);
    orders->Params().emplace_back(L"CustId", ftString);
    f.sub->SetDataSet(orders);
    f.report.Functions()->DefineEntry(L"OTHER", L"Dados.K1");
    f.report.RunDataLevels();
    // When no entry names the query's parameter, a run leaves the query alone, though
    // FillQueryParams called on its own still closes and opens it.
    EXPECT_THAT(orders->Events, IsEmpty());
}
