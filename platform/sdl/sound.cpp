// Sounds with SDL's own audio: WAVs decoded from the embedded bytes and converted to the device's
// format once, played on any free channel (sound_channels.h) by the device's callback. SDL2_mixer
// is not used: the music decoders it links (fluidsynth, glib, modplug...) held about 3 MB of
// resident memory from start-up for three WAVs.
#include "platform/sdl/sound.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/embedded.h"
#include "platform/platform.h"
#include "platform/sdl/sound_channels.h"

namespace {

SDL_AudioDeviceID device = 0;  // 0 while the device is closed
// The device is first opened by the first sound, not at start-up: loading the audio driver took
// 40-80 ms before the window could show.
enum class Uscita { nonaperta, udibile, muta };
Uscita uscita = Uscita::nonaperta;
SDL_AudioSpec played;  // the device's rate and channels, once it was first opened
// The embedded WAVs by sound id, decoded when the device first opens.
std::vector<const EmbeddedFile*> files;
// By sound id; empty when the sound could not be loaded. A sound's bytes stay where they are when
// this table grows, since a vector keeps its buffer when moved.
std::vector<std::vector<Uint8>> sounds;
Uint64 silentsince = 0;  // clock time the channels were first found idle; 0 while a sound plays

void SDLCALL fill(void*, Uint8* stream, int length) { sdlbackend::mixchannels(stream, length); }

SDL_AudioDeviceID opendevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = sdlbackend::soundformat;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = fill;
    // No changes allowed: SDL converts to whatever the hardware takes, so the sounds are converted
    // once, at load, to exactly this.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &played, 0);
    if (opened == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return opened;
}

// Also lets go of the audio driver, and with it any threads of its own.
void closedevice() {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
}

// The WAV in the device's format; false, with SDL's error set, when it cannot be read or converted.
bool decode(const EmbeddedFile& file, std::vector<Uint8>& out) {
    SDL_AudioSpec source;
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data, static_cast<int>(file.size)), 1, &source, &data, &size))
        return false;
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, played.format,
                                         played.channels, played.freq);
    bool ok = needed >= 0;
    if (ok) {
        out.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(cvt.len_mult), 0);
        std::memcpy(out.data(), data, size);
        cvt.buf = out.data();
        cvt.len = static_cast<int>(size);
        ok = needed == 0 || SDL_ConvertAudio(&cvt) == 0;
        out.resize(needed == 0 ? size : static_cast<std::size_t>(cvt.len_cvt));
    }
    SDL_FreeWAV(data);
    return ok;
}

// The first opening: picks the driver, fixes the format and decodes every sound into it.
void primaapertura() {
    device = opendevice();
    if (device == 0) {
        // No sound card: SDL never picks its dummy driver by itself.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = opendevice();
    }
    if (device == 0) {
        plat::errorline(std::string("nubo platform: no audio output, sounds are silent: ") + SDL_GetError());
        uscita = Uscita::muta;
        return;
    }
    uscita = Uscita::udibile;
    sounds.assign(files.size(), {});
    for (std::size_t i = 0; i < files.size(); i++)
        if (!decode(*files[i], sounds[i])) {
            plat::errorline("nubo platform: sound \"" + std::string(files[i]->name) +
                            "\" unreadable: " + SDL_GetError());
            sounds[i].clear();
        }
    SDL_PauseAudioDevice(device, 0);
}

}  // namespace

namespace sdlbackend {

bool restaudio() {
    if (device == 0) return true;
    SDL_LockAudioDevice(device);
    const bool busy = channelsbusy();
    SDL_UnlockAudioDevice(device);
    const Uint64 now = SDL_GetTicks64();
    if (busy || silentsince == 0) {
        silentsince = busy ? 0 : now;
        return false;
    }
    // The last samples handed over may still be in the driver's buffers: it is given time to play them.
    if (now - silentsince < 200) return false;
    closedevice();
    silentsince = 0;
    return true;
}

void stopaudio() {
    if (device != 0) closedevice();
    uscita = Uscita::nonaperta;
    stopchannels();
    files.clear();
    sounds.clear();
}

}  // namespace sdlbackend

namespace plat {

Sound loadsound(const std::string& name) {
    const EmbeddedFile* file = findembedded(name);
    if (!file) {
        errorline("nubo platform: no embedded sound \"" + name + "\"");
        return Sound{};
    }
    files.push_back(file);
    if (uscita == Uscita::udibile) {
        std::vector<Uint8> samples;
        if (!decode(*file, samples)) {
            errorline("nubo platform: sound \"" + name + "\" unreadable: " + SDL_GetError());
            samples.clear();
        }
        sounds.push_back(std::move(samples));
    }
    return Sound{static_cast<int>(files.size()) - 1};
}

void playsound(Sound sound) {
    if (sound.id < 0 || sound.id >= static_cast<int>(files.size())) return;
    if (uscita == Uscita::nonaperta) primaapertura();
    if (uscita != Uscita::udibile) return;
    const std::vector<Uint8>& samples = sounds[static_cast<std::size_t>(sound.id)];
    if (samples.empty()) return;
    if (device == 0) {
        // Opened as before, in the same format, so the decoded sounds still fit.
        device = opendevice();
        if (device == 0) return;
        SDL_PauseAudioDevice(device, 0);
    }
    silentsince = 0;
    SDL_LockAudioDevice(device);
    sdlbackend::startchannel(samples);  // false when every channel is busy: that click is skipped
    SDL_UnlockAudioDevice(device);
}

}  // namespace plat
