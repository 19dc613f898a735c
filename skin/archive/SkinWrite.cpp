/*
 * Builds skin archives from named entries and wraps an archive into a packed skin.
 * WriteSkinArchive checks the entries and moves every entry whose name contains ".ini" after the
 * rest. It then writes a header (version, byte length of the name list, eight zero bytes), the CR
 * LF name list, a table of 32-bit sizes and finally all entry bytes in the same order. PackSkin is
 * independent of it: any byte span gets its 32-bit size prefixed to its LzhPack stream.
 */
#include "skin/archive/SkinWrite.h"

#include <algorithm>
#include <cstdint>

#include "skin/archive/LzhEncode.h"
#include "skin/archive/SkinRead.h"

namespace {

// Writes the low 32 bits least significant byte first, so 0x01020304 becomes 04 03 02 01; higher
// bits are dropped by the cast.
void AppendInt32(std::vector<Byte>& out, std::int64_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<Byte>(bits >> shift));
}

void CheckEntries(const std::vector<TSkinEntry>& entries) {
    if (entries.size() > static_cast<std::size_t>(kSkinMaxEntries))
        throw EInvalidArgument(L"A skin archive holds at most 1001 entries");
    for (const TSkinEntry& entry : entries) {
        if (entry.Name.empty() || entry.Name.find_first_of("\r\n") != std::string::npos)
            throw EInvalidArgument(L"A skin entry needs a name of one line");
    }
}

}  // namespace

std::vector<Byte> WriteSkinArchive(std::vector<TSkinEntry> entries) {
    CheckEntries(entries);
    // stable_partition keeps the relative order inside both groups, so a.ini, b.bmp, c.bmp becomes
    // b.bmp, c.bmp, a.ini; the test is on the lowered name, so ".INI" counts too.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const TSkinEntry& entry) { return SkinLowerCase(entry.Name).find(".ini") == std::string::npos; });
    std::string names;
    for (const TSkinEntry& entry : entries) names += SkinLowerCase(entry.Name) + "\r\n";

    std::vector<Byte> out;
    AppendInt32(out, kSkinArchiveVersion);
    // The byte count of the whole name list, each name's CR LF included.
    AppendInt32(out, static_cast<std::int64_t>(names.size()));
    out.insert(out.end(), 8, 0);
    out.insert(out.end(), names.begin(), names.end());
    // All sizes come before any data, in the same partitioned order as the names, so the reader
    // can find each entry by summing the earlier sizes.
    for (const TSkinEntry& entry : entries) AppendInt32(out, static_cast<std::int64_t>(entry.Bytes.size()));
    for (const TSkinEntry& entry : entries) out.insert(out.end(), entry.Bytes.begin(), entry.Bytes.end());
    return out;
}

std::vector<Byte> PackSkin(std::span<const Byte> archive) {
    std::vector<Byte> out;
    AppendInt32(out, static_cast<std::int64_t>(archive.size()));
    const std::vector<Byte> stream = LzhPack(archive);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}
