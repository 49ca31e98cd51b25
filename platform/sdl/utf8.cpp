// UTF-8 <-> Latin-1 for typed text and the clipboard; linear in the text's length.
#include "platform/sdl/utf8.h"

namespace sdlbackend {

std::size_t decodeutf8(const unsigned char* s, std::size_t n, std::uint32_t& codepoint) {
    if (n == 0) return 0;
    unsigned char b = s[0];
    if (b < 0x80) {
        codepoint = b;
        return 1;
    }
    std::size_t len;
    std::uint32_t cp, min;
    // A two-byte sequence keeps five bits of the lead, then six of each continuation byte; C3 A9
    // gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;  // continuation byte, C0/C1 (always overlong) or F5..FF
    }
    // A sequence cut off at the end of the buffer fails here, before any byte past n is read.
    if (n < len) return 0;
    for (std::size_t i = 1; i < len; i++) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // The minimum turns away overlong forms that E0 and F0 leads allow: E0 80 80 gives 0, below
    // 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codepoint = cp;
    return len;
}

std::string utf8tolatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t n = utf8.size(), i = 0;
    while (i < n) {
        std::uint32_t cp = 0;
        std::size_t len = decodeutf8(s + i, n - i, cp);
        // Exactly one byte is taken on failure, so decoding starts again at the next byte.
        if (len == 0) {
            out.push_back(static_cast<char>(s[i]));
            i++;
            continue;
        }
        // Characters above 255 consume their bytes and write nothing, so the output can be shorter
        // than the input.
        if (cp <= 0xFF) out.push_back(static_cast<char>(cp));
        i += len;
    }
    return out;
}

std::string latin1toutf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 4);
    for (char ch : latin1) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            // The byte's top two bits go into the lead, so it is always C2 or C3: 0xE9 becomes C3
            // A9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

}  // namespace sdlbackend
