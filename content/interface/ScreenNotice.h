#pragma once
// A short line over every screen for a moment, the game's answer to a tap
// that cannot do what it offers: a rewarded video asked for when none is
// ready, a store page with no program to open it. It listens to the class
// events that report those, lives for the whole process on a canvas of its
// own above the ad cards, and counts real time, so a paused game shows it too.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;
class Text;

class ScreenNotice : public Component {
public:
    static constexpr const char* NAME = "ScreenNotice";
    static constexpr const char* NO_VIDEO = "No video available right now";
    static constexpr const char* NO_OPENER = "No browser found to open the store page";
    // How long a line stays, in real seconds.
    static constexpr float SHOW_SECONDS = 2.5f;

    static inline Ref<ScreenNotice> instance;

    // Makes the process's notice once (later calls do nothing).
    static void build();
    // Shows `text` now, replacing a line still up.
    static void show(const std::string& text);
    // The line on screen now, or empty.
    static std::string shown();

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    Ref<GameObject> pill_;
    Ref<Text> line_;
    float left_ = 0;
    Subscription videoListener_;
    Subscription openerListener_;
    bool listening_ = false;
};

} // namespace spin
