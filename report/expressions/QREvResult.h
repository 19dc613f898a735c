// The value of an evaluated report expression and the texts of its failures.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/rtl/System.h"

enum TQREvResultKind : std::uint8_t { rkInteger = 0, rkFloat = 1, rkString = 2, rkBoolean = 3, rkError = 4 };

// Texts in a result (strings and error messages) hold at most this many characters.
constexpr int QRMaxResultText = 255;

// Cuts a text to what a result may hold.
String CutToResultText(const String& text);

// One evaluation result. Expression failures travel as rkError results carrying the message in
// Text; only the field that belongs to Kind is meaningful, and the others hold their defaults.
// The Set functions overwrite a record in place: evaluation reuses records, and with them the
// storage of their texts.
struct TQREvResultRecord {
    TQREvResultKind Kind = rkInteger;
    std::int32_t IntValue = 0;
    double FloatValue = 0.0;
    String Text;
    bool BoolValue = false;

    static TQREvResultRecord Integer(std::int32_t value);
    static TQREvResultRecord Float(double value);
    static TQREvResultRecord Str(const String& text);  // cut to QRMaxResultText
    static TQREvResultRecord Boolean(bool value);
    static TQREvResultRecord Error(const String& message);  // cut to QRMaxResultText

    void SetInteger(std::int32_t value) { SetNumbers(rkInteger, value, 0.0, false); }
    void SetFloat(double value) { SetNumbers(rkFloat, 0, value, false); }
    void SetBoolean(bool value) { SetNumbers(rkBoolean, 0, 0.0, value); }
    void SetString(std::wstring_view text) { SetText(rkString, text); }  // cut to QRMaxResultText
    void SetError(std::wstring_view message) { SetText(rkError, message); }  // cut to QRMaxResultText

    // A copy that leaves the text storage alone when the other record's kind has no text.
    void Assign(const TQREvResultRecord& other) {
        if (other.Kind == rkString || other.Kind == rkError)
            AssignWithText(other);
        else
            SetNumbers(other.Kind, other.IntValue, other.FloatValue, other.BoolValue);
    }

    bool IsError() const { return Kind == rkError; }
    bool IsNumeric() const { return Kind == rkInteger || Kind == rkFloat; }
    double AsDouble() const { return Kind == rkInteger ? IntValue : FloatValue; }

private:
    // Out of line: the copy of a text would give every inlined Assign the frame of the copy.
    void AssignWithText(const TQREvResultRecord& other);
    void SetNumbers(TQREvResultKind kind, std::int32_t intValue, double floatValue, bool boolValue) {
        Kind = kind;
        IntValue = intValue;
        FloatValue = floatValue;
        BoolValue = boolValue;
        Text.clear();  // keeps its storage
    }
    // The text may be this record's own.
    void SetText(TQREvResultKind kind, std::wstring_view text) {
        Kind = kind;
        IntValue = 0;
        FloatValue = 0.0;
        BoolValue = false;
        Text.assign(text.substr(0, QRMaxResultText));
    }
};

// Integer as decimal text, float in general format (locale decimal separator), string as is,
// boolean "True"/"False". An error result raises Exception "Error in expression : <message>".
String ResultAsText(const TQREvResultRecord& result);

// Messages shared by the compiler, the function library and the environments.
namespace QRExprMessages {
inline constexpr const wchar_t* UnknownFunction = L"Unknown function : %s";
inline constexpr const wchar_t* ErrorInExpression = L"Error in expression : %s";
inline constexpr const wchar_t* EvaluatorNotPrepared = L"Evaluator not prepared";
inline constexpr const wchar_t* IntegerOverflow = L"Integer overflow";
inline constexpr const wchar_t* FloatOverflow = L"Float overflow";
inline constexpr const wchar_t* NestedTooDeeply = L"Expression nested too deeply";
inline constexpr const wchar_t* WrongArguments = L"Wrong arguments for %s";
}  // namespace QRExprMessages
