#include "content/interface/RankBoard.h"

#include <string>

#include "content/interface/FaceArt.h"
#include "content/interface/InterfaceKit.h"
#include "opponents/RankPalletsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace spin {
namespace {
namespace c = uiart::colors;

// The rows are laid out small and the whole board drawn one and a half times as
// big: the cross line's size rule (88 x screen width / 480 by 3) is made
// for rows of this scale.
constexpr float rowScale = 1.5f;
// The parts fill the row exactly: a badge of 40, a gap of 4, a name bar of 150 and a face of 36
// make 230. Widening one means changing the others.
constexpr Vec2 rowSize{230, 52};
constexpr Vec2 barSize{150, 40};

// Room between the leaders' rows and the player's part of the board, where
// the gap mark shows when positions are left out between them.
constexpr float gapHeight = 24;

float rowTop(int k) {
    return -static_cast<float>(k) * rowSize.y;
}

void buildRow(RankPalletsManager& board, int k, Transform* rows) {
    const auto i = static_cast<std::size_t>(k);
    RectTransform* row = kit::place("Row" + std::to_string(k), rows, {0.5f, 1}, {0, rowTop(k)}, rowSize);
    RectTransform* badge = kit::place("Badge", &row->transform(), {0, 0.5f}, {0, 0}, {40, 40});
    kit::picture(badge, uiart::disc(80), Color::white());
    board.positionLabels[i] = kit::label(kit::fill("Position", &badge->transform()), std::to_string(k + 1),
                                         {24, c::ink, TextAnchor::MiddleCenter, 0, c::ink});

    RectTransform* bar = kit::place("NameBar", &row->transform(), {0, 0.5f}, {44, 0}, barSize);
    kit::picture(bar, board.nameBar, Color::white());
    board.nameLabels[i] =
        kit::label(kit::fill("Name", &bar->transform(), 6), "", {24, c::ink, TextAnchor::MiddleCenter, 0, c::ink});

    RectTransform* faceRect = kit::place("Face", &row->transform(), {1, 0.5f}, {0, 0}, {36, 36});
    board.expressionLabels[i] = kit::picture(faceRect, nullptr, Color::white());
}

} // namespace

RankPalletsManager* buildRankBoard(GameObject& panel) {
    auto* rect = panel.getComponent<RectTransform>();
    if (rect) rect->setSizeDelta(rowSize * rowScale + Vec2(0, (rowSize.y * 4 + gapHeight) * rowScale));

    GameObject* holder = GameObject::create("RankBoard", panel.transform().parent());
    auto* board = holder->addComponent<RankPalletsManager>();
    board->panel = &panel;
    board->nameBar = uiart::roundedRect(static_cast<int>(barSize.x * 2), static_cast<int>(barSize.y * 2), 36, 0.85f);
    board->nameBarDead =
        uiart::roundedRect(static_cast<int>(barSize.x * 2), static_cast<int>(barSize.y * 2), 36, 0.55f);
    board->deadFacialUI = faceart::sprite(faceart::Expression::Dead, Color(0.7f, 0.7f, 0.75f, 1));

    RectTransform* rows =
        kit::place("Rows", &panel.transform(), {0.5f, 1}, {0, 0}, {rowSize.x, rowSize.y * 5 + gapHeight});
    rows->transform().setLocalScale(Vec3(rowScale, rowScale, 1));
    for (int k = 0; k < RankPalletsManager::rows; ++k) buildRow(*board, k, &rows->transform());

    // The gap mark: three dots under the number badges.
    RectTransform* gap =
        kit::place("Gap", &rows->transform(), {0.5f, 1}, {0, rowTop(2) + gapHeight}, {rowSize.x, gapHeight});
    for (int d = -1; d <= 1; ++d)
        kit::picture(kit::place("Dot", &gap->transform(), {0, 0.5f}, {17, d * 7.0f}, {6, 6}), uiart::disc(12),
                     Color::white());
    gap->gameObject().setActive(false);
    board->gap = &gap->gameObject();
    board->gapHeight = gapHeight;
    return board;
}

} // namespace spin
