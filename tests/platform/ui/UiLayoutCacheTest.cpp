// Cached rectangles: every change that can move or resize an element reaches
// it and everything below it, whether it is read at once or after the
// layout pass, and inactive subtrees catch up when they come back.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/GridLayout.h"

using namespace uitest;

namespace {
// A rectangle over the whole of its parent, inset by `inset` units on each side.
RectTransform* stretched(const char* name, Transform& parent, float inset = 0) {
    auto* rt = RectTransform::create(name, &parent);
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({-2 * inset, -2 * inset});
    rt->setAnchoredPosition({0, 0});
    return rt;
}
} // namespace

class UiLayoutCache : public UiTest {
protected:
    RectTransform* panel = nullptr; // 400 x 300 in the canvas centre
    RectTransform* inner = nullptr; // the panel less 10 units each side
    RectTransform* leaf = nullptr;  // the inner one less 20 more, anchored left-bottom half
    void SetUp() override {
        UiTest::SetUp();
        panel = RectTransform::create("panel", &canvas->transform());
        panel->setSizeDelta({400, 300});
        inner = stretched("inner", panel->transform(), 10);
        leaf = RectTransform::create("leaf", inner);
        leaf->setAnchors({0, 0}, {0.5f, 0.5f});
        leaf->setSizeDelta({-40, -40});
        leaf->setPivot({0, 0});
        leaf->setAnchoredPosition({20, 20});
        frame();
    }
};

TEST_F(UiLayoutCache, ChangesAboveReachEveryRectangleBelowAtOnce) {
    ASSERT_EQ(leaf->size(), Vec2(150, 100));
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 leafSize;
    } changes[] = {
        {"size",
         [&] {
             panel->setSizeDelta({600, 500});
         },
         {250, 200}},
        {"anchors",
         [&] {
             inner->setAnchors({0, 0}, {0.5f, 1});
         },
         {100, 200}},
        {"size through setSize",
         [&] {
             inner->setSize({300, 300});
         },
         {110, 110}},
        {"screen",
         [&] {
             Screen::setSize(2160, 1920); // wider: the canvas grows, the panel keeps its size
             Canvas::updateLayouts();
         },
         {110, 110}},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(leaf->size(), c.leafSize) << c.what << ", read before any layout pass";
        frame();
        EXPECT_EQ(leaf->size(), c.leafSize) << c.what << ", after the layout pass";
    }
}

TEST_F(UiLayoutCache, ThePlacementFollowsAParentThatGrewAfterTheLayoutPass) {
    // The leaf sits 20 units in from the inner rectangle's lower-left corner.
    const Vec2 before = leaf->worldBounds().min();
    panel->setSizeDelta({600, 500}); // the inner corner moves 100 left and 100 down
    frame();
    EXPECT_NEAR(leaf->worldBounds().min().x, before.x - 100, 1e-3f);
    EXPECT_NEAR(leaf->worldBounds().min().y, before.y - 100, 1e-3f);
    EXPECT_EQ(leaf->anchoredPosition(), Vec2(20, 20));
}

TEST_F(UiLayoutCache, AReparentedElementAndItsChildrenTakeTheNewParentsSize) {
    auto* wide = RectTransform::create("wide", &canvas->transform());
    wide->setSizeDelta({1000, 100});
    inner->transform().setParent(&wide->transform(), false);
    EXPECT_EQ(inner->size(), Vec2(980, 80));
    EXPECT_EQ(leaf->size(), Vec2(450, 0)) << "the grandchild follows without a layout pass";
    frame();
    const Rect wb = wide->worldBounds(), lb = leaf->worldBounds();
    EXPECT_NEAR(lb.x - wb.x, 30 * canvas->scaleFactor(), 1e-3f) << "placed against the new parent";

    // Moved out of the interface tree, it keeps only its own size.
    inner->transform().setParent(nullptr, false);
    EXPECT_EQ(inner->size(), Vec2(-20, -20));
}

TEST_F(UiLayoutCache, ARectangleAddedAboveLaterIsSeenBelow) {
    GameObject* plain = GameObject::create("plain", &canvas->transform());
    auto* child = stretched("child", plain->transform(), 5);
    EXPECT_EQ(child->size(), Vec2(-10, -10)) << "no rectangle above: a root of its own";
    auto& added = RectTransform::of(*plain);
    added.setSizeDelta({200, 50});
    EXPECT_EQ(child->size(), Vec2(190, 40));
}

TEST_F(UiLayoutCache, AnInactiveSubtreeCatchesUpWhenItComesBack) {
    inner->gameObject().setActive(false);
    panel->setSizeDelta({800, 700});
    frame();
    inner->gameObject().setActive(true);
    frame();
    const Rect pb = panel->worldBounds(), lb = leaf->worldBounds();
    const float s = canvas->scaleFactor();
    EXPECT_NEAR(lb.x - pb.x, 30 * s, 1e-3f);
    EXPECT_NEAR(lb.y - pb.y, 30 * s, 1e-3f);
    EXPECT_NEAR(lb.width, 350 * s, 1e-3f);
}

TEST_F(UiLayoutCache, GridsKeepPlacingTheirCellsWhenTheirFieldsChange) {
    auto* grid = inner->gameObject().addComponent<GridLayout>();
    grid->cellSize = {50, 50};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 1;
    frame();
    EXPECT_EQ(leaf->size(), Vec2(50, 50));
    grid->cellSize = {70, 30}; // a plain field: no call tells the grid
    frame();
    EXPECT_EQ(leaf->size(), Vec2(70, 30));
}
