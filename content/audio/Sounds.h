#pragma once
// The game's sounds, synthesised in code (no sound file of any origin ships
// with the game). Two pools, as the sound player keeps them: the music
// ("BgMusic") and the effects. Making them takes tens of milliseconds, most
// of it the 32-second music loop (bench/bench_audio.cpp measures it), so
// start-up calls prepare() first: each pool is then made on a worker thread
// while the window and the first scene are set up, and asking for a pool
// waits only for whatever is not done yet. Clips are immutable and
// deterministic, so each pool is made once per process.
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace spin {

class Sounds {
public:
    // False for runs without a speaker (headless): the music is never made,
    // and the music sources play their silent stand-ins (MusicLoader).
    static inline bool withMusic = true;
    // Starts making both pools on worker threads and returns at once.
    static void prepare();
    // The music pool: "BgMusic", a seamless loop. Waits until it is made.
    static const std::vector<AudioClipPtr>& musics();
    // The music pool if it is made already, else null (never waits; starts making it if needed).
    static const std::vector<AudioClipPtr>* musicsIfReady();
    // The names of the music pool's clips, known without making them.
    static const std::vector<const char*>& musicNames();
    // The effects pool: "button", "Jump", "landing", "GreenRingPickup",
    // "OnCashCollect", "GameOver1".."3", "LevelComplete1".."2", "HitOpp1".."2",
    // "MissOpp1".."4". Waits until they are made.
    static const std::vector<AudioClipPtr>& sounds();
    // The clip of that exact name from either pool; nullptr and one log line if none.
    static AudioClipPtr get(std::string_view name);
};

// Builds fresh effect clips, in the pool's order (the pool keeps the first set).
std::vector<AudioClipPtr> makeSoundEffects();
// Builds the background music loop (content/Music.cpp).
AudioClipPtr makeBgMusic();

} // namespace spin
