#include "platform/audio/Audio.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/audio/AlsaMessages.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace spin {
namespace {

// Frame-loop side of the output: reclaims finished voices and, for the
// silent sink, moves the voices on by the samples that real time has used up.
class AudioSystem : public System {
public:
    Mixer mixer;
    AudioOutput output = AudioOutput::None;
    SDL_AudioDeviceID device = 0;
    long long consumed = 0; // frames of real time the silent sink has consumed

    ~AudioSystem() override {
        if (device != 0) SDL_CloseAudioDevice(device); // the callback must not outlive the mixer
    }

    void beginFrame() override {
        if (output == AudioOutput::Silent) consumeRealTime();
        mixer.reclaim();
    }

    long long realFrames() const {
        return std::llround(static_cast<double>(Time::realtimeSinceStartup()) * AudioClip::sampleRate);
    }

    void consumeRealTime() {
        const long long target = realFrames();
        long long left = target - consumed;
        consumed = target; // time going backwards (an engine reset) just re-bases the clock
        if (left <= 0 || !mixer.sounding()) return;
        mixer.advance(left); // nobody hears it: the voices move on without being summed
    }
};

AudioSystem& sys() {
    static AudioSystem s;
    static const bool registered = [] {
        Statics::registerReset([] {
            Audio::close();
            s.mixer.resetVolumes();
        });
        return true;
    }();
    (void)registered;
    return s;
}

void SDLCALL deviceCallback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::kChannels));
}

void openSilent(const std::string& why) {
    AudioSystem& s = sys();
    s.output = AudioOutput::Silent;
    s.consumed = s.realFrames();
    Engine::addSystem(&s);
    // Headless and test runs are silent on purpose; a missing device is worth a warning.
    const std::string line = "audio: " + why + "; sounds play silently in real time";
    if (why.rfind("no sound", 0) == 0)
        Log::warning(line);
    else
        Log::info(line);
}

// Tries the SDL device; false (with the reason) if none is usable.
bool openDevice(std::string& why) {
    AudioSystem& s = sys();
    routeAlsaMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no sound driver (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string(driver) == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        why = "SDL's dummy sound driver";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512; // about 11 ms a callback
    want.callback = deviceCallback;
    want.userdata = &s.mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the device's own format if it must.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) {
        why = std::string("no sound device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.output = AudioOutput::Device;
    Engine::addSystem(&s);
    SDL_PauseAudioDevice(s.device, 0);
    Log::info(std::string("audio: sound device open (driver ") + (driver ? driver : "?") + ", " +
              std::to_string(AudioClip::sampleRate) + " Hz stereo)");
    return true;
}

} // namespace

AudioOutput Audio::open(bool wantDevice) {
    close();
    std::string why = "headless run";
    if (!wantDevice || !openDevice(why)) openSilent(why);
    return sys().output;
}

void Audio::openManual() {
    close();
    sys().output = AudioOutput::Manual;
    Engine::addSystem(&sys());
}

void Audio::close() {
    AudioSystem& s = sys();
    if (s.device != 0) {
        SDL_CloseAudioDevice(s.device); // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = 0;
    }
    Engine::removeSystem(&s);
    s.output = AudioOutput::None;
    s.mixer.clear();
}

AudioOutput Audio::output() {
    return sys().output;
}

void Audio::ensureOpen() {
    if (sys().output == AudioOutput::None) openSilent("no sound output was opened");
}

Mixer& Audio::mixer() {
    return sys().mixer;
}

} // namespace spin
