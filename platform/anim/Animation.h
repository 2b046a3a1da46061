#pragma once
// The clip player: holds named clips and plays one at a time on its object
// and the object's descendants. Time runs on game time times the state's speed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace spin {

// Playback of one clip in a player.
struct AnimationState {
    ClipHandle clip;
    float time = 0;  // seconds into the clip
    float speed = 1; // negative plays backwards
    bool playing = false;
    const std::string& name() const { return clip->name; }
    float length() const { return clip->length; }
    float normalizedTime() const { return clip->length > 0 ? time / clip->length : 0; }
};

class Animation : public Component {
public:
    ClipHandle clip;               // the default clip, played by play() without a name
    bool playAutomatically = true; // play the default clip whenever the object becomes active

    // Adds a clip (or replaces one of the same name).
    void addClip(ClipHandle c);
    ClipHandle getClip(std::string_view name) const;
    // The state of a named clip, or nullptr.
    AnimationState* state(std::string_view name);

    // Plays the default clip; false when there is none.
    bool play();
    // Plays a named clip from its current time (the start once it has ended),
    // stopping the others; false with a log line when the name is unknown.
    bool play(std::string_view name);
    // Stops every clip and puts them back to their start time (the pose stays).
    void stop();
    void stop(std::string_view name);
    // Puts every clip (or one) back to its start and shows that pose.
    void rewind();
    void rewind(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Shows the current pose of the playing clip without advancing time.
    void sample();

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    AnimationState* find(std::string_view name);
    const AnimationState* find(std::string_view name) const;
    void ensureDefault();

    std::vector<AnimationState> states_;
    AnimationState* current_ = nullptr;
    ClipBinding binding_;
};

} // namespace spin
