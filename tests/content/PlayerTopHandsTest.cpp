// The home view's pushing hands are gloves: four fingers and a thumb each,
// the thumbs on the side facing the top, the pair mirrored.
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/PlayerTop.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

using namespace spin;

namespace {
Transform* child(Transform& parent, const std::string& name) {
    Transform* found = nullptr;
    parent.gameObject().visit(true, [&](GameObject& g) {
        if (g.name == name) found = &g.transform();
        return found == nullptr;
    });
    return found;
}
} // namespace

TEST(PlayerTopHands, GlovesHaveFingersAndThumbsTurnedTowardTheTop) {
    Engine::reset();
    GameObject* top = nullptr;
    {
        ConstructionScope building;
        top = buildPlayerTop();
    }
    const float topX = top->transform().position().x;
    float thumbReach[2] = {0, 0};
    int side = 0;
    for (const char* name : {"HandLeft", "HandRight"}) {
        SCOPED_TRACE(name);
        Transform* hand = child(top->transform(), name);
        ASSERT_NE(hand, nullptr);
        for (int i = 0; i < 4; ++i) {
            Transform* finger = child(*hand, "Finger" + std::to_string(i));
            ASSERT_NE(finger, nullptr);
            EXPECT_NE(finger->gameObject().getComponent<MeshRenderer>(), nullptr);
        }
        Transform* thumb = child(*hand, "Thumb");
        ASSERT_NE(thumb, nullptr);
        // The thumb's tip (along its own up) lies nearer the top than the palm does.
        const Vec3 tip = thumb->position() + thumb->up() * 0.4f;
        const float palmGap = std::abs(hand->position().x - topX);
        EXPECT_LT(std::abs(tip.x - topX), palmGap);
        thumbReach[side++] = tip.x - hand->position().x;
    }
    EXPECT_GT(thumbReach[0], 0) << "the left glove's thumb points right, toward the top";
    EXPECT_LT(thumbReach[1], 0) << "the right glove's thumb points left";
    EXPECT_NEAR(thumbReach[0], -thumbReach[1], 1e-3f) << "the gloves mirror each other";
    Engine::reset();
}
