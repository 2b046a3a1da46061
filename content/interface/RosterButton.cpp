#include "content/interface/RosterButton.h"

#include "content/interface/InterfaceKit.h"
#include "home/FirstScreenManager.h"
#include "opponents/DisplayPlayerNumber.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "roster/SelectPlayer.h"

namespace spin {
namespace {
namespace c = uiart::colors;
constexpr Vec2 centre{0.5f, 0.5f};
constexpr int selectionSceneIndex = 1;
} // namespace

// The home screen's own handler clicks and loads; without one, only the load.
void openPlayerSelection() {
    if (FirstScreenManager* home = FirstScreenManager::instance.get()) return home->playerSelectClicked();
    SceneManager::loadScene(selectionSceneIndex);
}

Button* buildRosterButton(Transform* home) {
    Button* button = kit::roundButton(rosterButtons::ROSTER, home, {0, 1}, {24, -24}, 190, c::grape,
                                      Color::rgb255(60, 34, 130), uiart::Icon::Star, openPlayerSelection);
    Transform* b = &button->transform();
    // The portrait covers the icon; it takes no pointer, so the tap reaches the button.
    RectTransform* portrait = kit::place("SelectedPortrait", b, centre, {0, 6}, {140, 140});
    auto* image = portrait->gameObject().addComponent<RawImage>();
    image->raycastTarget = false;
    portrait->gameObject().addComponent<SelectPlayer>();

    RectTransform* badge = kit::place("NewBadge", b, centre, {70, 70}, {78, 78});
    kit::picture(badge, uiart::disc(78), c::berry);
    Text* count = kit::label("NewCount", &badge->transform(), centre, {0, 0}, {78, 78}, "0",
                             {48, c::cream, TextAnchor::MiddleCenter, 3, c::ink});

    // The portrait is the chosen top's one picture here (no model of it
    // beside the button): it follows a top taken from the unlock alert too.
    badge->gameObject().addComponent<DisplayPlayerNumber>()->text_displayNewCharacter = count;
    return button;
}

} // namespace spin
