// Where a simulated user's choices come from: a seeded generator (the soak runs) or the bytes of a
// fuzz input (the frame fuzzer), read the same way so one generator serves both.
#pragma once

#include <cstddef>
#include <cstdint>

namespace soak {

class Choices {
public:
    explicit Choices(uint64_t seed) : state_(seed) {}
    // Bytes decide; once they are used up every choice is 0 and exhausted() is true.
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size), bytes_(true) {}

    // 0 .. n-1 (0 when n is 0).
    uint32_t below(uint32_t n);
    // lo .. hi inclusive.
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1))); }
    // Used-up bytes say no, so a short input does not seed full sheets or end in a restart loop.
    bool chance(uint32_t percent) { return exhausted() ? false : below(100) < percent; }
    bool exhausted() const { return bytes_ && pos_ >= size_; }

private:
    uint32_t raw(uint32_t n);

    uint64_t state_ = 0;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0, pos_ = 0;
    bool bytes_ = false;
};

}  // namespace soak
