/*
 * Builds the probe skin's files in memory. For each row of the skin layout table it makes one
 * bitmap strip: ProbeZone and ProbeColour paint each pixel, or magenta where Transparent says so,
 * and BmpFile encodes the strip as a BMP file. The fixture description is then edited through
 * SetIniValue. ProbeSkinEntries gathers these entries with skin.ini last, and MakeProbeSkin
 * archives and packs them. DecodeProbeColour reverses ProbeColour so that colours read back from
 * the screen can be checked.
 */
#include "skin/testing/ProbeSkin.h"

#include <algorithm>
#include <functional>

#include "skin/archive/SkinRead.h"
#include "skin/archive/SkinWrite.h"
#include "skin/testing/SkinFixtures.h"

namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;

void PutLE(std::vector<Byte>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Byte>(value >> (8 * i)));
}

// A bottom-up BI_RGB bitmap file; 8 bits take a palette of the colours used, in order of value.
std::vector<Byte> BmpFile(int width, int height, int bits, const std::function<std::uint32_t(int, int)>& pixel) {
    // For 8 bits the image is read twice. This first pass collects every colour, sorted and
    // without duplicates, so that each pixel's index below is its colour's rank, found by binary
    // search.
    std::vector<std::uint32_t> palette;
    if (bits == 8) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) palette.push_back(pixel(x, y));
        std::sort(palette.begin(), palette.end());
        palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    }
    // Rows are padded to a multiple of 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
    // bytes, 30 of colour and 2 of padding.
    const int stride = (width * bits + 31) / 32 * 4;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry; without a palette, at 54.
    const auto offset = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size());
    const auto imageSize = static_cast<std::uint32_t>(stride * height);
    std::vector<Byte> out{'B', 'M'};
    PutLE(out, offset + imageSize, 4);
    PutLE(out, 0, 4);
    PutLE(out, offset, 4);
    for (std::uint32_t field : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) PutLE(out, field, 4);
    PutLE(out, 1, 2);
    PutLE(out, static_cast<std::uint32_t>(bits), 2);
    // Compression BI_RGB (0), image size, the two resolution fields, colours used (0 without a
    // palette) and colours important.
    for (std::uint32_t field : {0u, imageSize, 2835u, 2835u, static_cast<std::uint32_t>(palette.size()), 0u}) PutLE(out, field, 4);
    // Probe colours are 0x00BBGGRR. This swaps red and blue, so the little-endian entry is stored
    // as blue, green, red, 0.
    for (std::uint32_t colour : palette) PutLE(out, (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF), 4);
    // The last image row is written first because a positive height stores the bitmap bottom-up.
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = pixel(x, y);
            if (bits == 8) {
                out.push_back(static_cast<Byte>(std::lower_bound(palette.begin(), palette.end(), colour) - palette.begin()));
                continue;
            }
            out.push_back(static_cast<Byte>(colour >> 16));  // blue
            out.push_back(static_cast<Byte>(colour >> 8));
            out.push_back(static_cast<Byte>(colour));
            if (bits == 32) out.push_back(0);
        }
        out.resize(rowStart + static_cast<std::size_t>(stride), 0);
    }
    return out;
}

// Our skin rounds the outer corners of its pieces: the pixels less than 4 steps from the corner.
bool Transparent(const TSkinLayoutRow& row, const TProbeSkinOptions& options, int x, int y) {
    // dx is the distance from the nearer side edge, so x 0 and x FrameWidth - 1 both give 0.
    const int dx = std::min(x, row.FrameWidth() - 1 - x);
    // This rule is checked before the top and bottom ones and cuts all four corners. At (0, 0) the
    // sum 0 is under 3, while (2, 1) sums to 3 and stays opaque, though the top-piece rule would
    // make it magenta.
    if (std::find(options.RoundedEntries.begin(), options.RoundedEntries.end(), row.Entry) !=
        options.RoundedEntries.end())
        return dx + std::min(y, row.FrameHeight() - 1 - y) < 3;
    // Only the top or only the bottom piece is cut, as OnlyBottomTransparent chooses, and only at
    // the corners of that piece's outer edge.
    if (row.Entry == "frametop" && !options.OnlyBottomTransparent) return dx + y < 4;
    if (row.Entry == "framebottom" && options.OnlyBottomTransparent) return dx + (row.FrameHeight() - 1 - y) < 4;
    return false;
}

// x and y are folded into a single frame, so every frame gets the same zones and corners.
std::vector<Byte> ProbeBitmap(const TSkinLayoutRow& row, int frames, const TProbeSkinOptions& options) {
    const int fw = row.FrameWidth(), fh = row.FrameHeight();
    const int width = row.Across ? fw * frames : fw;
    const int height = row.Across ? fh : fh * frames;
    // A row without margins gets zeros, so ProbeZone puts every pixel in zone 0, the centre.
    const std::array<int, 4> margins = row.Margins.value_or(std::array<int, 4>{});
    return BmpFile(width, height, row.Bits, [&](int x, int y) {
        const int frame = row.Across ? x / fw + 1 : y / fh + 1;
        const int fx = x % fw, fy = y % fh;
        if (Transparent(row, options, fx, fy)) return kMagenta;
        return ProbeColour({row.Element, frame, ProbeZone(fx, fy, fw, fh, margins)});
    });
}

std::string LowerAscii(std::string text) { return SkinLowerCase(std::move(text)); }

}  // namespace

// Element 5, frame 3, zone 0 gives red 105, green 30, blue 0, that is 0x001E69.
std::uint32_t ProbeColour(const TProbePixel& pixel) {
    return static_cast<std::uint32_t>(100 + pixel.Element) | static_cast<std::uint32_t>(10 * pixel.Frame) << 8 |
           static_cast<std::uint32_t>(20 * pixel.Zone) << 16;
}

std::optional<TProbePixel> DecodeProbeColour(std::uint32_t colour) {
    const int red = static_cast<int>(colour & 0xFF), green = static_cast<int>(colour >> 8 & 0xFF);
    const int blue = static_cast<int>(colour >> 16 & 0xFF);
    // Counted once, on the first call. A red above 100 plus the layout table's row count names no
    // element.
    static const int elements = static_cast<int>(SkinLayout().size());
    // Rejects anything ProbeColour cannot make: a nonzero top byte, red outside 101 to 100 plus
    // the element count, green 0 or not a multiple of 10, or blue not a multiple of 20 or above
    // 160 (zone 8).
    if ((colour >> 24) != 0 || red <= 100 || red > 100 + elements || green == 0 || green % 10 != 0 || blue % 20 != 0 ||
        blue > 160)
        return std::nullopt;
    return TProbePixel{red - 100, green / 10, blue / 20};
}

int ProbeZone(int x, int y, int width, int height, const std::array<int, 4>& margins) {
    const int column = x < margins[0] ? 0 : x >= width - margins[2] ? 2 : 1;
    const int line = y < margins[1] ? 0 : y >= height - margins[3] ? 2 : 1;
    // By column, line: the centre 0, then clockwise from the top-left corner.
    constexpr int zones[3][3] = {{1, 8, 7}, {2, 0, 6}, {3, 4, 5}};
    return zones[column][line];
}

TProbeSkinOptions ProbeWithUnknownAction() {
    TProbeSkinOptions options;
    options.Settings = {{"Button5", "ButtonImage", "closebutton.bmp"}, {"Button5", "Action", "40"},
                         {"Button5", "Align", "1"}, {"Button5", "XCoord", "107"}, {"Button5", "YCoord", "5"}};
    return options;
}

TProbeSkinOptions ProbeWithVisibility1000() {
    TProbeSkinOptions options;
    options.Settings = {{"Button5", "ButtonImage", "closebutton.bmp"}, {"Button5", "Action", "0"},
                         {"Button5", "Align", "1"}, {"Button5", "XCoord", "107"}, {"Button5", "YCoord", "5"},
                         {"Button5", "Visibility", "1000"}};
    return options;
}

std::vector<TSkinEntry> ProbeSkinEntries(const TProbeSkinOptions& options) {
    std::vector<TSkinEntry> entries;
    for (const TSkinLayoutRow& row : SkinLayout()) {
        const auto frames = options.Frames.find(row.Entry);
        entries.push_back({row.Entry + ".bmp", ProbeBitmap(row, frames == options.Frames.end() ? row.Frames : frames->second, options)});
    }
    // The transparency keys are set before options.Settings, so a setting can still override them.
    std::string description(SkinFixtureFile("ours/skin.ini"));
    if (options.OnlyBottomTransparent) {
        description = SetIniValue(description, "Personality", "TopTrans", "0");
        description = SetIniValue(description, "Personality", "BottomTrans", "1");
    }
    for (const TIniSetting& setting : options.Settings)
        description = SetIniValue(description, setting.Section, setting.Key, setting.Value);
    entries.push_back({"skin.ini", std::vector<Byte>(description.begin(), description.end())});
    return entries;
}

std::vector<Byte> MakeProbeSkin(const TProbeSkinOptions& options) {
    return PackSkin(WriteSkinArchive(ProbeSkinEntries(options)));
}

std::string SetIniValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) {
    std::vector<std::string> lines = SplitSkinLines(text);
    // Sections and keys match ignoring ASCII case. A header matches only when the whole line is
    // "[section]", so surrounding spaces make it a different line.
    const std::string header = LowerAscii("[" + section + "]");
    const std::string line = key + "=" + value;
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return LowerAscii(l) == header; });
    if (at == lines.end()) {
        lines.push_back("[" + section + "]");
        lines.push_back(line);
    } else {
        // The section runs to the next line that begins with '['. Only the first matching header
        // is searched.
        auto end = std::find_if(at + 1, lines.end(), [](const std::string& l) { return !l.empty() && l[0] == '['; });
        auto same = std::find_if(at + 1, end, [&](const std::string& l) {
            // The key is the text before the first '='; a line without '=' is compared whole.
            return LowerAscii(l.substr(0, l.find('='))) == LowerAscii(key);
        });
        if (same != end) *same = line;
        else lines.insert(at + 1, line);
    }
    std::string out;
    // Every line, the last one included, ends in CR LF, whatever line endings the input text had.
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}
