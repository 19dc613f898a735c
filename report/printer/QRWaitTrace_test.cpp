/*
 * Checks that marks reach a block this process makes under its own name before its first mark:
 * they arrive in order, keep their numbers, have long text cut short, and carry counter ticks that
 * never go backwards.
 */
#include "report/printer/QRWaitTrace.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/rtl/WinApi.h"

namespace {

// A driver's block for this process, made before the first mark looks for it.
TEST(QRWaitTrace, MarksGoIntoTheBlockADriverMadeInTheirOrder) {
    // This is made before any MarkWait call in this process because Block() looks the name up only
    // once; if an earlier mark had found no block, tracing would stay off.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TWaitTraceBlock),
                                        WaitTraceBlockName(GetCurrentProcessId()).c_str());
    ASSERT_NE(mapping, nullptr);
    auto* block = static_cast<TWaitTraceBlock*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(TWaitTraceBlock)));
    ASSERT_NE(block, nullptr);
    LARGE_INTEGER before;
    QueryPerformanceCounter(&before);
    MarkWait("preview window made");
    MarkWait("status line", 1, 3);
    MarkWait("a text longer than a mark holds, cut where the room ends");
    ASSERT_EQ(block->Count, 3);
    EXPECT_STREQ(block->Marks[0].What, "preview window made");
    EXPECT_EQ(block->Marks[0].First, -1);
    EXPECT_STREQ(block->Marks[1].What, "status line");
    EXPECT_EQ(block->Marks[1].First, 1);
    EXPECT_EQ(block->Marks[1].Second, 3);
    // The text is cut to one character less than the 40-character field, which leaves room for the
    // terminator.
    EXPECT_EQ(std::strlen(block->Marks[2].What), sizeof(block->Marks[2].What) - 1);
    EXPECT_GE(block->Marks[0].Ticks, before.QuadPart);
    EXPECT_GE(block->Marks[1].Ticks, block->Marks[0].Ticks);
    UnmapViewOfFile(block);
    CloseHandle(mapping);
}

}  // namespace
