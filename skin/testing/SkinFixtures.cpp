/*
 * Reads the skin fixtures compiled into the test program. It looks files up by name in
 * SkinFixtureFiles and wraps the packed skin in the length-prefixed form a stored SkinStream has.
 * It also pulls that stream back out of a parsed description, splits the bitmap layout table into
 * rows and reads a BMP header's size fields. Every reader works on the embedded bytes alone, so
 * none of them touches the file system.
 */
#include "skin/testing/SkinFixtures.h"

#include <sstream>

#include "framework/classes/Description.h"

namespace {

// Reads a little-endian signed 32-bit integer at offset at. The loop goes from byte at+3 down to
// at, shifting each byte in below the earlier ones, so 01 00 00 00 gives 1 and FF FF FF FF gives
// -1. The caller must leave four bytes from at onwards.
int Int32At(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<int>(static_cast<std::int32_t>(value));
}

}  // namespace

std::string_view SkinFixtureFile(std::string_view name) {
    for (const TSkinFixtureFile& file : SkinFixtureFiles())
        if (file.Name == name) return file.Bytes;
    throw EInvalidArgument(L"No embedded skin file " + String(name.begin(), name.end()));
}

std::vector<Byte> OurPackedSkin() {
    const std::string_view bytes = SkinFixtureFile("Folhavida.skn");
    return std::vector<Byte>(bytes.begin(), bytes.end());
}

std::vector<Byte> OurStoredSkin() {
    const std::vector<Byte> skin = OurPackedSkin();
    std::vector<Byte> value;
    value.reserve(skin.size() + 4);
    // The length is written low byte first, matching what Int32At reads back, so a 300-byte skin
    // gets the prefix 2C 01 00 00.
    for (int i = 0; i < 4; ++i) value.push_back(static_cast<Byte>(skin.size() >> (8 * i)));
    value.insert(value.end(), skin.begin(), skin.end());
    return value;
}

std::vector<Byte> StoredSkinOf(std::string_view description) {
    const TObjectNode root = ParseDescriptionUtf8(std::string(description), L"description");
    // Only direct children of the root are searched, and only one named SkinData1 of class
    // TSkinData; the bytes of its first SkinStream property are returned.
    for (const TObjectNode& child : root.Children)
        if (child.Name == L"SkinData1" && child.ClassName == L"TSkinData")
            for (const TPropertyNode& property : child.Properties)
                if (property.Name == L"SkinStream") return property.Value.Bytes;
    return {};
}

std::vector<TSkinLayoutRow> SkinLayout() {
    std::vector<TSkinLayoutRow> rows;
    std::istringstream in{std::string(SkinFixtureFile("SkinLayout.txt"))};
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are comments of the table and take no row number.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string entry, key, size, layout, margins;
        int bits = 0, frames = 0;
        // A row has seven whitespace-separated fields: entry, section/key or -, WIDTHxHEIGHT,
        // bits, frames, a layout word (across, or any other word for stacked) and the margins as
        // four comma-separated numbers or -.
        fields >> entry >> key >> size >> bits >> frames >> layout >> margins;
        // Element counts the rows kept so far from 1, so comment lines never shift the numbering.
        TSkinLayoutRow row{static_cast<int>(rows.size()) + 1, entry, "", "", 0, 0, bits, frames, layout == "across", std::nullopt};
        if (key != "-") {
            // For a key without a slash, find gives npos: Section takes the whole key, and npos +
            // 1 wraps to 0, so Key is the whole key as well.
            row.Section = key.substr(0, key.find('/'));
            row.Key = key.substr(key.find('/') + 1);
        }
        // A size of 64x32 gives Width 64 and Height 32; stoi throws when a part does not start
        // with a number.
        row.Width = std::stoi(size.substr(0, size.find('x')));
        row.Height = std::stoi(size.substr(size.find('x') + 1));
        if (margins != "-") {
            std::array<int, 4> m{};
            char comma = 0;
            std::istringstream parts(margins);
            // comma swallows each separator, so 3,4,5,6 gives left 3, top 4, right 5, bottom 6.
            parts >> m[0] >> comma >> m[1] >> comma >> m[2] >> comma >> m[3];
            row.Margins = m;
        }
        rows.push_back(row);
    }
    return rows;
}

std::optional<TBmpSize> BmpSizeOf(std::string_view bytes) {
    // 54 bytes cover the 14-byte file header and the 40-byte info header, which hold every field
    // read below.
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM") return std::nullopt;
    // Width is read at offset 18, height at 22 and the 16-bit bit count at 28. The height keeps
    // its sign as stored, so a top-down bitmap reports a negative height.
    return TBmpSize{Int32At(bytes, 18), Int32At(bytes, 22), static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8};
}
