#pragma once
// Hands the background music to the sound player once its worker thread has
// made it, so no scene waits for the synthesis (about 80 ms). Until then the
// music pool holds a silent looping stand-in of the same name: asking for the
// music plays the stand-in, and a source still playing it when the music
// arrives switches to the music. Stopping works on the stand-in as on the music.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace spin {

class SoundManager;

class MusicLoader : public Component {
public:
    // Where the music comes from: the pool once it is made, null before.
    using Source = const std::vector<AudioClipPtr>* (*)();

    // Fills the music pool of `sm`: with the music when it is made, otherwise
    // with the stand-ins and a loader on its object that finishes the job.
    static void supply(SoundManager& sm, Source source = nullptr);
    // The silent clips the pool holds until the music is made.
    static const std::vector<AudioClipPtr>& standIns();

    void update() override;

private:
    Source source_ = nullptr;
};

} // namespace spin
