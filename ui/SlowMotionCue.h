#pragma once
// Makes slow motion felt on the race screen: while the world runs slowed (a
// time scale between 0 and 1 in a run that is still on) a tinted frame
// glows round the screen's edges, and as it begins "SLOW MOTION" swells in
// low on the screen for a moment. Both ease in real time, so they come and
// go at the same pace whatever the slowing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Image;
class Text;

class SlowMotionCue : public Component {
public:
    std::vector<Ref<Image>> frame; // the edge strips
    std::vector<float> weights;    // each strip's share of frameAlpha (1 when missing)
    Ref<Text> label;               // "SLOW MOTION"
    float frameAlpha = 0.55f;      // the strips' alpha while slowed
    float labelSeconds = 1.4f;     // real seconds the label shows

    void start() override;
    void update() override;

    // The run is on and the world runs slowed.
    static bool slowed();

private:
    float shown_ = 0;     // 0..1, eased toward 1 while slowed
    float labelLeft_ = 0; // real seconds the label still shows
    bool wasSlowed_ = false;
};

} // namespace spin
