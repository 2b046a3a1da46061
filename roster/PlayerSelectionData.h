#pragma once
// What one item of the selection grid shows: its player number, its controls,
// its background (which tells locked, new, selected or chosen before), the top
// model placed in it and that top's data and progress.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class Button;
class GameObject;
class PlayerData;
class RawImage;
class Text;
class Toggle;

class PlayerSelectionData : public Component {
public:
    // Indices into levelBgTextures.
    enum Background : int { bgLocked = 0, bgNew = 1, bgSelected = 2, bgChosenBefore = 3 };

    // The player number selected on the selection screen.
    static inline Static<int> targetNumber{1};

    int number = 0;
    Ref<Button> unlockButton;
    Ref<Toggle> selectButton;
    Ref<RawImage> playerBgImage;
    std::array<TextureHandle, 4> levelBgTextures{};
    Ref<GameObject> playerSampleRef;
    Ref<PlayerData> playersData;
    int current_X_Value = 0;
    Ref<RawImage> playerImage; // the portrait; its object carries a button
    // The locked look, shown instead of the model while the top is locked: a
    // lock, the top's grey silhouette and its goal with the progress so far.
    Ref<GameObject> lockedLook;
    Ref<RawImage> silhouetteImage;
    Ref<Text> goalText;

    // Which of levelBgTextures the background shows, or -1.
    int shownBackground() const;
};

} // namespace spin
