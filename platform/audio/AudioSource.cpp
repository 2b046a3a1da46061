/*
 * Turns calls on a scene object's source into voices of the one shared mixer, tagging them with a
 * 64-bit key built from the component's handle. Volume changes, stop() and isPlaying() reach the
 * main clip and the one-shots together through that key, while main_ singles out the main voice so
 * that play() can replace it alone.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace spin {

std::uint64_t AudioSource::key() const {
    // The handle identifies this component uniquely for its whole life.
    return (static_cast<std::uint64_t>(handleIndex()) << 32) | handleGeneration();
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::error(std::string("audio: ") + what + " on a disabled or inactive source on '" + gameObject().name +
               "' is ignored");
    return false;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio::mixer().setOwnerVolume(key(), volume_);
}

void AudioSource::play() {
    if (!canPlay("play()")) return;
    if (!clip) {
        Log::error("audio: play() on the source on '" + gameObject().name + "' without a clip");
        return;
    }
    Audio::ensureOpen();
    Mixer& mixer = Audio::mixer();
    // Stops by id, not by key, so the one-shots survive; an empty main_ is ignored.
    mixer.stop(main_);
    main_ = mixer.start(clip, {group, volume_, 1.0f, loop, key()});
}

void AudioSource::stop() {
    Mixer& mixer = Audio::mixer();
    mixer.stopOwner(key());
    main_ = {};
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!canPlay("playOneShot()")) return;
    Audio::ensureOpen();
    // The returned id is dropped, so a one-shot can later be reached only through the key.
    Audio::mixer().start(oneShot, {group, volume_, volumeScale, false, key(), true});
}

bool AudioSource::isPlaying() const {
    return Audio::mixer().ownerPlaying(key());
}

} // namespace spin
