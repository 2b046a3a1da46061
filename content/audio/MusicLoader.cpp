#include "content/audio/MusicLoader.h"

#include <vector>

#include "content/audio/Sounds.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace spin {
namespace {
bool isStandIn(const AudioClipPtr& clip) {
    for (const AudioClipPtr& s : MusicLoader::standIns())
        if (s == clip) return true;
    return false;
}

// A source that was asked to play a stand-in and still does gets the real clip of that name.
void switchToMusic(AudioSource* source, const std::vector<AudioClipPtr>& musics) {
    if (!source || !isStandIn(source->clip)) return;
    const bool playing = source->isPlaying();
    const AudioClipPtr real = SoundManager::findClip(source->clip->name(), musics);
    source->clip = real;
    if (playing && real) source->play();
}
} // namespace

// A tenth of a second of stereo silence per music clip, named like it.
const std::vector<AudioClipPtr>& MusicLoader::standIns() {
    static const std::vector<AudioClipPtr> clips = [] {
        std::vector<AudioClipPtr> out;
        for (const char* name : Sounds::musicNames())
            out.push_back(makeClip(name, 2, std::vector<float>(AudioClip::sampleRate / 10 * 2, 0.0f)));
        return out;
    }();
    return clips;
}

void MusicLoader::supply(SoundManager& sm, Source source) {
    if (!source) source = Sounds::musicsIfReady;
    if (const auto* musics = source()) {
        sm.musics = *musics;
        return;
    }
    sm.musics = standIns();
    if (sm.isDestroying()) return; // a second manager that is leaving
    sm.gameObject().addComponent<MusicLoader>()->source_ = source;
}

void MusicLoader::update() {
    const auto* musics = source_ ? source_() : nullptr;
    if (!musics) return;
    if (auto* sm = gameObject().getComponent<SoundManager>()) {
        sm->musics = *musics;
        switchToMusic(sm->musicAudio.get(), *musics);
        switchToMusic(sm->bgAudio.get(), *musics);
    }
    destroy(this);
}

} // namespace spin
