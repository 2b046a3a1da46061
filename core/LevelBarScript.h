#pragma once
// The level progress bar: a filled image that grows with the distance
// covered, a tracker riding along it, and the level number labels.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Text;
class Image;

class LevelBarScript : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<LevelBarScript> instance;

    Ref<Text> currentLevelNum;     // label left of the bar
    Ref<Text> nexttLevelNum;       // label right of the bar
    Ref<Image> slider;             // fill amount 0..1 shows progress
    Ref<Image> movingTracker;      // rides along the bar
    float fillValue = 0;           // fill per distance unit, fixed before the first frame
    float hitsToCompleteLevel = 1; // the level's distance
    float progressBooster = 1;     // factor on the fill; nothing changes it

    void awake() override;
    void start() override;

    // Write-only property: the level's distance.
    void SetHitsToCompleteLevel(float value);
    // Write-only property: the left label, without leading zero.
    void CurrentLevel(int value);
    // Write-only property: the right label, without leading zero.
    void SetNextLevel(int value);
    // Write-only property: the fill factor.
    void SetProgressBoosterValue(float value);

    // Every frame of a run, with the whole distance covered.
    void sliderUpdate(int distanceUpdate);
    // Fill amount 0.
    void resetSlider();
    // Writes levelNo into the label, with a leading "0" below 10; returns the label's text.
    std::string SetPrefixForLevelNumbers(int levelNo, Text* levelText);
};

} // namespace spin
