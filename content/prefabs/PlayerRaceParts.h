#pragma once
// What the player's top carries for the race, added under its name plate
// (so it shows and hides with the plate): the position plate next to the
// name, the player's faces and the energy bar; and on the top itself the
// face switcher, the opponent-contact push and the growth effect.
//   NamePlate          the name (`playerNameText`)
//     Position         the position plate (`playerPosText`)
//     Faces            DashFace0..3, MissFace, DeadFace
//     EnergyBar        EnergyLevel; Back, FillPivot (`scalePointTimer`) / Fill
namespace spin {

class GameObject;
class Transform;

void addPlayerRaceParts(GameObject& top, GameObject& namePlate, Transform& spinner);

} // namespace spin
