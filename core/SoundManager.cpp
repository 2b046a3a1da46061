/*
 * Plays all sound through three sources that awake() adds to the manager's own object, which is
 * kept across scene loads. The static calls hand over to the live instance with the pool and
 * source to use. There the by-name overloads look up the clip and pass it to the clip overloads,
 * which alone start or stop a source. One-shots come from sounds and looping tracks from musics,
 * and the volume of soundFx sets the level of one-shots on either source.
 */
#include "core/SoundManager.h"

#include <string>

#include "core/GlobalValues.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace spin {

namespace {

AudioSource* addSource(GameObject& go, bool loop, AudioGroup group) {
    auto* source = go.addComponent<AudioSource>();
    source->loop = loop;
    source->group = group;
    source->setVolume(1);
    return source;
}

void logMissing(std::string_view name) {
    Log::info("No audio found, check the name correctly " + std::string(name));
}

} // namespace

void SoundManager::awake() {
    // A manager created later finds the first one still in instance and removes its whole object,
    // leaving before it adds any sources or takes over instance.
    if (instance && instance.get() != this) {
        destroy(&gameObject());
        return;
    }
    instance = this;
    keepOnLoad(&gameObject());
    bgAudio = addSource(gameObject(), true, AudioGroup::Music);
    musicAudio = addSource(gameObject(), true, AudioGroup::Music);
    soundFx = addSource(gameObject(), false, AudioGroup::Effects);
}

void SoundManager::start() {
    // A manager turned away in awake() has no sources and must leave the settings to the live one.
    if (instance.get() != this) return;
    // The sources begin at volume 1, so only a switched-off setting needs work here. Music covers
    // both looping sources.
    if (!GlobalValues::isMusic) {
        MusicVolume(0);
        BgAudioVolume(0);
    }
    if (!GlobalValues::isSound) SoundVolume(0);
}

// The source references are empty until awake() has run; until then the getters give 0 and the
// setters do nothing.
float SoundManager::BgAudioVolume() const {
    return bgAudio ? bgAudio->volume() : 0.0f;
}
void SoundManager::BgAudioVolume(float volume) {
    if (bgAudio) bgAudio->setVolume(volume);
}
float SoundManager::MusicVolume() const {
    return musicAudio ? musicAudio->volume() : 0.0f;
}
void SoundManager::MusicVolume(float volume) {
    if (musicAudio) musicAudio->setVolume(volume);
}
float SoundManager::SoundVolume() const {
    return soundFx ? soundFx->volume() : 0.0f;
}
void SoundManager::SoundVolume(float volume) {
    if (soundFx) soundFx->setVolume(volume);
}

// Static operations.

void SoundManager::PlaySfx(std::string_view nameSound) {
    // Returning the void call logs and leaves in one statement; the other static calls do the
    // same.
    if (!instance) return Log::info("No SoundManager found");
    instance->PlaySound(nameSound, instance->sounds, instance->soundFx);
}

void SoundManager::PlayBgAudioOneShot(std::string_view nameMusic) {
    if (!instance) return Log::info("No SoundManager found");
    instance->PlaySound(nameMusic, instance->sounds, instance->bgAudio);
}

void SoundManager::PlayMusic(std::string_view nameMusic) {
    if (!instance) return Log::info("No SoundManager found");
    instance->PlayMusic(nameMusic, instance->musics, instance->musicAudio);
}

void SoundManager::PlayBgAudio(std::string_view nameMusic) {
    if (!instance) return Log::info("No SoundManager found");
    instance->PlayMusic(nameMusic, instance->musics, instance->bgAudio);
}

void SoundManager::StopMusic(std::string_view nameMusic) {
    if (!instance) return Log::info("No SoundManager Found");
    instance->StopMusic(nameMusic, instance->musics, instance->musicAudio);
}

void SoundManager::StopBgAudio(std::string_view nameBgAudio) {
    if (!instance) return Log::info("No SoundManager Found");
    instance->StopMusic(nameBgAudio, instance->musics, instance->bgAudio);
}

void SoundManager::PlaySfx(const AudioClipPtr& clip) {
    if (!instance) return Log::info("No SoundManager found");
    instance->PlaySound(clip, instance->soundFx);
}

void SoundManager::PlaySfx(const AudioClipPtr& clip, float volume) {
    if (!instance) return Log::info("No SoundManager found");
    instance->PlaySound(clip, instance->soundFx, volume);
}

void SoundManager::PlayEffect(std::string_view name) {
    if (!instance) return Log::info("No SoundManager found");
    // A busy soundFx is left to its sound and the new one goes to bgAudio. Without a soundFx the
    // choice falls on PlaySfx, and the clip overload then drops the sound.
    if (instance->soundFx && instance->soundFx->isPlaying())
        PlayBgAudioOneShot(name);
    else
        PlaySfx(name);
}

// Instance operations.

AudioClipPtr SoundManager::findClip(std::string_view name, const std::vector<AudioClipPtr>& pool) {
    // Empty slots are skipped, the match is exact including case, and of two clips with the same
    // name the earlier one is found.
    for (const AudioClipPtr& clip : pool)
        if (clip && clip->name() == name) return clip;
    return nullptr;
}

void SoundManager::PlaySound(std::string_view name, const std::vector<AudioClipPtr>& pool, AudioSource* audio) {
    AudioClipPtr clip = findClip(name, pool);
    if (!clip) return logMissing(name);
    PlaySound(clip, audio);
}

void SoundManager::PlaySound(const AudioClipPtr& clip, AudioSource* audioOut) {
    PlaySound(clip, audioOut, 1.0f);
}

// With soundFx at 0.5 and a volume of 0.4 the source is handed a scale of 0.2. A missing soundFx
// reads as 0, which silences one-shots on bgAudio too.
void SoundManager::PlaySound(const AudioClipPtr& clip, AudioSource* audioOut, float volume) {
    // The scale is the effects volume whatever the source, so muted effects
    // stay muted on the background source too.
    if (audioOut && clip) audioOut->playOneShot(clip, SoundVolume() * volume);
}

void SoundManager::PlayMusic(std::string_view name, const std::vector<AudioClipPtr>& pool, AudioSource* audio) {
    AudioClipPtr clip = findClip(name, pool);
    if (!clip) return logMissing(name);
    PlayMusic(clip, audio);
}

void SoundManager::PlayMusic(const AudioClipPtr& clip, AudioSource* audioOut) {
    if (!audioOut || !clip) return;
    // The clip has to be set first, because play() takes no argument and works on the clip the
    // source holds.
    audioOut->clip = clip;
    audioOut->play();
}

void SoundManager::StopMusic(std::string_view name, const std::vector<AudioClipPtr>& pool, AudioSource* audio) {
    // Only the name has to be in the pool: the source stops whatever it plays.
    for (const AudioClipPtr& clip : pool)
        if (clip && clip->name() == name) StopMusic(clip, audio);
}

// The clip serves only to select this overload; it is not compared with what the source is
// playing.
void SoundManager::StopMusic(const AudioClipPtr& clip, AudioSource* audioOut) {
    if (audioOut && audioOut->isPlaying()) audioOut->stop();
}

} // namespace spin
