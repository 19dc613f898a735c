/*
 * Checks the builder rules against tables of inputs and against the real function library and
 * evaluator. The line-break and call tables fix how CR, CR LF and empty arguments behave. The
 * group test walks every library entry and counts what group 0 and group 3 accept. The validation
 * test runs real expressions through the evaluator, so its messages follow the evaluator's own
 * result kinds.
 */
#include "report/builder/QRBuilderRules.h"

#include <gtest/gtest.h>

#include "framework/rtl/StringUtils.h"
#include "report/expressions/QRLibrary.h"
#include "report/expressions/QREvaluator.h"

namespace {

TEST(QRBuilderRules, LineBreaksAreDeleted) {
    const struct {
        const wchar_t* Text;
        const wchar_t* Expected;
    } cases[] = {{L"x\r\nand y", L"xand y"},
                 {L"Customers.\r\nName", L"Customers.Name"},
                 {L"1 +\r\n\r\n1", L"1 +1"},
                 // A lone CR goes alone; the character after it stays.
                 {L"a\rb", L"ab"},
                 {L"a\r\r\nb", L"ab"},
                 {L"a\r", L"a"},
                 {L"a\nb", L"a\nb"},
                 {L"", L""},
                 {L"1+1", L"1+1"}};
    // The input is streamed as UTF-8, so a failing case names its text.
    for (const auto& c : cases) EXPECT_EQ(RemoveLineBreaks(c.Text), c.Expected) << StringToUtf8(c.Text);
}

TEST(QRBuilderRules, ArgumentsBecomeTheCall) {
    const struct {
        std::vector<String> Arguments;
        const wchar_t* Expected;
    } cases[] = {{{L"1", L"2"}, L"NAME(1,2)"}, {{L"", L"2"}, L"NAME(2)"}, {{L"1", L""}, L"NAME(1,)"},
                 {{L"", L""}, L"NAME()"}};
    // Signature "2NN" has two argument letters, so every case gets parentheses, even when both
    // arguments are empty.
    for (const auto& c : cases) EXPECT_EQ(FunctionCallText(L"NAME", L"2NN", c.Arguments), c.Expected);
    // A one-character signature has no letters, so only the name is returned and the empty
    // argument list is never joined.
    EXPECT_EQ(FunctionCallText(L"PAGENUMBER", L"7", {}), L"PAGENUMBER");
    EXPECT_EQ(FunctionCallText(L"NAME", L"", {}), L"NAME");
    EXPECT_EQ(ArgumentLetters(L"2NN"), L"NN");
}

TEST(QRBuilderRules, ArgumentLabelsNameTheKind) {
    EXPECT_EQ(ArgumentLabel(L'N', 1), L"Argument 1 - numeric value");
    EXPECT_EQ(ArgumentLabel(L'S', 2), L"Argument 2 - text Value");
    EXPECT_EQ(ArgumentLabel(L'B', 3), L"Argument 3 - logical value");
    EXPECT_EQ(ArgumentLabel(L'V', 4), L"Argument 4 - value");
    EXPECT_EQ(ArgumentLabel(L'X', 1), L"");
}

TEST(QRBuilderRules, AGroupListsTheFunctionsOfItsDigitAndAllListsEvery) {
    const TQRFunctionLibrary& library = GetFunctionLibrary();
    int all = 0, group3 = 0;
    for (int i = 0; i < library.Count(); ++i) {
        const String& signature = library.EntryAt(i)->Data;
        all += InFunctionGroup(signature, 0);
        if (InFunctionGroup(signature, 3)) {
            ++group3;
            EXPECT_EQ(signature.substr(0, 1), L"3");
        }
    }
    EXPECT_EQ(all, library.Count());
    EXPECT_GT(group3, 0);
    // Group 3 must be non-empty and smaller than the whole library, so the filter is shown both to
    // take and to leave out functions.
    EXPECT_LT(group3, all);
    EXPECT_FALSE(InFunctionGroup(L"", 3));
}

TEST(QRBuilderRules, ADescriptionSplitsAtItsFirstBar) {
    EXPECT_EQ(SplitDescription(L"INT(X)|Integer part|of X"), (std::pair<String, String>{L"INT(X)", L"Integer part|of X"}));
    EXPECT_EQ(SplitDescription(L"NOBAR"), (std::pair<String, String>{L"NOBAR", L""}));
}

TEST(QRBuilderRules, ValidationReportsByTheResultsKind) {
    TQREvaluator evaluator;
    EXPECT_EQ(ValidationMessage(evaluator.CalculateOnce(L"1+1")), L"There are no errors. The result is : 2");
    EXPECT_EQ(ValidationMessage(evaluator.CalculateOnce(L"'a'")), L"There are no errors. The result is : a");
    EXPECT_EQ(ValidationMessage(evaluator.CalculateOnce(L"1=1")), L"There are no errors. The result is : True");
    // The expected text is exactly the prefix, with nothing after it.
    EXPECT_EQ(ValidationMessage(evaluator.CalculateOnce(L"''")), L"ERROR: ") << "an empty string reads as a failure";
    const TQREvResultRecord unknown = evaluator.CalculateOnce(L"NOSUCHNAME");
    ASSERT_TRUE(unknown.IsError());
    // An unknown name gives an error result, and its own Text follows the prefix; that text is
    // checked to be non-empty below.
    EXPECT_EQ(ValidationMessage(unknown), L"ERROR: " + unknown.Text);
    EXPECT_FALSE(unknown.Text.empty());
}

}  // namespace
