#pragma once
// A sound emitter on a scene object: one main clip (optionally looping) and
// any number of overlapping one-shots, all in one volume group. Sounds are
// not positional. Disabling or destroying the source stops its sounds.
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"

namespace spin {

class AudioSource : public Component {
public:
    AudioClipPtr clip;                      // what play() plays
    bool loop = false;                      // read by play()
    AudioGroup group = AudioGroup::Effects; // read when a sound starts

    float volume() const { return volume_; }
    // Clamped to [0, 1]; applies at once to everything the source is playing.
    void setVolume(float volume);

    // Plays `clip` from its start, replacing the main clip if it was playing;
    // one-shots keep sounding.
    void play();
    // Stops the main clip and every one-shot of this source.
    void stop();
    // Plays `oneShot` once over whatever the source plays, at volume() * volumeScale.
    // It never cuts the main clip, nor earlier one-shots.
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // True while the main clip or any one-shot of this source sounds, in real time.
    bool isPlaying() const;

    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

private:
    std::uint64_t key() const;
    bool canPlay(const char* what) const;

    float volume_ = 1;
    VoiceId main_;
};

} // namespace spin
