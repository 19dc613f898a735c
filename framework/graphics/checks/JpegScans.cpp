#include "framework/graphics/checks/JpegScans.h"

#include <algorithm>

namespace {

constexpr Byte MarkerByte = 0xFF, StuffedZero = 0x00;
constexpr Byte StartOfImage = 0xD8, EndOfImage = 0xD9, StartOfScan = 0xDA, Temporary = 0x01;

bool IsRestart(Byte code) { return code >= 0xD0 && code <= 0xD7; }

// Markers that stand alone, without a length and a segment.
bool StandsAlone(Byte code) { return code == StartOfImage || code == Temporary || IsRestart(code); }

// From the start of a scan's coded data, where the marker that ends it starts.
std::size_t EndOfCodedData(std::span<const Byte> bytes, std::size_t at) {
    while (at < bytes.size()) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        at = static_cast<std::size_t>(std::find(from, bytes.end(), MarkerByte) - bytes.begin());
        if (at + 1 >= bytes.size()) return bytes.size();
        const Byte next = bytes[at + 1];
        if (next == MarkerByte) {
            ++at;  // a fill byte before a marker
        } else if (next == StuffedZero || IsRestart(next)) {
            at += 2;
        } else {
            return at;
        }
    }
    return bytes.size();
}

}  // namespace

int CountJpegScans(std::span<const Byte> bytes) {
    int scans = 0;
    std::size_t at = 0;
    while (at + 1 < bytes.size() && bytes[at] == MarkerByte) {
        const Byte code = bytes[at + 1];
        if (code == MarkerByte) {  // a fill byte
            ++at;
            continue;
        }
        at += 2;
        if (code == EndOfImage) break;
        if (StandsAlone(code)) continue;
        if (at + 2 > bytes.size()) break;
        const std::size_t length = static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
        if (length < 2) break;
        at += length;
        if (code == StartOfScan) {
            ++scans;
            at = EndOfCodedData(bytes, at);
        }
    }
    return scans;
}
