/*
 * Lays out child rectangles in a grid of equal cells. Enabled grids are kept in a shared list, and
 * applyAll() runs each one through apply(). That first fits the grid's own size if asked, then
 * works out how many cells fit and how many are used, and finally places each child. Counting and
 * placing share one child filter, so the indices match the count.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/ui/RectTransform.h"

namespace spin {
namespace {
// Numbers only active children that have a RectTransform and are not being destroyed; a skipped
// child uses up no index, so it leaves no hole in the grid.
template <class F>
void eachCell(const Transform& t, F&& f) {
    int i = 0;
    for (Transform* c : t.children()) {
        GameObject& g = c->gameObject();
        if (!g.activeSelf() || g.isDestroying()) continue;
        if (auto* rt = g.getComponent<RectTransform>()) f(*rt, i++);
    }
}

// Rounds up, so 7 cells in rows of 3 need 3 rows; a divisor of zero or less gives 0.
int ceilDiv(int a, int b) {
    return b > 0 ? a / b + (a % b != 0) : 0;
}

// Gaps lie only between cells: 3 cells of 100 with a gap of 10 span 320. No cells span 0, not a
// negative gap.
float span(int cells, float cell, float gap) {
    return cells > 0 ? cells * cell + (cells - 1) * gap : 0;
}

std::vector<GridLayout*>& enabledGrids() {
    static std::vector<GridLayout*> grids;
    static const bool registered = [] {
        Statics::registerReset([] { grids.clear(); });
        return true;
    }();
    (void)registered;
    return grids;
}
} // namespace

void GridLayout::onEnable() {
    RectTransform::of(gameObject()).grid_ = this;
    enabledGrids().push_back(this);
}

void GridLayout::onDisable() {
    if (auto* rt = gameObject().getComponent<RectTransform>(); rt && rt->grid_ == this) rt->grid_ = nullptr;
    std::erase(enabledGrids(), this);
}

void GridLayout::applyAll() {
    auto& grids = enabledGrids();
    // Indexed rather than iterated, since a grid enabled during apply() appends to this list and
    // may reallocate it.
    for (std::size_t i = 0; i < grids.size(); ++i) grids[i]->apply(); // enabled here means in the active tree
}

int GridLayout::cellCount() const {
    int n = 0;
    eachCell(transform(), [&](RectTransform&, int) { ++n; });
    return n;
}

// Cells per row and per column the constraint allows in a rectangle of `size`.
glm::ivec2 GridLayout::cellsAlongAxes(Vec2 size, int n) const {
    const int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) return {count, ceilDiv(n, count)};
    if (constraint == GridConstraint::FixedRowCount) return {ceilDiv(n, count), count};
    auto fit = [](float room, float cell, float gap) {
        // Cells that take up no room fit without limit; this also avoids dividing by zero.
        if (cell + gap <= 0) return INT_MAX;
        // One gap is added to the room because the last cell has none after it: 320 wide gives 330
        // / 110 = 3 cells. The 0.001 keeps rounding error from losing a cell that just fits, and
        // at least one cell is always allowed.
        return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
    };
    return {fit(size.x - padding.left - padding.right, cellSize.x, spacing.x),
            fit(size.y - padding.top - padding.bottom, cellSize.y, spacing.y)};
}

Vec2 GridLayout::preferredSize() const {
    const int n = cellCount();
    const int count = std::max(1, constraintCount);
    int cols, rows;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = count;
        rows = ceilDiv(n, count);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        cols = ceilDiv(n, count);
    } else {
        // Flexible: a square-ish grid is preferred across; down, whatever the width makes of it.
        cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        int across = cellsAlongAxes(RectTransform::of(gameObject()).rect().size(), n).x;
        // Rows follow from the current width, not from cols: 7 cells prefer 3 columns, but a width
        // that fits 4 gives 2 rows.
        rows = ceilDiv(n, across);
    }
    return {padding.left + padding.right + span(cols, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

// The block actually occupied, which can be smaller than what fits: 5 cells filling rows in room
// for 4 by 3 use 4 by 2.
glm::ivec2 GridLayout::shape() const {
    const int n = cellCount();
    if (n == 0) return {0, 0};
    glm::ivec2 c = cellsAlongAxes(RectTransform::of(gameObject()).rect().size(), n);
    if (startAxis == GridAxis::Horizontal) {
        int x = std::clamp(c.x, 1, n);
        return {x, std::clamp(c.y, 1, ceilDiv(n, c.x))};
    }
    int y = std::clamp(c.y, 1, n);
    return {std::clamp(c.x, 1, ceilDiv(n, c.y)), y};
}

void GridLayout::apply() {
    RectTransform& self = RectTransform::of(gameObject());
    // The size is fitted first because the rectangle read below decides the cell counts and the
    // alignment.
    if (fitWidth || fitHeight) {
        Vec2 want = preferredSize();
        Vec2 size = self.size();
        if ((fitWidth && size.x != want.x) || (fitHeight && size.y != want.y))
            self.setSize({fitWidth ? want.x : size.x, fitHeight ? want.y : size.y});
    }
    const int n = cellCount();
    if (n == 0) return;
    const Rect r = self.rect();
    const glm::ivec2 cells = cellsAlongAxes(r.size(), n);
    const glm::ivec2 used = shape();
    const int perMainAxis = startAxis == GridAxis::Horizontal ? cells.x : cells.y;

    // Where the block of used cells starts inside the padding, by the child alignment.
    Vec2 required{span(used.x, cellSize.x, spacing.x), span(used.y, cellSize.y, spacing.y)};
    Vec2 align = anchorFractions(childAlignment);
    // The free space is shared out by the alignment: 400 wide with 320 required and a fraction of
    // 0.5 starts at 40. The vertical fraction is flipped because start.y runs down from the top.
    Vec2 start{padding.left + (r.width - padding.left - padding.right - required.x) * align.x,
               padding.top + (r.height - padding.top - padding.bottom - required.y) * (1 - align.y)};
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;

    eachCell(transform(), [&](RectTransform& child, int i) {
        int col = startAxis == GridAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int row = startAxis == GridAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index within the used block, so with 4 columns the first cell goes to column
        // 3 while the block itself stays put.
        if (fromRight) col = used.x - 1 - col;
        if (fromBottom) row = used.y - 1 - row;
        // Offsets of the cell's top-left corner from the parent's top-left corner.
        float x = start.x + (cellSize.x + spacing.x) * static_cast<float>(col);
        float y = start.y + (cellSize.y + spacing.y) * static_cast<float>(row);
        Vec2 p = child.pivot();
        // Both anchors must sit on the parent's top-left corner for sizeDelta to be the full size
        // and the position to be an offset from that corner. Values are written only when they
        // differ.
        if (child.anchorMin() != Vec2(0, 1) || child.anchorMax() != Vec2(0, 1)) child.setAnchors({0, 1}, {0, 1});
        if (child.sizeDelta() != cellSize) child.setSizeDelta(cellSize);
        // Moves from the cell's corner to the child's pivot, with y negated because it points up:
        // a 100 by 50 cell at x 110, y 0 with a centred pivot lands at (160, -25).
        Vec2 want{x + p.x * cellSize.x, -(y + (1 - p.y) * cellSize.y)};
        if (child.anchoredPosition() != want) child.setAnchoredPosition(want);
    });
}

} // namespace spin
