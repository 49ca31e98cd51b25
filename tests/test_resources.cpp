// The embedded files: every name the loaders ask for is there, and each file's header says
// what the program relies on (image sizes and pixel layout, sound format and length, fonts).
#include "platform/embedded.h"
#include "resources/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Reads four bytes as a big-endian unsigned value, the byte order of PNG chunk fields and sfnt
// offsets; bytes 00 00 00 0D give 13.
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
// The shift happens in int after promotion, so p[0] << 8 keeps its high byte before the result is
// cut to 16 bits.
std::uint16_t be16(const unsigned char* p) { return std::uint16_t(p[0] << 8 | p[1]); }
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[1] << 8 | p[0]); }
// Reinterprets the little-endian 16-bit pattern as signed PCM, so bytes FF FF read as -1 rather
// than 65535.
std::int16_t sample(const unsigned char* p) { return static_cast<std::int16_t>(le16(p)); }
// Takes exactly four bytes with no terminator, so the caller must make sure four bytes are
// readable at p.
std::string tag(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p), 4); }

// Throwing instead of returning null makes a missing file fail the test with its name, and no
// check below dereferences a null pointer.
const EmbeddedFile& mustfind(const std::string& name) {
    const EmbeddedFile* file = findembedded(name);
    if (!file) throw std::runtime_error(name + " is not embedded");
    return *file;
}

// ---- images ---------------------------------------------------------------------------------

enum PngColour : int { grey = 0, rgb = 2, rgba = 6 };

struct ImageCase {
    const char* name;
    std::uint32_t width, height;
    PngColour colour;
};

// Cases print as their file name, so test output does not show the bytes of addresses.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

namespace f = nubofile;

// clang-format off
const ImageCase images[] = {
    {f::inseri, 135, 32, rgb},    {f::modif, 135, 32, rgb},     {f::conclu, 135, 32, rgb},
    {f::colle, 135, 32, rgb},     {f::sposta, 135, 32, rgb},    {f::copia, 135, 32, grey},
    {f::incolla, 135, 32, rgb},   {f::confe, 130, 50, rgb},     {f::annulla, 130, 32, rgb},
    {f::questa, 135, 32, rgb},    {f::tutte, 135, 32, rgb},     {f::ferma, 135, 32, rgb},
    {f::su, 40, 17, rgba},        {f::giu, 40, 17, rgba},       {f::settings, 40, 40, rgba},
    {f::move, 100, 44, rgba},     {f::home, 45, 45, rgba},      {f::close, 100, 82, rgba},
    {f::example, 135, 44, rgba},  {f::freccina, 30, 9, rgba},   {f::rita, 21, 13, rgba},
    {f::icone[0], 50, 50, rgba},  {f::icone[1], 50, 50, rgba},  {f::icone[2], 50, 50, rgba},
    {f::icone[3], 50, 50, rgba},  {f::icone[4], 50, 50, rgba},  {f::icone[5], 50, 50, rgba},
    {f::icone[6], 50, 50, rgba},  {f::icone[7], 50, 50, rgba},  {f::icone[8], 50, 50, rgba},
    {f::icone[9], 50, 50, rgba},  {f::icone[10], 50, 50, rgba},
};
// clang-format on

class EmbeddedImage : public testing::TestWithParam<ImageCase> {};

// "inseri.png" drawn at 2 is "inseri@2x.png": for a scaled window.
std::string drawnat(const std::string& name, int scale) {
    if (scale == 1) return name;
    return name.substr(0, name.find('.')) + "@" + std::to_string(scale) + "x.png";
}

// Scale 1 is listed so the loops also cover the unscaled file under its plain name.
constexpr int drawnscales[] = {1, 2, 3};

// Each image is also there drawn at 2 and 3 times its size, in the same pixel layout.
TEST_P(EmbeddedImage, HeaderGivesSizeAndPixelLayout) {
    for (int scale : drawnscales) {
        const ImageCase& c = GetParam();
        SCOPED_TRACE(scale);
        const EmbeddedFile& file = mustfind(drawnat(c.name, scale));
        // The file must be longer than the signature (8), the IHDR chunk (4 length + 4 tag + 13
        // data + 4 CRC = 25) and an IEND chunk (12), so every fixed offset read below lies inside
        // it.
        ASSERT_GT(file.size, 8u + 25 + 12);
        const unsigned char* d = file.data;
        const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        ASSERT_TRUE(std::equal(signature, signature + 8, d));
        // IHDR is the first chunk: length 13, then width, height, depth, colour type, ..., interlace.
        EXPECT_EQ(be32(d + 8), 13u);
        EXPECT_EQ(tag(d + 12), "IHDR");
        // The scaled copy multiplies both sides: a 135 x 32 image at scale 2 must be 270 x 64.
        EXPECT_EQ(be32(d + 16), c.width * scale);
        EXPECT_EQ(be32(d + 20), c.height * scale);
        EXPECT_EQ(d[24], 8) << "bits per channel";
        EXPECT_EQ(d[25], c.colour) << "colour type";
        EXPECT_EQ(d[28], 0) << "interlace";
        // A whole file ends with an empty IEND chunk.
        EXPECT_EQ(tag(d + file.size - 8), "IEND");
        EXPECT_EQ(be32(d + file.size - 12), 0u);
    }
}

// Each case is named after its file name up to the first dot, so failures show the file rather
// than an index.
INSTANTIATE_TEST_SUITE_P(Resources, EmbeddedImage, testing::ValuesIn(images), [](const auto& info) {
    std::string name = info.param.name;
    return name.substr(0, name.find('.'));
});

// ---- sounds ---------------------------------------------------------------------------------

struct SoundCase {
    const char* name;
    std::uint32_t samples;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

const SoundCase sounds[] = {{f::suono1, 261}, {f::suono2, 3679}, {f::suono3, 5519}};

class EmbeddedSound : public testing::TestWithParam<SoundCase> {};

TEST_P(EmbeddedSound, IsMono16BitPcmOfExactLength) {
    const SoundCase& c = GetParam();
    const EmbeddedFile& file = mustfind(c.name);
    // A 44-byte header is the RIFF header plus a 16-byte fmt chunk with data right after it, and
    // each mono sample takes 2 bytes: 261 samples give 566 bytes.
    ASSERT_EQ(file.size, 44 + 2 * c.samples);
    const unsigned char* d = file.data;
    EXPECT_EQ(tag(d), "RIFF");
    // The RIFF size counts everything after its own 8-byte "RIFF" and size fields.
    EXPECT_EQ(le32(d + 4), file.size - 8);
    EXPECT_EQ(tag(d + 8), "WAVE");
    EXPECT_EQ(tag(d + 12), "fmt ");
    EXPECT_EQ(le32(d + 16), 16u);
    EXPECT_EQ(le16(d + 20), 1) << "PCM";
    EXPECT_EQ(le16(d + 22), 1) << "channels";
    EXPECT_EQ(le32(d + 24), 22050u) << "sample rate";
    // Bytes per second must equal sample rate times block align: 22050 x 2 = 44100.
    EXPECT_EQ(le32(d + 28), 44100u) << "bytes per second";
    EXPECT_EQ(le16(d + 32), 2) << "block align";
    EXPECT_EQ(le16(d + 34), 16) << "bits per sample";
    EXPECT_EQ(tag(d + 36), "data");
    EXPECT_EQ(le32(d + 40), 2 * c.samples);
}

TEST_P(EmbeddedSound, IsAudibleAndStartsAndEndsWithoutAPop) {
    const SoundCase& c = GetParam();
    const EmbeddedFile& file = mustfind(c.name);
    // Checked again here because this test reads every sample and must not run past a file of
    // another length.
    ASSERT_EQ(file.size, 44 + 2 * c.samples);
    const unsigned char* samples = file.data + 44;
    int peak = 0;
    // Converting to int before abs keeps -32768 from overflowing; peak ends as the largest
    // magnitude in the file.
    for (std::uint32_t i = 0; i < c.samples; ++i) peak = std::max(peak, std::abs(int(sample(samples + 2 * i))));
    EXPECT_GT(peak, 4000);
    // First and last samples near zero mean playback neither starts nor stops on a sudden jump.
    EXPECT_LT(std::abs(int(sample(samples))), 300);
    EXPECT_LT(std::abs(int(sample(samples + 2 * (c.samples - 1)))), 300);
}

INSTANTIATE_TEST_SUITE_P(Resources, EmbeddedSound, testing::ValuesIn(sounds), [](const auto& info) {
    std::string name = info.param.name;
    return name.substr(0, name.find('.'));
});

// ---- fonts ----------------------------------------------------------------------------------

// Offset of an sfnt table, or 0 when the font has none of that tag.
std::uint32_t sfnttable(const EmbeddedFile& font, const std::string& wanted) {
    // The sfnt header keeps its table count at offset 4; the directory starts at 12 with 16-byte
    // records of tag, checksum, offset and length, so the offset is at record + 8.
    const std::uint16_t count = be16(font.data + 4);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t entry = 12 + 16u * i;
        // A directory cut short by the file's end ends the search with 0, the same answer as an
        // absent table.
        if (entry + 16 > font.size) return 0;
        if (tag(font.data + entry) == wanted) return be32(font.data + entry + 8);
    }
    return 0;
}

struct FontCase {
    const char* name;
    bool cffoutlines;  // OpenType with CFF outlines rather than TrueType glyphs required
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

// Only the font with cffoutlines set must carry the "OTTO" signature and a "CFF " table; the other
// may use any of the three sfnt signatures.
const FontCase fonts[] = {{"mono.dll", false}, {"dual.dll", true}};

class EmbeddedFont : public testing::TestWithParam<FontCase> {};

TEST_P(EmbeddedFont, IsAnSfntFontWithCharacterMap) {
    const FontCase& c = GetParam();
    const EmbeddedFile& font = mustfind(c.name);
    ASSERT_GT(font.size, 1000u);
    const std::string signature = tag(font.data);
    if (c.cffoutlines) {
        EXPECT_EQ(signature, "OTTO");
        EXPECT_NE(sfnttable(font, "CFF "), 0u);
    } else {
        EXPECT_TRUE(signature == "OTTO" || signature == "true" || be32(font.data) == 0x00010000) << signature;
    }
    for (const char* table : {"cmap", "head", "hhea", "hmtx"}) {
        const std::uint32_t offset = sfnttable(font, table);
        EXPECT_NE(offset, 0u) << table;
        // Only the table's start is checked to lie in the file, not its length.
        EXPECT_LT(offset, font.size) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, EmbeddedFont, testing::ValuesIn(fonts), [](const auto& info) {
    std::string name = info.param.name;
    return name.substr(0, name.find('.'));
});

// The editor moves its cursor 10 pixels per character of the 20-pixel monospaced font.
TEST(EmbeddedMonoFont, AdvancesTenPixelsAtTwentyPixels) {
    const EmbeddedFile& font = mustfind("mono.dll");
    const std::uint32_t head = sfnttable(font, "head"), hhea = sfnttable(font, "hhea");
    // 54 and 36 are the sizes of the head and hhea tables, so both fields read below lie inside
    // the file.
    ASSERT_TRUE(head && hhea && head + 54 <= font.size && hhea + 36 <= font.size);
    // unitsPerEm sits at head + 18 and advanceWidthMax at hhea + 10; with 2048 units per em and a
    // widest advance of 1024, 1024 x 20 / 2048 gives 10 pixels.
    const double unitsperem = be16(font.data + head + 18);
    const double widest = be16(font.data + hhea + 10);
    EXPECT_NEAR(widest * 20 / unitsperem, 10.0, 0.3);
}

// ---- lookup ---------------------------------------------------------------------------------

TEST(EmbeddedLookup, ListsExactlyTheProgramsFiles) {
    // The expected set is the two fonts, every image at each of its three scales, and every sound.
    std::set<std::string> expected = {"mono.dll", "dual.dll"};
    for (const ImageCase& c : images)
        for (int scale : drawnscales) expected.insert(drawnat(c.name, scale));
    for (const SoundCase& c : sounds) expected.insert(c.name);

    std::set<std::string> listed;
    for (int i = 0; i < embeddedcount(); ++i) {
        const EmbeddedFile& file = embeddedfile(i);
        // insert reports false for a name already seen, which flags a duplicate entry.
        EXPECT_TRUE(listed.insert(file.name).second) << file.name << " listed twice";
        // Lookup by name must return the very entry the list holds, comparing addresses rather
        // than contents.
        EXPECT_EQ(findembedded(file.name), &file) << file.name;
    }
    EXPECT_EQ(listed, expected);
}

TEST(EmbeddedLookup, UnknownNamesFindNothing) {
    // Each name is near a real one: empty, other case, no extension, a trailing space, an unlisted
    // file, a font without extension, and a scale not embedded.
    for (const char* name : {"", "INSERI.PNG", "inseri", "inseri.png ", "f11.png", "mono", "inseri@4x.png"})
        EXPECT_EQ(findembedded(name), nullptr) << '"' << name << '"';
}

}  // namespace
