/*
 * Turns a fixed table of tops into two kinds of prefab, and each prefab holds only a roster index
 * and looks up its entry when it is run. The race prefab has PlayerTop build the object and then
 * adds the hat; the display prefab assembles body, rim ring and rider from meshes here, then fills
 * in PlayerData. Both go through the same hat code, so a hat is placed once for both figures.
 * Portraits and silhouettes are kept in static maps by roster index, painted from the first model
 * of each top and reused by later ones.
 */
#include "content/prefabs/RosterTops.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/PortraitPainter.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace spin {
namespace {

using UT = PlayerData::UnlockType;

// Body outlines on a top one unit tall. All keep the widest band at half
// height (the rim ring sits there) and the knob the rider stands on at 0.83.
enum Shape { Classic, Disc, Pear, Spiky };

// Points are (radius, height) from the tip up. The shapes differ only below the crown, which is
// appended to each, so every outline ends on the axis at 0.83. buildModel relies on that height
// for the rider and on the 0.50 radius at half height for the rim ring.
std::vector<Vec2> outline(Shape shape) {
    const std::vector<Vec2> crown = {{0.11f, 0.745f}, {0.13f, 0.79f}, {0.11f, 0.825f}, {0.00f, 0.83f}};
    std::vector<Vec2> p;
    switch (shape) {
    case Classic:
        p = {{0, 0},         {0.04f, 0.02f}, {0.06f, 0.06f}, {0.30f, 0.30f}, {0.46f, 0.42f},
             {0.50f, 0.46f}, {0.50f, 0.54f}, {0.46f, 0.58f}, {0.36f, 0.66f}, {0.20f, 0.72f}};
        break;
    case Disc:
        p = {{0, 0},         {0.04f, 0.02f}, {0.07f, 0.08f}, {0.16f, 0.30f}, {0.44f, 0.40f},
             {0.50f, 0.45f}, {0.50f, 0.55f}, {0.44f, 0.60f}, {0.24f, 0.66f}, {0.15f, 0.72f}};
        break;
    case Pear:
        p = {{0, 0},         {0.04f, 0.02f}, {0.06f, 0.06f}, {0.12f, 0.20f}, {0.28f, 0.34f},
             {0.50f, 0.46f}, {0.50f, 0.54f}, {0.48f, 0.62f}, {0.40f, 0.69f}, {0.24f, 0.735f}};
        break;
    case Spiky:
        p = {{0, 0},         {0.03f, 0.02f}, {0.05f, 0.06f}, {0.20f, 0.30f}, {0.34f, 0.40f},
             {0.50f, 0.47f}, {0.50f, 0.53f}, {0.30f, 0.59f}, {0.22f, 0.64f}, {0.15f, 0.70f}};
        break;
    }
    p.insert(p.end(), crown.begin(), crown.end());
    return p;
}

RosterTop top(const char* name, Shape shape, Color body, Color rim, Color rider, RiderHat hat, UT type, int target) {
    RosterTop t;
    t.look.name = name;
    t.look.body = body;
    t.look.rim = rim;
    t.look.rider = rider;
    // An empty profile stands for the classic outline; modelBody puts the classic points in its
    // place.
    if (shape != Classic) t.look.profile = outline(shape);
    t.hat = hat;
    t.unlockType = type;
    t.valueToUnlock = target;
    return t;
}

std::vector<RosterTop> makeRoster() {
    using C = Color;
    // Position in this list is the roster index that the prefabs and the portrait maps use, so
    // inserting a top in the middle renumbers those after it. Entry 0 is also the fallback for an
    // index out of range.
    return {
        top("Blaze", Classic, C(1.0f, 0.25f, 0.5f), C(0.2f, 1.0f, 0.95f), C(1.0f, 0.85f, 0.2f), RiderHat::Helmet,
            UT::Jump_X_times, 0),
        top("Comet", Disc, C(0.2f, 0.55f, 1.0f), C(1.0f, 0.9f, 0.2f), C(0.95f, 0.35f, 0.3f), RiderHat::Fin,
            UT::Five_Levels_Passed, 2),
        top("Viper", Spiky, C(0.45f, 0.9f, 0.2f), C(1.0f, 0.35f, 0.9f), C(0.3f, 0.7f, 1.0f), RiderHat::Horns,
            UT::Jump_X_times, 8),
        top("Ember", Pear, C(1.0f, 0.55f, 0.1f), C(0.4f, 0.6f, 1.0f), C(0.92f, 0.95f, 1.0f), RiderHat::Antenna,
            UT::Die_X_Times, 6),
        top("Frost", Disc, C(0.75f, 0.9f, 1.0f), C(0.7f, 0.35f, 1.0f), C(0.15f, 0.2f, 0.5f), RiderHat::Horns,
            UT::Reach_X3_Speed_X_Times, 10),
        top("Goldie", Pear, C(1.0f, 0.8f, 0.2f), C(1.0f, 0.25f, 0.2f), C(0.2f, 0.2f, 0.25f), RiderHat::Fin,
            UT::Earn_Money_X_Times, 25),
        top("Shade", Spiky, C(0.35f, 0.18f, 0.55f), C(0.6f, 1.0f, 0.2f), C(0.6f, 0.6f, 0.68f), RiderHat::Antenna,
            UT::Hit_Opponents_X_Times, 40),
        top("Ruby", Classic, C(0.8f, 0.08f, 0.2f), C(1.0f, 0.8f, 0.3f), C(1.0f, 1.0f, 1.0f), RiderHat::Horns,
            UT::Reach_X7_Speed_X_Times, 15),
        top("Zenith", Disc, C(0.1f, 0.7f, 0.65f), C(1.0f, 0.55f, 0.1f), C(1.0f, 0.5f, 0.75f), RiderHat::Antenna,
            UT::Unlock_with_X_consecutive_days, 14),
    };
}

MaterialHandle glowing(Color base, Color glow, float strength) {
    auto m = std::make_shared<Material>(base, "Glow");
    // The alpha of glowColor carries the strength, so the alpha of `glow` itself is dropped.
    m->glowColor = Color(glow.r, glow.g, glow.b, strength);
    return m;
}

// The hat over the rider's helmet (the helmet's centre is 1.8 above its feet).
void addHat(Transform* rider, const RosterTop& t) {
    // Offsets are in the rider's own space with the feet at y = 0. They suit any figure whose
    // helmet is centred at 1.8, which is why the race rider and the display rider can share them.
    auto mat = glowing(t.look.rim, t.look.rim, 0.6f);
    switch (t.hat) {
    case RiderHat::Helmet: break;
    case RiderHat::Fin:
        content::meshObject("HatFin", Meshes::box(Vec3(0.08f, 0.28f, 0.5f)), mat, rider, Vec3(0, 2.12f, -0.05f));
        break;
    case RiderHat::Horns:
        for (float side : {-1.0f, 1.0f}) {
            GameObject* horn =
                content::meshObject("HatHorn", Meshes::cone(0.08f, 0.4f, 10), mat, rider, Vec3(side * 0.2f, 2.12f, 0));
            // The tilt has the opposite sign to the side, so the horns lean apart: the one at x =
            // -0.2 turns by +25 degrees, the one at x = 0.2 by -25.
            horn->transform().setLocalEulerAngles(Vec3(0, 0, -side * 25.0f));
        }
        break;
    case RiderHat::Antenna:
        // The stalk runs from 2.075 to 2.525. Its foot is sunk just below the display helmet's top
        // at 2.11 and its end is hidden in the ball, so no gap shows.
        content::meshObject("HatStalk", Meshes::cylinder(0.03f, 0.45f, 8), mat, rider, Vec3(0, 2.3f, 0));
        content::meshObject("HatBall", Meshes::sphere(0.1f, 12, 8), mat, rider, Vec3(0, 2.55f, 0));
        break;
    }
}

// The display rider: a lighter figure than the race top's, same palette.
void buildModelRider(Transform* parent, const RosterTop& t) {
    auto suit = content::solid(t.look.rider, "Suit");
    auto skin = content::solid(Color(1.0f, 0.8f, 0.62f, 1), "Skin");
    auto helmet = content::solid(t.look.body, "Helmet");
    auto visor = glowing(Color(0.1f, 0.1f, 0.15f, 1), t.look.rim, 0.8f);
    content::meshObject("Legs", Meshes::cylinder(0.28f, 0.7f, 12), content::solid(t.look.rider * 0.5f, "SuitDark"),
                        parent, Vec3(0, 0.35f, 0));
    content::meshObject("Torso", Meshes::cylinder(0.32f, 0.75f, 16), suit, parent, Vec3(0, 1.05f, 0));
    content::meshObject("Head", Meshes::sphere(0.27f, 16, 10), skin, parent, Vec3(0, 1.72f, 0));
    content::meshObject("Helmet", Meshes::sphere(0.31f, 16, 10), helmet, parent, Vec3(0, 1.8f, -0.03f));
    // The helmet's front is at z = 0.28 (-0.03 + 0.31) and the visor spans 0.23 to 0.31, so it
    // stands out by 0.03 instead of vanishing inside the sphere.
    content::meshObject("Visor", Meshes::box(Vec3(0.44f, 0.12f, 0.08f)), visor, parent, Vec3(0, 1.76f, 0.27f));
    addHat(parent, t);
}

// The turned body painted in bands (knob, body, rim), like the race top's.
MeshHandle modelBody(const RosterTop& t) {
    static const std::vector<Vec2> classic = outline(Classic);
    auto mesh = Meshes::lathe(t.look.profile.empty() ? classic : t.look.profile, 32, 40);
    mesh->name = "RosterTop";
    mesh->colors.resize(mesh->positions.size());
    const Color knob(0.96f, 0.96f, 1.0f, 1);
    // Vertices come in pairs, the lower and upper ring of one profile segment, and both take the
    // colour of the segment's middle, which keeps band edges sharp. On the classic outline 0.46 to
    // 0.54 has its middle at 0.50 and gets the rim colour, 0.72 to 0.745 gives 0.7325 and stays
    // body, and 0.745 to 0.79 gives 0.7675 and is knob.
    for (std::size_t i = 0; i + 1 < mesh->positions.size(); i += 2) {
        const float y = (mesh->positions[i].y + mesh->positions[i + 1].y) * 0.5f;
        const Color c = y < 0.04f || y > 0.735f ? knob : (y > 0.44f && y < 0.56f ? t.look.rim : t.look.body);
        mesh->colors[i] = mesh->colors[i + 1] = c.vec();
    }
    return mesh;
}

GameObject* buildModel(int index) {
    // The subscript is unchecked; callers pass an index that clampIndex has already brought into
    // range.
    const RosterTop& t = rosterTops()[static_cast<std::size_t>(index)];
    GameObject* root = GameObject::create(std::string(t.look.name) + "Model");
    // Sized for a selection cell (screen-plane units) and tipped toward the
    // viewer so the crown and rider read from the front.
    root->transform().setLocalPosition(Vec3(0, -22, 0));
    root->transform().setLocalScale(Vec3(54));
    root->transform().setLocalEulerAngles(Vec3(12, 0, 0));
    GameObject* spin = GameObject::create("Spin", &root->transform());
    Transform* s = &spin->transform();
    // Lowers the top by half its height of 3, so the root's tilt pivots about the middle of the
    // rim.
    s->setLocalPosition(Vec3(0, -1.5f, 0));
    GameObject* body = content::meshObject("Body", modelBody(t), content::solid(Color::white(), "TopBody"), s);
    // This scale ties the other parts to the body: the rim ring's radius is 0.5 * 3.4 = 1.7, its
    // height 0.5 * 3.0 = 1.5, and the rider stands at 0.83 * 3.0. Change them together.
    body->transform().setLocalScale(Vec3(3.4f, 3.0f, 3.4f));
    content::meshObject("Rim", Meshes::torus(1.7f, 0.09f, 32, 8), glowing(t.look.rim, t.look.rim, 1.0f), s,
                        Vec3(0, 1.5f, 0));
    GameObject* rider = GameObject::create("Rider", s);
    rider->transform().setLocalPosition(Vec3(0, 0.83f * 3.0f, 0));
    buildModelRider(&rider->transform(), t);
    // The endless turn is on the inner node, so the root keeps its fixed tilt while body, rim and
    // rider go round together.
    Tween::rotateBy(s, Vec3(0, 1, 0), 6).local().ease(Ease::Linear).loops(-1);

    auto* data = root->addComponent<PlayerData>();
    data->_unlockType = t.unlockType;
    data->playerName = t.look.name;
    data->valueToUnlock = t.valueToUnlock;
    // Painted once per top from the first model; the scene fog never reaches the screen plane.
    static std::unordered_map<int, TextureHandle> portraits;
    // The reference points into the map, so the assignment below fills the cache. An entry that is
    // still null is painted again by the next model.
    TextureHandle& portrait = portraits[index];
    if (!portrait) {
        content::PortraitStyle style;
        style.backdropInner = t.look.rim * 0.55f + Color(0.1f, 0.1f, 0.2f, 0.45f);
        portrait = content::paintPortrait(*root, style);
    }
    data->characterTexture = portrait;
    static std::unordered_map<int, TextureHandle> silhouettes;
    TextureHandle& silhouette = silhouettes[index];
    if (!silhouette) {
        content::PortraitStyle style;
        style.size = 160;
        style.yawDegrees = 0; // face on: the shape reads best
        style.pitchDegrees = 12;
        style.silhouette = Color(0.62f, 0.6f, 0.7f, 1);
        silhouette = content::paintPortrait(*root, style);
    }
    data->lockedTexture = silhouette;

    // Runs last so that it reaches every mesh added above; one added afterwards would keep its
    // material's own fog setting.
    root->visit(true, [](GameObject& g) {
        for (MeshRenderer* r : g.getComponents<MeshRenderer>())
            if (r->sharedMaterial()) r->sharedMaterial()->fog = false;
        return true;
    });
    return root;
}

// Despite the name, an index outside gives the first top, not the nearest: with nine tops, 8 stays
// 8 but both -1 and 9 become 0.
int clampIndex(int index) {
    const int count = static_cast<int>(rosterTops().size());
    return index >= 0 && index < count ? index : 0;
}

} // namespace

const std::vector<RosterTop>& rosterTops() {
    // Built on the first call and never changed, so references into it stay valid for the rest of
    // the run.
    static const std::vector<RosterTop> roster = makeRoster();
    return roster;
}

Prefab rosterRacePrefab(int index) {
    const int i = clampIndex(index);
    return [i] {
        const RosterTop& t = rosterTops()[static_cast<std::size_t>(i)];
        GameObject* root = buildPlayerTop(t.look);
        // Both riders get the hat when present; a path that is not found is skipped.
        for (const char* riderName : {"Bike/Character", "Dummy"})
            if (Transform* rider = root->transform().find(riderName)) addHat(rider, t);
        return root;
    };
}

std::vector<Prefab> rosterRacePrefabs() {
    std::vector<Prefab> out;
    out.reserve(rosterTops().size());
    for (int i = 0; i < static_cast<int>(rosterTops().size()); ++i) out.push_back(rosterRacePrefab(i));
    return out;
}

Prefab rosterModelPrefab(int index) {
    const int i = clampIndex(index);
    return [i] { return buildModel(i); };
}

std::vector<Prefab> rosterModelPrefabs() {
    std::vector<Prefab> out;
    out.reserve(rosterTops().size());
    for (int i = 0; i < static_cast<int>(rosterTops().size()); ++i) out.push_back(rosterModelPrefab(i));
    return out;
}

} // namespace spin
