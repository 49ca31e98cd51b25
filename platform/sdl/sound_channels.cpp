// Sixteen channels, each a place in a sound's bytes and the count still to play.
#include "platform/sdl/sound_channels.h"

#include <algorithm>

namespace sdlbackend {

namespace {

struct Channel {
    const Uint8* next = nullptr;
    std::size_t left = 0;  // 0: free
};

Channel channels[soundchannels];

}  // namespace

bool startchannel(const std::vector<Uint8>& samples) {
    for (Channel& c : channels) {
        if (c.left > 0) continue;
        c.next = samples.data();
        c.left = samples.size();
        return true;
    }
    return false;
}

void mixchannels(Uint8* stream, int length) {
    SDL_memset(stream, 0, static_cast<std::size_t>(length));  // silence in a signed format
    for (Channel& c : channels) {
        if (c.left == 0) continue;
        const std::size_t n = std::min(c.left, static_cast<std::size_t>(length));
        SDL_MixAudioFormat(stream, c.next, soundformat, static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
        c.next += n;
        c.left -= n;
    }
}

bool channelsbusy() {
    return std::any_of(std::begin(channels), std::end(channels), [](const Channel& c) { return c.left > 0; });
}

void stopchannels() {
    for (Channel& c : channels) c = Channel{};
}

}  // namespace sdlbackend
