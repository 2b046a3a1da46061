/*
 * Keeps a list of named clip states and poses the object from one of them. play() selects current_
 * and shows its pose at once; update() then advances that state's time and hands the normalised
 * result to the binding, which writes the transforms. current_ points into the states_ vector, so
 * code that grows the vector must find it again.
 */
#include "platform/anim/Animation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace spin {

void Animation::ensureDefault() {
    if (clip && !find(clip->name)) addClip(clip);
}

void Animation::addClip(ClipHandle c) {
    if (!c) return;
    if (AnimationState* s = find(c->name)) {
        // Replacing in place keeps the playing flag and speed, so a running clip carries on as the
        // new one from time 0.
        s->clip = std::move(c);
        s->time = 0;
        return;
    }
    // push_back may move the states: find the current one again after it.
    const std::string currentName = current_ ? current_->name() : std::string();
    states_.push_back({std::move(c)});
    current_ = currentName.empty() ? nullptr : find(currentName);
}

ClipHandle Animation::getClip(std::string_view name) const {
    const AnimationState* s = find(name);
    return s ? s->clip : nullptr;
}

AnimationState* Animation::find(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::find(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
    ensureDefault();
    return find(name);
}

bool Animation::play() {
    ensureDefault();
    if (!clip) return false;
    return play(clip->name);
}

bool Animation::play(std::string_view name) {
    ensureDefault();
    AnimationState* s = find(name);
    if (!s) {
        Log::error("Animation on '" + gameObject().name + "' has no clip named '" + std::string(name) + "'");
        return false;
    }
    for (AnimationState& other : states_)
        if (&other != s) {
            other.playing = false;
            other.time = 0;
        }
    // A finished Once clip restarts, and so does a stopped clip whose time is past its length. A
    // looping clip still playing at 2.5 s of a 1 s length keeps its time. To play a Once clip
    // backwards, set its time to the length after play(), because a time already there is reset
    // here.
    if (s->clip->ended(s->time) || (!s->playing && s->time >= s->clip->length)) s->time = 0;
    s->playing = true;
    current_ = s;
    sample();
    return true;
}

void Animation::stop() {
    // current_ stays set, so a later sample() shows that clip's first pose.
    for (AnimationState& s : states_) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = find(name)) {
        s->playing = false;
        s->time = 0;
    }
}

void Animation::rewind() {
    for (AnimationState& s : states_) s.time = 0;
    sample();
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = find(name)) {
        s->time = 0;
        if (s == current_) sample();
    }
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.playing) return true;
    return false;
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = find(name);
    return s && s->playing;
}

void Animation::sample() {
    if (!current_) return;
    binding_.bind(current_->clip.get(), transform());
    binding_.apply(current_->clip->normalized(current_->time));
}

void Animation::awake() {
    // Pointers handed out by state() stay valid while the list grows to 16 clips; beyond that the
    // vector may move them.
    states_.reserve(16);
    ensureDefault();
}

void Animation::onEnable() {
    if (playAutomatically && clip) play();
}

void Animation::update() {
    AnimationState* s = current_;
    if (!s || !s->playing) return;
    s->time += Time::deltaTime * s->speed;
    const AnimationClip& c = *s->clip;
    // A negative speed ends at time 0, so the last pose shown below is the one at 0 rather than 1.
    const bool pastEnd = s->speed >= 0 ? s->time >= c.length : s->time <= 0;
    if (c.wrapMode == WrapMode::Once && pastEnd) {
        // The last pose is shown, then the clip stops and its time goes back to the start.
        binding_.bind(&c, transform());
        binding_.apply(s->speed >= 0 ? 1.0f : 0.0f);
        s->playing = false;
        s->time = 0;
        return;
    }
    sample();
}

} // namespace spin
