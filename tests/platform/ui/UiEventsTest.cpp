/*
 * Feeds pointer input to a small interface scene and checks which element gets which event. Tests
 * place boxes in canvas units, convert points to screen pixels with at(), then either ask
 * EventSystem::raycast directly or inject input and run a frame to have it handled. Recorders
 * write to one static log, so its order shows how events to different elements interleave. takeLog
 * empties that log as it returns it, so a comparison covers the events since the previous take.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

using namespace uitest;
using Log = std::vector<std::string>;

class UiEvents : public UiTest {};

TEST_F(UiEvents, HitTestingPicksTheTopMostElement) {
    auto* under = box("under", {0, 0}, {400, 400});
    auto* over = box("over", {100, 0}, {400, 400}); // later sibling: drawn over `under`
    auto* inner = box("inner", {0, 0}, {100, 100}, &under->transform());
    // `under` spans x -200 to 200 and `over` spans -100 to 300, so x 150 lies in both and x -150
    // in `under` alone. The centre lies in all three boxes.
    const Vec2 both = at({150, 0}), onlyUnder = at({-150, 0}), innerSpot = at({0, 0});
    EXPECT_EQ(EventSystem::raycast(both), &over->gameObject());
    EXPECT_EQ(EventSystem::raycast(onlyUnder), &under->gameObject());
    EXPECT_EQ(EventSystem::raycast(innerSpot), &over->gameObject())
        << "a child does not rise above a later sibling of its parent";
    // Still on the canvas, which reaches 960 units up, but above the boxes, which end at 200: an
    // empty spot gives null.
    EXPECT_EQ(EventSystem::raycast(at({0, 900})), nullptr);

    over->gameObject().getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::raycast(innerSpot), &inner->gameObject()) << "a non-target lets the pointer through";

    // A canvas with a higher sorting order covers this one, whenever it was made.
    Canvas* top = Canvas::create("top", 5);
    auto* cover = box("cover", {0, 0}, {50, 50}, &top->transform());
    Canvas::updateLayouts();
    EXPECT_EQ(EventSystem::raycast(innerSpot), &cover->gameObject());
    // The canvas now sorts behind the fixture's one although it was created later, so the order
    // decides and not the age.
    top->sortingOrder = -1;
    Canvas::updateLayouts();
    EXPECT_EQ(EventSystem::raycast(innerSpot), &inner->gameObject());
}

TEST_F(UiEvents, MaskClipsHitsToItsRectangleAndGroupsCanLetThePointerThrough) {
    auto* back = box("back", {0, 0}, {1000, 1000});
    auto* view = box("view", {0, 0}, {200, 200});
    view->gameObject().addComponent<RectMask>();
    // The item covers x 50 to 550 and the mask ends at 100, which leaves a strip from 50 to 100.
    // The first point sits exactly on the item's left edge, so the edge counts as a hit.
    auto* item = box("item", {300, 0}, {500, 100}, &view->transform()); // spills out to the right
    EXPECT_EQ(EventSystem::raycast(at({50, 0})), &item->gameObject());
    EXPECT_EQ(EventSystem::raycast(at({400, 0})), &back->gameObject()) << "outside the mask the item is not hit";

    // The view has an image of its own, so the hit must pass both the item and the view to reach
    // `back`.
    auto* group = view->gameObject().addComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::raycast(at({50, 0})), &back->gameObject());
}

TEST_F(UiEvents, ClickNeedsDownAndUpOnTheSameElement) {
    auto* a = record(box("a", {-200, 0}, {200, 200}));
    auto* b = record(box("b", {200, 0}, {200, 200}));
    const Vec2 pa = at({-200, 0}), pb = at({200, 0});

    tap(pa);
    EXPECT_EQ(takeLog(), (Log{"a.enter", "a.down", "a.up", "a.click"}));
    // `last` is overwritten by each event, so this is the position carried by the click.
    EXPECT_EQ(a->last.position, pa);

    // No "a.enter" follows this time, because the tap left the pointer hovering over a.
    press(pa);
    // One move of 400 pixels does two things in a single frame: the hover changes first, then the
    // drag begins on the pressed element and reports its first movement.
    move(pb);
    release(pb);
    EXPECT_EQ(takeLog(), (Log{"a.down", "a.exit", "b.enter", "a.begin", "a.drag", "a.up", "a.end"}))
        << "the press stays with a; no click on either";
    (void)b;
}

TEST_F(UiEvents, ButtonsClickOnlyWhenPressedAndReleasedOnThem) {
    // Buttons take no drags, so leaving one never starts a drag that would rule the click out.
    int clicksA = 0, clicksB = 0;
    Subscription a =
        box("a", {-200, 0}, {200, 200})->gameObject().addComponent<Button>()->onClick.subscribe([&] { ++clicksA; });
    Subscription b =
        box("b", {200, 0}, {200, 200})->gameObject().addComponent<Button>()->onClick.subscribe([&] { ++clicksB; });
    const Vec2 pa = at({-200, 0}), pb = at({200, 0});
    press(pa);
    move(pb);
    release(pb);
    EXPECT_EQ(clicksA + clicksB, 0);
    press(pa);
    move(pb);
    move(pa + Vec2(30, 0)); // back on a, moved a little: still a click
    // The release is 30 pixels from the press, three times the drag threshold, and the pointer has
    // been over b in between. What counts is that press and release both land on a.
    release(pa + Vec2(30, 0));
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(UiEvents, ClickGoesToTheNearestParentThatTakesIt) {
    auto* button = box("button", {0, 0}, {300, 120});
    bool clicked = false;
    Subscription click = button->gameObject().addComponent<Button>()->onClick.subscribe([&] { clicked = true; });
    auto* label = RectTransform::create("label", button);
    label->stretch();
    label->gameObject().addComponent<Text>()->text = "Play";
    const Vec2 p = at({0, 0});
    // Guards the point of the test: if the label were not in front, the tap would hit the button
    // itself and the walk up to the parent would go untested.
    ASSERT_EQ(EventSystem::raycast(p), &label->gameObject());
    tap(p);
    EXPECT_TRUE(clicked);
}

TEST_F(UiEvents, DraggingOffAButtonSendsExitAndBackOnSendsEnter) {
    record(box("button", {0, 0}, {200, 200}));
    const Vec2 on = at({0, 0}), off = at({0, 400});
    press(on);
    // Drops the enter and down events, so the next comparison starts with the move.
    takeLog();
    move(off);
    EXPECT_EQ(takeLog(), (Log{"button.exit", "button.begin", "button.drag"}));
    // Hovering is still tracked while a drag runs, so coming back sends an enter before the drag.
    move(on);
    EXPECT_EQ(takeLog(), (Log{"button.enter", "button.drag"}));
    release(on);
    EXPECT_EQ(takeLog(), (Log{"button.up", "button.end"})) << "a drag that began is no click";
}

TEST_F(UiEvents, DragReportsTheMovementOfEachEventInScreenPixels) {
    auto* pad = record(box("pad", {0, 0}, {1000, 600}));
    // The scale is 720 / 1080 = 2/3 here, so 12 pixels are 18 canvas units. A delta converted to
    // canvas units would fail the checks below.
    Screen::setSize(720, 1280); // canvas units are not pixels here
    frame();
    const Vec2 start = at({0, 0});
    press(start);
    move(start + Vec2(12, 0));
    ASSERT_EQ(pad->drags.size(), 1u);
    EXPECT_EQ(pad->drags[0], Vec2(12, 0));
    // Several moves within one frame make one drag with their sum.
    Input::injectPointerMove(start + Vec2(15, 1));
    // Deltas count from the last handled position, (12, 0): (3, 1) and then (5, 1) add up to (8,
    // 2).
    Input::injectPointerMove(start + Vec2(20, 2));
    frame();
    ASSERT_EQ(pad->drags.size(), 2u);
    EXPECT_EQ(pad->drags[1], Vec2(8, 2));
    frame();
    EXPECT_EQ(pad->drags.size(), 2u) << "a resting pointer makes no drag";
}

TEST_F(UiEvents, ShortMovesStayUnderTheDragThreshold) {
    auto* pad = record(box("pad", {0, 0}, {600, 600}));
    const Vec2 start = at({0, 0});
    press(start);
    move(start + Vec2(4, 0));
    move(start + Vec2(8, 0));
    EXPECT_TRUE(pad->drags.empty());
    // The steps are 4, 4 and 3 pixels, none of which passes the threshold alone, so the distance
    // must be measured from the press. The first 8 pixels are never reported as a drag.
    move(start + Vec2(11, 0)); // 11 pixels from the press: past the 10 pixel threshold
    ASSERT_EQ(pad->drags.size(), 1u);
    EXPECT_EQ(pad->drags[0], Vec2(3, 0)) << "the drag carries the movement since the previous event";
    release(start + Vec2(11, 0));
    EXPECT_EQ(takeLog().back(), "pad.end");
}

TEST_F(UiEvents, BlockedElementsGetNothing) {
    // Each case blocks the front element one way. It then gets no event and its
    // button no click; a hidden element also stops covering the one behind it.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and reach what they block
        // through `front`.
        void (*block)(RectTransform& front);
        bool behindIsReached;
    } cases[] = {
        {"non-interactable button",
         [](RectTransform& f) { f.gameObject().getComponent<Button>()->interactable = false; }, false},
        {"hidden element", [](RectTransform& f) { f.gameObject().setActive(false); }, true},
        {"under a non-interactable group",
         [](RectTransform& f) {
             // The group goes on the holder, not on the front element, so the lock has to be
             // inherited.
             f.transform().parent()->gameObject().addComponent<CanvasGroup>()->interactable = false;
         },
         false},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, so each round resets the engine and calls it
        // again for a new canvas and an empty log.
        Engine::reset();
        SetUp();
        record(box("behind", {0, 0}, {300, 300}));
        // `behind` stays outside the holder, so a group put on the holder locks `front` alone.
        auto* holder = RectTransform::create("holder", &canvas->transform());
        holder->stretch();
        auto* front = box("front", {0, 0}, {300, 300}, &holder->transform());
        record(front);
        int clicks = 0;
        Subscription click = front->gameObject().addComponent<Button>()->onClick.subscribe([&] { ++clicks; });
        const Vec2 p = at({0, 0});
        c.block(*front);
        tap(p);
        move(p + Vec2(50, 0));
        Log log = takeLog();
        EXPECT_EQ(clicks, 0) << c.name;
        int behind = 0;
        for (const std::string& line : log) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
            EXPECT_EQ(line.rfind("front.", 0), std::string::npos) << c.name << ": " << line;
            behind += line.rfind("behind.", 0) == 0;
        }
        EXPECT_EQ(behind > 0, c.behindIsReached) << c.name;
    }
}

TEST_F(UiEvents, ButtonTintsItsGraphicWhenNotInteractable) {
    auto* rt = box("buy", {0, 0}, {200, 100});
    auto* image = rt->gameObject().getComponent<Image>();
    // A grey base rather than white, so the check below can tell a tint that multiplies the colour
    // from one that replaces it.
    image->color = Color(0.5f, 0.5f, 0.5f, 1);
    auto* button = rt->gameObject().addComponent<Button>();
    EXPECT_EQ(image->finalColor(), Color(0.5f, 0.5f, 0.5f, 1));
    button->interactable = false;
    const Color d = button->colors.disabled;
    EXPECT_EQ(image->finalColor(), Color(0.5f * d.r, 0.5f * d.g, 0.5f * d.b, d.a));
    // Unlocked again first, so that the group is the one thing left that can lock the button.
    button->interactable = true;
    rt->gameObject().addComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->isInteractable()) << "a group can lock a button too";
    EXPECT_EQ(image->finalColor().a, d.a);
}

TEST_F(UiEvents, TouchFingersAreSeparatePointersThatStopHoveringWhenLifted) {
    auto* left = record(box("left", {-300, 0}, {300, 300}));
    auto* right = record(box("right", {300, 0}, {300, 300}));
    const Vec2 pl = at({-300, 0}), pr = at({300, 0});
    Input::injectPointerDown(pl, 0);
    Input::injectPointerDown(pr, 1);
    frame();
    EXPECT_EQ(Input::touchCount(), 2);
    Input::injectPointerMove(pl + Vec2(30, 0), 0);
    // Both fingers move in the same frame, in opposite directions and by different amounts, so
    // mixed-up pointers would show in the deltas.
    Input::injectPointerMove(pr - Vec2(40, 0), 1);
    frame();
    ASSERT_EQ(left->drags.size(), 1u);
    ASSERT_EQ(right->drags.size(), 1u);
    EXPECT_EQ(left->drags[0], Vec2(30, 0));
    EXPECT_EQ(right->drags[0], Vec2(-40, 0));
    takeLog();
    Input::injectPointerUp(pl + Vec2(30, 0), 0);
    frame();
    // The lifted finger also sends an exit, last of the three. The fixture's default pointer stays
    // hovering after a release, so the drag test above ends without one.
    EXPECT_EQ(takeLog(), (Log{"left.up", "left.end", "left.exit"}));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::pointerHeld()) << "finger 1 is still down";
}

TEST_F(UiEvents, PressOnlyHandlersKeepThePressAndTheFocusLossLetsGo) {
    auto* rt = box("pad", {0, 0}, {300, 300});
    auto* pad = rt->gameObject().addComponent<PressOnly>();
    const Vec2 p = at({0, 0});
    press(p);
    move(p + Vec2(100, 0)); // off the pad: the press is kept
    EXPECT_EQ(pad->downs, 1);
    EXPECT_EQ(pad->ups, 0);
    EXPECT_TRUE(Input::pointerHeld());
    // No release is injected: losing the focus must itself end the held press, and the handler
    // hears of it in the next frame.
    Input::injectFocusLost();
    frame();
    EXPECT_EQ(pad->ups, 1);
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
}
