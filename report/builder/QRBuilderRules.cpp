/*
 * Rules of the expression builder that work on plain strings: cleaning typed text, building the
 * text inserted for a function from its signature and argument texts, matching functions to a
 * group digit, splitting library descriptions, and wording the validation message. ArgumentLetters
 * decides whether FunctionCallText adds parentheses at all, and JoinArguments fills them.
 */
#include "report/builder/QRBuilderRules.h"

#include "framework/rtl/Format.h"

String RemoveLineBreaks(const String& text) {
    String result;
    result.reserve(text.size());
    // Every character except CR is copied. A CR is dropped, and if an LF follows it the index
    // skips that LF too. So "a\r\r\nb" drops the first CR, then the CR LF pair, and gives "ab".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r') {
            result += text[i];
            continue;
        }
        // A lone carriage return goes alone: what follows it belongs to the expression.
        if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    }
    return result;
}

String ArgumentLabel(wchar_t letter, int number) {
    const wchar_t* format = nullptr;
    switch (letter) {
    case L'B': format = L"Argument %d - logical value"; break;
    case L'N': format = L"Argument %d - numeric value"; break;
    case L'S': format = L"Argument %d - text Value"; break;
    case L'V': format = L"Argument %d - value"; break;
    // Any other letter returns an empty label instead of a formatted one.
    default: return L"";
    }
    return Format(format, {number});
}

String JoinArguments(const std::vector<String>& arguments) {
    String joined;
    for (const String& argument : arguments) {
        // The comma depends on what has been collected so far, not on position: {"", "2"} gives
        // "2", while {"1", ""} gives "1,".
        if (!joined.empty()) joined += L',';
        joined += argument;
    }
    return joined;
}

String ArgumentLetters(const String& signature) { return signature.size() < 2 ? String() : signature.substr(1); }

String FunctionCallText(const String& name, const String& signature, const std::vector<String>& arguments) {
    if (ArgumentLetters(signature).empty()) return name;
    return name + L"(" + JoinArguments(arguments) + L")";
}

bool InFunctionGroup(const String& signature, int group) {
    if (group == 0) return true;
    // The digit is built as '0' plus group, so group 3 matches signatures that start with '3'. An
    // empty signature, or a group outside 1..9, matches nothing.
    return !signature.empty() && group >= 1 && group <= 9 && signature[0] == static_cast<wchar_t>(L'0' + group);
}

std::pair<String, String> SplitDescription(const String& description) {
    // Only the first bar splits; any later bars stay in the explanation.
    const size_t bar = description.find(L'|');
    if (bar == String::npos) return {description, String()};
    return {description.substr(0, bar), description.substr(bar + 1)};
}

String ValidationMessage(const TQREvResultRecord& result) {
    // An empty value reads as a failure; its message text is the (empty) value itself.
    const String value = result.IsError() ? String() : ResultAsText(result);
    if (value.empty()) return L"ERROR: " + result.Text;
    return L"There are no errors. The result is : " + value;
}
