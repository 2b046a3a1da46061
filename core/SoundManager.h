#pragma once
// The game's single sound player, kept across scene loads. It has three
// sources (background loop, music loop, one-shot effects) and two pools of
// named clips; callers use its static operations with a clip name. The first manager created stays; later copies remove themselves.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class AudioClip;
class AudioSource;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class SoundManager : public Component {
public:
    static inline Ref<SoundManager> instance;

    std::vector<AudioClipPtr> musics; // music and background clips, by name
    std::vector<AudioClipPtr> sounds; // sound effects, by name
    Ref<AudioSource> bgAudio;         // looping background source
    Ref<AudioSource> musicAudio;      // looping music source
    Ref<AudioSource> soundFx;         // effects source

    void awake() override;
    void start() override;

    // Volume properties of the three sources.
    float BgAudioVolume() const;
    void BgAudioVolume(float volume);
    float MusicVolume() const;
    void MusicVolume(float volume);
    float SoundVolume() const;
    void SoundVolume(float volume);

    // Static operations on the single instance; without one they log a line and do nothing.
    // Plays the named clip of `sounds` once on soundFx.
    static void PlaySfx(std::string_view nameSound);
    // Plays the named clip of `sounds` once on bgAudio, over what soundFx plays.
    static void PlayBgAudioOneShot(std::string_view nameMusic);
    // Plays the named clip of `musics` on musicAudio, looping.
    static void PlayMusic(std::string_view nameMusic);
    // Plays the named clip of `musics` on bgAudio, looping.
    static void PlayBgAudio(std::string_view nameMusic);
    // Stops musicAudio if the name is in `musics`.
    static void StopMusic(std::string_view nameMusic);
    // Stops bgAudio if the name is in `musics`.
    static void StopBgAudio(std::string_view nameBgAudio);
    // Plays a given clip once on soundFx.
    static void PlaySfx(const AudioClipPtr& clip);
    static void PlaySfx(const AudioClipPtr& clip, float volume);

    // The common pattern of callers: a one-shot on the background source while
    // the effects source is busy, otherwise an effect.
    static void PlayEffect(std::string_view name);

    // Instance operations behind the statics.
    // First clip of `pool` named `name`, once on `audio` at the effects volume.
    void PlaySound(std::string_view name, const std::vector<AudioClipPtr>& pool, AudioSource* audio);
    void PlaySound(const AudioClipPtr& clip, AudioSource* audioOut);
    void PlaySound(const AudioClipPtr& clip, AudioSource* audioOut, float volume);
    // First clip of `pool` named `name` becomes the source's clip and plays.
    void PlayMusic(std::string_view name, const std::vector<AudioClipPtr>& pool, AudioSource* audio);
    void PlayMusic(const AudioClipPtr& clip, AudioSource* audioOut);
    // Stops the source if `name` is in `pool`, whatever clip it plays.
    void StopMusic(std::string_view name, const std::vector<AudioClipPtr>& pool, AudioSource* audio);
    void StopMusic(const AudioClipPtr& clip, AudioSource* audioOut);

    // The first clip of `pool` named `name`, or null.
    static AudioClipPtr findClip(std::string_view name, const std::vector<AudioClipPtr>& pool);
};

} // namespace spin
