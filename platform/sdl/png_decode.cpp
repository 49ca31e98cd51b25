// libpng reading from memory. libpng reports errors by longjmp, so everything that must survive one
// lives in the caller's objects, reached through pointers, and no C++ object is made after setjmp.
#include "platform/sdl/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>

namespace sdlbackend {

namespace {

// The byte source and error text that the libpng callbacks reach through its io and error
// pointers. Because it lives in the caller's frame, it survives a longjmp, and `pos` never passes
// `size`.
struct Reader {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
    std::string* error;
};

void readbytes(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // The remaining-bytes comparison cannot overflow the way `pos + count` could. png_error runs
    // onerror, which does not return here.
    if (count > r->size - r->pos) png_error(png, "file ends too early");
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

// Stores the message in the caller's string before jumping, so the text outlives decode's libpng
// state.
void onerror(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    *r->error = message ? message : "unknown libpng error";
    // Control resumes at the setjmp in decode, which returns nonzero there.
    png_longjmp(png, 1);
}

void onwarning(png_structp, png_const_charp) {}  // e.g. colour profile remarks: the pixels are fine

// The row pointers sit in the caller's object, so a jump mid-read leaves no C++ object made after
// setjmp.
struct Work {
    Picture* out;
    std::vector<png_bytep> rows;
};

bool decode(Work* work, Reader* reader) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader, onerror, onwarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Every later png_error lands here. Both structs are freed, and the error text is already set
    // by onerror.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, reader, readbytes);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // At most 16384 on each side keeps the buffer at or under 16384 × 16384 × 4 bytes, which is 1
    // GiB.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) png_error(png, "unreasonable size");
    int type = png_get_color_type(png, info);
    // Judged from the file before any transform, so a tRNS chunk counts as alpha even though
    // expand turns it into an alpha channel.
    bool hasalpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    png_set_expand(png);  // palette to RGB, grey to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!hasalpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The transforms must give exactly 4 bytes a pixel: a width of 100 must give 400 row bytes, or
    // the rows below would overrun.
    if (png_get_rowbytes(png, info) != width * 4) png_error(png, "unexpected pixel layout");

    Picture* out = work->out;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->rgba.assign(std::size_t{width} * height * 4, 0);
    work->rows.resize(height);
    for (png_uint_32 y = 0; y < height; y++) work->rows[y] = out->rgba.data() + std::size_t{y} * width * 4;
    png_read_image(png, work->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // The program's rule for pictures with no alpha: pure black pixels become fully transparent.
    if (!hasalpha) {
        unsigned char* p = out->rgba.data();
        for (std::size_t i = 0, n = out->rgba.size(); i < n; i += 4)
            if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0) p[i + 3] = 0;
    }
    return true;
}

}  // namespace

bool pngsize(const unsigned char* data, std::size_t size, int& width, int& height) {
    // Signature, then the first chunk: length 13, "IHDR", width and height big-endian.
    if (!data || size < 24 || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    // Reads four bytes big-endian: 00 00 01 00 gives 256.
    const auto grande = [&](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    };
    const std::uint32_t w = grande(16), h = grande(20);
    // This limit, 32768, is looser than decode's 16384, so a size accepted here can still fail to
    // decode.
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return false;
    width = static_cast<int>(w), height = static_cast<int>(h);
    return true;
}

bool decodepng(const unsigned char* data, std::size_t size, Picture& out, std::string& error) {
    error.clear();
    // Reset first, so any failure leaves an empty picture.
    out = Picture{};
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    Reader reader{data, size, 0, &error};
    Work work{&out, {}};
    if (!decode(&work, &reader)) {
        // An empty error means decode failed before libpng's error handler could run, at struct
        // creation.
        if (error.empty()) error = "libpng could not start";
        out = Picture{};
        return false;
    }
    return true;
}

}  // namespace sdlbackend
