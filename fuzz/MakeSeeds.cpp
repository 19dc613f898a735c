// Writes the fuzz targets' seed corpora, made by the page store's own writer and the tests'
// builders: MakeSeeds <corpus folder> <source folder>. The corpus is committed (fuzz/corpus);
// run this again when a format or a builder changes, and keep the inputs of past findings.
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "framework/classes/ClassesRegistration.h"
#include "framework/classes/ComponentScope.h"
#include "framework/rtl/Clock.h"
#include "framework/rtl/StringUtils.h"
#include "report/pagestore/QRCompress.h"
#include "report/pagestore/QRFileFormat.h"
#include "skin/model/SkinDescription.h"
#include "skin/archive/SkinRead.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/QRPageListFiles.h"
#include "testing/QRTestPages.h"
#include "testing/StreamingTestClasses.h"

namespace {

using Bytes = std::vector<Byte>;

// Root of the corpus, taken from the first argument in main before any seed is written; every path
// Write builds starts with it.
std::string corpus;

// Writes the bytes to corpus/target/name as binary, replacing any file there. The stream is a
// temporary, so the file is closed at the end of the statement. The target folder must already
// exist: main and the seed functions call ForceDirectories for each target first. If the file
// cannot be opened, nothing is written and no error is raised.
void Write(const std::string& target, const std::string& name, std::span<const Byte> bytes) {
    std::ofstream(corpus + "/" + target + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The string's bytes go out as they are: no terminator is added and no encoding is changed.
void WriteText(const std::string& target, const std::string& name, const std::string& text) {
    Write(target, name, std::span(reinterpret_cast<const Byte*>(text.data()), text.size()));
}

// The three hand-made pages come first, and DescriptionSeeds does not rely on that, but
// PageStoreSeeds does: it splits this list after the third page. Only every fourth sound record
// (indices 0, 4, 8, …) gets a page of its own, which keeps the corpus small.
std::vector<Bytes> SamplePages() {
    std::vector<Bytes> pages{qrtest::HandMadeEmf(120, 1), qrtest::HandMadeEmf(400, 2), qrtest::HandMadeEmf(1000, 3)};
    const auto sound = qrtest::SoundRecords();
    for (std::size_t i = 0; i < sound.size(); i += 4) pages.push_back(qrtest::EmfWith(sound[i].record));
    pages.push_back(qrtest::EmfWithHeaderBlocksAndPalette());
    return pages;
}

// The header is written only once every page has been added. The result is the bytes of the list's
// whole stream.
Bytes ImageOf(const std::vector<Bytes>& pages, bool compressed) {
    auto list = qrtest::NewList(Int64{1} << 24, compressed);
    for (const Bytes& page : pages) list->AddPageBytes(page);
    list->WriteHeader();
    return qrtest::StreamImage(*list->Stream());
}

// The same records behind an older header: 124 bytes (fields from offset 12 on 4 bytes lower)
// or the bare 96 bytes, whose records the reader counts itself.
Bytes WithOlderHeader(const Bytes& image, int headerSize) {
    // Starts from the current header's bytes. The old form drops bytes 12 to 15, which moves every
    // later field down by four. The bare form is all zeros.
    Bytes header(image.begin(), image.begin() + QRHeaderSize);
    if (headerSize == QROldHeaderSize) header.erase(header.begin() + 12, header.begin() + 16);
    else header.assign(static_cast<std::size_t>(headerSize), 0);
    // Record offsets are absolute: the records move with the header.
    const int shift = QRHeaderSize - headerSize;
    Bytes records(image.begin() + QRHeaderSize, image.end());
    for (std::size_t at = 0; at < records.size();) {
        const std::size_t next = static_cast<std::size_t>(GetInt32LE(&records[at + 4])) - QRHeaderSize;
        PutInt32LE(&records[at + 4], GetInt32LE(&records[at + 4]) - shift);
        PutInt32LE(&records[next - 4], GetInt32LE(&records[next - 4]) - shift);
        at = next;
    }
    header.insert(header.end(), records.begin(), records.end());
    return header;
}

void PageStoreSeeds() {
    // The clock stays fixed for the whole function, and that covers the WriteHeader calls made
    // through ImageOf below.
    const ScopedClock clock(45271.75);  // the headers' creation time, so that seeds stay the same
    const std::vector<Bytes> pages = SamplePages();
    int n = 0;
    for (const Bytes& page : pages) {
        // A PageDecoder seed is the page's length as two little-endian bytes, followed by the
        // compressed page. Only the low 16 bits of the length are kept.
        Bytes seed(2);
        seed[0] = static_cast<Byte>(page.size());
        seed[1] = static_cast<Byte>(page.size() >> 8);
        const Bytes coded = TQRCompress::Compress(page);
        seed.insert(seed.end(), coded.begin(), coded.end());
        // n is incremented here and reused on the next line, so each page's decoder seed and its
        // raw Metafile seed have the same name.
        Write("PageDecoder", "page" + std::to_string(++n), seed);
        Write("Metafile", "page" + std::to_string(n), page);
    }

    // The hand-made pages form one image. The pages of single records, together with the
    // header-blocks page, form the other.
    const std::vector<Bytes> three(pages.begin(), pages.begin() + 3);
    const std::vector<Bytes> offsets(pages.begin() + 3, pages.end());
    struct Image {
        std::string name;
        Bytes bytes;
    };
    const Bytes plain = ImageOf(three, false);
    const std::vector<Image> images = {
        {"empty", ImageOf({}, false)},
        {"plain3", plain},
        {"compressed3", ImageOf(three, true)},
        {"offsets-compressed", ImageOf(offsets, true)},
        {"old124", WithOlderHeader(plain, QROldHeaderSize)},
        {"bare96", WithOlderHeader(plain, QRBareHeaderSize)},
    };
    // Before any image is written out, each one is loaded through the real page list from a
    // temporary file and every page is fetched. The printed counts let a run be checked by eye.
    for (const Image& image : images) {  // each opens, with all its pages
        const String file = CreateTempFileName(L"fzs");
        {
            // The inner block closes the file stream before LoadFromFile opens the same file.
            TFileStream out(file, fmCreate);
            out.WriteBuffer(image.bytes.data(), static_cast<Int64>(image.bytes.size()));
        }
        TQRPageList list;
        list.LoadFromFile(file);
        for (int page = 1; page <= list.PageCount(); ++page) list.GetPageBytes(page);
        std::printf("%s: %d pages\n", image.name.c_str(), list.PageCount());
        // Detaches the list's stream before the temporary file is deleted.
        list.SetStream(nullptr);
        DeleteFile(file);
    }
    const Bytes steps = {6, 3, 1, 0xFE, 2, 0, 3};  // fetch 3, 1; seek to 2; fetch 2; wind; fetch 3
    for (const Image& image : images) {
        Write("QRPLoad", image.name, image.bytes);
        // A PageWalk seed is the step bytes followed by the whole image.
        Bytes walk = steps;
        walk.insert(walk.end(), image.bytes.begin(), image.bytes.end());
        Write("PageWalk", image.name, walk);
        // The header target gets the first 160 bytes, or the whole image if it is shorter, as the
        // empty image may be.
        Write("QRPHeader", image.name, std::span(image.bytes).first(std::min<std::size_t>(image.bytes.size(), 160)));
    }
}

// One seed per text, named expr1, expr2 and so on in array order. Changing the order or inserting
// a text renames the later seeds. Some texts continue after a newline with name=value lines, some
// of which refer to each other.
void ExpressionSeeds() {
    const char* const texts[] = {
        "10 - 4 + 3", "12 / 2 / 3", "(2 + 3) * 4", "5--2", "-(2 * 3)", "1.5E3", "2147483648",
        "1 <= 2", "'b' > 'a'", "'ab' + 'cd'", "'x' + 2.5", "[a + b", "not (1 > 2)", "6 and 3",
        "FALSE OR TRUE", "IF(1 < 2, 'sim', 'nao')", "STR(3.25)", "UPPER('ação')", "LOWER('ÇÃO')",
        "PRETTY('ana bela')", "COPY('Folhavida', 2, 3)", "SUM(Clientes.Idade)", "COUNT", "MAX(Salario)",
        "MIN('b')", "AVERAGE(Idade)", "INT(-2.5)", "FRAC(2.75)", "SQRT(2)", "DIV(7, 2)", "TYPEOF(Ativo)",
        "FORMATNUMERIC('#,##0.00', Salario)", "DATE", "TIME", "Clientes.Nome + ' (' + STR(Idade) + ')'",
        "[Nascimento]", "Foto", "AppName", "TAXA * 2\nTAXA=1.5", "A\nA=B\nB=A", "DOBRO\nDOBRO=SUM(1) * 2",
        "IF(Ativo, Nome, 'x')", "((((((((1))))))))", "'it''s'",
    };
    int n = 0;
    for (const char* text : texts) WriteText("Expression", "expr" + std::to_string(++n), text);
}

// A description without the skin component's stored skin: the seed stays small, and the skin's
// bytes are the archive targets' seeds.
std::string WithoutSkinStream(const std::string& description) {
    // If no stored skin is found, the description is returned unchanged.
    const std::size_t start = description.find("SkinStream = {");
    if (start == std::string::npos) return description;
    // If the marker is on the first line, rfind returns npos and npos + 1 wraps to 0, so the cut
    // starts at the beginning of the text.
    const std::size_t lineStart = description.rfind('\n', start) + 1;
    // The first '}' after the marker is taken as the end of the stored skin. The cut runs from the
    // start of the marker's line through the newline that follows that brace, so the whole line or
    // lines are removed.
    const std::size_t close = description.find('}', start);
    const std::size_t lineEnd = description.find('\n', close);
    return description.substr(0, lineStart) + description.substr(lineEnd + 1);
}

// The classes and the colour name are registered before any text is turned into components. The
// streaming description is written twice: once as UTF-8 text, and once as the bytes
// WriteComponentToStream produces for the component built from it.
void DescriptionSeeds(const std::string& source) {
    RegisterClassesClasses();
    RegisterStreamingTestClasses();
    RegisterColorIdent(L"clTestRed", 0x0000FF);
    TComponentScope scope;
    const String text = kStreamingTestDescription;
    WriteText("Description", "streaming", StringToUtf8(text));
    auto root = CreateComponentFromText(text, L"seed");
    TMemoryStream written;
    WriteComponentToStream(root.get(), written);
    Write("Description", "streaming-written",
          std::span(static_cast<const Byte*>(written.Memory()), static_cast<std::size_t>(written.Size())));
    for (const char* file : {"framework/classes/ComponentResource_test.desc", "framework/forms/Forms_test.desc",
                             "app/forms/Tsobre.desc", "app/forms/Tsplash.desc", "app/forms/TForm1.desc"}) {
        // Each file is read from the source folder given as the second argument. Its seed is named
        // after the file's last path segment, and its stored skin is cut out.
        std::ifstream in(source + "/" + file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string name = file;
        WriteText("Description", name.substr(name.rfind('/') + 1), WithoutSkinStream(bytes));
    }
}

// ---- the picture checks: metafile records, Windows metafiles, icons ----

Bytes Record(Cardinal type, std::size_t size, std::initializer_list<std::pair<std::size_t, Cardinal>> fields) {
    Bytes record = qrtest::NewRecord(type, size);
    for (const auto& [at, value] : fields) qrtest::PutU32(record, at, value);
    return record;
}

// A page of the records the program's drawing makes: objects made, selected and deleted,
// clipping, shapes, polygons, text and a bitmap.
Bytes DrawingPage() {
    // The two records taken from the sound list are matched by name. If either name is missing
    // from that list, the page is built without it.
    const auto sound = qrtest::SoundRecords();
    std::vector<Bytes> records = {
        Record(82, 104, {{8, 1}}), Record(37, 12, {{8, 1}}), Record(39, 24, {{8, 2}}), Record(37, 12, {{8, 2}}),
        Record(38, 28, {{8, 3}, {16, 1}}), Record(37, 12, {{8, 3}}), Record(37, 12, {{8, 0x80000007}}),
        Record(30, 24, {{16, 800}, {20, 1100}}), Record(43, 24, {{8, 10}, {12, 10}, {16, 700}, {20, 900}}),
        Record(42, 24, {{16, 50}, {20, 50}}), Record(86, 28 + 12, {{24, 3}}),
        Record(90, 32 + 8 + 16, {{24, 2}, {28, 4}, {32, 2}, {36, 2}}), Record(27, 16, {{8, 5}}), Record(54, 16, {{8, 90}}),
        Record(75, 64, {{8, 48}, {12, 1}, {16, 32}, {20, 1}, {24, 1}}), Record(40, 12, {{8, 2}}),
    };
    for (const auto& record : sound)
        if (std::string(record.name) == "EXTTEXTOUTW" || std::string(record.name) == "STRETCHDIBITS")
            records.push_back(record.record);
    Bytes body;
    for (const Bytes& record : records) body.insert(body.end(), record.begin(), record.end());
    Bytes page = qrtest::EmfWith(body);
    // The count written at offset 52 is the number of body records plus two.
    qrtest::PutU32(page, 52, static_cast<Cardinal>(records.size() + 2));
    return page;
}

// The drawing page with its header's reference device and frame changed, some at the edges of
// what the check allows and some beyond (a device of 2^29 mm, a frame 0.08 mm high, bounds far
// beyond the frame), and with pens and saved states at and beyond their limits.
void FrameAndDevicePages() {
    struct Change {
        const char* name;
        std::initializer_list<std::pair<std::size_t, Cardinal>> fields;
    };
    const Change changes[] = {
        {"device-2^29-mm-wide", {{80, 1u << 29}}},
        {"device-0-pixels-wide", {{72, 0}}},
        {"device-0.1-pixels-a-mm", {{72, 1000}, {80, 10000}}},
        {"device-1000-pixels-a-mm", {{76, 65000}, {84, 65}}},
        {"frame-210-by-0.08-mm", {{32, 21000}, {36, 8}}},
        {"frame-1-mm", {{32, 100}, {36, 100}}},
        {"bounds-64-frames", {{16, 6399}}},
        {"bounds-65-frames", {{20, 6500}}},
    };
    // Each change gets a fresh drawing page, so changes never combine. The same page is written
    // under the same name for both the check target and the Metafile target.
    for (const Change& change : changes) {
        Bytes page = DrawingPage();
        for (const auto& [at, value] : change.fields) qrtest::PutU32(page, at, value);
        Write("EmfCheck", change.name, page);
        Write("Metafile", change.name, page);
    }
    // The save record has no fields. Restore takes a 32-bit relative value at offset 8, so
    // 0xFFFFFFFF is -1 and 0x80000000 is INT_MIN.
    const Bytes save = Record(33, 8, {});
    const auto restore = [](Cardinal relative) { return Record(34, 12, {{8, relative}}); };
    const struct {
        const char* name;
        std::vector<Bytes> records;
    } sequences[] = {
        {"pen-of-the-diagonal", {Record(38, 28, {{8, 1}, {16, 142}}), Record(95, 52, {{8, 2}, {32, 142}})}},
        {"pen-wider-than-the-page", {Record(38, 28, {{8, 1}, {16, 1u << 30}})}},
        {"saved-and-restored", {save, save, restore(0xFFFFFFFE), save, restore(0xFFFFFFFF)}},
        {"restore-INT_MIN-states-back", {save, restore(0x80000000)}},
    };
    // Unlike the changes above, these pages hold only the listed records, not the drawing page's.
    // The record count at offset 52 is set the same way.
    for (const auto& sequence : sequences) {
        Bytes body;
        for (const Bytes& record : sequence.records) body.insert(body.end(), record.begin(), record.end());
        Bytes page = qrtest::EmfWith(body);
        qrtest::PutU32(page, 52, static_cast<Cardinal>(sequence.records.size() + 2));
        Write("EmfCheck", sequence.name, page);
        Write("Metafile", sequence.name, page);
    }
}

// Stores the low 16 bits of value little-endian. Higher bits are dropped.
void PutWord16(Bytes& b, std::size_t at, unsigned value) {
    b[at] = static_cast<Byte>(value);
    b[at + 1] = static_cast<Byte>(value >> 8);
}

// A Windows metafile of records given as their function and parameter words.
Bytes Wmf(const std::vector<std::vector<unsigned>>& records, unsigned objects) {
    Bytes wmf(18, 0);
    PutWord16(wmf, 0, 1);
    PutWord16(wmf, 2, 9);
    PutWord16(wmf, 4, 0x300);
    PutWord16(wmf, 10, objects);
    // A record's size in words is 2, for its own 32-bit size field, plus one for each given word.
    // For example, {0x0103, 8} becomes 4 words, or 8 bytes.
    auto append = [&](const std::vector<unsigned>& words) {  // function, then parameters
        const std::size_t at = wmf.size();
        wmf.resize(at + 4 + 2 * words.size());
        qrtest::PutU32(wmf, at, static_cast<Cardinal>(2 + words.size()));
        for (std::size_t i = 0; i < words.size(); ++i) PutWord16(wmf, at + 4 + 2 * i, words[i]);
    };
    for (const auto& record : records) append(record);
    // The closing record holds just the word 0, three words in all. Since the header is 18 bytes
    // and every record has an even length, the size at 6 is the whole file's length in words.
    append({0});
    qrtest::PutU32(wmf, 6, static_cast<Cardinal>(wmf.size() / 2));
    return wmf;
}

Bytes WmfWithBitmap() {
    // After the function and its eleven parameter words, the words 40,0 / 2,0 / 2,0 / 1 / 24 are
    // the first 16 bytes of a 40-byte bitmap header: its size, 2 pixels wide, 2 high, one plane,
    // 24 bits.
    std::vector<unsigned> stretch = {0x0F43, 0x0020, 0x00CC, 0, 2, 2, 0, 0, 10, 10, 0, 0, 40, 0, 2, 0, 2, 0, 1, 24};
    // The 14 zero words fill the other 24 bytes of that header. The 8 words after them are 16
    // bytes of bits: each row of 2 pixels at 3 bytes is 6 bytes, padded to 8.
    stretch.resize(stretch.size() + 14 + 8, 0);  // the rest of the header, then two rows of 8 bytes
    // The table has zero object slots, and none of these records creates an object.
    return Wmf({{0x0103, 8}, {0x020C, 100, 100}, stretch}, 0);
}

// An icon of one 16 x 16 image of 32 bits, or one that is a PNG's start.
Bytes Icon(bool png) {
    // 22 bytes are the 6-byte icon directory plus its one 16-byte entry. The bitmap image is a
    // 40-byte header, 16 x 16 x 4 pixel bytes, and a 1-bit mask of 16 rows at 4 bytes each. The
    // PNG case holds 33 bytes: the signature plus an IHDR chunk, whose data and checksum bytes are
    // mostly left zero.
    Bytes file(png ? 22 + 33 : 22 + 40 + 16 * 16 * 4 + 16 * 4, 0);
    file[2] = file[4] = 1;
    file[6] = file[7] = 16;
    qrtest::PutU32(file, 14, static_cast<Cardinal>(file.size() - 22));
    qrtest::PutU32(file, 18, 22);
    if (png) {
        const Byte head[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 16, 0, 0, 0, 16};
        std::copy(std::begin(head), std::end(head), file.begin() + 22);
    } else {
        qrtest::PutU32(file, 22, 40);
        // The height at 30 is 32, twice the 16 rows, because an icon's bitmap height covers both
        // the colour rows and the mask rows.
        qrtest::PutU32(file, 26, 16);
        qrtest::PutU32(file, 30, 32);
        file[34] = 1;
        file[36] = 32;
    }
    return file;
}

// A BMP file of 4 x 2 pixels at depth bits: a 12-byte header or a 40-byte one, with bit fields
// (16 bits) or run-length data (8 bits) as its depth takes them, the whole colour table.
Bytes BmpFile(unsigned bits, bool core) {
    const std::size_t header = core ? 12 : 40;
    const std::size_t masks = bits == 16 ? 12 : 0;
    // A colour table is kept for 8 bits or fewer. It has 2^bits entries, 3 bytes each in the
    // 12-byte form and 4 bytes in the 40-byte form.
    const std::size_t table = bits <= 8 ? (std::size_t{1} << bits) * (core ? 3 : 4) : 0;
    // Rows are padded to 4 bytes. At 4 bits, (16 + 31) / 32 * 4 gives 4 bytes a row, and the file
    // is 14 + 40 + 64 + 8 = 126 bytes. At 24 bits a row is 12 bytes.
    const std::size_t rowBytes = (4 * bits + 31) / 32 * 4;
    const Bytes rle = {4, 1, 0, 0, 4, 2, 0, 1};  // two rows of four, end of bitmap
    // Only the 40-byte form at 8 bits is run-length coded. The core form at 8 bits keeps plain
    // rows.
    const bool coded = bits == 8 && !core;
    const std::size_t pixels = coded ? rle.size() : rowBytes * 2;
    Bytes file(14 + header + masks + table + pixels, 0);
    file[0] = 'B';
    file[1] = 'M';
    qrtest::PutU32(file, 2, static_cast<Cardinal>(file.size()));
    qrtest::PutU32(file, 10, static_cast<Cardinal>(14 + header + masks + table));
    qrtest::PutU32(file, 14, static_cast<Cardinal>(header));
    if (core) {
        PutWord16(file, 18, 4);
        PutWord16(file, 20, 2);
        PutWord16(file, 22, 1);
        PutWord16(file, 24, bits);
    } else {
        qrtest::PutU32(file, 18, 4);
        qrtest::PutU32(file, 22, 2);
        PutWord16(file, 26, 1);
        PutWord16(file, 28, bits);
        // The compression field is 3 (bit fields) at 16 bits, 1 (8-bit runs) when coded, and 0
        // otherwise. The image size at 34 is set only for the coded data.
        qrtest::PutU32(file, 30, bits == 16 ? 3 : coded ? 1 : 0);
        qrtest::PutU32(file, 34, coded ? static_cast<Cardinal>(rle.size()) : 0);
        if (bits == 16) {
            // The three masks follow the 40-byte header at 54, giving 5 bits each to red, green
            // and blue.
            qrtest::PutU32(file, 54, 0x7C00);
            qrtest::PutU32(file, 58, 0x03E0);
            qrtest::PutU32(file, 62, 0x001F);
        }
    }
    if (coded) std::copy(rle.begin(), rle.end(), file.end() - static_cast<std::ptrdiff_t>(rle.size()));
    return file;
}

void PictureCheckSeeds() {
    // These targets are not among the folders main creates, so they are created here before the
    // first Write.
    for (const char* target : {"EmfCheck", "WmfCheck", "IconCheck", "BmpHeader"})
        ForceDirectories(Utf8ToString(corpus + "/" + target));
    int n = 0;
    for (const Bytes& page : SamplePages()) Write("EmfCheck", "page" + std::to_string(++n), page);
    Write("EmfCheck", "drawing", DrawingPage());
    FrameAndDevicePages();
    // With one object slot, the brush is created, selected and then deleted, so the slot is used
    // but never overfilled.
    Write("WmfCheck", "shapes", Wmf({{0x0103, 8}, {0x020C, 100, 100}, {0x02FC, 0, 0xFF, 0, 0}, {0x012D, 0},
                                     {0x041B, 90, 90, 10, 10}, {0x0324, 3, 0, 0, 10, 0, 10, 10},
                                     {0x0521, 3, 'A' | 'n' << 8, 'a', 5, 5}, {0x01F0, 0}}, 1));
    Write("WmfCheck", "bitmap", WmfWithBitmap());
    Write("IconCheck", "bitmap", Icon(false));
    Write("IconCheck", "png", Icon(true));
    for (unsigned bits : {1u, 4u, 8u, 16u, 24u, 32u}) Write("BmpHeader", "bits" + std::to_string(bits), BmpFile(bits, false));
    Write("BmpHeader", "core8", BmpFile(8, true));
}

// The skin's readers: our packed skin, probe skins, and copies cut short or with a byte flipped
// (in the size, the version, the name list, the sizes, the stream's middle). The archive target
// takes skins cut down to their small entries, which unpack fast enough for many runs.
Bytes SmallSkin(const Bytes& packed) {
    TMemoryStream stream;
    stream.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    TSkinReader reader;
    reader.LoadFromStream(stream);
    std::vector<TSkinEntry> entries;
    for (int i = 0; i < reader.EntryCount(); ++i) {
        // Entries of at most 1500 bytes are kept, and so is any entry whose name contains ".ini"
        // whatever its size. The kept entries are packed again into a new archive.
        if (reader.EntrySize(i) > 1500 && reader.EntryName(i).find(".ini") == std::string::npos) continue;
        TMemoryStream entry;
        reader.ExtractByName(reader.EntryName(i), entry);
        const auto* bytes = static_cast<const Byte*>(entry.Memory());
        entries.push_back({reader.EntryName(i), Bytes(bytes, bytes + entry.Size())});
    }
    return PackSkin(WriteSkinArchive(entries));
}

// The description target: our skin's description (as it is, and with settings at their edges), a zero byte, then the sizes of the bitmaps it
// names in the order the reader asks for them (0 x 0: no such bitmap). The bitmap header target
// takes some of our skin's bitmaps, one of each depth.
void SkinDescriptionSeeds(const Bytes& ours) {
    for (const char* target : {"SkinDescription", "BmpHeader"}) ForceDirectories(Utf8ToString(corpus + "/" + target));
    // Builds one SkinDescription seed. It takes the archive's ".ini" part, applies each setting in
    // order, and reads the result while recording every bitmap name the reader asks for, in order
    // of first request and without repeats.
    auto seed = [](const Bytes& packed, const std::vector<TIniSetting>& settings) {
        TMemoryStream stream;
        stream.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
        TSkinReader archive;
        archive.LoadFromStream(stream);
        TMemoryStream text;
        std::string name;
        archive.ExtractByPart(".ini", text, name);
        std::string description(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
        for (const TIniSetting& s : settings) description = SetIniValue(description, s.Section, s.Key, s.Value);
        TQuickIni ini;
        ini.LoadFromText(description);
        std::vector<std::string> asked;
        const TSkinImageProbe sizes = ArchiveImageProbe(archive);
        ReadSkinDescription(ini, [&](const std::string& entry) {
            if (std::find(asked.begin(), asked.end(), entry) == asked.end()) asked.push_back(entry);
            return sizes(entry);
        });
        Bytes bytes(description.begin(), description.end());
        bytes.push_back(0);
        // Each asked name adds four bytes: the width and then the height, each as 16 bits
        // little-endian. A name the archive lacks adds 0 x 0. Values above 65535 keep only their
        // low 16 bits.
        for (const std::string& entry : asked) {
            const TSkinImageSize size = sizes(entry).value_or(TSkinImageSize{});
            for (int value : {size.Width, size.Height}) {
                bytes.push_back(static_cast<Byte>(value));
                bytes.push_back(static_cast<Byte>(value >> 8));
            }
        }
        return bytes;
    };
    Write("SkinDescription", "ours", seed(ours, {}));
    Write("SkinDescription", "edges",
          seed(ours, {{"Headerbar", "Frame", "0"}, {"MenuItem", "Frame", "7"}, {"Tab.Pane", "LeftWidth", "9"},
                      {"ButtonX", "Action", "-1"}, {"ButtonY", "Action", "-1"}, {"ButtonY", "Visibility", "0"},
                      {"Button3", "ButtonImage", "Frames\\Top.BMP"}, {"Button2", "frame", "-3"},
                      {"Buttons", "RadioButtonFrame", "0"}, {"Colours", "Menu", "999999999999 1 2"},
                      {"Colours", "ButtonFace", "10 20"}, {"Personality", "TopFrame", "0"},
                      {"SunkEdge", "Image", "skins\\tab.bmp"}, {"Track", "Image", "progress.bmp"},
                      {"MDICONTROLS", "Image", "spinarrow.bmp"}}));

    TMemoryStream stream;
    stream.WriteBuffer(ours.data(), static_cast<Int64>(ours.size()));
    TSkinReader archive;
    archive.LoadFromStream(stream);
    // These bitmaps come from our full packed skin, not from the small copy.
    for (const char* entry : {"spinarrow.bmp", "menubackground.bmp", "progress.bmp"}) {
        TMemoryStream bitmap;
        archive.ExtractByName(entry, bitmap);
        Write("BmpHeader", entry, std::span(static_cast<const Byte*>(bitmap.Memory()), static_cast<std::size_t>(bitmap.Size())));
    }
}

void SkinSeeds() {
    for (const char* target : {"LzhDecode", "SkinArchive", "SkinIni"}) ForceDirectories(Utf8ToString(corpus + "/" + target));
    const Bytes ours = OurPackedSkin();
    const Bytes probe = MakeProbeSkin();
    Write("LzhDecode", "ours", ours);
    Write("LzhDecode", "probe", probe);
    const std::vector<std::pair<std::string, Bytes>> skins = {
        {"ours-small", SmallSkin(ours)}, {"probe-small", SmallSkin(probe)},
        {"probe-button5-small", SmallSkin(MakeProbeSkin(ProbeWithUnknownAction()))},
        {"tiny", PackSkin(WriteSkinArchive({{"a.bmp", {'B', 'M'}}, {"skin.ini", {'[', 'A', ']'}}}))},
    };
    for (const auto& [name, packed] : skins) {
        std::vector<std::pair<std::string, Bytes>> copies = {{name, packed}};
        // Each skin yields its whole copy and its first half. Odd lengths round down.
        copies.push_back({name + "-half", Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2))});
        // Each position gets one copy with that byte XORed with 0x5A. If a skin is shorter than
        // the position, the copy is written unchanged under the flip name.
        for (std::size_t at : {std::size_t{3}, std::size_t{6}, std::size_t{12}, packed.size() / 2}) {
            Bytes flipped = packed;
            if (at < flipped.size()) flipped[at] ^= 0x5A;
            copies.push_back({name + "-flip" + std::to_string(at), flipped});
        }
        for (const auto& [copy, bytes] : copies) {
            Write("SkinArchive", copy, bytes);
            // Every copy goes to SkinArchive. The copies flipped at byte 3 are left out of
            // LzhDecode.
            if (copy.find("flip3") == std::string::npos) Write("LzhDecode", copy, bytes);
        }
    }
    WriteText("SkinIni", "ours", std::string(SkinFixtureFile("ours/skin.ini")));
    SkinDescriptionSeeds(ours);
    static const char edges[] = "[Colours]\r\n; note\r\nMenu = 1 2 3\r\nmenu=4\n[A]\rKey=\rHex=0x1F\rBad=0x\r"
                                "Big=99999999999\r[ B ]\n=v\nK=a=b\n[C]\nX=1\0[D]\n";
    // The explicit length keeps the embedded zero byte and the "[D]" line after it. Building the
    // string from the array alone would stop at that zero.
    WriteText("SkinIni", "edges", std::string(edges, sizeof edges - 1));
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly two arguments are needed. Otherwise the tool exits with status 2 and writes nothing.
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeSeeds <corpus folder> <source folder>\n");
        return 2;
    }
    // Set before any seed function runs, because every Write builds its path from it.
    corpus = argv[1];
    // These folders are the targets of the page store, expression and description seeds. The
    // picture and skin seed functions create their own.
    for (const char* target : {"PageDecoder", "Metafile", "QRPHeader", "PageWalk", "QRPLoad", "Expression", "Description"})
        ForceDirectories(Utf8ToString(corpus + "/" + target));
    PageStoreSeeds();
    ExpressionSeeds();
    DescriptionSeeds(argv[2]);
    PictureCheckSeeds();
    SkinSeeds();
    return 0;
}
