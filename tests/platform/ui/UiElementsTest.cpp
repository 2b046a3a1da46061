/*
 * Builds small widget trees on the fixture's canvas and checks what they compute: rectangles,
 * quads, colours, text lines and listener calls. Some tests set properties and read the answer
 * straight from the component; others inject touches, keys or text and run a frame, so that the
 * result arrives through the same event path as real input. The helper box places an image
 * relative to its parent, and at turns canvas coordinates, measured from the centre, into the
 * screen position that taps and bounds use. Layout results are read after a frame, an explicit
 * apply or a layout update, since setting a field does not by itself move anything.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"

using namespace uitest;

class UiElements : public UiTest {};

TEST_F(UiElements, ToggleSetFromCodeRaisesItsListenersOnce) {
    auto* rt = box("toggle", {0, 0}, {100, 100});
    auto* check = box("check", {0, 0}, {60, 60}, &rt->transform());
    auto* toggle = rt->gameObject().addComponent<Toggle>();
    toggle->setGraphic(check->gameObject().getComponent<Image>());
    std::vector<bool> heard;
    Subscription heardOn = toggle->onValueChanged.subscribe([&](bool on) { heard.push_back(on); });

    // The second identical call is the point here: listeners hear changes of state, not calls to
    // the setter.
    toggle->setIsOn(true);
    toggle->setIsOn(true); // no change, no call
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_TRUE(check->gameObject().getComponent<Image>()->enabled()) << "the checkmark shows while on";
    // The silent setter still hides the checkmark but leaves the heard list at one entry. Because
    // the toggle is now off, the tap below turns it on, which is why the second entry is true and
    // not false.
    toggle->setIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(check->gameObject().getComponent<Image>()->enabled());
    tap(at({0, 0}));
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "a click flips it";

    // A listener that turns it back on (an item that must stay selected) is heard again.
    Subscription changed = toggle->onValueChanged.subscribe([&](bool on) {
        // This calls the setter again from inside its own notification. The recorder subscribed
        // first, so it hears false before this listener runs, then true from the nested call,
        // giving {false, true}. Were the new listener served first, the order would be reversed.
        if (!on) toggle->setIsOn(true);
    });
    heard.clear();
    toggle->setIsOn(false);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// Checks the grid's preferred size, the size it gives its own rectangle and the place of every
// cell. In the first case 5 cells in 2 columns need 3 rows, so the size is 420 by 506. With no
// cells the fixed columns still count towards the width, 420, while the height falls to the
// padding alone, 16, with no negative spacing for the missing rows.
TEST_F(UiElements, GridOfCellsSizesAsItsSettingsSay) {
    struct Case {
        GridConstraint constraint;
        int count;
        int cells;
        Vec2 size; // preferred size with cell 200 x 150, spacing 10 x 20, padding 5/5/8/8
    } cases[] = {
        {GridConstraint::FixedColumnCount, 2, 5, {5 + 5 + 2 * 200 + 10, 8 + 8 + 3 * 150 + 2 * 20}},
        {GridConstraint::FixedColumnCount, 3, 6, {5 + 5 + 3 * 200 + 2 * 10, 8 + 8 + 2 * 150 + 20}},
        {GridConstraint::FixedRowCount, 1, 4, {5 + 5 + 4 * 200 + 3 * 10, 8 + 8 + 150}},
        {GridConstraint::FixedColumnCount, 2, 0, {5 + 5 + 2 * 200 + 10, 8 + 8}},
    };
    for (const Case& c : cases) {
        // Several layouts share one test, so the scene is reset and the fixture's setup run again
        // for each case. The canvas pointer is read anew after that; nothing created in an earlier
        // round may be used here.
        Engine::reset();
        SetUp();
        auto* content = RectTransform::create("content", &canvas->transform());
        content->setAnchors({0, 1}, {0, 1});
        content->setPivot({0, 1});
        auto* grid = content->gameObject().addComponent<GridLayout>();
        grid->cellSize = {200, 150};
        grid->spacing = {10, 20};
        grid->padding = {5, 5, 8, 8};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        // Fitting makes the grid resize its own rectangle to the preferred size, which is why
        // content->size() is expected to equal it after the frame.
        grid->fitWidth = grid->fitHeight = true;
        std::vector<RectTransform*> items;
        // The items start at 1 x 1, so the 200 x 150 measured below can only come from the grid.
        for (int i = 0; i < c.cells; ++i)
            items.push_back(box("item" + std::to_string(i), {0, 0}, {1, 1}, &content->transform()));
        frame();
        EXPECT_EQ(grid->preferredSize(), c.size) << c.cells << " cells";
        EXPECT_EQ(content->size(), c.size) << c.cells << " cells";
        // Cell i sits at column i % columns, row i / columns (rows of a fixed row count fill across).
        int columns = c.constraint == GridConstraint::FixedColumnCount ? c.count : (c.cells + c.count - 1) / c.count;
        // For the single fixed row, the rounded-up division gives (4 + 1 - 1) / 1 = 4 columns. The
        // case without cells skips this loop.
        for (int i = 0; i < c.cells; ++i) {
            Rect r = items[static_cast<std::size_t>(i)]->worldBounds();
            Rect top = content->worldBounds();
            // One step is a cell plus its spacing: 200 + 10 across and 150 + 20 down. Cell 3 of
            // the first case is in column 1, row 1, so it sits at x = 5 + 210 = 215 and y = 8 +
            // 170 = 178 from the upper-left corner.
            float x = 5 + static_cast<float>(i % columns) * 210, y = 8 + static_cast<float>(i / columns) * 170;
            EXPECT_NEAR(r.x - top.x, x, 0.01f) << "cell " << i;
            // World y grows upwards while rows are counted downwards, so the distance is taken
            // between the two top edges, y plus height.
            EXPECT_NEAR((top.y + top.height) - (r.y + r.height), y, 0.01f) << "cell " << i;
            EXPECT_NEAR(r.width, 200, 0.01f);
            EXPECT_NEAR(r.height, 150, 0.01f);
        }
    }
}

// No constraint is set, so the column count follows from the width: a fourth column would need 4 x
// 200 + 3 x 20 = 860. Of the seven children the inactive one takes no place, which leaves six
// cells in two rows.
TEST_F(UiElements, FlexibleGridFitsAsManyColumnsAsTheWidthAllowsAndSkipsInactiveChildren) {
    auto* content = RectTransform::create("content", &canvas->transform());
    content->setSizeDelta({650, 1000});
    auto* grid = content->gameObject().addComponent<GridLayout>();
    grid->cellSize = {200, 100};
    grid->spacing = {20, 0};
    for (int i = 0; i < 7; ++i) box("c" + std::to_string(i), {0, 0}, {1, 1}, &content->transform());
    content->transform().child(1)->gameObject().setActive(false);
    grid->apply();
    EXPECT_EQ(grid->cellCount(), 6);
    EXPECT_EQ(grid->shape(), glm::ivec2(3, 2)); // 3 x 200 + 2 x 20 = 640 fits in 650
    grid->startCorner = GridCorner::UpperRight;
    // A changed setting shows only once the layout is applied again. The first cell then takes the
    // last column, 2 x 220 = 440 from the left; the 10 units left over from 650 stay on the right,
    // beyond that column.
    grid->apply();
    auto* first = content->transform().child(0)->gameObject().getComponent<RectTransform>();
    EXPECT_NEAR(first->worldBounds().x - content->worldBounds().x, 2 * 220, 0.01f)
        << "the first cell starts at the right";
}

TEST_F(UiElements, ImageFillIsClampedAndDrawsOnlyTheFilledPart) {
    auto* rt = box("bar", {0, 0}, {400, 50});
    auto* image = rt->gameObject().getComponent<Image>();
    image->type = ImageType::Filled;
    image->setFillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->setFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // A quarter of the 400 wide bar is 100 units. The texture coordinates are cut at 0.25 as well,
    // so the picture is cropped and not squeezed. Filling from the right keeps the other end: it
    // starts at 300 with u = 0.75.
    image->setFillAmount(0.25f);
    // No frame runs in this test, so layouts are brought up to date by hand before the quad is
    // read.
    Canvas::updateLayouts();
    UiQuad q = image->quad();
    const Vec2 left = at({-200, 0});
    EXPECT_NEAR(q.corners[0].x, left.x, 0.01f);
    EXPECT_NEAR(q.corners[2].x, left.x + 100, 0.01f);
    EXPECT_NEAR(q.uv[2].x, 0.25f, 1e-6f);
    image->fillOrigin = FillOrigin::Right;
    q = image->quad();
    EXPECT_NEAR(q.corners[0].x, left.x + 300, 0.01f);
    EXPECT_NEAR(q.uv[0].x, 0.75f, 1e-6f);
    image->type = ImageType::Simple;
    EXPECT_NEAR(image->quad().corners[0].x, left.x, 0.01f) << "a simple image ignores the fill";
    // Hit testing uses the whole rectangle whatever the fill.
    EXPECT_EQ(EventSystem::raycast(at({150, 0})), &rt->gameObject());
}

TEST_F(UiElements, RawImageShowsItsUvRect) {
    auto* rt = RectTransform::create("picture", &canvas->transform());
    auto* raw = rt->gameObject().addComponent<RawImage>();
    raw->texture = std::make_shared<UiTexture>();
    // The rectangle is given as x, y, width, height, so the opposite corner is (0.5 + 0.5, 0 +
    // 0.25) = (1, 0.25).
    raw->uvRect = {0.5f, 0, 0.5f, 0.25f};
    UiQuad q = raw->quad();
    EXPECT_EQ(q.uv[0], Vec2(0.5f, 0));
    EXPECT_EQ(q.uv[2], Vec2(1, 0.25f));
}

// A graphic's alpha is multiplied by that of each enabled group above it, here 0.8 x 0.5 x 0.5 =
// 0.2, while its red, green and blue stay as set.
TEST_F(UiElements, CanvasGroupAlphaMultipliesDownTheBranch) {
    auto* panel = box("panel", {0, 0}, {500, 500});
    auto* inner = box("inner", {0, 0}, {100, 100}, &panel->transform());
    auto* icon = box("icon", {0, 0}, {50, 50}, &inner->transform());
    auto* image = icon->gameObject().getComponent<Image>();
    image->color = Color(1, 0, 0, 0.8f);
    panel->gameObject().addComponent<CanvasGroup>()->alpha = 0.5f;
    auto* g2 = inner->gameObject().addComponent<CanvasGroup>();
    g2->alpha = 0.5f;
    EXPECT_NEAR(image->finalColor().a, 0.8f * 0.25f, 1e-6f);
    EXPECT_EQ(image->finalColor().r, 1.0f);
    // Ignoring the parents ends the walk at the inner group, so the outer 0.5 drops out and 0.4
    // remains.
    g2->ignoreParentGroups = true;
    EXPECT_NEAR(image->finalColor().a, 0.8f * 0.5f, 1e-6f);
    // The expected 0.4 is the same as before but now comes from the outer group. Switching the
    // inner one off removes its alpha and its cut-off of the parents together: 0.8 would mean the
    // cut-off still held, 0.2 that its alpha still counted.
    g2->setEnabled(false);
    EXPECT_NEAR(image->finalColor().a, 0.8f * 0.5f, 1e-6f) << "a disabled group has no effect";
}

TEST_F(UiElements, ShadowAndOutlineCopiesFadeWithTheirGraphic) {
    auto* rt = RectTransform::create("label", &canvas->transform());
    auto* text = rt->gameObject().addComponent<Text>();
    auto* outline = rt->gameObject().addComponent<Outline>();
    outline->effectColor = Color(0, 0, 0, 1);
    outline->effectDistance = {2, 3};
    rt->gameObject().addComponent<CanvasGroup>()->alpha = 0.5f;
    EXPECT_EQ(rt->gameObject().getComponent<Shadow>(), outline) << "an outline is found as a shadow";
    EXPECT_EQ(outline->copyCount(), 4);
    std::vector<Vec2> offsets;
    for (int i = 0; i < 4; ++i) offsets.push_back(outline->copyOffset(i));
    EXPECT_EQ(offsets, (std::vector<Vec2>{{2, 3}, {-2, 3}, {2, -3}, {-2, -3}}));
    // The effect sits on the same object, yet the rectangle's graphic must remain the text, since
    // that is what the copies are made of and take their fading from.
    ASSERT_EQ(rt->graphic(), text);
    EXPECT_NEAR(outline->finalColor(*text).a, 0.5f, 1e-6f);
}

TEST_F(UiElements, TextMeasuresAndWrapsWithItsFontMetrics) {
    // Every character 10 units wide at size 20, lines 30 apart: easy to check by hand.
    struct Mono : FontMetrics {
        // The accented e is twice as wide as the rest, and takes two bytes in UTF-8, so the caret
        // check at the end can tell counting characters from counting bytes.
        float advance(char32_t c, float size) const override { return c == U'\u00e9' ? size : size * 0.5f; }
        float lineHeight(float size) const override { return size * 1.5f; }
        float ascent(float size) const override { return size; }
    };
    auto* rt = RectTransform::create("label", &canvas->transform());
    rt->setSizeDelta({100, 200});
    auto* text = rt->gameObject().addComponent<Text>();
    text->font = std::make_shared<Mono>();
    text->fontSize = 20;
    text->text = "aaaa bbbb cccccccccccc\ndd";
    EXPECT_EQ(text->preferredSize(), Vec2(220, 60)) << "unwrapped: 22 characters by two lines";
    const auto& lines = text->layout().lines();
    ASSERT_EQ(lines.size(), 4u); // "aaaa bbbb" fits in 100; the long word breaks; "dd" follows the line feed
    std::vector<std::string> got;
    // Begin and end are offsets into the original string. The space or line feed at which a line
    // breaks belongs to neither line, so the first is 9 characters, 90 wide.
    for (const TextLine& l : lines) got.push_back(text->text.substr(l.begin, l.end - l.begin));
    EXPECT_EQ(got, (std::vector<std::string>{"aaaa bbbb", "cccccccccc", "cc", "dd"}));
    EXPECT_EQ(lines[0].width, 90.0f);
    // The preferred height counts the wrapped lines, 4 x 30, unlike the preferred size above,
    // which counts only the line feed.
    EXPECT_EQ(text->preferredHeight(), 120.0f);

    text->alignment = TextAnchor::MiddleCenter;
    const auto& centred = text->layout().lines();
    EXPECT_EQ(centred[0].origin.x, -45.0f);        // 90 wide in a box from -50 to 50
    EXPECT_EQ(centred[0].origin.y, 60.0f - 20.0f); // block 120 tall centred: top at 60, less the ascent

    text->text = "d\u00e9j\u00e0";
    text->wrap = false;
    // The line is still centred, so its origin is subtracted to leave the pure advance: 10 for d
    // plus 20 for the wide e.
    EXPECT_EQ(text->caretPoint(2).x - text->layout().lines()[0].origin.x, 30.0f) << "caret after d and the wide e";
}

TEST_F(UiElements, BuiltInFontEstimateMeasuresReasonableWidths) {
    EstimatedFont f;
    float narrow = f.measure("iiii", 40), normal = f.measure("aaaa", 40), wide = f.measure("MMMM", 40);
    EXPECT_LT(narrow, normal);
    EXPECT_LT(normal, wide);
    EXPECT_NEAR(f.measure("Hello world", 40), 11 * 0.5f * 40, 0.25f * 11 * 0.5f * 40) << "about half an em a character";
    EXPECT_EQ(f.measure("", 40), 0.0f);
    // The renderer's real metrics replace the estimate for every text without a font.
    struct Fixed : EstimatedFont {
        float advance(char32_t, float) const override { return 7; }
    };
    // The default is shared by all texts in the process, so it has to be put back before the test
    // ends or later tests would measure with 7 units a character.
    FontMetrics::setDefault(std::make_shared<Fixed>());
    auto* t = RectTransform::create("t", &canvas->transform())->gameObject().addComponent<Text>();
    t->text = "abc";
    EXPECT_EQ(t->preferredSize().x, 21.0f);
    FontMetrics::setDefault(nullptr);
    // The same text object gives a new width once the default is reset, so the default is looked
    // up when measuring and not kept from creation.
    EXPECT_NE(t->preferredSize().x, 21.0f);
}

TEST_F(UiElements, WorldTextLaysOutAroundItsOrigin) {
    auto* plate = GameObject::create("plate")->addComponent<TextMesh>();
    plate->text = "You";
    plate->fontSize = 20;
    plate->characterSize = 0.5f;
    Vec2 size = plate->layout().size();
    EXPECT_GT(size.x, 0);
    // The layout stays in unscaled font units; size() brings it to world units, with a factor of a
    // tenth of characterSize, here 0.05.
    EXPECT_NEAR(plate->size().x, size.x * 0.05f, 1e-5f);
    const TextLine& l = plate->layout().lines()[0];
    EXPECT_NEAR(l.origin.x, -l.width / 2, 1e-4f) << "centred on the origin by default";
}

// Gives each test an unfocused, empty field with its text, a placeholder image and a limit of 8,
// plus a second box far below to press when focus should leave the field.
class UiInputField : public UiTest {
protected:
    InputField* field = nullptr;
    Text* shown = nullptr;
    Image* placeholder = nullptr;
    Vec2 spot;
    void SetUp() override {
        UiTest::SetUp();
        auto* rt = box("name", {0, 300}, {400, 80});
        field = rt->gameObject().addComponent<InputField>();
        auto* label = RectTransform::create("text", rt);
        label->stretch();
        shown = label->gameObject().addComponent<Text>();
        auto* hint = box("hint", {0, 0}, {300, 60}, &rt->transform());
        placeholder = hint->gameObject().getComponent<Image>();
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->characterLimit = 8;
        box("elsewhere", {0, -300}, {200, 200});
        spot = at({0, 300});
    }
};

TEST_F(UiInputField, TypingGoesInAtTheCaretUpToTheLimit) {
    std::vector<std::string> changes, ends;
    Subscription changed = field->onValueChanged.subscribe([&](const std::string& s) { changes.push_back(s); });
    Subscription ended = field->onEndEdit.subscribe([&](const std::string& s) { ends.push_back(s); });
    // Text that arrives without focus is dropped, not kept for later: the field holds just the new
    // name after it is focused and typed into.
    Input::injectText("ignored");
    frame();
    EXPECT_EQ(field->text(), "") << "no focus, no typing";
    tap(spot);
    ASSERT_TRUE(field->isFocused());
    Input::injectText("Ren\u00e9e");
    frame();
    EXPECT_EQ(field->text(), "Ren\u00e9e");
    EXPECT_EQ(shown->text, "Ren\u00e9e");
    EXPECT_FALSE(placeholder->enabled());
    // The keys and the text after them land in one frame and must be applied in the order given.
    // From the end, 5, the caret goes to 3, and Backspace removes the n, leaving 4 characters and
    // the caret at 2. Four places are free, so four characters go in and the caret ends at 2 + 4 =
    // 6.
    for (SDL_Scancode k : {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_BACKSPACE}) {
        Input::injectKeyDown(k);
        Input::injectKeyUp(k);
    }
    Input::injectText("\t\u00ebz-Marie");
    frame();
    EXPECT_EQ(field->text(), "Re\u00ebz-M\u00e9e") << "n deleted, tab dropped, cut at 8 code points";
    EXPECT_EQ(field->caretPosition(), 6u);
    EXPECT_EQ(changes.back(), field->text());
    // Return ends the edit and adds no character. The end listener must have heard one call in
    // all, with the final text, though the text changed several times before.
    Input::injectKeyDown(SDL_SCANCODE_RETURN);
    frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Re\u00ebz-M\u00e9e"}));
}

// Escape goes back to the text the field had when the edit began, even when typing and Escape fall
// in the same frame. It is also the key that asks for a pause, so the field has to keep it from
// that use.
TEST_F(UiInputField, EscapeRestoresAndAPressElsewhereEndsTheEdit) {
    field->setText("You");
    tap(spot);
    Input::injectText("rs");
    Input::injectKeyDown(SDL_SCANCODE_ESCAPE);
    frame();
    EXPECT_EQ(field->text(), "You");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::pauseRequested()) << "the Escape that ended the edit asks for no pause";
    Input::injectKeyUp(SDL_SCANCODE_ESCAPE);
    frame();

    tap(spot);
    ASSERT_TRUE(field->isFocused());
    tap(at({0, -300}));
    EXPECT_FALSE(field->isFocused());
    // The edit is over and the text is set from code, so this shows that the placeholder follows
    // the text and not the focus.
    field->setText("");
    EXPECT_TRUE(placeholder->enabled());
}

// The content is 1000 tall in a view of 400, so it can travel 600. With its pivot and anchors at
// the top, anchoredPosition.y is how far it has been pushed up, and the normalized position runs
// the other way: 1 at 0, and 0 at 600.
TEST_F(UiElements, ScrollViewDragsItsContentWithinTheLimits) {
    auto* view = box("view", {0, 0}, {400, 400});
    view->gameObject().addComponent<RectMask>();
    auto* content = RectTransform::create("content", view);
    content->setAnchors({0, 1}, {1, 1}); // full width, top edge at the view's top
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 1000});
    auto* scroll = view->gameObject().addComponent<ScrollView>();
    scroll->content = content;
    scroll->horizontal = false;
    auto* item = record(box("item", {0, -50}, {300, 80}, &content->transform()));
    const Vec2 p = at({0, 100});
    EXPECT_EQ(scroll->normalizedPosition().y, 1.0f) << "starts at the top";

    press(p);
    move(p + Vec2(30, 250));
    EXPECT_NEAR(content->anchoredPosition().y, 250, 0.01f);
    EXPECT_EQ(content->anchoredPosition().x, 0.0f) << "no horizontal scrolling";
    move(p + Vec2(0, 2000));
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.01f) << "stops where the content's bottom meets the view's";
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-5f);
    move(p + Vec2(0, -500));
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f) << "and where its top meets the view's";
    release(p);
    EXPECT_FALSE(scroll->isDragging());
    (void)item;

    scroll->setNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(content->anchoredPosition().y, 300, 0.01f);
    // The wheel goes to what lies under the pointer, so the pointer is placed over the view first.
    // Two notches move the content by 60, from 300 to 360.
    Input::injectPointerMove(p);
    Input::injectWheel({0, -2});
    frame();
    EXPECT_NEAR(content->anchoredPosition().y, 360, 0.01f) << "wheel down shows what lies below";
}

TEST_F(UiElements, PressingAnItemThenScrollingIsNoClick) {
    auto* view = box("view", {0, 0}, {400, 400});
    auto* content = RectTransform::create("content", view);
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 1000});
    view->gameObject().addComponent<ScrollView>()->content = content;
    auto* item = box("item", {0, -100}, {300, 80}, &content->transform());
    int clicks = 0;
    Subscription clicked = item->gameObject().addComponent<Button>()->onClick.subscribe([&] { ++clicks; });
    const Vec2 p = item->worldCenter();
    // A plain tap first proves that the item can be clicked at this point, so the unchanged count
    // after the drag is not due to a missed press.
    tap(p);
    EXPECT_EQ(clicks, 1);
    press(p);
    // The item travels up with the content by the same 40, so the release still lands on it. Only
    // the press having turned into a drag, taken by the scroll view above the item, keeps the
    // click from being raised.
    move(p + Vec2(0, 40));
    release(p + Vec2(0, 40));
    EXPECT_EQ(clicks, 1) << "the drag went to the list";
    EXPECT_NEAR(content->anchoredPosition().y, 40, 0.01f);
}
