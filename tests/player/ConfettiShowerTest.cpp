// The level-complete confetti: cards burst up from the effect's place, turn
// about changing axes as they fall, and keep coming while the effect shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "player/ConfettiShower.h"

using namespace spin;

namespace {
constexpr float frame = 1.0f / 60.0f;

// Plain pointers into the engine's scene that own nothing. They are not to be used after
// Engine::reset.
struct Shower {
    GameObject* effect = nullptr;
    ConfettiShower* shower = nullptr;
    std::vector<Transform*> cards;
};

// Built hidden, placed and then shown, as the level complete does.
Shower makeShower(int cards) {
    Shower s;
    {
        ConstructionScope building;
        s.effect = GameObject::create("WinEffect");
        s.shower = s.effect->addComponent<ConfettiShower>();
        for (int i = 0; i < cards; ++i) {
            GameObject* card = GameObject::create("Confetti", &s.effect->transform());
            // The shower and the test list hold the same transforms, so the test reads the very
            // cards that the shower moves.
            s.shower->pieces.emplace_back(&card->transform());
            s.cards.push_back(&card->transform());
        }
    }
    // Hidden before it is moved, so that the showing happens at the final place, which is where
    // the cards are expected to start.
    s.effect->setActive(false);
    s.effect->transform().setPosition({5, 20, 100});
    s.effect->setActive(true);
    return s;
}
} // namespace

class ConfettiShowerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::reset(); }
    void TearDown() override { Engine::reset(); }
};

TEST_F(ConfettiShowerTest, CardsRiseFromTheEffectTumbleAndFallBack) {
    Shower s = makeShower(40);
    Engine::runFrames(1, frame);
    EXPECT_LT(s.shower->cardsInFlight(), 40) << "the cards leave over a short while, not all at once";
    Engine::runFrames(90, frame); // 1.5 s: every card has left
    // An assert, because the scale and place checks below hold for launched cards.
    ASSERT_EQ(s.shower->cardsInFlight(), 40);
    float highest = 0;
    for (Transform* c : s.cards) {
        EXPECT_GT(c->localScale().x, 0) << "a launched card is seen";
        EXPECT_NEAR(c->position().x, 5, 8) << "cards stay around the effect";
        highest = std::max(highest, c->position().y - 20);
    }
    EXPECT_GT(highest, 3) << "the cards burst upward";

    // Over a quarter second each card turns, and not about one fixed axis:
    // its up and its forward both move.
    std::vector<Quat> before;
    for (Transform* c : s.cards) before.push_back(c->rotation());
    Engine::runFrames(15, frame);
    int tumbling = 0;
    for (std::size_t i = 0; i < s.cards.size(); ++i) {
        const Quat now = s.cards[i]->rotation();
        // Turns the same axis by the old and the new rotation and takes the angle between the
        // results. The clamp keeps a dot product rounded slightly above 1 from making acos return
        // NaN.
        const float upTurn =
            glm::degrees(std::acos(glm::clamp(glm::dot(before[i] * Vec3(0, 1, 0), now * Vec3(0, 1, 0)), -1.0f, 1.0f)));
        const float fwdTurn =
            glm::degrees(std::acos(glm::clamp(glm::dot(before[i] * Vec3(0, 0, 1), now * Vec3(0, 0, 1)), -1.0f, 1.0f)));
        // A card spinning about its own up axis would give an upTurn of 0, so asking for both
        // angles rules that out. Some cards may miss the 5 degrees in this quarter second, hence
        // 30 of 40.
        tumbling += upTurn > 5 && fwdTurn > 5 ? 1 : 0;
    }
    EXPECT_GT(tumbling, 30);
}

TEST_F(ConfettiShowerTest, ShowerGoesOnWhileShownAndStartsAfreshWhenShownAgain) {
    Shower s = makeShower(30);
    Engine::runFrames(60 * 20, frame); // 20 s on the result screen
    int nearby = 0, falling = 0;
    std::vector<float> heights;
    for (Transform* c : s.cards) {
        const Vec3 p = c->position();
        // From 17.5 to 35 in height, with the effect at 20. A card that fell and was never
        // launched again would be far below this after 20 s.
        nearby += p.y > 20 - 2.5f && p.y < 20 + 15 ? 1 : 0;
        heights.push_back(p.y);
    }
    // One further frame, compared with the stored heights, tells which way each card is moving.
    Engine::runFrames(1, frame);
    for (std::size_t i = 0; i < s.cards.size(); ++i) falling += s.cards[i]->position().y < heights[i] ? 1 : 0;
    EXPECT_EQ(nearby, 30) << "no card falls away for good";
    EXPECT_GT(falling, 0);
    EXPECT_LT(falling, 30) << "some cards are on their way up again";

    s.effect->setActive(false);
    // The effect jumps from z 100 to z 500, so a card still flying from the old place would miss
    // the tolerance of 10 by far.
    s.effect->transform().setPosition({-40, 3, 500});
    s.effect->setActive(true);
    Engine::runFrames(100, frame);
    for (Transform* c : s.cards) EXPECT_NEAR(c->position().z, 500, 10) << "the cards come from the effect's new place";
}
