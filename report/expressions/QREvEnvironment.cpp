/*
 * Keeps named expressions in a string list whose lines are upper-cased names and whose objects are
 * owned TQREvEmbeddedFunction entries, each compiling and evaluating its own text with its own
 * evaluator. Compile and Release are counted: only the first Compile compiles the entries and only
 * the Release that brings the count back to zero releases them, while entries defined in between
 * are compiled at once. Other compiled lists reach an entry through a TQREvElementWrapper, and the
 * entry's in-evaluation flag turns self-reference into an error. The process-wide environment is
 * built lazily with three quoted literals and destroyed by a static finalizer whose flags keep its
 * entries from re-entering it.
 */
#include "report/expressions/QREvEnvironment.h"

#include "framework/classes/Reader.h"
#include "framework/classes/Writer.h"
#include "framework/rtl/DateTime.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"

namespace {

// Set while an environment releases its named expressions: their evaluators release the global
// environment themselves and must not re-enter it.
bool releasingEnvironment = false;

// The global environment. Owned here; destroyed at program end before anything else in this file.
std::unique_ptr<TQREvEnvironment> globalEnvironment;
// Makes the global environment's set-up happen once; a later InitializeExpressionEngine call does
// nothing, even with another title.
bool engineInitialized = false;
// Set only by the finalizer; from then on GetGlobalEnvironment returns nullptr and initialization
// is refused.
bool shuttingDown = false;

// Defined after globalEnvironment, so its destructor runs first; moving the pointer out destroys
// the environment while the flag is set and globalEnvironment is already empty.
struct GlobalEnvironmentFinalizer {
    ~GlobalEnvironmentFinalizer() {
        shuttingDown = true;
        // Entries' evaluators release the global environment while it is destroyed; with the
        // flag set, GetGlobalEnvironment answers nullptr and they leave it alone.
        std::unique_ptr<TQREvEnvironment> doomed = std::move(globalEnvironment);
    }
} globalEnvironmentFinalizer;

class ScopedFlag {
public:
    // Saving the previous value lets guards nest: an inner guard restores true, not false.
    explicit ScopedFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = previous_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool previous_;
};

String QuotedLiteral(const String& text) {
    // Wrapping in single quotes makes the text compile as a string constant, e.g. Sales becomes
    // 'Sales'.
    return L"'" + text + L"'";
}

}  // namespace

// ---- TQREvEmbeddedFunction ----

TQREvEmbeddedFunction::TQREvEmbeddedFunction(const String& expression)
    : expression_(expression), evaluator_(std::make_unique<TQREvaluator>()) {}

void TQREvEmbeddedFunction::ComputeValue(TQRFiFo&, TQREvResultRecord& result) {
    // The list is not used: the entry evaluates its own compiled list with its own evaluator.
    ValueInto(result);
}

TQREvResultRecord TQREvEmbeddedFunction::Value() {
    TQREvResultRecord result;
    ValueInto(result);
    return result;
}

void TQREvEmbeddedFunction::ValueInto(TQREvResultRecord& result) {
    // The flag is tested before it is set, so A calling B calling A fails at the second entry into
    // A, while evaluating A twice in a row is fine.
    if (inEvaluation_) return result.SetError(L"Recursive calls not allowed");
    if (!evaluator_->Compiled()) return result.SetError(QRExprMessages::EvaluatorNotPrepared);
    // The guard clears the flag on return and on an exception alike, so a failed evaluation does
    // not leave the entry refusing every later call.
    ScopedFlag evaluating(inEvaluation_);
    result = evaluator_->EvaluateInPlace();
}

void TQREvEmbeddedFunction::ResetValue() {
    evaluator_->ResetAggregates();
}

TQREvElement* TQREvEmbeddedFunction::ElementAt(int index) const {
    TQRFiFo* list = evaluator_->FiFo();
    return list != nullptr ? list->At(index) : nullptr;
}

// ---- TQREvEnvironment ----

TQREvEnvironment::TQREvEnvironment() : TStringList(true) {}

TQREvEnvironment::~TQREvEnvironment() {
    Clear();  // the entries' evaluators refer to the dataset list owned here
}

void TQREvEnvironment::DefineEntry(const String& name, const String& expression) {
    const String upperName = UpperCase(name);
    int index = IndexOf(upperName);
    // A line already holding a function is left untouched; a line without one, such as a name read
    // before its DATA, gets the new function.
    if (index >= 0 && EntryFunction(index) != nullptr) return;
    auto function = std::make_unique<TQREvEmbeddedFunction>(expression);
    // Taken before release so the entry can still be compiled once the list owns it.
    TQREvEmbeddedFunction& added = *function;
    if (index >= 0)
        PutObject(index, function.get());
    else
        AddObject(upperName, function.get());
    // Ownership passes only after PutObject or AddObject has returned, so a throw from either
    // still frees the function.
    function.release();  // the list owns its entries
    // Entries added while the environment is compiled are compiled at once, like those compiled by
    // Compile.
    if (IsCompiled()) CompileEntry(added);
}

void TQREvEnvironment::RemoveEntry(const String& name) {
    int index = IndexOf(name);
    // Delete frees the entry, as the list owns its objects; an absent name changes nothing.
    if (index >= 0) Delete(index);
}

TQREvEmbeddedFunction* TQREvEnvironment::EntryFunction(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    // Also nullptr when the line's object is not an embedded function.
    return dynamic_cast<TQREvEmbeddedFunction*>(GetObject(index));
}

TQREvEmbeddedFunction* TQREvEnvironment::FindFunction(const String& name) const {
    // Names match regardless of case because lines are stored upper-cased; an absent name gives
    // index -1 and so nullptr.
    return EntryFunction(IndexOf(UpperCase(name)));
}

void TQREvEnvironment::CompileEntry(TQREvEmbeddedFunction& function) {
    TQREvaluator& evaluator = function.Evaluator();
    // Every entry shares this environment and its dataset list; DataSetList creates an owned list
    // if none was bound.
    evaluator.SetEnvironment(this);
    evaluator.BindDataSets(&DataSetList());
    evaluator.Compile(function.SourceText());
}

void TQREvEnvironment::Compile() {
    // Counted before the entries compile: an entry that refers back to this environment (every
    // entry of the global one does) then finds it prepared instead of preparing it again.
    if (prepareCount_++ > 0) return;
    // Only the call that raises the count from 0 compiles; after Compile, Compile and Release the
    // entries remain compiled.
    for (int i = 0; i < Count(); ++i)
        if (TQREvEmbeddedFunction* function = EntryFunction(i)) CompileEntry(*function);
}

void TQREvEnvironment::Release() {
    // While entries release, their evaluators call Release on the global environment; ignoring
    // those calls keeps them from lowering its count a second time.
    if (releasingEnvironment && this == GetGlobalEnvironment()) return;
    // A Release without a matching Compile is ignored rather than driving the count below zero.
    if (prepareCount_ == 0) return;
    if (--prepareCount_ > 0) return;
    // Held for the whole loop and restored afterwards, so releases made by the entries see it.
    ScopedFlag releasing(releasingEnvironment);
    for (int i = 0; i < Count(); ++i)
        if (TQREvEmbeddedFunction* function = EntryFunction(i)) function->Evaluator().Release();
}

void TQREvEnvironment::BindDataSets(TQRDataSetList* list) {
    // A list created by DataSetList is freed when another list, or nullptr, is bound; binding the
    // owned list again keeps it.
    if (ownedDataSets_ && list != ownedDataSets_.get()) ownedDataSets_.reset();
    dataSets_ = list;
}

TQRDataSetList& TQREvEnvironment::DataSetList() {
    // Created on first use, so callers get a list even when none was bound.
    if (dataSets_ == nullptr) {
        ownedDataSets_ = std::make_unique<TQRDataSetList>();
        dataSets_ = ownedDataSets_.get();
    }
    return *dataSets_;
}

std::unique_ptr<TQREvElement> TQREvEnvironment::EntryElement(const String& name) const {
    if (TQREvEmbeddedFunction* function = FindFunction(name))
        return std::make_unique<TQREvElementWrapper>(*function);
    // An unknown name still compiles; its error message appears when the element is evaluated.
    return std::make_unique<TQREvElementError>(Format(QRExprMessages::UnknownFunction, {name}));
}

TQREvResultRecord TQREvEnvironment::EvaluateEntry(const String& name) const {
    if (TQREvEmbeddedFunction* function = FindFunction(name)) return function->Value();
    return TQREvResultRecord::Error(Format(QRExprMessages::UnknownFunction, {name}));
}

TQREvElement* TQREvEnvironment::FindConstant(const String& name) const {
    TQREvEmbeddedFunction* function = FindFunction(name);
    // For an entry whose text is one constant, element 0 is that constant, which the Assign
    // methods below can change in place.
    return function != nullptr ? function->ElementAt(0) : nullptr;
}

void TQREvEnvironment::AssignStringConstant(TQREvElement* element, const String& text) {
    // Elements of any other class, and nullptr, are ignored; SetText cuts the text to what a
    // result can hold.
    if (auto* string = dynamic_cast<TQREvElementString*>(element)) string->SetText(text);
}

void TQREvEnvironment::AssignIntegerConstant(TQREvElement* element, int value) {
    if (auto* constant = dynamic_cast<TQREvElementConstant*>(element))
        constant->SetValue(TQREvResultRecord::Integer(value));
}

void TQREvEnvironment::AssignConstant(TQREvElement* element, const TQREvResultRecord& value) {
    if (auto* constant = dynamic_cast<TQREvElementConstant*>(element)) {
        constant->SetValue(value);
    } else if (auto* string = dynamic_cast<TQREvElementString*>(element)) {
        // A string element takes only a string value; other kinds leave it unchanged.
        if (value.Kind == rkString) string->SetText(value.Text);
    }
}

std::vector<String> TQREvEnvironment::WriteData() const {
    std::vector<String> expressions;
    expressions.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        TQREvEmbeddedFunction* function = EntryFunction(i);
        // An empty text keeps each expression at its line's index, which ReadData relies on.
        expressions.push_back(function != nullptr ? function->SourceText() : String());
    }
    return expressions;
}

void TQREvEnvironment::ReadData(const std::vector<String>& expressions) {
    // Checked before any change, e.g. 3 names with 2 stored expressions raise "2 expressions for 3
    // names".
    if (expressions.size() != static_cast<size_t>(Count()))
        throw EReadError(Format(L"Stored expressions do not match the names: %d expressions for %d names",
                                {static_cast<int>(expressions.size()), Count()}));
    for (int i = 0; i < Count(); ++i) {
        // Lines already holding a function, such as ones added by DefineEntry, keep their own
        // expression.
        if (EntryFunction(i) != nullptr) continue;
        auto function = std::make_unique<TQREvEmbeddedFunction>(expressions[static_cast<size_t>(i)]);
        TQREvEmbeddedFunction& added = *function;
        PutObject(i, function.release());  // the list owns its entries
        if (IsCompiled()) CompileEntry(added);
    }
}

void TQREvEnvironment::DefineProperties(TFiler& filer) {
    filer.DefineProperty(
        L"DATA",
        [this](TReader& reader) {
            std::vector<String> expressions;
            reader.ReadListBegin();
            while (!reader.EndOfList()) expressions.push_back(reader.ReadString());
            reader.ReadListEnd();
            ReadData(expressions);
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (const String& expression : WriteData()) writer.WriteString(expression);
            writer.WriteListEnd();
        },
        Count() > 0);
}

// ---- the global environment ----

void InitializeExpressionEngine(const String& applicationTitle) {
    if (engineInitialized || shuttingDown) return;
    engineInitialized = true;
    auto environment = std::make_unique<TQREvEnvironment>();
    const TDateTime start = Now();
    // One Now() value feeds both entries, so time and date come from the same instant.
    environment->DefineEntry(L"AppStartTime", QuotedLiteral(TimeToStr(start)));
    environment->DefineEntry(L"AppStartDate", QuotedLiteral(DateToStr(start)));
    environment->DefineEntry(L"AppName", QuotedLiteral(applicationTitle));
    // Published only after all three entries exist.
    globalEnvironment = std::move(environment);
}

TQREvEnvironment* GetGlobalEnvironment() {
    if (shuttingDown) return nullptr;
    // First use initializes with an empty title; a later InitializeExpressionEngine call then
    // changes nothing, so AppName stays empty.
    InitializeExpressionEngine(String());
    return globalEnvironment.get();
}
