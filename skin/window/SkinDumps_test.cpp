// The diff a skin dump test prints when the live window differs from its golden file.
#include "skin/testing/SkinDumps.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinDumpDiff, ShowsEachChangeWithTwoLinesOfContextInHunks) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Expected, Actual;
        std::string Diff;  // after the two header lines
    };
    const std::vector<std::string> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // Copies the ten lines with the line at index `at` replaced; the lambda cases build their
    // other edits on top of it.
    auto with = [&](std::size_t at, const std::string& line) {
        std::vector<std::string> lines = ten;
        lines[at] = line;
        return lines;
    };
    const TCase cases[] = {
        {"same", ten, ten, ""},
        {"one line changed", ten, with(4, "E"), "@@ -3,5 +3,5 @@\n c\n d\n-e\n+E\n f\n g\n"},
        {"first line changed", ten, with(0, "A"), "@@ -1,3 +1,3 @@\n-a\n+A\n b\n c\n"},
        {"a line added at the end", ten, [&] { auto l = ten; l.push_back("k"); return l; }(),
         "@@ -9,2 +9,3 @@\n i\n j\n+k\n"},
        {"a line removed", ten, [&] { auto l = ten; l.erase(l.begin() + 5); return l; }(),
         "@@ -4,5 +4,4 @@\n d\n e\n-f\n g\n h\n"},
        {"far apart: two hunks", ten, [&] { auto l = with(0, "A"); l[9] = "J"; return l; }(),
         "@@ -1,3 +1,3 @@\n-a\n+A\n b\n c\n@@ -8,3 +8,3 @@\n h\n i\n-j\n+J\n"},
        {"close together: one hunk", ten, [&] { auto l = with(2, "C"); l[6] = "G"; return l; }(),
         "@@ -1,9 +1,9 @@\n a\n b\n-c\n+C\n d\n e\n f\n-g\n+G\n h\n i\n"},
        {"from nothing", {}, {"x"}, "@@ -1,0 +1,1 @@\n+x\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Identical input still yields the two header lines, so each case's Diff holds only the
        // hunks.
        EXPECT_EQ(UnifiedLineDiff(c.Expected, c.Actual, "golden", "live"), "--- golden\n+++ live\n" + c.Diff);
    }
}

}  // namespace
