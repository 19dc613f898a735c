/*
 * Builds result records of each kind and turns a record into display text. String and error texts
 * are cut to QRMaxResultText. Integers are written by a local digit loop rather than the general
 * formatter. An error record has no text form: asking for its text raises an exception that
 * carries its message.
 */
#include "report/expressions/QREvResult.h"

#include "framework/rtl/FloatFormat.h"
#include "framework/rtl/Format.h"

namespace {

// The text IntToStr gives, without the general formatter: STR and joins of numbers with strings
// format integers at every evaluation.
String IntegerText(std::int32_t value) {
    // Eleven characters cover the widest value, "-2147483648"; digits are written backwards from
    // the end of the buffer.
    wchar_t digits[12];
    wchar_t* const end = digits + 12;
    wchar_t* first = end;
    // Negating in unsigned arithmetic keeps INT32_MIN: -2147483648 becomes 2147483648u, which no
    // int32 can hold.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // The loop runs at least once, so zero gives "0".
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--first = L'-';
    return String(first, end);
}

}  // namespace

String CutToResultText(const String& text) {
    if (text.size() <= static_cast<size_t>(QRMaxResultText)) return text;
    return text.substr(0, QRMaxResultText);
}

TQREvResultRecord TQREvResultRecord::Integer(std::int32_t value) {
    TQREvResultRecord r;
    r.Kind = rkInteger;
    r.IntValue = value;
    return r;
}

TQREvResultRecord TQREvResultRecord::Float(double value) {
    TQREvResultRecord r;
    r.Kind = rkFloat;
    r.FloatValue = value;
    return r;
}

TQREvResultRecord TQREvResultRecord::Str(const String& text) {
    TQREvResultRecord r;
    r.Kind = rkString;
    r.Text = CutToResultText(text);
    return r;
}

TQREvResultRecord TQREvResultRecord::Boolean(bool value) {
    TQREvResultRecord r;
    r.Kind = rkBoolean;
    r.BoolValue = value;
    return r;
}

TQREvResultRecord TQREvResultRecord::Error(const String& message) {
    TQREvResultRecord r;
    r.Kind = rkError;
    r.Text = CutToResultText(message);
    return r;
}

void TQREvResultRecord::AssignWithText(const TQREvResultRecord& other) {
    *this = other;
}

String ResultAsText(const TQREvResultRecord& result) {
    switch (result.Kind) {
    case rkInteger: return IntegerText(result.IntValue);
    case rkFloat: return FloatToStr(result.FloatValue);
    case rkString: return result.Text;
    case rkBoolean: return result.BoolValue ? L"True" : L"False";
    case rkError: break;
    }
    // Reached for rkError and for any kind value the switch does not list; "boom" gives "Error in
    // expression : boom".
    throw Exception(Format(QRExprMessages::ErrorInExpression, {result.Text}));
}
