/*
 * Tests the mixer's channels, which are state shared by every call. startchannel takes a sound's
 * raw bytes, mixchannels adds all playing sounds into one callback buffer and moves each sound on,
 * and stopchannels frees every channel. The fixture stops all channels before and after each test,
 * so no test hears another's sounds.
 */
#include "platform/sdl/sound_channels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

// Samples are copied byte for byte in the machine's own order. The copy is skipped when the vector
// is empty, whose data pointer may be null.
std::vector<Uint8> sound(const Samples& samples) {
    std::vector<Uint8> bytes(samples.size() * sizeof(std::int16_t));
    if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// One callback's buffer of `count` samples, filled with noise first as a device's buffer may be.
Samples mix(std::size_t count) {
    // The stream starts as noise, so any sample that mixchannels leaves unwritten shows up as a
    // mismatch instead of passing as silence.
    std::vector<Uint8> stream(count * sizeof(std::int16_t), 0x5a);
    sdlbackend::mixchannels(stream.data(), static_cast<int>(stream.size()));
    Samples out(count);
    if (!out.empty()) std::memcpy(out.data(), stream.data(), stream.size());
    return out;
}

class SoundChannels : public ::testing::Test {
protected:
    void SetUp() override { sdlbackend::stopchannels(); }
    void TearDown() override { sdlbackend::stopchannels(); }
};

}  // namespace

// Sounds started together, mixed buffer after buffer.
TEST_F(SoundChannels, MixesStartedSoundsBufferAfterBuffer) {
    struct Case {
        const char* what;
        std::vector<Samples> sounds;
        std::vector<Samples> buffers;  // each mixed buffer, in order
    };
    // clang-format off
    const Case cases[] = {
        {"nothing playing is silence",         {},                            {{0, 0, 0}}},
        {"a short sound, then silence",        {{100, 200}},                  {{100, 200, 0, 0}, {0, 0, 0, 0}}},
        {"a long sound goes on in the next",   {{1, 2, 3, 4, 5, 6}},          {{1, 2, 3, 4}, {5, 6, 0, 0}}},
        {"overlapping sounds add",             {{100, 200, 300}, {10, -20}},  {{110, 180, 300, 0}}},
        {"sums clip at both ends",             {{30000, -30000, 5}, {30000, -30000, 5}}, {{32767, -32768, 10}}},
        {"an empty sound plays nothing",       {{}, {7}},                     {{7, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture resets only once per test, so each case stops the channels left over from
        // the case before.
        sdlbackend::stopchannels();
        std::vector<std::vector<Uint8>> bytes;
        for (const Samples& s : c.sounds) bytes.push_back(sound(s));
        for (const std::vector<Uint8>& b : bytes) EXPECT_TRUE(sdlbackend::startchannel(b));
        // Each expected buffer also sets the size of the mix, which is how a sound gets split
        // across callbacks.
        for (const Samples& expected : c.buffers) EXPECT_EQ(mix(expected.size()), expected);
    }
}

TEST_F(SoundChannels, ASoundStartedLaterJoinsAtItsOwnStart) {
    const std::vector<Uint8> first = sound({1, 2, 3, 4}), second = sound({10, 20, 30});
    ASSERT_TRUE(sdlbackend::startchannel(first));
    EXPECT_EQ(mix(2), (Samples{1, 2}));
    ASSERT_TRUE(sdlbackend::startchannel(second));
    // The second sound starts at its own first sample: 3 + 10, 4 + 20, then 30 alone, then
    // silence.
    EXPECT_EQ(mix(4), (Samples{13, 24, 30, 0}));
}

// Sixteen sounds play at once; a seventeenth is skipped, not queued, and a channel is free again as
// soon as its sound has been mixed to the end.
TEST_F(SoundChannels, WhenEveryChannelIsBusyASoundIsSkipped) {
    const std::vector<Uint8> tick = sound({1, 1, 1, 1});
    for (int i = 0; i < sdlbackend::soundchannels; i++) ASSERT_TRUE(sdlbackend::startchannel(tick)) << i;
    const std::vector<Uint8> extra = sound({1000});
    EXPECT_FALSE(sdlbackend::startchannel(extra));
    // Sixteen ticks of 1 sum to 16. After three samples each tick has one sample left, so every
    // channel is still busy.
    EXPECT_EQ(mix(3), (Samples{16, 16, 16}));
    EXPECT_FALSE(sdlbackend::startchannel(extra));
    // The ticks' last sample is mixed here, which frees all sixteen channels for the next start.
    EXPECT_EQ(mix(1), (Samples{16}));
    EXPECT_TRUE(sdlbackend::startchannel(extra));
    EXPECT_EQ(mix(2), (Samples{1000, 0}));
}

TEST_F(SoundChannels, StoppingFreesEveryChannel) {
    const std::vector<Uint8> tick = sound({5, 5, 5});
    for (int i = 0; i < sdlbackend::soundchannels; i++) ASSERT_TRUE(sdlbackend::startchannel(tick));
    sdlbackend::stopchannels();
    // Stopping silences all sixteen ticks at once, even though each still had samples left.
    EXPECT_EQ(mix(2), (Samples{0, 0}));
    EXPECT_TRUE(sdlbackend::startchannel(tick));
}
