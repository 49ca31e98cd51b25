/*
 * Turns a floating-point canvas into an 8-bit PNG file through libpng, in one of three layouts.
 * Every pixel is first encoded into one byte buffer, then row pointers into that buffer go to
 * libpng in a single write. In the layouts without alpha, black stands for a transparent pixel, so
 * shown pixels that would come out black are raised to the nearest value that is not.
 */
#include "png_writer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

unsigned char byte(double v)
{
    // Rounds and clamps, so channels out of range such as 255.4 or −3 are written as 255 and 0.
    return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
}

// One pixel in the file's layout; see PngKind for the black-is-transparent rule.
void encode(const Rgba& p, PngKind kind, unsigned char* out)
{
    if (kind == PngKind::rgba) {
        out[0] = byte(p.r), out[1] = byte(p.g), out[2] = byte(p.b), out[3] = byte(p.a * 255);
        return;
    }
    // These layouts have no alpha: a pixel counts as shown from half coverage up, and its colour
    // is written without blending.
    const bool shown = p.a >= 0.5;
    if (kind == PngKind::grey) {
        // Usual luma weights for red, green and blue; a shown pixel that comes out 0 is written as
        // 1 so that it is not read as transparent.
        const unsigned char v = byte(0.299 * p.r + 0.587 * p.g + 0.114 * p.b);
        out[0] = shown ? std::max<unsigned char>(v, 1) : 0;
        return;
    }
    out[0] = shown ? byte(p.r) : 0, out[1] = shown ? byte(p.g) : 0, out[2] = shown ? byte(p.b) : 0;
    // Shown black becomes 1, 1, 1 so that it stays apart from the transparent 0, 0, 0.
    if (shown && out[0] == 0 && out[1] == 0 && out[2] == 0)
        out[0] = out[1] = out[2] = 1;
}

// libpng reports errors by longjmp; kept apart so that no local of the caller lives across it.
bool writerows(png_structp png, png_infop info, FILE* file, const Canvas& canvas, int colourtype,
               png_bytep* rows)
{
    // When libpng fails it jumps back here, setjmp returns nonzero, and the write counts as
    // failed.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, canvas.width, canvas.height, 8, colourtype, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 9 is zlib's strongest compression.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writepng(const std::string& path, const Canvas& canvas, PngKind kind)
{
    const int channels = kind == PngKind::rgba ? 4 : kind == PngKind::rgb ? 3 : 1;
    const int colourtype = kind == PngKind::rgba  ? PNG_COLOR_TYPE_RGB_ALPHA
                           : kind == PngKind::rgb ? PNG_COLOR_TYPE_RGB
                                                  : PNG_COLOR_TYPE_GRAY;
    // One byte per channel and rows packed without padding; the row pointers below point into this
    // buffer, so it must last until the write ends.
    std::vector<unsigned char> data(static_cast<std::size_t>(canvas.width) * canvas.height *
                                    channels);
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i)
        encode(canvas.pixels[i], kind, &data[i * channels]);
    std::vector<png_bytep> rows(canvas.height);
    for (int y = 0; y < canvas.height; ++y)
        rows[y] = &data[static_cast<std::size_t>(y) * canvas.width * channels];

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The libpng structures are freed and the file closed whatever happened; a failing fclose also
    // counts as a failed write.
    bool ok = png && info && writerows(png, info, file, canvas, colourtype, rows.data());
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "%s: could not write the PNG\n", path.c_str());
    return ok;
}
