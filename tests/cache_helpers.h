// Render-cache boxes printed readably in test failures.
#pragma once

#include <ostream>

#include "platform/render_cache.h"

namespace rendercache {
inline void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}
}  // namespace rendercache
