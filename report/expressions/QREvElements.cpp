#include "report/expressions/QREvElements.h"

#include <cmath>

#include "framework/rtl/Format.h"
#include "framework/rtl/Numeric.h"

namespace {

// Nesting of ValueOf calls in progress. The engine runs on one thread.
int evaluationDepth = 0;

class DepthGuard {
public:
    DepthGuard() { ++evaluationDepth; }
    ~DepthGuard() { --evaluationDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

const wchar_t* const IncompleteExpression = L"Incomplete expression";

}  // namespace

void TQREvElement::ComputeValue(TQRFiFo&, TQREvResultRecord& result) {
    result.SetError(L"");
}

// ---- TQRFiFo ----

void TQRFiFo::Put(std::unique_ptr<TQREvElement> element) {
    elements_.push_back(std::move(element));
}

void TQRFiFo::Clear() {
    elements_.clear();
    cursor_ = 0;
}

TQREvElement* TQRFiFo::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return elements_[static_cast<size_t>(index)].get();
}

TQREvElement* TQRFiFo::Next() {
    if (cursor_ >= elements_.size()) return nullptr;
    return elements_[cursor_++].get();
}

void TQRFiFo::NextValue(TQREvResultRecord& result) {
    TQREvElement* element = Next();
    if (element == nullptr) {
        result.SetError(IncompleteExpression);
        return;
    }
    ValueOf(*element, result);
}

void TQRFiFo::ValueOf(TQREvElement& element, TQREvResultRecord& result) {
    if (evaluationDepth >= QRMaxEvaluationDepth) {
        result.SetError(QRExprMessages::NestedTooDeeply);
        return;
    }
    DepthGuard guard;
    element.ComputeValue(*this, result);
}

// ---- operators ----

namespace {

const wchar_t* KindName(TQREvResultKind kind) {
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

TQREvResultRecord NotCompatible(TQREvOperatorCode code, TQREvResultKind kind) {
    return TQREvResultRecord::Error(Format(L"Operator %s is not compatible with %s expressions",
                                           {OperatorText(code), KindName(kind)}));
}

TQREvResultRecord CannotDo(TQREvOperatorCode code, TQREvResultKind kind) {
    return TQREvResultRecord::Error(
        Format(L"Cannot %s %s expressions", {OperatorText(code), KindName(kind)}));
}

void Overflow(TQREvResultRecord& result) {
    result.SetError(QRExprMessages::IntegerOverflow);
}

void DivideByZero(TQREvResultRecord& result) {
    result.SetError(L"Cannot divide by 0");
}

// Integers meeting floats become floats; any other pair of different kinds is compared or joined
// as text.
void UnifyOperands(TQREvResultRecord& left, TQREvResultRecord& right) {
    if (left.IsError() || right.IsError() || left.Kind == right.Kind) return;
    if (left.IsNumeric() && right.IsNumeric()) {
        left.SetFloat(left.AsDouble());
        right.SetFloat(right.AsDouble());
        return;
    }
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
    return code <= ocNotEqual;
}

void ApplyInteger(TQREvOperatorCode code, int a, int b, TQREvResultRecord& result) {
    if (IsComparison(code)) {
        result.SetBoolean(Compares(code, a, b));
        return;
    }
    int out = 0;
    switch (code) {
    case ocAdd:
        if (TryAddInt32(a, b, out)) return result.SetInteger(out);
        return Overflow(result);
    case ocSubtract:
        if (TrySubInt32(a, b, out)) return result.SetInteger(out);
        return Overflow(result);
    case ocMultiply:
        if (TryMulInt32(a, b, out)) return result.SetInteger(out);
        return Overflow(result);
    case ocDivide:
        if (b == 0) return DivideByZero(result);
        return result.SetFloat(static_cast<double>(a) / b);
    case ocOr: return result.SetInteger(a | b);
    case ocAnd: return result.SetInteger(a & b);
    default: break;
    }
    result.SetError(L"");
}

// A float that left the double range is an error value, as an integer that leaves its range is.
void FiniteFloat(double value, TQREvResultRecord& result) {
    if (std::isfinite(value))
        result.SetFloat(value);
    else
        result.SetError(QRExprMessages::FloatOverflow);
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
        if (b == 0.0) return DivideByZero(result);
        return FiniteFloat(a / b, result);
    default: break;
    }
    result = NotCompatible(code, rkFloat);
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
        result.Text.append(right, 0, static_cast<size_t>(QRMaxResultText));
        if (result.Text.size() > static_cast<size_t>(QRMaxResultText)) result.Text.resize(QRMaxResultText);
        return;
    case ocOr:
    case ocAnd: result = NotCompatible(code, rkString); return;
    default: break;
    }
    result = CannotDo(code, rkString);
}

void ApplyBoolean(TQREvOperatorCode code, bool a, bool b, TQREvResultRecord& result) {
    switch (code) {
    case ocEqual: return result.SetBoolean(a == b);
    case ocNotEqual: return result.SetBoolean(a != b);
    case ocOr: return result.SetBoolean(a || b);
    case ocAnd: return result.SetBoolean(a && b);
    case ocLess:
    case ocLessEqual:
    case ocGreater:
    case ocGreaterEqual: result = NotCompatible(code, rkBoolean); return;
    default: break;
    }
    result = CannotDo(code, rkBoolean);
}

}  // namespace

void TQREvElementOperator::Apply(TQREvOperatorCode code, TQREvResultRecord& left, TQREvResultRecord& right) {
    UnifyOperands(left, right);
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

void TQREvElementOperator::ComputeValue(TQRFiFo& list, TQREvResultRecord& result) {
    list.NextValue(result);
    list.NextValue(right_);
    Apply(code_, result, right_);
}

void TQREvElementNot::ComputeValue(TQRFiFo& list, TQREvResultRecord& result) {
    list.NextValue(result);
    if (result.Kind != rkBoolean)
        result.SetError(L"Invalid use of NOT");
    else
        result.BoolValue = !result.BoolValue;
}

// ---- data fields ----

void TQREvElementDataField::ComputeValue(TQRFiFo&, TQREvResultRecord& result) {
    if (dataSet_.DefaultFields()) field_ = dataSet_.FieldAt(fieldIndex_);
    if (field_ == nullptr) return result.SetError(L"");
    switch (field_->Kind()) {
    case TQRFieldKind::Text: return result.SetString(field_->AsString());
    case TQRFieldKind::Integer: {
        Int64 value = field_->AsInteger();
        if (value < INT32_MIN || value > INT32_MAX) return Overflow(result);
        return result.SetInteger(static_cast<std::int32_t>(value));
    }
    case TQRFieldKind::Float: return result.SetFloat(field_->AsFloat());
    case TQRFieldKind::Boolean: return result.SetBoolean(field_->AsBoolean());
    case TQRFieldKind::DateTime: return result.SetString(field_->DisplayText());
    case TQRFieldKind::Other: break;
    }
    result.SetError(Format(L"Field %s is of unknown type", {field_->FieldName()}));
}

// ---- functions ----

void TQREvElementFunction::ComputeValue(TQRFiFo& list, TQREvResultRecord& result) {
    argCount_ = 0;
    for (;;) {
        TQREvElement* element = list.Next();
        if (element == nullptr) {
            argCount_ = 0;
            return result.SetError(IncompleteExpression);
        }
        if (element->IsArgumentEnd()) break;
        if (static_cast<size_t>(argCount_) == args_.size()) args_.emplace_back();
        list.ValueOf(*element, args_[static_cast<size_t>(argCount_)]);
        ++argCount_;
    }
    if (list.Aggregate()) AccumulateValue();
    result = ComputeResult();
    argCount_ = 0;
}

TQREvResultRecord TQREvElementFunction::ComputeResult() {
    return TQREvResultRecord::Error(L"");
}
