// A compiled expression: a flat list of elements in prefix order (an operator before its two
// operands, a function before its arguments and their end marker). Every element pulls its own
// operands from the list when it computes its value.
//
// Values are computed in place: each element writes its value into a record its caller owns, and
// an element keeps the records of its own operands (an operator its right operand, a function its
// arguments) from one evaluation to the next. Evaluating a compiled list again therefore neither
// allocates nor copies texts that fit the records it already has. A list is never evaluated while
// it is being evaluated (named expressions refuse recursion), so an element's records are never
// in use twice.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/rtl/System.h"
#include "report/expressions/QRDataSets.h"
#include "report/expressions/QREvResult.h"

class TQRFiFo;

class TQREvElement : public TObject {
public:
    TQREvElement() = default;
    String ClassName() const override { return L"TQREvElement"; }

    // Writes the value into result, which may hold anything beforehand.
    virtual void ComputeValue(TQRFiFo& list, TQREvResultRecord& result);
    virtual void ResetValue() {}
    virtual bool IsArgumentEnd() const { return false; }

    // Aggregates accumulate over the records of a run.
    bool IsAggregate() const { return aggregate_; }

protected:
    void MarkAggregate() { aggregate_ = true; }

private:
    bool aggregate_ = false;
};

// Ordered list of owned elements with a read cursor.
class TQRFiFo {
public:
    void Put(std::unique_ptr<TQREvElement> element);
    void Clear();
    int Count() const { return static_cast<int>(elements_.size()); }
    TQREvElement* At(int index) const;  // nullptr outside the list

    void Start() { cursor_ = 0; }
    // The element under the cursor, advancing it; nullptr past the end.
    TQREvElement* Next() { return cursor_ < elements_.size() ? elements_[cursor_++].get() : nullptr; }
    // Value of the next element; an error result past the end of the list.
    void NextValue(TQREvResultRecord& result) {
        if (TQREvElement* element = Next())
            ValueOf(*element, result);
        else
            MissingOperand(result);
    }
    // Value of an element already taken from the list. Guards the nesting of evaluations
    // (named expressions included) so that no expression can exhaust the stack.
    void ValueOf(TQREvElement& element, TQREvResultRecord& result);

    bool Aggregate() const { return aggregate_; }
    void SetAggregate(bool aggregate) { aggregate_ = aggregate; }

private:
    class DepthGuard;

    static void MissingOperand(TQREvResultRecord& result);
    static void NestedTooDeeply(TQREvResultRecord& result);

    // Nesting of ValueOf calls in progress, across every list: named expressions evaluate lists
    // of their own. The engine runs on one thread.
    static inline int depth_ = 0;

    std::vector<std::unique_ptr<TQREvElement>> elements_;
    size_t cursor_ = 0;
    bool aggregate_ = false;
};

// Deepest nesting of element evaluations, across named expressions.
constexpr int QRMaxEvaluationDepth = 1024;

// Restores the depth it found rather than counting back down: the restore then waits for no
// load of the counter, which every operand of every operator passes.
class TQRFiFo::DepthGuard {
public:
    DepthGuard() : outer_(depth_) { depth_ = outer_ + 1; }
    ~DepthGuard() { depth_ = outer_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int outer_;
};

// Inline with NextValue: every operand of every operator comes through here.
inline void TQRFiFo::ValueOf(TQREvElement& element, TQREvResultRecord& result) {
    if (depth_ >= QRMaxEvaluationDepth) return NestedTooDeeply(result);
    DepthGuard guard;
    element.ComputeValue(*this, result);
}

enum TQREvOperatorCode {
    ocLess,
    ocLessEqual,
    ocGreater,
    ocGreaterEqual,
    ocEqual,
    ocNotEqual,
    ocAdd,
    ocSubtract,
    ocOr,
    ocMultiply,
    ocDivide,
    ocAnd
};

class TQREvElementOperator : public TQREvElement {
public:
    explicit TQREvElementOperator(TQREvOperatorCode code) : code_(code) {}
    String ClassName() const override { return L"TQREvElementOperator"; }
    void ComputeValue(TQRFiFo& list, TQREvResultRecord& result) override;
    TQREvOperatorCode Code() const { return code_; }

    // Applies the operator to two values, bringing them to one kind first; the result replaces
    // the left value, and the right one may be changed.
    static void Apply(TQREvOperatorCode code, TQREvResultRecord& left, TQREvResultRecord& right);

private:
    TQREvOperatorCode code_;
    TQREvResultRecord right_;
};

// Logical negation of the following value.
class TQREvElementNot : public TQREvElement {
public:
    String ClassName() const override { return L"TQREvElementNot"; }
    void ComputeValue(TQRFiFo& list, TQREvResultRecord& result) override;
};

class TQREvElementConstant : public TQREvElement {
public:
    explicit TQREvElementConstant(const TQREvResultRecord& value) : value_(value) {}
    String ClassName() const override { return L"TQREvElementConstant"; }
    void ComputeValue(TQRFiFo&, TQREvResultRecord& result) override { result.Assign(value_); }
    const TQREvResultRecord& Value() const { return value_; }
    void SetValue(const TQREvResultRecord& value) { value_ = value; }

private:
    TQREvResultRecord value_;
};

// Keeps only what a result can hold.
class TQREvElementString : public TQREvElement {
public:
    explicit TQREvElementString(std::wstring_view text) { SetText(text); }
    String ClassName() const override { return L"TQREvElementString"; }
    void ComputeValue(TQRFiFo&, TQREvResultRecord& result) override { result.SetString(text_); }
    const String& Text() const { return text_; }
    void SetText(std::wstring_view text) { text_ = String(text.substr(0, QRMaxResultText)); }

private:
    String text_;
};

class TQREvElementDataField : public TQREvElement {
public:
    TQREvElementDataField(TQRDataSet& dataSet, int fieldIndex, TQRField& field)
        : dataSet_(dataSet), fieldIndex_(fieldIndex), field_(&field) {}
    String ClassName() const override { return L"TQREvElementDataField"; }
    void ComputeValue(TQRFiFo& list, TQREvResultRecord& result) override;

private:
    TQRDataSet& dataSet_;
    int fieldIndex_;
    TQRField* field_;
};

class TQREvElementError : public TQREvElement {
public:
    explicit TQREvElementError(const String& message) : message_(message) {}
    String ClassName() const override { return L"TQREvElementError"; }
    void ComputeValue(TQRFiFo&, TQREvResultRecord& result) override { result.SetError(message_); }
    const String& Message() const { return message_; }

private:
    String message_;
};

class TQREvElementArgumentEnd : public TQREvElement {
public:
    String ClassName() const override { return L"TQREvElementArgumentEnd"; }
    bool IsArgumentEnd() const override { return true; }
};

// Base of the library's functions: collects the values of its arguments up to the end marker,
// accumulates when the list is evaluated for aggregation, then computes its result.
class TQREvElementFunction : public TQREvElement {
public:
    String ClassName() const override { return L"TQREvElementFunction"; }
    void ComputeValue(TQRFiFo& list, TQREvResultRecord& result) override;

    virtual void AccumulateValue() {}
    virtual TQREvResultRecord ComputeResult();

protected:
    int ArgCount() const { return argCount_; }
    const TQREvResultRecord& Arg(int index) const { return args_[static_cast<size_t>(index)]; }

private:
    // The first argCount_ records hold this evaluation's arguments; the rest are kept for
    // their storage.
    std::vector<TQREvResultRecord> args_;
    int argCount_ = 0;
};
