/*
 * Table-driven test of ExceededPictureLimit at its exact boundaries and at negative and extreme
 * extents, and a check that each message quotes its limit.
 */
#include "framework/graphics/checks/PictureLimits.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureLimits, NameTheLimitAPictureExceeds) {
    struct Case {
        Int64 width, height, rowBytes;
        TPictureLimit expected;
    } cases[] = {
        {4096, 4096, 4 * 4096, TPictureLimit::None},         // both limits, exactly
        {4097, 4096, 3 * 4097, TPictureLimit::Pixels},
        {65536, -32768, 0, TPictureLimit::Pixels},           // a bottom-up height counts as its rows
        {INT64_MAX, INT64_MAX, INT64_MAX, TPictureLimit::Pixels},
        {2048, 4096, 16 * 2048, TPictureLimit::Bytes},       // 8 megapixels of 128 bits
        {1, 1, INT64_MIN, TPictureLimit::Bytes},
        {0, 0, 0, TPictureLimit::None},
    };
    // The 2048 x 4096 case passes the pixel check, but 67108864 / 32768 row bytes allows 2048
    // rows, fewer than 4096, so it gives Bytes. With rowBytes INT64_MIN, the limit divided by
    // INT64_MAX is 0, so one row already exceeds it.
    for (const Case& c : cases)
        EXPECT_EQ(ExceededPictureLimit(c.width, c.height, c.rowBytes), c.expected) << c.width << " x " << c.height;
    // The messages are matched only on the figure each one quotes.
    EXPECT_NE(PictureLimitMessage(TPictureLimit::Pixels).find(L"16 megapixels"), String::npos);
    EXPECT_NE(PictureLimitMessage(TPictureLimit::Bytes).find(L"64 MB"), String::npos);
    EXPECT_NE(PictureLimitMessage(TPictureLimit::Frame).find(L"1 mm"), String::npos);
    EXPECT_NE(PictureLimitMessage(TPictureLimit::Scale).find(L"64 times"), String::npos);
}

}  // namespace
