/*
 * Evaluates a compiled expression held in prefix order in a TQRFiFo: each element's ComputeValue
 * pulls its own operands by calling NextValue or ValueOf on the same list, so the list's cursor
 * passes an operator's left operand, then its right, and a function's arguments up to their end
 * marker. Operators bring both values to one kind and write the outcome over the left record.
 * Errors travel as rkError results rather than exceptions, and a left operand's error wins over a
 * right one's. Data fields read their dataset's field, and functions gather arguments into records
 * they keep between evaluations.
 */
#include "report/expressions/QREvElements.h"

#include <cmath>
#include <cstdint>

#include "framework/rtl/Format.h"

namespace {

// Shared by an operator whose operand is missing and by a function whose arguments run past the
// end of the list before their end marker.
const wchar_t* const IncompleteExpression = L"Incomplete expression";

}  // namespace

// Elements that compute no value of their own yield an error with an empty message; the argument
// end marker does so when it is evaluated as an operand.
void TQREvElement::ComputeValue(TQRFiFo&, TQREvResultRecord& result) {
    result.SetError(L"");
}

// ---- TQRFiFo ----

void TQRFiFo::Put(std::unique_ptr<TQREvElement> element) {
    elements_.push_back(std::move(element));
}

void TQRFiFo::Clear() {
    // The cursor returns to the start as well, so a refilled list is read from its first element.
    elements_.clear();
    cursor_ = 0;
}

TQREvElement* TQRFiFo::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return elements_[static_cast<size_t>(index)].get();
}

void TQRFiFo::MissingOperand(TQREvResultRecord& result) {
    result.SetError(IncompleteExpression);
}

void TQRFiFo::NestedTooDeeply(TQREvResultRecord& result) {
    result.SetError(QRExprMessages::NestedTooDeeply);
}

// ---- operators ----

namespace {

const wchar_t* KindName(TQREvResultKind kind) {
    // Integers and floats share one name, so messages read "numeric" for both.
    switch (kind) {
    case rkInteger:
    case rkFloat: return L"numeric";
    case rkString: return L"string";
    case rkBoolean: return L"boolean";
    case rkError: break;
    }
    return L"error";
}

const wchar_t* OperatorText(TQREvOperatorCode code) {
    // Comparisons appear as symbols and arithmetic as verbs, to fit the two message forms below,
    // e.g. "Operator < is not compatible with boolean expressions" and "Cannot subtract string
    // expressions".
    switch (code) {
    case ocLess: return L"<";
    case ocLessEqual: return L"<=";
    case ocGreater: return L">";
    case ocGreaterEqual: return L">=";
    case ocEqual: return L"=";
    case ocNotEqual: return L"<>";
    case ocAdd: return L"add";
    case ocSubtract: return L"subtract";
    case ocMultiply: return L"multiply";
    case ocDivide: return L"divide";
    case ocOr: return L"OR";
    case ocAnd: return L"AND";
    }
    return L"";
}

// Failures are rare. Kept out of line, they leave the arithmetic of every operator a small frame.
[[gnu::cold, gnu::noinline]] void Fail(const wchar_t* message, TQREvResultRecord& result) {
    result.SetError(message);
}

[[gnu::cold, gnu::noinline]] void NotCompatible(TQREvOperatorCode code, TQREvResultKind kind,
                                                TQREvResultRecord& result) {
    result.SetError(
        Format(L"Operator %s is not compatible with %s expressions", {OperatorText(code), KindName(kind)}));
}

[[gnu::cold, gnu::noinline]] void CannotDo(TQREvOperatorCode code, TQREvResultKind kind,
                                           TQREvResultRecord& result) {
    result.SetError(Format(L"Cannot %s %s expressions", {OperatorText(code), KindName(kind)}));
}

void Overflow(TQREvResultRecord& result) {
    Fail(QRExprMessages::IntegerOverflow, result);
}

void DivideByZero(TQREvResultRecord& result) {
    Fail(L"Cannot divide by 0", result);
}

// A pair of different kinds that are not both numbers is compared or joined as text.
void UnifyOperands(TQREvResultRecord& left, TQREvResultRecord& right) {
    // Errors are left for ApplyOther to pass on, and equal kinds need nothing; a string against
    // the integer 3 turns the 3 into its text through ResultAsText, so the pair is then compared
    // or joined as strings.
    if (left.IsError() || right.IsError() || left.Kind == right.Kind) return;
    if (left.Kind != rkString) left.SetString(ResultAsText(left));
    if (right.Kind != rkString) right.SetString(ResultAsText(right));
}

// The comparison's outcome for a pair of ordered values.
template <typename T>
bool Compares(TQREvOperatorCode code, const T& a, const T& b) {
    switch (code) {
    case ocLess: return a < b;
    case ocLessEqual: return a <= b;
    case ocGreater: return a > b;
    case ocGreaterEqual: return a >= b;
    case ocEqual: return a == b;
    case ocNotEqual: return a != b;
    default: break;
    }
    return false;
}

bool IsComparison(TQREvOperatorCode code) {
    // Relies on the six comparison codes being declared first in TQREvOperatorCode; a code
    // declared before ocNotEqual would be taken for a comparison.
    return code <= ocNotEqual;
}

// Sums, differences and products of two 32-bit integers are exact in 64 bits; a result outside
// the 32-bit range is an error value.
void CheckedInteger(Int64 value, TQREvResultRecord& result) {
    // E.g. 2147483647 + 1 = 2147483648 in Int64 exceeds INT32_MAX and becomes the IntegerOverflow
    // error.
    if (value < INT32_MIN || value > INT32_MAX)
        Overflow(result);
    else
        result.SetInteger(static_cast<std::int32_t>(value));
}

void ApplyInteger(TQREvOperatorCode code, int a, int b, TQREvResultRecord& result) {
    if (IsComparison(code)) {
        result.SetBoolean(Compares(code, a, b));
        return;
    }
    switch (code) {
    case ocAdd: return CheckedInteger(Int64{a} + b, result);
    case ocSubtract: return CheckedInteger(Int64{a} - b, result);
    case ocMultiply: return CheckedInteger(Int64{a} * b, result);
    case ocDivide:
        if (b == 0) return DivideByZero(result);
        // Integer division gives a float: 7 / 2 yields 3.5, not 3.
        return result.SetFloat(static_cast<double>(a) / b);
    // On integers OR and AND work bit by bit: 6 OR 3 gives 7, 6 AND 3 gives 2.
    case ocOr: return result.SetInteger(a | b);
    case ocAnd: return result.SetInteger(a & b);
    default: break;
    }
    Fail(L"", result);
}

// A float that left the double range is an error value, as an integer that leaves its range is.
void FiniteFloat(double value, TQREvResultRecord& result) {
    // E.g. 1e308 * 10 overflows to infinity and becomes the FloatOverflow error; NaN fails the
    // test as well.
    if (std::isfinite(value))
        result.SetFloat(value);
    else
        Fail(QRExprMessages::FloatOverflow, result);
}

void ApplyFloat(TQREvOperatorCode code, double a, double b, TQREvResultRecord& result) {
    if (IsComparison(code)) {
        result.SetBoolean(Compares(code, a, b));
        return;
    }
    switch (code) {
    case ocAdd: return FiniteFloat(a + b, result);
    case ocSubtract: return FiniteFloat(a - b, result);
    case ocMultiply: return FiniteFloat(a * b, result);
    case ocDivide:
        // A divisor of -0.0 also compares equal to 0.0, so it too gives the divide-by-zero error
        // instead of an infinity.
        if (b == 0.0) return DivideByZero(result);
        return FiniteFloat(a / b, result);
    default: break;
    }
    // OR and AND end here, so once a float is involved (3 OR 2.5) they are errors, although 3 OR 2
    // is not.
    NotCompatible(code, rkFloat, result);
}

// The left operand is the result's own text.
void ApplyString(TQREvOperatorCode code, const String& right, TQREvResultRecord& result) {
    // std::wstring compares by code unit: the ordinal, case-sensitive order.
    if (IsComparison(code)) {
        result.SetBoolean(Compares(code, result.Text, right));
        return;
    }
    switch (code) {
    case ocAdd:
        // Appending at most QRMaxResultText characters and then cutting back keeps the text within
        // QRMaxResultText whatever the lengths of the two operands.
        result.Text.append(right, 0, static_cast<size_t>(QRMaxResultText));
        if (result.Text.size() > static_cast<size_t>(QRMaxResultText)) result.Text.resize(QRMaxResultText);
        return;
    case ocOr:
    case ocAnd: NotCompatible(code, rkString, result); return;
    default: break;
    }
    CannotDo(code, rkString, result);
}

void ApplyBoolean(TQREvOperatorCode code, bool a, bool b, TQREvResultRecord& result) {
    // Both operands were already computed by the caller, so OR and AND never skip the right one;
    // the cursor has to pass its elements anyway.
    switch (code) {
    case ocEqual: return result.SetBoolean(a == b);
    case ocNotEqual: return result.SetBoolean(a != b);
    case ocOr: return result.SetBoolean(a || b);
    case ocAnd: return result.SetBoolean(a && b);
    case ocLess:
    case ocLessEqual:
    case ocGreater:
    // Booleans have no order, so only = and <> compare them.
    case ocGreaterEqual: NotCompatible(code, rkBoolean, result); return;
    default: break;
    }
    CannotDo(code, rkBoolean, result);
}

// Everything but two numbers: errors, texts, booleans and pairs of different kinds. Out of line,
// so that the numbers' path does not carry the frame of the text conversions.
[[gnu::noinline]] void ApplyOther(TQREvOperatorCode code, TQREvResultRecord& left, TQREvResultRecord& right) {
    UnifyOperands(left, right);
    // A left error is kept as it is, so the first error in reading order is reported; a right
    // error replaces the left value.
    if (left.IsError()) return;
    if (right.IsError()) {
        left = right;
        return;
    }
    switch (left.Kind) {
    case rkInteger: return ApplyInteger(code, left.IntValue, right.IntValue, left);
    case rkFloat: return ApplyFloat(code, left.FloatValue, right.FloatValue, left);
    case rkString: return ApplyString(code, right.Text, left);
    case rkBoolean: return ApplyBoolean(code, left.BoolValue, right.BoolValue, left);
    case rkError: break;
    }
}

}  // namespace

// Two numbers are by far the most frequent operands; their path touches no text. Integers meeting
// floats become floats.
void TQREvElementOperator::Apply(TQREvOperatorCode code, TQREvResultRecord& left, TQREvResultRecord& right) {
    // E.g. integer 1 plus float 2.5 goes through AsDouble on both sides and gives the float 3.5.
    if (left.Kind == rkInteger && right.Kind == rkInteger)
        ApplyInteger(code, left.IntValue, right.IntValue, left);
    else if (left.IsNumeric() && right.IsNumeric())
        ApplyFloat(code, left.AsDouble(), right.AsDouble(), left);
    else
        ApplyOther(code, left, right);
}

void TQREvElementOperator::ComputeValue(TQRFiFo& list, TQREvResultRecord& result) {
    // Prefix order puts the left operand's elements first, so it must be read before the right;
    // right_ keeps its storage from one evaluation to the next.
    list.NextValue(result);
    list.NextValue(right_);
    Apply(code_, result, right_);
}

void TQREvElementNot::ComputeValue(TQRFiFo& list, TQREvResultRecord& result) {
    list.NextValue(result);
    // Any non-boolean, an error included, gives "Invalid use of NOT", so an operand's own error
    // message is replaced here.
    if (result.Kind != rkBoolean)
        result.SetError(L"Invalid use of NOT");
    else
        result.BoolValue = !result.BoolValue;
}

// ---- data fields ----

void TQREvElementDataField::ComputeValue(TQRFiFo&, TQREvResultRecord& result) {
    // When the dataset uses default fields, the field is looked up again by index on every
    // evaluation; otherwise the field given at construction is kept.
    if (dataSet_.DefaultFields()) field_ = dataSet_.FieldAt(fieldIndex_);
    // A missing field yields an error with an empty message.
    if (field_ == nullptr) return result.SetError(L"");
    switch (field_->Kind()) {
    case TQRFieldKind::Text: return result.SetString(field_->AsString());
    case TQRFieldKind::Integer: {
        Int64 value = field_->AsInteger();
        // Integer fields are read as 64 bits but results hold 32, so a larger value is the same
        // overflow error as in arithmetic.
        if (value < INT32_MIN || value > INT32_MAX) return Overflow(result);
        return result.SetInteger(static_cast<std::int32_t>(value));
    }
    case TQRFieldKind::Float: return result.SetFloat(field_->AsFloat());
    case TQRFieldKind::Boolean: return result.SetBoolean(field_->AsBoolean());
    // Dates and times become their display text, so they compare and join as strings.
    case TQRFieldKind::DateTime: return result.SetString(field_->DisplayText());
    case TQRFieldKind::Other: break;
    }
    result.SetError(Format(L"Field %s is of unknown type", {field_->FieldName()}));
}

// ---- functions ----

void TQREvElementFunction::ComputeValue(TQRFiFo& list, TQREvResultRecord& result) {
    argCount_ = 0;
    for (;;) {
        // Each argument goes through ValueOf, which may pull further elements for nested operators
        // or functions, so the loop stops only at the marker closing this function's own
        // arguments.
        TQREvElement* element = list.Next();
        if (element == nullptr) {
            // The count is cleared so ArgCount does not report the arguments of an abandoned call.
            argCount_ = 0;
            return result.SetError(IncompleteExpression);
        }
        if (element->IsArgumentEnd()) break;
        // args_ grows only when a call has more arguments than any earlier one; existing records
        // are overwritten in place.
        if (static_cast<size_t>(argCount_) == args_.size()) args_.emplace_back();
        list.ValueOf(*element, args_[static_cast<size_t>(argCount_)]);
        ++argCount_;
    }
    // Accumulation happens only when the list is evaluated for aggregation, and always before
    // ComputeResult.
    if (list.Aggregate()) AccumulateValue();
    result = ComputeResult();
    // Clearing the count here limits ArgCount and Arg to the span of AccumulateValue and
    // ComputeResult.
    argCount_ = 0;
}

TQREvResultRecord TQREvElementFunction::ComputeResult() {
    // Functions that do not override ComputeResult give an error with an empty message.
    return TQREvResultRecord::Error(L"");
}
