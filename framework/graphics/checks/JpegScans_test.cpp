#include "framework/graphics/checks/JpegScans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<Byte>;

Bytes Of(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<Byte>(v));
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A marker segment: the marker, its length (which counts itself), then payload bytes.
Bytes Segment(int code, std::size_t payload) {
    Bytes bytes = Of({0xFF, code, static_cast<int>((payload + 2) >> 8), static_cast<int>((payload + 2) & 0xFF)});
    bytes.resize(bytes.size() + payload, 0x11);
    return bytes;
}

const Bytes Start = Of({0xFF, 0xD8});
const Bytes End = Of({0xFF, 0xD9});
const Bytes Tables = Segment(0xDB, 65) + Segment(0xC2, 9) + Segment(0xC4, 19);

// A scan: its header, then coded data with a stuffed 0xFF, a restart marker and a lone 0xFF
// byte run, none of which ends it.
Bytes Scan() { return Segment(0xDA, 8) + Of({0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF, 0xFF, 0x00, 0x78}); }

TEST(JpegScans, CountsTheScansUpToTheEndOfThePicture) {
    struct Case {
        const char* what;
        Bytes bytes;
        int scans;
    } cases[] = {
        {"one scan", Start + Tables + Scan() + End, 1},
        {"tables and comments between scans",
         Start + Tables + Scan() + Segment(0xC4, 19) + Scan() + Segment(0xFE, 3) + Scan() + End, 3},
        {"fill bytes before a marker", Start + Tables + Of({0xFF, 0xFF, 0xFF}) + Scan() + End, 1},
        {"nothing behind the end of the picture counts", Start + Tables + Scan() + End + Scan() + Scan(), 1},
        {"cut inside the coded data", Start + Tables + Scan() + Scan(), 2},
        {"cut inside a segment", Start + Tables + Scan() + Of({0xFF, 0xDA, 0x00}), 1},
        {"a segment longer than the file", Start + Tables + Scan() + Of({0xFF, 0xFE, 0x7F, 0xFF}) + Scan() + End, 1},
        {"bytes where a marker should be", Start + Tables + Of({0x00}) + Scan() + End, 0},
        {"a length too short to count itself", Start + Of({0xFF, 0xC4, 0x00, 0x01}) + Scan() + End, 0},
        {"empty", Bytes(), 0},
        {"no marker at all", Bytes(100, 0x42), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CountJpegScans(c.bytes), c.scans) << c.what;
}

TEST(JpegScans, CountsEveryScanHoweverShort) {
    // A thousand scans of two coded bytes each, as a decoder would go through them.
    Bytes picture = Start + Tables;
    const Bytes scan = Segment(0xDA, 8) + Of({0x00, 0x01});
    for (int i = 0; i < 1000; ++i) picture.insert(picture.end(), scan.begin(), scan.end());
    EXPECT_EQ(CountJpegScans(picture + End), 1000);
}

}  // namespace
