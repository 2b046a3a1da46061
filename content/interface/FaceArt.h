#pragma once
// Cartoon faces drawn in code for the race: the opponents' faces (on the
// plates over their tops and on the rank board), the worried face of an
// opponent about to be dashed, and the player's dash, miss and dead faces.
// Each face is painted once into a small texture and kept for the process.
#include <vector>

#include "platform/render/Material.h"
#include "platform/ui/UiTexture.h"

namespace spin::faceart {

enum class Expression {
    Grin,
    Smile,
    Smirk,
    Cool,
    Tongue,
    Wink,
    Angry,
    Surprised,
    Laugh,
    Sleepy,
    Cheeky,
    Proud,
    Worried,
    Dead,
    Sad
};

// A face picture `size` pixels across, transparent round it.
TextureHandle texture(Expression e, Color skin, int size = 128);
SpriteHandle sprite(Expression e, Color skin);
// An unlit see-through material showing the face, for a plate in the scene.
MaterialHandle material(Expression e, Color skin);

// The opponents' pool, in a fixed order: faces and pictures match one to one.
struct Pool {
    std::vector<MaterialHandle> materials;
    std::vector<SpriteHandle> sprites;
};
const Pool& opponentPool();
// The player's dash faces (the first is shown at the start).
std::vector<Expression> playerDashFaces();
// The player's skin colour.
Color playerSkin();

} // namespace spin::faceart
