// What the editor's controls are drawn and hit with: greys, filled rectangles, texts and images
// at window pixels, and a click inside a control's rectangle.
#pragma once

#include <string>

#include "common/state.h"
#include "editor/layout.h"
#include "platform/platform.h"

namespace nubo::pittura {

inline void grigio(int n) { plat::setcolour(n, n, n); }

inline void rett(int x, int y, int w, int h) {
    plat::fillrect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

inline void rett(const Rett& r) { rett(r.x, r.y, r.w, r.h); }

inline void testo(const std::string& s, int x, int y) {
    plat::drawtext(s, static_cast<float>(x), static_cast<float>(y));
}

inline void immagine(const plat::Image& img, int x, int y) {
    plat::drawimage(img, static_cast<float>(x), static_cast<float>(y));
}

inline void immagine(const plat::Image& img, const Rett& r) { immagine(img, r.x, r.y); }

inline bool cliccato(const Rett& r) { return r.dentro(mox, moy); }

}  // namespace nubo::pittura
