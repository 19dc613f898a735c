/*
 * Tests that IsValidEmf and CheckEmf accept well-formed page metafiles and refuse ones whose
 * headers, records or embedded offsets are inconsistent. Each test builds a metafile with the
 * qrtest helpers, either a hand-made page, a named sound record wrapped by EmfWith, or a record
 * sequence from EmfOfRecords. It then overwrites 32-bit or 16-bit fields at byte offsets with
 * PutU32 or PutWord. Cases are tables of named mutations, each applied to a fresh copy so every
 * check sees exactly one change. The case name is streamed into each expectation. CheckEmf's
 * TEmfCheck also reports which TPictureLimit caused a refusal, and the header and pen tests
 * compare that.
 */
#include "report/pagestore/QRPageBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "testing/QRTestPages.h"

namespace {

using qrtest::EmfWith;
using qrtest::NewRecord;
using qrtest::PutU32;
using qrtest::PutWord;
using qrtest::SoundRecord;

// The argument is the page's total byte length: the damage table below treats nBytes of 1004 and
// 996 as wrong for a 1000-byte page. Both lengths must pass, so acceptance does not hinge on one
// size.
TEST(QRPageBytes, AcceptsHandMadeMetafiles) {
    EXPECT_TRUE(IsValidEmf(qrtest::HandMadeEmf(1000)));
    EXPECT_TRUE(IsValidEmf(qrtest::HandMadeEmf(120)));
}

// A named mutation of a whole metafile. The name labels the failing expectation, since a loop over
// cases would otherwise report only the line.
struct Damage {
    const char* name;
    std::function<void(TQRPageBytes&)> apply;
};

TEST(QRPageBytes, RejectsDamagedMetafiles) {
    // Offsets are header fields: 0 is the first record's type, 4 the header record's size, 40 the
    // signature, 48 nBytes, 52 the record count, and 60 and 64 the description length and offset.
    // Offset 92 is the size of the record that follows the header, and 980 is where the last
    // record of this 1000-byte page begins. 0x7FFFFFF0 makes a record reach past the buffer
    // through a large size rather than a small miscount.
    const Damage damages[] = {
        {"first record is no header", [](TQRPageBytes& e) { PutU32(e, 0, 70); }},
        {"signature", [](TQRPageBytes& e) { e[40] = 'X'; }},
        {"nBytes beyond the buffer", [](TQRPageBytes& e) { PutU32(e, 48, 1004); }},
        {"nBytes short of the buffer", [](TQRPageBytes& e) { PutU32(e, 48, 996); }},
        {"header record smaller than a header", [](TQRPageBytes& e) { PutU32(e, 4, 80); }},
        {"header record beyond the buffer", [](TQRPageBytes& e) { PutU32(e, 4, 2000); }},
        {"record size not a multiple of 4", [](TQRPageBytes& e) { PutU32(e, 92, 891); }},
        {"record runs past the end", [](TQRPageBytes& e) { PutU32(e, 92, 0x7FFFFFF0); }},
        {"zero-sized record", [](TQRPageBytes& e) { PutU32(e, 92, 0); }},
        {"record count", [](TQRPageBytes& e) { PutU32(e, 52, 4); }},
        {"no end-of-file record last", [](TQRPageBytes& e) { PutU32(e, 980, 70); }},
        {"description outside the header", [](TQRPageBytes& e) { PutU32(e, 60, 10); PutU32(e, 64, 80); }},
        {"truncated", [](TQRPageBytes& e) { e.resize(996); }},
        {"too short for a header", [](TQRPageBytes& e) { e.resize(40); }},
        {"empty", [](TQRPageBytes& e) { e.clear(); }},
    };
    for (const Damage& damage : damages) {
        // A fresh page each time, so damage from one case cannot mask or cause the refusal of the
        // next.
        TQRPageBytes emf = qrtest::HandMadeEmf(1000);
        damage.apply(emf);
        EXPECT_FALSE(IsValidEmf(emf)) << damage.name;
    }
}

// ---- hand-built hostile records ----

TEST(QRPageBytes, AcceptsSoundHandBuiltRecordsWithOffsets) {
    // Every sound record, including those holding offsets to bitmaps or strings, must pass on its
    // own before its mutated copies below can show that the check refuses them.
    for (const SoundRecord& sound : qrtest::SoundRecords()) EXPECT_TRUE(IsValidEmf(EmfWith(sound.record))) << sound.name;
}

// A mutation of one record, looked up by the name of the sound record it starts from so related
// cases can share a base.
struct Hostile {
    const char* base;  // the sound record it starts from
    const char* name;
    std::function<void(TQRPageBytes&)> apply;
};

// The offset and value are captured by value because the lambda outlives this call inside the case
// table.
std::function<void(TQRPageBytes&)> Set(std::size_t offset, Cardinal value) {
    return [=](TQRPageBytes& r) { PutU32(r, offset, value); };
}

TEST(QRPageBytes, RejectsRecordsWhoseOffsetsLeadOutside) {
    // Offsets count from the record's start. For BITBLT, 84 and 88 are the bitmap header's offset
    // and size, 92 and 96 the bits' offset and size, 100 to 120 the header's own fields, and 132
    // its colours-used count. A negative height such as -4 is a top-down picture, so the row count
    // must be taken by magnitude. Values near 2^32, such as 0xFFFFFFFC or 0x80000001, cover offset
    // plus size or count times width sums that would wrap in 32 bits. The POLYTEXTOUT offsets of
    // 80 + n point into the second string's block.
    const Hostile cases[] = {
        {"BITBLT", "shorter than its fields", [](TQRPageBytes& r) { r.resize(96); PutU32(r, 4, 96); }},
        {"BITBLT", "header offset beyond the record", Set(84, 0x7FFFFFF0)},
        {"BITBLT", "header offset into the fixed fields", Set(84, 40)},
        {"BITBLT", "header size beyond the record", Set(88, 400)},
        {"BITBLT", "header size smaller than a header", Set(88, 12)},
        {"BITBLT", "bits offset beyond the record", Set(92, 0xFFFFFFFC)},
        {"BITBLT", "bits size beyond the record", Set(96, 0x80000000)},
        {"BITBLT", "fewer bits than the picture", Set(96, 32)},
        {"BITBLT", "header's own size beyond its block", Set(100, 44)},
        {"BITBLT", "header's own size too small", Set(100, 12)},
        {"BITBLT", "taller picture", Set(108, 4)},
        {"BITBLT", "taller picture, top-down", Set(108, static_cast<Cardinal>(-4))},
        {"BITBLT", "wider picture", Set(104, 5)},
        {"BITBLT", "negative width", Set(104, static_cast<Cardinal>(-4))},
        {"BITBLT", "huge picture", [](TQRPageBytes& r) { PutU32(r, 104, 0x7FFFFFFF); PutU32(r, 108, 0x7FFFFFFF); }},
        {"BITBLT", "bit count no picture has", [](TQRPageBytes& r) { PutWord(r, 114, 7); }},
        {"BITBLT", "colour table beyond the header block", [](TQRPageBytes& r) { PutWord(r, 114, 8); }},
        {"BITBLT", "colours used beyond the header block", Set(132, 1)},
        {"BITBLT", "bitfields masks beyond the header block", [](TQRPageBytes& r) { PutWord(r, 114, 16); PutU32(r, 116, 3); }},
        {"BITBLT", "unknown compression", Set(116, 9)},
        {"BITBLT", "palette colours beyond the header block", [](TQRPageBytes& r) { PutWord(r, 114, 1); PutU32(r, 80, 1); }},
        {"BITBLT of run-length bits", "more coded bytes than the bits", Set(120, 37)},
        {"BITBLT of run-length bits", "run-length coding of 24-bit pixels", [](TQRPageBytes& r) { PutWord(r, 114, 24); }},
        {"BITBLT of run-length bits", "no coded size", Set(120, 0)},
        {"BITBLT without a source", "bits without a header", [](TQRPageBytes& r) { PutU32(r, 92, 0); PutU32(r, 96, 4); r.resize(104); PutU32(r, 4, 104); PutU32(r, 92, 100); }},
        {"MASKBLT", "mask header beyond the record", Set(112, 0x1000)},
        {"MASKBLT", "fewer mask bits than the mask", Set(124, 8)},
        {"PLGBLT", "mask bits beyond the record", Set(132, 0x7FFFFFF0)},
        {"PLGBLT", "source header size beyond the record", Set(100, 0x10000)},
        {"SETDIBITSTODEVICE", "more scan lines than bits", Set(72, 4)},
        {"STRETCHDIBITS", "bits offset into the fixed fields", Set(56, 60)},
        {"ALPHABLEND", "header beyond the record", Set(84, 0x200)},
        {"TRANSPARENTBLT", "bits beyond the record", Set(96, 0x200)},
        {"CREATEMONOBRUSH", "fewer bits than the pattern", Set(28, 28)},
        {"CREATEDIBPATTERNBRUSHPT", "colour table cut short", Set(20, 1020)},
        {"EXTCREATEPEN", "header offset beyond the record", Set(12, 0x7FFFFFFF)},
        {"EXTTEXTOUTW", "shorter than its fields", [](TQRPageBytes& r) { r.resize(72); PutU32(r, 4, 72); }},
        {"EXTTEXTOUTW", "string offset beyond the record", Set(48, 0x7FFFFFF0)},
        {"EXTTEXTOUTW", "string offset into the fixed fields", Set(48, 8)},
        {"EXTTEXTOUTW", "string running past the record's end", Set(48, 92)},
        {"EXTTEXTOUTW", "spacing running past the record's end", Set(72, 88)},
        {"EXTTEXTOUTW", "more characters than the record holds", Set(44, 9)},
        {"EXTTEXTOUTW", "character count overflowing", Set(44, 0x80000001)},
        {"EXTTEXTOUTW", "spacing offset beyond the record", Set(72, 0x1000)},
        {"EXTTEXTOUTW", "spacing with vertical steps", Set(52, 0x2000)},
        {"EXTTEXTOUTA", "more characters than the record holds", Set(44, 12)},
        {"POLYTEXTOUTW", "more strings than the record holds", Set(36, 3)},
        {"POLYTEXTOUTW", "string count overflowing", Set(36, 0x08000000)},
        {"POLYTEXTOUTW", "second string beyond the record", Set(80 + 12, 0x1000)},
        {"POLYTEXTOUTW", "second spacing into the fixed fields", Set(80 + 36, 100)},
        {"POLYTEXTOUTA", "first count too large", Set(40 + 8, 40)},
        {"SMALLTEXTOUT", "more characters than the record holds", Set(16, 5)},
        {"SMALLTEXTOUT of bytes, no frame", "frame taking the characters' room", Set(20, 0x200)},
        {"SMALLTEXTOUT of bytes, no frame", "wide characters", Set(20, 0x100)},
    };
    // Fetched once; each case copies the base record it needs.
    const std::vector<SoundRecord> sound = qrtest::SoundRecords();
    for (const Hostile& hostile : cases) {
        const auto base = std::find_if(sound.begin(), sound.end(), [&](const SoundRecord& s) { return std::string(s.name) == hostile.base; });
        // ASSERT rather than EXPECT: a misspelt base name would otherwise dereference the end
        // iterator on the next line.
        ASSERT_NE(base, sound.end()) << hostile.base;
        TQRPageBytes record = base->record;
        hostile.apply(record);
        EXPECT_FALSE(IsValidEmf(EmfWith(record))) << hostile.base << ": " << hostile.name;
    }
}

// A page whose header carries description and pixel-format blocks and whose end record carries a
// palette, so those offsets can be damaged one at a time.
TEST(QRPageBytes, HeaderAndEndOfFileBlocksStayInsideTheirRecords) {
    const TQRPageBytes sound = qrtest::EmfWithHeaderBlocksAndPalette();
    ASSERT_TRUE(IsValidEmf(sound));
    // The end record takes the last 28 bytes. Its palette count is at eof + 8 and its palette
    // offset at eof + 12, and its trailing size field is the last 4 bytes of the page.
    const std::size_t eof = sound.size() - 28;
    // Header offsets 60 and 64 are the description's length and offset, 68 the palette count, and
    // 88 and 92 the pixel format's size and offset. The case with three palette entries sets both
    // counts to 3 so that only the room in the record is wrong.
    const Damage damages[] = {
        {"description beyond the header", Set(60, 40)},
        {"description inside the header's fields", Set(64, 100)},
        {"description offset far outside", Set(64, 0xFFFFFFF0)},
        {"pixel format smaller than one", Set(88, 20)},
        {"pixel format beyond the header", Set(88, 44)},
        {"pixel format inside the header's fields", Set(92, 96)},
        {"palette offset beyond the record", Set(eof + 12, 20)},
        {"palette offset into the fixed fields", Set(eof + 12, 4)},
        {"more palette entries than the record holds", [=](TQRPageBytes& e) { PutU32(e, eof + 8, 3); PutU32(e, 68, 3); }},
        {"palette count other than the header's", Set(68, 1)},
        {"trailing size other than the record's", Set(sound.size() - 4, 24)},
    };
    for (const Damage& damage : damages) {
        TQRPageBytes emf = sound;
        damage.apply(emf);
        EXPECT_FALSE(IsValidEmf(emf)) << damage.name;
    }
}

}  // namespace

// ---- records the player trusts for counts, indices and extents ----

namespace {

// A metafile of the given records between the header (with room for 3 objects) and the end.
TQRPageBytes EmfOfRecords(const std::vector<TQRPageBytes>& records) {
    // Records are laid end to end with no padding, so each must already carry its own size.
    TQRPageBytes body;
    for (const TQRPageBytes& record : records) body.insert(body.end(), record.begin(), record.end());
    TQRPageBytes emf = EmfWith(body);
    // The count at offset 52 includes the header and the end record, hence the 2 added to the
    // records given.
    PutU32(emf, 52, static_cast<Cardinal>(records.size() + 2));
    return emf;
}

// Any field not listed keeps the value NewRecord gave it. Fields are written in list order, so a
// later entry at the same offset wins.
TQRPageBytes Rec(Cardinal type, std::size_t size, std::initializer_list<std::pair<std::size_t, Cardinal>> fields) {
    TQRPageBytes record = NewRecord(type, size);
    for (const auto& [at, value] : fields) PutU32(record, at, value);
    return record;
}

// The high bit marks an object index as a stock object rather than a slot in the page's handle
// table.
constexpr Cardinal Stock = 0x80000000;
// Creates, selects and deletes handle 1, the first usable slot: index 0 is reserved and the header
// leaves room for 3 objects.
const TQRPageBytes SolidBrush1 = Rec(39, 24, {{8, 1}});
const TQRPageBytes Select1 = Rec(37, 12, {{8, 1}});
const TQRPageBytes Delete1 = Rec(40, 12, {{8, 1}});

// count 16-bit points (a POLYGON16, POLYLINE16 or POLYBEZIERTO16).
TQRPageBytes Poly16(Cardinal type, Cardinal count, std::size_t pointsHeld) {
    // The 28 fixed bytes end with the point count at 24, followed by 4 bytes per point. Passing a
    // count apart from pointsHeld builds records that claim more points than they hold.
    return Rec(type, 28 + 4 * pointsHeld, {{24, count}});
}

// Two polylines of two points each.
TQRPageBytes PolyPolyline16(Cardinal first, Cardinal second, Cardinal total) {
    // 32 fixed bytes, then two 4-byte counts and four 4-byte points. The record always holds 4
    // points, whatever first, second and total claim.
    return Rec(90, 32 + 8 + 16, {{24, 2}, {28, total}, {32, first}, {36, second}});
}

TQRPageBytes Box(Cardinal type, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    // The casts keep the two's-complement bits of negative corners, as the -50 ellipse relies on.
    return Rec(type, 24, {{8, static_cast<Cardinal>(left)}, {12, static_cast<Cardinal>(top)},
                          {16, static_cast<Cardinal>(right)}, {20, static_cast<Cardinal>(bottom)}});
}

TQRPageBytes StretchDIBits(Cardinal sourceWidth, Cardinal destinationWidth) {
    const std::vector<SoundRecord> sound = qrtest::SoundRecords();
    TQRPageBytes record =
        std::find_if(sound.begin(), sound.end(), [](const SoundRecord& s) { return std::string(s.name) == "STRETCHDIBITS"; })->record;
    // Offsets 40 and 44 are the source width and height, and 72 and 76 the destination's. Heights
    // stay 3, so a case tests widths alone.
    PutU32(record, 40, sourceWidth);
    PutU32(record, 44, 3);
    PutU32(record, 72, destinationWidth);
    PutU32(record, 76, 3);
    return record;
}

TQRPageBytes WorldTransform(float scale, float shift) {
    TQRPageBytes record = NewRecord(35, 32);
    // The six floats fill bytes 8 to 31 of the 32-byte record: scale on the diagonal and shift as
    // the horizontal translation. memcpy copies their bits in the machine's byte order.
    const float values[6] = {scale, 0, 0, scale, shift, 0};
    std::memcpy(&record[8], values, sizeof values);
    return record;
}

// EXTSELECTCLIPRGN of rects rectangles, rectsHeld of them in the record.
TQRPageBytes ClipRegion(Cardinal rects, std::size_t rectsHeld) {
    // The region data is a 32-byte header followed by 16 bytes per rectangle. One rectangle gives
    // 48 data bytes in a 64-byte record.
    const auto dataSize = static_cast<Cardinal>(32 + 16 * rectsHeld);
    // Mode 5 at 12 and the data header at 16 (its size 32, type 1, count at 24). rects may exceed
    // rectsHeld to claim rectangles the data lacks.
    return Rec(75, 16 + dataSize, {{8, dataSize}, {12, 5}, {16, 32}, {20, 1}, {24, rects}});
}

struct Sequence {
    const char* name;
    std::vector<TQRPageBytes> records;
};

}  // namespace

TEST(QRPageBytes, AcceptsSoundObjectsShapesAndPolygons) {
    // 82 with a 104-byte record is 12 bytes of fields plus a full 92-byte LOGFONTW. 44 is a
    // rounded rectangle with corner sizes at 24 and 28. 17 and 9 set a mapping mode and a window
    // extent. Type 200 with an all-ones field passes because unknown types are taken by their size
    // alone.
    const Sequence sound[] = {
        {"brush created, selected, deleted", {SolidBrush1, Select1, Rec(37, 12, {{8, Stock | 4}}), Delete1}},
        {"hatched brush", {Rec(39, 24, {{8, 3}, {12, 2}, {20, 5}})}},
        {"font of a full LOGFONTW", {Rec(82, 104, {{8, 2}}), Rec(37, 12, {{8, 2}})}},
        {"polygons", {Poly16(86, 3, 3), Poly16(87, 2, 2), Poly16(88, 3, 3), PolyPolyline16(2, 2, 4), Rec(3, 28 + 16, {{24, 2}})}},
        {"shapes", {Box(43, 10, 10, 2400, 3400), Box(42, -50, -50, 50, 50), Rec(44, 32, {{16, 100}, {20, 100}, {24, 8}, {28, 8}})}},
        {"clipping", {ClipRegion(1, 1), Rec(75, 16, {{12, 5}}), Box(30, 0, 0, 100, 100)}},
        {"mapping", {Rec(17, 12, {{8, 8}}), Rec(9, 16, {{8, 2100}, {12, 2970}}), WorldTransform(2, 30)}},
        {"stretched bitmap", {StretchDIBits(4, 8)}},
        {"a type the check does not know", {Rec(200, 16, {{8, 0xFFFFFFFF}})}},
    };
    for (const Sequence& sequence : sound) EXPECT_TRUE(IsValidEmf(EmfOfRecords(sequence.records))) << sequence.name;
}

TEST(QRPageBytes, RejectsRecordsThePlayerWouldTrust) {
    // 2^24, a coordinate or width past the bound the check puts on drawing.
    const auto huge = static_cast<Cardinal>(1 << 24);
    // Handle 4 equals the header's handle count, so only 1 to 3 are usable. Brush style 6 stores a
    // pointer where a hatch goes, and hatch 6 is one past the last known (5). Stock index 20 is
    // past the last stock object. 0x40000001 points of 4 bytes each is 0x100000004, which wraps to
    // 4 in 32 bits. The palette packs 3 entries in the high word at 12, but the 24-byte record has
    // room for two.
    const Sequence hostile[] = {
        {"brush created at the handle count", {Rec(39, 24, {{8, 4}})}},
        {"brush created far beyond the table", {Rec(39, 24, {{8, 0x7FFFFFFF}})}},
        {"brush created at the reserved index", {Rec(39, 24, {{8, 0}})}},
        {"brush whose hatch is a pointer", {Rec(39, 24, {{8, 1}, {12, 6}})}},
        {"brush of an unknown hatch", {Rec(39, 24, {{8, 1}, {12, 2}, {20, 6}})}},
        {"object selected beyond the table", {SolidBrush1, Rec(37, 12, {{8, 4}})}},
        {"object selected before it is created", {Select1}},
        {"stock object beyond the last", {Rec(37, 12, {{8, Stock | 20}})}},
        {"object deleted beyond the table", {Rec(40, 12, {{8, 0x10000}})}},
        {"stock object deleted", {Rec(40, 12, {{8, Stock | 4}})}},
        {"object deleted twice", {SolidBrush1, Delete1, Delete1}},
        {"object selected after it is deleted", {SolidBrush1, Delete1, Select1}},
        {"selection shorter than its index", {SolidBrush1, Rec(37, 8, {})}},
        {"font shorter than a LOGFONTW", {Rec(82, 100, {{8, 1}})}},
        {"palette of more entries than the record", {Rec(49, 24, {{8, 1}, {12, 3u << 16 | 0x300}})}},
        {"pen of a pattern without a bitmap", {Rec(95, 52, {{8, 1}, {36, 6}})}},
        {"pen of more dashes than the record", {Rec(95, 60, {{8, 1}, {48, 3}})}},
        {"POLYGON16 of more points than the record", {Poly16(86, 4, 3)}},
        {"POLYLINE16 of more points than the record", {Poly16(87, 3, 2)}},
        {"POLYBEZIERTO16 of more points than the record", {Poly16(88, 4, 3)}},
        {"POLYGON16 whose point bytes overflow 32 bits", {Poly16(86, 0x40000001, 3)}},
        {"POLYPOLYLINE16 counts beyond its points", {PolyPolyline16(2, 3, 5)}},
        {"POLYPOLYLINE16 counts other than its total", {PolyPolyline16(2, 2, 3)}},
        {"POLYPOLYLINE16 of more polylines than counts", {Rec(90, 40, {{24, 3}, {28, 0}})}},
        {"POLYGON point beyond the bound", {Rec(3, 28 + 16, {{24, 2}, {28, huge}})}},
        {"huge ellipse", {Box(42, -0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF)}},
        {"rectangle beyond the bound", {Box(43, 0, 0, huge, 10)}},
        {"rectangle shorter than its corners", {Rec(43, 16, {})}},
        {"STRETCHDIBITS of a source zero wide", {StretchDIBits(0, 8)}},
        {"STRETCHDIBITS to a destination beyond the bound", {StretchDIBits(4, huge)}},
        {"transform that is not a number", {WorldTransform(std::numeric_limits<float>::quiet_NaN(), 0)}},
        {"transform of a huge scale", {WorldTransform(1e6f, 0)}},
        {"transform shifting beyond the bound", {WorldTransform(1, 1e9f)}},
        {"clip region of more rectangles than its data", {ClipRegion(2, 1)}},
        {"clip region data beyond the record", {Rec(75, 48, {{8, 48}, {16, 32}, {20, 1}})}},
        {"comment of more data than the record", {Rec(70, 16, {{8, 8}})}},
    };
    for (const Sequence& sequence : hostile) EXPECT_FALSE(IsValidEmf(EmfOfRecords(sequence.records))) << sequence.name;
}

// Offset 32 is the frame's right edge in hundredths of a millimetre. Widening the frame to INT_MAX
// lets a rectangle 100000 wide pass, yet 3000000 is still refused, so the frame does not lift
// every bound.
TEST(QRPageBytes, BoundsCoordinatesByAPaperAndBitmapsByThePictureLimits) {
    for (Cardinal right : {Cardinal{3125}, Cardinal{0x7FFFFFFF}}) {  // the frame's right edge
        TQRPageBytes page = EmfOfRecords({Box(43, 0, 0, 3000000, 10)});
        PutU32(page, 32, right);
        EXPECT_FALSE(IsValidEmf(page)) << "a rectangle 30 m wide, frame to " << right;
        page = EmfOfRecords({Box(43, 0, 0, 100000, 10)});
        PutU32(page, 32, right);
        EXPECT_EQ(IsValidEmf(page), right > 100000) << "a rectangle of 1 m, frame to " << right;
    }

    // 5000 x 5000 run-length coded in 36 bytes: 25 megapixels once decoded.
    const std::vector<SoundRecord> sound = qrtest::SoundRecords();
    // The 36 coded bytes stay the same while the header's width at 104 and height at 108 grow, so
    // only the decoded size (25 million pixels) causes the refusal.
    TQRPageBytes rle = std::find_if(sound.begin(), sound.end(), [](const SoundRecord& s) {
                           return std::string(s.name) == "BITBLT of run-length bits";
                       })->record;
    ASSERT_TRUE(IsValidEmf(EmfWith(rle)));
    PutU32(rle, 104, 5000);
    PutU32(rle, 108, 5000);
    EXPECT_FALSE(IsValidEmf(EmfWith(rle)));
}

namespace {

// Header fields to overwrite, with the verdict and the limit CheckEmf must report.
struct HeaderCase {
    const char* name;
    std::initializer_list<std::pair<std::size_t, Cardinal>> fields;  // header fields changed
    bool sound;
    TPictureLimit limit;
};

// The 32-bit patterns of INT_MIN and INT_MAX, for signed header fields written with PutU32.
constexpr Cardinal IntMin = 0x80000000, IntMax = 0x7FFFFFFF;

TEmfCheck CheckedWithHeader(const HeaderCase& c, const std::vector<TQRPageBytes>& records = {}) {
    TQRPageBytes emf = EmfOfRecords(records);
    // Written after EmfOfRecords, so header changes override what EmfWith and the record count
    // produced.
    for (const auto& [at, value] : c.fields) PutU32(emf, at, value);
    return CheckEmf(emf);
}

}  // namespace

// The hand-made page: a device of 1024 x 768 pixels on 320 x 240 mm (3.2 pixels a millimetre),
// a frame of 31.25 mm (100 pixels) a side, bounds of 101 pixels.
TEST(QRPageBytes, TheReferenceDeviceAndTheFrameBoundWhatAPageMayDraw) {
    // Offsets 8 to 20 are the bounds, 24 to 36 the frame, 72 and 76 the device in pixels, and 80
    // and 84 the device in millimetres. Pixels per millimetre: 1000 / 10000 is 0.1 and passes,
    // while 999 / 10000 fails; 65000 / 65 is 1000 and passes, while 65535 / 65 is about 1008 and
    // fails. The frame is 100 pixels a side, so bounds reaching 6399 pass, while 6400, which is 64
    // times 100, is refused with Scale.
    const HeaderCase cases[] = {
        {"the page as made", {}, true, TPictureLimit::None},
        {"device 2^29 mm wide", {{80, 1u << 29}}, false, TPictureLimit::None},
        {"device INT_MAX mm high", {{84, IntMax}}, false, TPictureLimit::None},
        {"device INT_MIN mm wide", {{80, IntMin}}, false, TPictureLimit::None},
        {"device 0 pixels wide", {{72, 0}}, false, TPictureLimit::None},
        {"device 65536 pixels wide", {{72, 65536}}, false, TPictureLimit::None},
        {"device 10001 mm high", {{84, 10001}}, false, TPictureLimit::None},
        {"device of 0.1 pixels a millimetre", {{72, 1000}, {80, 10000}}, true, TPictureLimit::None},
        {"device of 0.0999 pixels a millimetre", {{72, 999}, {80, 10000}}, false, TPictureLimit::None},
        {"device of 1000 pixels a millimetre", {{76, 65000}, {84, 65}}, true, TPictureLimit::None},
        {"device of 1008 pixels a millimetre", {{76, 65535}, {84, 65}}, false, TPictureLimit::None},
        {"frame of 210 x 0.08 mm", {{32, 21000}, {36, 8}}, false, TPictureLimit::Frame},
        {"frame 0.99 mm wide", {{32, 99}}, false, TPictureLimit::Frame},
        {"frame of 1 mm a side", {{32, 100}, {36, 100}}, true, TPictureLimit::None},
        {"frame upside down", {{28, 3125}, {36, 0}}, true, TPictureLimit::None},
        {"bounds 64 times the frame", {{16, 6399}}, true, TPictureLimit::None},
        {"bounds more than 64 times the frame", {{20, 6400}}, false, TPictureLimit::Scale},
        {"bounds from INT_MIN to INT_MAX", {{8, IntMin}, {16, IntMax}}, false, TPictureLimit::Scale},
    };
    for (const HeaderCase& c : cases) {
        const TEmfCheck check = CheckedWithHeader(c);
        EXPECT_EQ(check.sound, c.sound) << c.name;
        EXPECT_EQ(check.limit, c.limit) << c.name;
    }
}

// With a 1 mm frame, 4 x 64 x 3.2 is 819.2, rounded to 820: 800 passes and 900 fails. The
// reference frame of 100 pixels allows both.
TEST(QRPageBytes, ASmallFrameLeavesLittleRoomAroundIt) {
    // A frame of 1 mm is 3.2 pixels: what it holds may reach 4 x 64 times that, 820 units.
    const HeaderCase small{"1 mm frame", {{32, 100}, {36, 100}}, true, TPictureLimit::None};
    const HeaderCase made{"the page as made", {}, true, TPictureLimit::None};
    // Three 16-bit points start at 28. The word at 36 is the third point's x, set to 900 to test
    // the same bound through packed points.
    TQRPageBytes polygon16 = Rec(86, 28 + 12, {{24, 3}});
    PutWord(polygon16, 36, 900);
    for (const HeaderCase* frame : {&small, &made}) {
        const bool roomy = frame == &made;
        EXPECT_TRUE(CheckedWithHeader(*frame, {Box(43, 0, 0, 800, 800)}).sound) << frame->name;
        EXPECT_EQ(CheckedWithHeader(*frame, {Box(43, 0, 0, 900, 10)}).sound, roomy) << frame->name;
        EXPECT_EQ(CheckedWithHeader(*frame, {polygon16}).sound, roomy) << frame->name << ", 16-bit points";
    }
}

TEST(QRPageBytes, PensNoWiderThanTheFrameAndRestoresOfSavedStatesOnly) {
    // The frame's diagonal: 100 pixels a side, 142 pixels rounded up.
    const HeaderCase made{"the page as made", {}, true, TPictureLimit::None};
    // Offset 16 is the pen's width. For the geometric pen it is at 32, after the bitmap fields.
    const auto pen = [](Cardinal width) { return Rec(38, 28, {{8, 1}, {16, width}}); };
    const auto extPen = [](Cardinal width) { return Rec(95, 52, {{8, 1}, {32, width}}); };
    // The diagonal of a 100-pixel square is 141.4, so 142 is the widest pen allowed. 143 is
    // refused with Scale, and so is -143, so the width is judged by magnitude. Restores count back
    // from the saved states: -2 after two saves passes, while a positive (absolute) number,
    // INT_MIN, or more restores than saves are refused with no picture limit.
    const TQRPageBytes save = Rec(33, 8, {});
    const auto restore = [](std::int32_t relative) { return Rec(34, 12, {{8, static_cast<Cardinal>(relative)}}); };
    const struct {
        const char* name;
        std::vector<TQRPageBytes> records;
        bool sound;
        TPictureLimit limit;
    } cases[] = {
        {"pen as wide as the diagonal", {pen(142)}, true, TPictureLimit::None},
        {"pen wider than the diagonal", {pen(143)}, false, TPictureLimit::Scale},
        {"pen of a negative width beyond it", {pen(static_cast<Cardinal>(-143))}, false, TPictureLimit::Scale},
        {"geometric pen as wide as the diagonal", {extPen(142)}, true, TPictureLimit::None},
        {"geometric pen of 2^31", {extPen(IntMin)}, false, TPictureLimit::Scale},
        {"a state saved and restored", {save, restore(-1)}, true, TPictureLimit::None},
        {"two saved, both restored at once", {save, save, restore(-2)}, true, TPictureLimit::None},
        {"a restore without a save", {restore(-1)}, false, TPictureLimit::None},
        {"a restore INT_MIN states back", {save, restore(INT32_MIN)}, false, TPictureLimit::None},
        {"a restore further than the saves", {save, restore(-1), restore(-1)}, false, TPictureLimit::None},
        {"a restore by absolute number", {save, restore(1)}, false, TPictureLimit::None},
    };
    for (const auto& c : cases) {
        // Each case runs against the unchanged reference header, so only the records decide the
        // verdict.
        const TEmfCheck check = CheckedWithHeader(made, c.records);
        EXPECT_EQ(check.sound, c.sound) << c.name;
        EXPECT_EQ(check.limit, c.limit) << c.name;
    }
}
