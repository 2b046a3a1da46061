#pragma once
// Places the active children of its element in a grid of equal cells. Each
// child is anchored to the top-left corner and sized to the cell. The number
// of columns is fixed, follows from a fixed number of rows, or (flexible) is as
// many as fit the width. With fitWidth / fitHeight the element resizes itself
// to the grid's preferred size. The layout pass applies every enabled grid each
// frame (its fields can change without a call); apply() does it at once.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/TextLayout.h"

namespace spin {

class RectTransform;

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayout : public Component {
public:
    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    bool fitWidth = false;
    bool fitHeight = false;

    // Number of active children with a rectangle.
    int cellCount() const;
    // Width and height the grid asks for with its current children.
    Vec2 preferredSize() const;
    // Columns and rows the children occupy in the current rectangle.
    glm::ivec2 shape() const;
    // Resizes the element when asked to, then places the children.
    void apply();

    void onEnable() override;
    void onDisable() override;

    // Applies every enabled grid in the active tree (the layout pass, before placing).
    static void applyAll();

private:
    glm::ivec2 cellsAlongAxes(Vec2 size, int n) const;
};

} // namespace spin
