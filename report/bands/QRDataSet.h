// TDataSet: what a report level asks of its data. The program has no database layer; a host
// that has records implements this component (tests use an in-memory one). A dataset is a
// component so that a stored description can name it ("DataSet = Table1"); expressions read
// its fields through Fields(), the expression engine's view of the same records.
#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "framework/classes/Component.h"
#include "report/expressions/QRDataSets.h"

class TDataSet : public TComponent {
    FV_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* owner) : TComponent(owner), fields_(*this) {}

    virtual bool Active() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    // After the last record (also when there is none).
    virtual bool Eof() const = 0;
    // May raise when the count cannot be read.
    virtual int RecordCount() const = 0;

    // The current record's fields for expressions: named after the component.
    TQRDataSet& Fields() { return fields_; }

protected:
    virtual int FieldCount() const = 0;
    virtual TQRField* FieldAt(int index) = 0;
    virtual bool DefaultFields() const { return false; }

private:
    class TFieldsView : public TQRDataSet {
    public:
        explicit TFieldsView(TDataSet& owner) : owner_(owner) {}
        String Name() const override { return owner_.Name(); }
        int FieldCount() const override { return owner_.FieldCount(); }
        TQRField* FieldAt(int index) override { return owner_.FieldAt(index); }
        bool DefaultFields() const override { return owner_.DefaultFields(); }

    private:
        TDataSet& owner_;
    };

    TFieldsView fields_;
};

// The dataset exists and is open.
inline bool IsDataSetOpen(const TDataSet* dataSet) { return dataSet != nullptr && dataSet->Active(); }

// The data types of a query parameter.
FV_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
        ftTime, ftDateTime, ftMemo, ftBlob)

// One named parameter of a query: its type, and its value once one is set (dates and times as
// TDateTime).
class TParam {
public:
    TParam(String name, TFieldType dataType) : name_(std::move(name)), dataType_(dataType) {}

    const String& Name() const { return name_; }
    TFieldType DataType() const { return dataType_; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

    void SetAsString(const String& value) { value_ = value; }
    void SetAsInteger(int value) { value_ = value; }
    void SetAsBoolean(bool value) { value_ = value; }
    void SetAsFloat(double value) { value_ = value; }
    void SetAsDateTime(TDateTime value) { value_ = value; }

    // The value as set; a default one when the value is null or of another kind.
    String AsString() const { return Get<String>(); }
    int AsInteger() const { return Get<int>(); }
    bool AsBoolean() const { return Get<bool>(); }
    double AsFloat() const { return Get<double>(); }
    TDateTime AsDateTime() const { return Get<double>(); }

private:
    template <class T>
    T Get() const {
        const T* value = std::get_if<T>(&value_);
        return value != nullptr ? *value : T();
    }

    String name_;
    TFieldType dataType_;
    std::variant<std::monostate, String, int, bool, double> value_;
};

// A dataset whose records a query selects with the current values of its parameters: closing
// and opening it again selects anew.
class TQuery : public TDataSet {
    FV_CLASS(TQuery, TDataSet)
public:
    explicit TQuery(TComponent* owner) : TDataSet(owner) {}

    virtual void Open() = 0;
    virtual void Close() = 0;
    std::vector<TParam>& Params() { return params_; }
    const std::vector<TParam>& Params() const { return params_; }

private:
    std::vector<TParam> params_;
};
