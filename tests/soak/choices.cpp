#include "tests/soak/choices.h"

namespace soak {

uint32_t Choices::raw(uint32_t n) {
    if (!bytes_) {
        // splitmix64: tiny, fast, and the same sequence on every machine.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // As few bytes as the range needs, so a short input still says a lot.
    uint32_t v = 0;
    for (uint32_t span = n - 1; span > 0 && pos_ < size_; span >>= 8) v = (v << 8) | data_[pos_++];
    return v;
}

uint32_t Choices::below(uint32_t n) {
    if (n <= 1) return 0;
    return raw(n) % n;
}

}  // namespace soak
