/*
 * Compiles an expression text, by recursive splitting, into a list of elements in prefix order (an
 * operator element, then its left operand, then its right), and evaluates that list. Three levels,
 * comparison, sum and product, each look for their first operator outside brackets and quotes.
 * Factors handle literals, signs, NOT, brackets, calls and names. A Nesting guard counts the
 * recursive steps that nest and aborts the whole compilation past QRMaxExpressionNesting. Names
 * resolve first to fields of the bound datasets, then to the evaluator's environment, then to the
 * global one.
 */
#include "report/expressions/QREvaluator.h"

#include <cmath>

#include <cwctype>
#include <optional>

#include "framework/rtl/FloatFormat.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/FormatSettings.h"
#include "framework/rtl/StringUtils.h"
#include "report/expressions/QREvEnvironment.h"
#include "report/expressions/QRLibrary.h"

namespace {

// Arguments are split at this comma whatever decimal separator the locale uses.
constexpr wchar_t ListSeparator = L',';

// Raised inside the compiler only; Compile turns it into one error element.
struct NestingTooDeep {};

// Quote, bracket and bracketed-name state while scanning a text from its start.
struct ScanState {
    int depth = 0;
    bool quoted = false;
    bool bracketed = false;

    // Takes one character; true when that character stands at depth 0, outside quotes and
    // bracketed names, where operators and separators count.
    bool Step(wchar_t c) {
        // Quotes and brackets never count themselves. A quote inside [ ] is part of the name, and
        // brackets inside quotes are text, so in "'a,b'" the comma does not stand at depth 0.
        switch (c) {
        case L'\'':
            if (!bracketed) quoted = !quoted;
            return false;
        case L'(':
            if (!quoted && !bracketed) ++depth;
            return false;
        case L')':
            if (!quoted && !bracketed) --depth;
            return false;
        case L'[':
            if (!quoted) bracketed = true;
            return false;
        case L']':
            if (!quoted) bracketed = false;
            return false;
        default: return depth == 0 && !quoted && !bracketed;
        }
    }
};

struct OperatorMatch {
    size_t position;
    size_t length;
    TQREvOperatorCode code;
};

using MatchFunction = std::optional<OperatorMatch> (*)(std::wstring_view text, size_t i);

// The first operator of a level, looked for from the second to the last-but-one character.
std::optional<OperatorMatch> FindOperator(std::wstring_view text, MatchFunction match) {
    ScanState state;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // Position 0 is still stepped, to keep the state, but never matched, and the loop bound
        // leaves out the last character. So in "-3" the sign is never an operator.
        if (!state.Step(text[i]) || i == 0) continue;
        if (auto found = match(text, i)) return found;
    }
    return std::nullopt;
}

bool FollowedByWord(std::wstring_view text, size_t i, std::wstring_view word) {
    // Example: "6 or 3" at i = 1 compares "or" at positions 2 and 3 and needs a space at 4. Case
    // is folded with towlower, so the word passed in must be lower case.
    if (i + word.size() + 1 >= text.size()) return false;  // room for the word and a space
    for (size_t k = 0; k < word.size(); ++k)
        if (static_cast<wchar_t>(std::towlower(text[i + 1 + k])) != word[k]) return false;
    return text[i + 1 + word.size()] == L' ';
}

std::optional<OperatorMatch> MatchComparison(std::wstring_view text, size_t i) {
    wchar_t next = text[i + 1];
    switch (text[i]) {
    case L'<':
        // Two-character operators are tried before their one-character prefix; the returned length
        // tells the caller where the right part begins.
        if (next == L'>') return OperatorMatch{i, 2, ocNotEqual};
        if (next == L'=') return OperatorMatch{i, 2, ocLessEqual};
        return OperatorMatch{i, 1, ocLess};
    case L'=': return OperatorMatch{i, 1, ocEqual};
    case L'>':
        if (next == L'=') return OperatorMatch{i, 2, ocGreaterEqual};
        return OperatorMatch{i, 1, ocGreater};
    default: return std::nullopt;
    }
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// True when the word "and", "or" or "not" (any case) ends just before position end, as a word.
bool EndsWithKeyword(std::wstring_view text, size_t end) {
    size_t begin = end;
    while (begin > 0 && end - begin < 4 && IsAsciiLetter(text[begin - 1])) --begin;
    // Example: in "Band-1" the run "Band" starts the text, is four letters and no keyword, so the
    // "-" subtracts; in "xband-1" a letter precedes the run and the test fails here.
    if (begin > 0 && text[begin - 1] > L' ') return false;  // a longer word, or glued to a name
    wchar_t word[4] = {};
    for (size_t k = begin; k < end; ++k) word[k - begin] = static_cast<wchar_t>(std::towlower(text[k]));
    const std::wstring_view found(word, end - begin);
    return found == L"and" || found == L"or" || found == L"not";
}

// A "+" or "-" with nothing but blanks, another operator or a logical keyword before it is a
// sign ("1 + -2", "IF(x, -1, 1)", "2 * -3", "a and -1"), not an operator.
bool FollowsOperand(std::wstring_view text, size_t i) {
    while (i > 0 && text[i - 1] <= L' ') --i;
    // Only blanks before it: the start of the text, or of an argument such as " -1" in IF(x, -1,
    // 1).
    if (i == 0) return false;
    // In "5--2" the first "-" follows the 5 and subtracts; the second follows "-" and stays with
    // the 2, giving 5 - (0 - 2) = 7.
    if (std::wstring_view(L"+-*/<>=").find(text[i - 1]) != std::wstring_view::npos) return false;
    return !EndsWithKeyword(text, i);
}

std::optional<OperatorMatch> MatchSum(std::wstring_view text, size_t i) {
    switch (text[i]) {
    case L'+':
        if (!FollowsOperand(text, i)) return std::nullopt;
        return OperatorMatch{i, 1, ocAdd};
    case L'-':
        // A sign inside an exponent is not told apart: "1E-3" splits into 1E and 3, and 1E then
        // compiles as an illegal constant.
        if (!FollowsOperand(text, i)) return std::nullopt;
        return OperatorMatch{i, 1, ocSubtract};
    case L' ':
        // OR sits at the sum level and AND at the product level below it, so "a or b and c" reads
        // as a or (b and c).
        if (FollowedByWord(text, i, L"or")) return OperatorMatch{i, 3, ocOr};
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<OperatorMatch> MatchProduct(std::wstring_view text, size_t i) {
    switch (text[i]) {
    case L'*': return OperatorMatch{i, 1, ocMultiply};
    case L'/': return OperatorMatch{i, 1, ocDivide};
    case L' ':
        if (FollowedByWord(text, i, L"and")) return OperatorMatch{i, 4, ocAnd};
        return std::nullopt;
    default: return std::nullopt;
    }
}

TQREvOperatorCode Exchanged(TQREvOperatorCode code) {
    switch (code) {
    // Each operator maps to its inverse; comparisons and logic keep their code.
    case ocAdd: return ocSubtract;
    case ocSubtract: return ocAdd;
    case ocMultiply: return ocDivide;
    case ocDivide: return ocMultiply;
    default: return code;
    }
}

std::wstring_view TrimView(std::wstring_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] <= L' ') ++begin;
    while (end > begin && text[end - 1] <= L' ') --end;
    return text.substr(begin, end - begin);
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// NOT is an operator only as a whole word: NOTES is a name.
bool StartsWithNot(std::wstring_view text) {
    // "not(1 = 1)" and "not x" start with NOT; "NOTES" and "not_x" are names.
    if (text.size() < 3) return false;
    for (size_t k = 0; k < 3; ++k)
        if (static_cast<wchar_t>(std::towlower(text[k])) != L"not"[k]) return false;
    if (text.size() == 3) return true;
    wchar_t next = text[3];
    return !(std::iswalnum(next) || next == L'_');
}

// Digits, an optional fraction and an optional exponent: "12", "1.5", "1.5E+3".
bool IsWellFormedNumber(std::wstring_view text) {
    // Used only after conversion has failed, to tell a number too large to read from a malformed
    // one: "1E400" passes, while "1.2.3" and "1E" fail.
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i < text.size() && text[i] == L'.') {
        ++i;
        digits();
    }
    if (i < text.size() && (text[i] == L'E' || text[i] == L'e')) {
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
        if (!digits()) return false;
    }
    return i == text.size();
}

bool IsNumberTail(wchar_t c) {
    return IsDigit(c) || c == L'+' || c == L'-' || c == L'.' || c == L'E' || c == L'e';
}

// Position of the next list separator at depth 0 from "from"; the last character never
// separates. npos when there is none.
size_t NextArgumentBreak(std::wstring_view text, size_t from) {
    // A fresh state is enough because each search starts just after a separator, which lies at
    // depth 0 outside quotes.
    ScanState state;
    for (size_t i = from; i + 1 < text.size(); ++i) {
        if (state.Step(text[i]) && text[i] == ListSeparator) return i;
    }
    return std::wstring_view::npos;
}

bool IsErrorElement(const TQREvElement* element) {
    // An environment that answers with an error element is treated like one that has no entry.
    return dynamic_cast<const TQREvElementError*>(element) != nullptr;
}

}  // namespace

class TQREvaluator::Nesting {
public:
    explicit Nesting(TQREvaluator& evaluator) : evaluator_(evaluator) {
        // The check comes before the increment, so levels 1 to QRMaxExpressionNesting pass and the
        // next one throws. The destructor undoes each level as the recursion returns or unwinds.
        if (evaluator_.nesting_ >= QRMaxExpressionNesting) throw NestingTooDeep{};
        ++evaluator_.nesting_;
    }
    ~Nesting() { --evaluator_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    TQREvaluator& evaluator_;
};

TQREvaluator::TQREvaluator() = default;

TQREvaluator::~TQREvaluator() {
    Release();
}

// ---- life cycle ----

void TQREvaluator::Compile(const String& expression) {
    // Release runs first, so each global Compile is matched by one global Release; Release calls
    // the global Release only while compiled_ is set.
    Release();
    if (TQREvEnvironment* global = GetGlobalEnvironment()) global->Compile();
    // Set before compiling so that a text full of mistakes still evaluates: its errors live in the
    // list as elements.
    compiled_ = true;
    fifo_ = std::make_unique<TQRFiFo>();
    nesting_ = 0;
    try {
        // An empty expression compiles as "' '", the one-space string.
        CompileComparison(expression.empty() ? std::wstring_view(L"' '") : std::wstring_view(expression));
    } catch (const NestingTooDeep&) {
        // The partly built list is dropped as a whole, so the result is the single NestedTooDeeply
        // error even when the deep part sat inside a function argument.
        fifo_->Clear();
        nesting_ = 0;
        AppendError(QRExprMessages::NestedTooDeeply);
    }
}

void TQREvaluator::Release() {
    if (!compiled_) return;
    fifo_.reset();
    compiled_ = false;
    if (TQREvEnvironment* global = GetGlobalEnvironment()) global->Release();
}

TQREvResultRecord TQREvaluator::Evaluate() {
    return EvaluateInPlace();
}

const TQREvResultRecord& TQREvaluator::EvaluateInPlace() {
    if (!compiled_) throw Exception(QRExprMessages::EvaluatorNotPrepared);
    // Each evaluation rewinds the list and reads it again from its first element.
    fifo_->Start();
    // An empty list evaluates to an error with an empty message.
    if (fifo_->Count() == 0) {
        result_.SetError(L"");
        return result_;
    }
    fifo_->NextValue(result_);
    // Functions and aggregates may carry a float past the double range too.
    if (result_.Kind == rkFloat && !std::isfinite(result_.FloatValue)) result_.SetError(QRExprMessages::FloatOverflow);
    return result_;
}

void TQREvaluator::Accumulate() {
    if (!compiled_) throw Exception(QRExprMessages::EvaluatorNotPrepared);
    struct FlagScope {
        TQRFiFo& list;
        ~FlagScope() { list.SetAggregate(false); }
    } scope{*fifo_};
    fifo_->SetAggregate(true);
    EvaluateInPlace();
}

bool TQREvaluator::HasAggregates() const {
    if (!fifo_) return false;
    for (int i = 0; i < fifo_->Count(); ++i)
        if (fifo_->At(i)->IsAggregate()) return true;
    return false;
}

void TQREvaluator::ResetAggregates() {
    if (!fifo_) return;
    for (int i = 0; i < fifo_->Count(); ++i) fifo_->At(i)->ResetValue();
}

TQREvResultRecord TQREvaluator::CalculateOnce(const String& expression) {
    Compile(expression);
    TQREvResultRecord result = Evaluate();
    Release();
    return result;
}

void TQREvaluator::BindDataSets(TQRDataSetList* list) {
    // Binding another list frees an owned one. Binding nullptr frees it too, and DataSetList then
    // makes a fresh empty list.
    if (ownedDataSets_ && list != ownedDataSets_.get()) ownedDataSets_.reset();
    dataSets_ = list;
}

TQRDataSetList& TQREvaluator::DataSetList() {
    // The owned list is made lazily and stays bound until another list is bound.
    if (dataSets_ == nullptr) {
        ownedDataSets_ = std::make_unique<TQRDataSetList>();
        dataSets_ = ownedDataSets_.get();
    }
    return *dataSets_;
}

void TQREvaluator::Append(std::unique_ptr<TQREvElement> element) {
    fifo_->Put(std::move(element));
}

void TQREvaluator::AppendError(const String& message) {
    Append(std::make_unique<TQREvElementError>(message));
}

// ---- the three operator levels ----

void TQREvaluator::CompileComparison(std::wstring_view text) {
    // Only the first comparison splits, and both sides are sums, so "1 < 2 and 3" is 1 < (2 and
    // 3); a comparison left in a side is not split again.
    auto found = FindOperator(text, MatchComparison);
    if (!found) {
        CompileSum(text, false);
        return;
    }
    Nesting nesting(*this);
    Append(std::make_unique<TQREvElementOperator>(found->code));
    CompileSum(text.substr(0, found->position), false);
    CompileSum(text.substr(found->position + found->length), false);
}

// "exchanged": the text is read with "+" and "-" swapped at depth 0 (the right part of a "-").
// A sign at the very start of the text is a sign, not an operator, and is never swapped.
void TQREvaluator::CompileSum(std::wstring_view text, bool exchanged) {
    // Example: "10 - 4 + 3" splits at "-". The right part " 4 + 3" is read exchanged, so its "+"
    // becomes "-", and the elements give 10 - (4 - 3) = 9.
    auto found = FindOperator(text, MatchSum);
    if (!found) {
        CompileProduct(text, false);
        return;
    }
    TQREvOperatorCode code = exchanged ? Exchanged(found->code) : found->code;
    Nesting nesting(*this);
    Append(std::make_unique<TQREvElementOperator>(code));
    CompileProduct(text.substr(0, found->position), false);
    // After a "-", including one swapped in, the reading of the right part flips: "10 - 4 - 3"
    // becomes 10 - (4 + 3) = 3.
    CompileSum(text.substr(found->position + found->length),
               code == ocSubtract ? !exchanged : exchanged);
}

void TQREvaluator::CompileProduct(std::wstring_view text, bool exchanged) {
    auto found = FindOperator(text, MatchProduct);
    if (!found) {
        CompileFactor(text);
        return;
    }
    TQREvOperatorCode code = exchanged ? Exchanged(found->code) : found->code;
    Nesting nesting(*this);
    Append(std::make_unique<TQREvElementOperator>(code));
    CompileFactor(text.substr(0, found->position));
    // Same scheme for "*" and "/": "12 / 2 * 3" becomes 12 / (2 / 3) = 18.
    CompileProduct(text.substr(found->position + found->length),
                   code == ocDivide ? !exchanged : exchanged);
}

// ---- factors ----

void TQREvaluator::CompileFactor(std::wstring_view text) {
    text = TrimView(text);
    // NOT is tested before the empty check and applies to the sum that follows it.
    if (StartsWithNot(text)) {
        Nesting nesting(*this);
        Append(std::make_unique<TQREvElementNot>());
        CompileSum(text.substr(3), false);
        return;
    }
    // A missing operand, as in "1 + ", leaves an empty factor; the message then ends after the
    // colon.
    if (text.empty()) {
        AppendError(Format(QRExprMessages::ErrorInExpression, {L""}));
        return;
    }
    const wchar_t first = text.front();
    const wchar_t last = text.back();
    // inner drops the first and last character and serves quotes, brackets and bracketed names.
    const std::wstring_view inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::wstring_view();
    if (first == L'\'') {
        // The size check matters for a lone "'", whose first and last character are the same
        // quote.
        if (text.size() >= 2 && last == L'\'')
            Append(std::make_unique<TQREvElementString>(inner));
        else
            AppendError(Format(L"Missing %s", {L"'"}));
    } else if (first == L'(') {
        if (last == L')') {
            Nesting nesting(*this);
            CompileComparison(inner);
        } else {
            AppendError(Format(L"Missing %s", {L")"}));
        }
    } else if (first == L'+') {
        // A leading "+" is dropped: "+4" compiles as 4.
        Nesting nesting(*this);
        CompileFactor(text.substr(1));
    } else if (first == L'-') {
        if (text.size() == 1) {
            // "0-" reads as a float literal, fails conversion and is not well formed, so it gives
            // the illegal-constant error naming "0-".
            CompileNumber(L"0-");  // what "0-" compiles to: an illegal numeric constant
            return;
        }
        // -x is 0 - x: the rest is the right part of a subtraction.
        Nesting nesting(*this);
        Append(std::make_unique<TQREvElementOperator>(ocSubtract));
        // Elements are operator, constant 0, then the operand: "-(2 * 3)" evaluates 0 - 6 = -6.
        Append(std::make_unique<TQREvElementConstant>(TQREvResultRecord::Integer(0)));
        CompileSum(text.substr(1), true);
    } else if (IsDigit(first)) {
        CompileNumber(text);
    } else if (IsAsciiLetter(first)) {
        CompileIdentifier(text);
    } else if (first == L'[') {
        if (last == L']')
            CompileName(String(inner));
        else
            AppendError(Format(L"Missing %s", {L"]"}));
    } else {
        // Any other first character, as in "#1", puts the whole factor into the message.
        AppendError(Format(QRExprMessages::ErrorInExpression, {String(text)}));
    }
}

// Only the first 255 characters are read; a longer literal is not consumed and is an error
// rather than a different number.
void TQREvaluator::CompileNumber(std::wstring_view text) {
    // Only 255 characters are read, but the check below compares against the whole text. A longer
    // literal therefore fails, and its message quotes the first 255 characters.
    const String literal(text.substr(0, QRMaxResultText));
    size_t i = 0;
    while (i < literal.size() && IsDigit(literal[i])) ++i;
    bool isFloat = false;
    // Any character after the leading digits that may belong to a fraction or exponent marks a
    // float. Signs count, so "1E4" and "0-" both get here, while "12abc" stops at "a".
    while (i < literal.size() && IsNumberTail(literal[i])) {
        isFloat = true;
        ++i;
    }
    auto appendIllegal = [&] { AppendError(Format(L"Illegal character in numeric contant \"%s\"", {literal})); };
    // Scanning stopped before the end: "12abc" stops at index 2 and the whole literal is reported.
    if (i < text.size()) {
        appendIllegal();
        return;
    }
    int intValue = 0;
    // A digits-only literal outside int32 fails here and is read as a float: "2147483648" gives
    // 2147483648.0.
    if (!isFloat && TryStrToInt(literal, intValue)) {
        Append(std::make_unique<TQREvElementConstant>(TQREvResultRecord::Integer(intValue)));
        return;
    }
    // Literals always use "."; the conversion wants the locale's separator.
    String localized = literal;
    for (wchar_t& c : localized)
        if (c == L'.') c = DefaultFormatSettings().DecimalSeparator;
    double floatValue = 0.0;
    if (TryStrToFloat(localized, floatValue))
        Append(std::make_unique<TQREvElementConstant>(TQREvResultRecord::Float(floatValue)));
    else if (IsWellFormedNumber(literal))
        AppendError(QRExprMessages::FloatOverflow);  // a number, but beyond the double range
    else
        appendIllegal();
}

void TQREvaluator::CompileIdentifier(std::wstring_view text) {
    // Only the first "(" matters. A text ending in ")" is a call whose arguments are everything
    // between that "(" and the last character.
    const size_t open = text.find(L'(');
    if (open == std::wstring_view::npos) {
        CompileCall(String(text), String(), false);
    } else if (text.back() == L')') {
        CompileCall(String(text.substr(0, open)), String(text.substr(open + 1, text.size() - open - 2)),
                    true);
    } else {
        // With no closing bracket, the call gets an empty name and the rest as its arguments.
        // "IF(1" thus compiles to the library's element for "", which the tests show as "Unknown
        // function : ".
        CompileCall(String(), String(text.substr(open + 1)), true);
    }
}

// ---- calls and names ----

void TQREvaluator::CompileCall(const String& name, const String& arguments, bool hasArguments) {
    // Functions are looked up in upper case; a plain name keeps its own spelling for the name
    // lookup.
    const String upperName = UpperCase(name);
    TQRFunctionLibrary& library = GetFunctionLibrary();
    if (library.FindEntry(upperName) == nullptr) {
        // An unregistered name with brackets gets the library's element alone: its arguments are
        // not compiled and no ArgumentEnd follows.
        if (hasArguments)
            Append(library.CreateFunction(upperName));
        else
            CompileName(name);
        return;
    }
    // A registered function is followed by its argument expressions and an ArgumentEnd marker,
    // even when it is written without brackets.
    Append(library.CreateFunction(upperName));
    if (hasArguments) CompileArguments(arguments);
    Append(std::make_unique<TQREvElementArgumentEnd>());
}

void TQREvaluator::CompileArguments(const String& arguments) {
    // One nesting level covers the argument list as a whole, however many arguments it has.
    Nesting nesting(*this);
    const std::wstring_view text(arguments);
    size_t start = 0;
    for (;;) {
        const size_t separator = NextArgumentBreak(text, start);
        const std::wstring_view piece = text.substr(start, separator == std::wstring_view::npos
                                                               ? std::wstring_view::npos
                                                               : separator - start);
        // Empty pieces, as from ",," or a leading comma, add no element. Each other piece compiles
        // as a full comparison.
        if (!piece.empty()) CompileComparison(piece);
        if (separator == std::wstring_view::npos) break;
        start = separator + 1;
    }
}

void TQREvaluator::CompileName(const String& name) {
    // Without bound datasets, every name goes to the environments.
    if (dataSets_ == nullptr) {
        CompileEnvironmentName(name);
        return;
    }
    const size_t dot = name.find(L'.');
    // Only the first "." splits: "orders.name" looks for field NAME in dataset ORDERS.
    const bool qualified = dot != String::npos;
    const String dataSetName = qualified ? UpperCase(name.substr(0, dot)) : String();
    const String fieldName = UpperCase(qualified ? name.substr(dot + 1) : name);
    // Datasets are searched in list order and fields by index, so an unqualified name takes the
    // first match. The element keeps the dataset, the index and the field.
    for (TQRDataSet* dataSet : *dataSets_) {
        if (dataSet == nullptr) continue;
        if (qualified && !SameText(dataSet->Name(), dataSetName)) continue;
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TQRField* field = dataSet->FieldAt(i);
            if (field != nullptr && SameText(field->FieldName(), fieldName)) {
                Append(std::make_unique<TQREvElementDataField>(*dataSet, i, *field));
                return;
            }
        }
        // If the named dataset lacks the field, "Customers.Total" goes whole to the environments.
        if (qualified) break;  // only the dataset of that name is searched
    }
    CompileEnvironmentName(name);
}

void TQREvaluator::CompileEnvironmentName(const String& name) {
    std::unique_ptr<TQREvElement> element;
    if (environment_ != nullptr) element = environment_->EntryElement(name);
    // The evaluator's environment is asked first. A missing or error element falls through to the
    // global environment, whose answer is used as it is; with no global environment the name
    // becomes an Unknown function error.
    if (element == nullptr || IsErrorElement(element.get())) {
        if (TQREvEnvironment* global = GetGlobalEnvironment())
            element = global->EntryElement(name);
        else
            element = std::make_unique<TQREvElementError>(Format(QRExprMessages::UnknownFunction, {name}));
    }
    Append(std::move(element));
}
