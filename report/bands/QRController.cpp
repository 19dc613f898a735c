/*
 * Runs a report's data levels and the groups inside them. A controller walks the components of its
 * holder and level owner, adopting the sub-level controllers and groups whose master is its level
 * owner, and each adopted controller does the same, so one rebuild yields the whole tree.
 * Preparing binds each group's evaluator to the report's datasets and functions and finds the
 * level's result constant. The data loop then asks the dataset or OnNeedData for records and hands
 * header, group, detail and footer bands to the report. Groups share their break marks with the
 * controller, which reads them to decide which headers and footers print.
 */
#include "report/bands/QRController.h"

#include <algorithm>

#include "framework/rtl/DateTime.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"
#include "report/bands/QRDataSet.h"
#include "report/bands/QRReport.h"
#include "report/expressions/QREvEnvironment.h"
#include "report/expressions/QREvaluator.h"
#include "report/printables/QRPrintable.h"
#include "report/printer/QRMessages.h"

// ---- TQRCustomController ----

TQRCustomController::TQRCustomController(TComponent* holder)
    : TComponent(nullptr), holder_(holder), levelOwner_(this) {}

TQRCustomController::~TQRCustomController() = default;

// The lists hold pointers the controller does not own; emptying them first means nothing run
// during the rest of destruction walks them.
void TQRCustomController::BeforeDestruction() {
    beforeList_.clear();
    afterList_.clear();
    groups_.clear();
    notifyList_.clear();
    TComponent::BeforeDestruction();
}

// Anything other than a report, controller or controller band is dropped silently. The free
// notification moves from the old master to the new one, so Notification can clear master_ when
// the master is freed.
void TQRCustomController::SetMaster(TComponent* master) {
    if (master == this) return;
    if (master != nullptr && dynamic_cast<TCustomQRReport*>(master) == nullptr &&
        dynamic_cast<TQRCustomController*>(master) == nullptr && dynamic_cast<TQRControllerBand*>(master) == nullptr)
        return;
    if (master_ != nullptr && master_ != master) master_->RemoveFreeNotification(this);
    master_ = master;
    if (master != nullptr) master->FreeNotification(this);
}

void TQRCustomController::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == master_) master_ = nullptr;
}

// The list is emptied by PrepareLevel, so a printable is notified only if it registered during the
// current run.
void TQRCustomController::NotifyExpressions(Byte operation) {
    for (TQRPrintable* printable : notifyList_) printable->ReportNotification(this, operation);
}

// A plain level has no value of its own: it yields an error result with empty text.
void TQRCustomController::ResultValue(TQREvResultRecord& result) { result = TQREvResultRecord::Error(String()); }

// Does nothing unless PrepareLevel found a constant under the holder's name; UnprepareLevel clears
// it again.
void TQRCustomController::StoreResultConstant() {
    TQREvResultRecord result;
    ResultValue(result);
    if (resultElement_ != nullptr) TQREvEnvironment::AssignConstant(resultElement_, result);
}

// Returns at once while destroying, so a dying controller never adopts anything.
void TQRCustomController::RebuildLists() {
    if (ComponentState().Contains(csDestroying)) return;
    beforeList_.clear();
    afterList_.clear();
    groups_.clear();
    // levelOwner_ starts as this controller, so by default the holder's components are searched
    // first and then the controller's own, since the two differ.
    TComponent* first = dynamic_cast<TQRCustomController*>(levelOwner_) != nullptr
                            ? holder_
                            : (levelOwner_ != nullptr ? levelOwner_->Owner() : nullptr);
    AdoptComponents(first);
    if (levelOwner_ != first) AdoptComponents(levelOwner_);
    CollectDataSets();
}

// The sub-levels and groups among owner's components whose master is this level.
void TQRCustomController::AdoptComponents(TComponent* owner) {
    if (owner == nullptr) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        // A component on its way out must not stay in a list that outlives it.
        if (component->ComponentState().Contains(csDestroying)) continue;
        TQRCustomController* controller = dynamic_cast<TQRCustomController*>(component);
        if (auto* band = dynamic_cast<TQRControllerBand*>(component)) controller = band->Controller();
        if (controller != nullptr && controller != this) {
            // Only components whose master is exactly this level owner are taken; with no level
            // owner nothing is adopted.
            if (controller->Master() != levelOwner_ || levelOwner_ == nullptr) continue;
            auto& list = controller->PrintBefore() ? beforeList_ : afterList_;
            // The duplicate check keeps a controller found under both owners from running twice.
            if (std::find(list.begin(), list.end(), controller) != list.end()) continue;
            // The child gets the parent report before its own rebuild, so its CollectDataSets can
            // reach the report's dataset list.
            controller->SetParentReport(parentReport_);
            list.push_back(controller);
            controller->RebuildLists();
        } else if (auto* group = dynamic_cast<TQRGroup*>(component)) {
            if (group->Master() != levelOwner_ || levelOwner_ == nullptr) continue;
            if (std::find(groups_.begin(), groups_.end(), group) != groups_.end()) continue;
            groups_.push_back(group);
            group->SetParentReport(parentReport_);
        }
    }
}

// Children are prepared before groups compile. The result constant stays null when there is no
// report, no holder, or the holder has an empty name.
void TQRCustomController::PrepareLevel() {
    notifyList_.clear();
    for (TQRCustomController* controller : beforeList_) controller->PrepareLevel();
    for (TQRCustomController* controller : afterList_) controller->PrepareLevel();
    for (TQRGroup* group : groups_) group->PrepareGroup();
    resultElement_ = nullptr;
    if (parentReport_ != nullptr && holder_ != nullptr && !holder_->Name().empty())
        resultElement_ = parentReport_->Functions()->FindConstant(holder_->Name());
}

void TQRCustomController::UnprepareLevel() {
    for (TQRCustomController* controller : beforeList_) controller->UnprepareLevel();
    for (TQRCustomController* controller : afterList_) controller->UnprepareLevel();
    for (TQRGroup* group : groups_) group->ReleaseGroup();
    resultElement_ = nullptr;
}

void TQRCustomController::RunBeforeList() {
    for (TQRCustomController* controller : beforeList_) controller->RunDataLoop();
}

void TQRCustomController::RunAfterList() {
    for (TQRCustomController* controller : afterList_) controller->RunDataLoop();
}

// A plain level has no bands, so its empty run is only its children's runs.
void TQRCustomController::PrintEmptyLevel() {
    // Nothing of a level prints outside a report.
    if (parentReport_ == nullptr) return;
    RunBeforeList();
    RunAfterList();
}

// Without records, the level prints only when PrintIfEmpty is set.
void TQRCustomController::RunDataLoop() {
    if (printIfEmpty_) PrintEmptyLevel();
}

void TQRCustomController::CollectBands(TCustomQRReport&) {}

// Once a group breaks, i already points past it, so every later (inner) group is force-broken
// rather than evaluated. With groups A, B, C where only B's value changed: A stays unbroken, B
// breaks, and C is forced, so headers print for B then C and footers for C then B.
bool TQRCustomController::CheckGroupBreaks() {
    size_t i = 0;
    bool broke = false;
    while (i < groups_.size()) {
        TQRGroup* group = groups_[i++];
        group->EvaluateBreak();
        if (group->Broken()) {
            broke = true;
            break;
        }
    }
    if (!broke) return false;
    for (; i < groups_.size(); ++i) groups_[i]->ForceBreak();
    return true;
}

void TQRCustomController::PrintGroupHeaders() {
    for (TQRGroup* group : groups_)
        if (group->Broken()) group->PrintGroupHeader();
}

void TQRCustomController::PrintGroupFooters() {
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        if ((*it)->Broken()) (*it)->PrintGroupFooter();
}

void TQRCustomController::ToggleGroupBreaks() {
    for (TQRGroup* group : groups_) group->SetBroken(!group->Broken());
}

// Returns at once when any group here is already broken, because its header prints anyway.
// Otherwise the first group whose CheckReprint marks it forces all later groups, so headers print
// for it and every inner group. Groups before it keep the false mark CheckReprint gave them.
void TQRCustomController::ReprintGroupHeaders() {
    if (std::any_of(groups_.begin(), groups_.end(), [](TQRGroup* g) { return g->Broken(); })) return;
    for (TQRCustomController* controller : beforeList_) controller->ReprintGroupHeaders();
    size_t i = 0;
    bool marked = false;
    while (i < groups_.size()) {
        TQRGroup* group = groups_[i++];
        group->CheckReprint();
        if (group->Broken()) {
            marked = true;
            break;
        }
    }
    if (marked) {
        for (; i < groups_.size(); ++i) groups_[i]->ForceBreak();
        PrintGroupHeaders();
    }
    for (TQRCustomController* controller : afterList_) controller->ReprintGroupHeaders();
}

// ---- TQRController ----

void TQRController::SetDataSet(TDataSet* dataSet) {
    // The old dataset stops notifying this controller, and Watch registers the new one.
    if (dataSet_ != nullptr && dataSet_ != dataSet) dataSet_->RemoveFreeNotification(this);
    Watch(dataSet_, dataSet);
}

// One component may fill several roles, so each pointer is checked on its own.
void TQRController::Notification(TComponent* component, TOperation operation) {
    TQRCustomController::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == header_) header_ = nullptr;
    if (component == detail_) detail_ = nullptr;
    if (component == footer_) footer_ = nullptr;
    if (component == dataSet_) dataSet_ = nullptr;
}

bool TQRController::Designing() const {
    return LevelOwner() != nullptr && LevelOwner()->ComponentState().Contains(csDesigning);
}

// Any query parameter whose uppercased name the report's Functions hold makes the loop refill the
// parameters; the first match ends the search.
void TQRController::PrepareLevel() {
    TQRCustomController::PrepareLevel();
    fillsQueryParams_ = false;
    auto* query = dynamic_cast<TQuery*>(dataSet_);
    TCustomQRReport* report = ParentReport();
    if (query == nullptr || report == nullptr || report->Functions() == nullptr) return;
    for (const TParam& param : query->Params()) {
        if (report->Functions()->IndexOf(UpperCase(param.Name())) >= 0) {
            fillsQueryParams_ = true;
            return;
        }
    }
}

// The bands go in the same order as for one record, with each child level run once.
void TQRController::PrintEmptyLevel() {
    TCustomQRReport* report = ParentReport();
    if (report == nullptr) return;
    report->PlaceBand(header_);
    RunBeforeList();
    report->PlaceBand(detail_);
    RunAfterList();
    report->PlaceBand(footer_);
}

// The order matches printing: header, group headers outermost first, print-before levels, detail,
// print-after levels, group footers innermost first, footer.
void TQRController::CollectBands(TCustomQRReport& report) {
    report.AppendBandChain(header_);
    for (TQRGroup* group : Groups()) report.AppendBandChain(group);
    for (TQRCustomController* controller : BeforeList()) controller->CollectBands(report);
    report.AppendBandChain(detail_);
    for (TQRCustomController* controller : AfterList()) controller->CollectBands(report);
    for (auto it = Groups().rbegin(); it != Groups().rend(); ++it) report.AppendBandChain((*it)->FooterBand());
    report.AppendBandChain(footer_);
}

// Each open dataset's fields are added to the report's run list once. PrepareGroup later binds
// evaluators to that list, so this must run before PrepareLevel.
void TQRController::CollectDataSets() {
    TCustomQRReport* report = ParentReport();
    if (report == nullptr || report->RunDataSets() == nullptr || !IsDataSetOpen(dataSet_)) return;
    TQRDataSetList& list = *report->RunDataSets();
    TQRDataSet* fields = &dataSet_->Fields();
    if (std::find(list.begin(), list.end(), fields) == list.end()) list.push_back(fields);
}

// For the report's own dataset with a known count, the progress is a percentage: detail 250 of
// 1000 gives 25. Otherwise it grows by 2 and wraps past 100 to 5, so 99 becomes 5.
void TQRController::ReportLoopProgress(bool hasDataSet, int recordCount) {
    TCustomQRReport* report = ParentReport();
    TQRPrinter* printer = report->ReportPrinter();
    if (printer == nullptr) return;
    auto* qrReport = dynamic_cast<TQRReport*>(report);
    if (qrReport != nullptr && hasDataSet && dataSet_ == qrReport->DataSet() && recordCount != 0) {
        printer->ReportProgress(detailNumber_ * 100 / recordCount);
        return;
    }
    // Without a count the indicator cycles.
    int progress = printer->Progress() + 2;
    printer->ReportProgress(progress > 100 ? 5 : progress);
}

void TQRController::RunDataLoop() {
    int recordCount = 1;
    // Clearing evaluated makes the first record break every group, so all headers print for it.
    for (TQRGroup* group : Groups()) group->SetEvaluated(false);
    TCustomQRReport* report = ParentReport();
    const bool hasDataSet = IsDataSetOpen(dataSet_);
    // With neither a record source nor a report, the level either prints empty or prints nothing.
    if ((!hasDataSet && !OnNeedData) || report == nullptr) {
        if (PrintIfEmpty()) PrintEmptyLevel();
        return;
    }
    bool more = true;
    if (hasDataSet) {
        // A detail query selects again for each record of its master.
        if (fillsQueryParams_) FillQueryParams(static_cast<TQuery&>(*dataSet_), *report->Functions());
        dataSet_->First();
        more = !dataSet_->Eof();
        if (dynamic_cast<TQRReport*>(report) != nullptr) recordCount = report->MainRecordCount();
        // An empty dataset prints the empty level, and the loop below is skipped.
        if (!more && PrintIfEmpty()) PrintEmptyLevel();
    } else if (!Designing()) {
        OnNeedData(LevelOwner(), more);
    }
    // The counter and the detail band's controller are set even when there are no records.
    detailNumber_ = 0;
    if (detail_ != nullptr) detail_->SetNotifyController(this);
    if (!more) return;

    // Messages run before any band, so a preview closed meanwhile stops the level before it prints
    // anything.
    QRProcessMessages();
    if (report->Cancelled()) return;
    report->PlaceBand(header_);
    if (LevelOwner() == report) report->SetHeaderJustPrinted(true);
    // The column header follows the report's own header only on the first page (page number 0 or
    // 1).
    if (report->PageNumber() <= 1 && LevelOwner() == report) {
        TQRCustomBand* columnHeader = report->FirstBandOfType(rbColumnHeader);
        if (columnHeader != nullptr && columnHeader->Enabled()) {
            report->PlaceBand(columnHeader);
            report->SetHeaderJustPrinted(true);
        }
    }
    CheckGroupBreaks();
    // A stop request left from an earlier run must not end this one.
    report->SetStopRequest(false);

    TQRMessagePacer messages;
    while (more) {
        messages.Step();
        // A cancel on the printer returns at once, printing no group footers or level footer.
        if (report->ReportPrinter() != nullptr && report->ReportPrinter()->Cancelled()) return;
        ++detailNumber_;
        PrintGroupHeaders();
        RunBeforeList();
        report->PlaceBand(detail_);
        RunAfterList();
        if (hasDataSet) {
            dataSet_->Next();
            more = !dataSet_->Eof();
        } else {
            more = false;
            if (!Designing()) OnNeedData(LevelOwner(), more);
        }
        // Breaks are judged on the record just reached; with a dataset, the cursor steps back so
        // footers see the record that closed the group.
        if (CheckGroupBreaks()) {
            // The footers print while the record that closed the group is current.
            if (hasDataSet) dataSet_->Prior();
            PrintGroupFooters();
            if (hasDataSet) dataSet_->Next();
        }
        ReportLoopProgress(hasDataSet, recordCount);
        // The stop request ends the loop after the current record. With a preview limit of 3
        // pages, records continue while the printer's page number is 3 or less.
        more = more && !report->StopRequested();
        if (report->PagesInPreview() > 0 && report->ReportPrinter() != nullptr)
            more = more && report->ReportPrinter()->PageNumber() <= report->PagesInPreview();
    }
    if (report->ReportPrinter() != nullptr) report->ReportPrinter()->ReportProgress(100);
    // Groups that broke on the last check already printed their footers; toggling leaves only the
    // still-open groups marked. With one group whose value never changed, its footer prints once
    // here.
    ToggleGroupBreaks();
    PrintGroupFooters();
    if (footer_ != nullptr) {
        // A footer needs a started page, and it moves to a new column when its stored height
        // exceeds the space left.
        if (report->PageNumber() == 0) report->StartNextPage();
        if (footer_->Size()->StoredValue(TQRBandSize::iHeight) > report->SpaceLeftInColumn())
            report->StartNextColumn();
        report->PlaceBand(footer_);
    }
}

// ---- TQRGroup ----

TQRGroup::TQRGroup(TComponent* owner) : TQRCustomBand(owner), evaluator_(std::make_unique<TQREvaluator>()) {
    // A group is itself the group header band.
    SetBandTypeValue(rbGroupHeader);
}

TQRGroup::~TQRGroup() = default;

void TQRGroup::Publish(TPublisher<TQRGroup>& p) {
    // Names and defaults used when the group is streamed.
    p.Property(L"Expression", &TQRGroup::Expression, &TQRGroup::SetExpression).Default(L"");
    p.Property(L"FooterBand", &TQRGroup::FooterBand, &TQRGroup::SetFooterBand);
    p.Property(L"Master", &TQRGroup::Master, &TQRGroup::SetMaster);
    p.Property(L"ReprintOnNewPage", &TQRGroup::ReprintOnNewPage, &TQRGroup::SetReprintOnNewPage).Default(false);
}

// The old footer stops notifying this group, and the new band is re-typed as a group footer.
void TQRGroup::SetFooterBand(TQRBand* band) {
    if (footerBand_ != nullptr && footerBand_ != band) footerBand_->RemoveFreeNotification(this);
    footerBand_ = band;
    if (band == nullptr) return;
    band->FreeNotification(this);
    band->SetBandType(rbGroupFooter);
}

// Any master other than a controller band or a report is dropped silently; the report's band list
// is rebuilt on every accepted change.
void TQRGroup::SetMaster(TComponent* master) {
    if (master != nullptr && dynamic_cast<TQRControllerBand*>(master) == nullptr &&
        dynamic_cast<TCustomQRReport*>(master) == nullptr)
        return;
    if (master_ != nullptr && master_ != master) master_->RemoveFreeNotification(this);
    master_ = master;
    RebuildReportBands();
    if (master != nullptr) master->FreeNotification(this);
}

void TQRGroup::SetParent(TWinControl* parent) {
    TQRCustomBand::SetParent(parent);
    // A group placed on a report with no master takes that report as its master.
    if (master_ == nullptr && ParentReport() != nullptr) SetMaster(ParentReport());
}

void TQRGroup::Notification(TComponent* component, TOperation operation) {
    TQRCustomBand::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == footerBand_) footerBand_ = nullptr;
    if (component == master_) master_ = nullptr;
}

void TQRGroup::PrepareGroup() {
    // The evaluator is bound to the datasets and functions before compiling, so names in the
    // expression resolve; with no report it compiles unbound.
    if (TCustomQRReport* report = ParentReport()) {
        evaluator_->BindDataSets(report->RunDataSets());
        evaluator_->SetEnvironment(report->Functions());
    }
    evaluator_->Compile(expression_);
    evaluated_ = false;
    headerPage_ = 1;
}

void TQRGroup::ReleaseGroup() {
    evaluator_->Release();
    evaluator_->BindDataSets(nullptr);
}

TQREvResultRecord TQRGroup::Value() {
    // An uncompiled expression yields an error result with empty text.
    if (!evaluator_->Compiled()) return TQREvResultRecord::Error(String());
    return evaluator_->Evaluate();
}

namespace {

// Values of different kinds always differ. Two errors count as equal, so an expression that keeps
// failing breaks only on the first record. Floats are compared exactly.
bool ValuesDiffer(const TQREvResultRecord& a, const TQREvResultRecord& b) {
    if (a.Kind != b.Kind) return true;
    switch (a.Kind) {
    case rkInteger: return a.IntValue != b.IntValue;
    case rkFloat: return a.FloatValue != b.FloatValue;
    case rkString: return a.Text != b.Text;
    case rkBoolean: return a.BoolValue != b.BoolValue;
    case rkError: break;
    }
    return false;
}

}  // namespace

void TQRGroup::EvaluateBreak() {
    break_ = false;
    // The first evaluation after a reset always breaks and stores the value; later ones break only
    // on a change.
    if (!evaluated_) {
        lastValue_ = Value();
        break_ = true;
        evaluated_ = true;
        return;
    }
    TQREvResultRecord value = Value();
    if (ValuesDiffer(value, lastValue_)) {
        break_ = true;
        lastValue_ = value;
    }
}

void TQRGroup::ForceBreak() {
    lastValue_ = Value();
    break_ = true;
    evaluated_ = true;
}

void TQRGroup::CheckReprint() {
    const int page = ParentReport() != nullptr ? ParentReport()->PageNumber() : 0;
    // A header reprints only when reprinting is on, its group is still open, and the page has
    // changed: a header printed on page 2 reprints on page 3, which then becomes its page.
    break_ = reprintOnNewPage_ && headerPrinted_ && page != headerPage_;
    if (break_) headerPage_ = page;
}

void TQRGroup::PrintGroupHeader() {
    TCustomQRReport* report = ParentReport();
    if (report == nullptr) return;
    report->PlaceBand(this);
    headerPrinted_ = true;
    headerPage_ = report->PageNumber();
}

void TQRGroup::PrintGroupFooter() {
    if (footerBand_ != nullptr && ParentReport() != nullptr) ParentReport()->PlaceBand(footerBand_);
    // The group counts as closed even when it has no footer band, so CheckReprint stops reprinting
    // its header.
    headerPrinted_ = false;
}

// ---- utilities ----

String UniqueComponentName(TComponent* owner, const String& base) {
    // Numbers start at 1, so a null owner or a free name gives base followed by 1; the loop ends
    // at the first name no component has.
    for (int n = 1;; ++n) {
        String name = base + IntToStr(n);
        if (owner == nullptr || owner->FindComponent(name) == nullptr) return name;
    }
}

void FillQueryParams(TQuery& query, const TQREvEnvironment& environment) {
    // Parameters are changed only while the query is closed.
    query.Close();
    for (TParam& param : query.Params()) {
        // Entries are matched on the uppercased name but evaluated under the parameter's own name;
        // a kind that does not fit leaves the parameter unchanged.
        if (environment.IndexOf(UpperCase(param.Name())) < 0) continue;
        const TQREvResultRecord value = environment.EvaluateEntry(param.Name());
        switch (param.DataType()) {
        case ftString:
            if (value.Kind == rkString) param.SetAsString(value.Text);
            break;
        case ftSmallint:
        case ftInteger:
        case ftWord:
            if (value.Kind == rkInteger) param.SetAsInteger(value.IntValue);
            break;
        case ftBoolean:
            if (value.Kind == rkBoolean) param.SetAsBoolean(value.BoolValue);
            break;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            if (value.Kind == rkFloat) param.SetAsFloat(value.FloatValue);
            break;
        case ftDate:
            if (value.Kind == rkString) param.SetAsDateTime(StrToDate(value.Text));
            break;
        case ftTime:
            if (value.Kind == rkString) param.SetAsDateTime(StrToTime(value.Text));
            break;
        case ftDateTime:
            if (value.Kind == rkString) param.SetAsDateTime(StrToDateTime(value.Text));
            break;
        default: break;
        }
    }
    // Reopening runs the query with the new values, so the detail loop's First sees the new rows.
    query.Open();
}
