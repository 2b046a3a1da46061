#include "opponents/RankPalletsManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "opponents/CheckPositionManager.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OpponentMovement.h"
#include "opponents/RollOn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace spin {
namespace {
// Bars and badges are reached through their labels, as the image on the direct parent. Callers get
// null when a link is absent and skip that part.
Image* imageOnParent(const Ref<Text>& label) {
    if (!label) return nullptr;
    Transform* parent = label->transform().parent();
    return parent ? parent->gameObject().getComponent<Image>() : nullptr;
}

bool gameOver() {
    return GameManager::instance && GameManager::instance->gameOverFlag;
}
bool missed() {
    return MissedOppDashEffect::instance && MissedOppDashEffect::instance->missedFlag;
}
} // namespace

void RankPalletsManager::start() {
    wmult = static_cast<float>(Screen::width()) / 480.0f;
    redLineFlag = false;
    for (int k = 0; k < rows; ++k)
        rowName_[static_cast<std::size_t>(k)] =
            nameLabels[static_cast<std::size_t>(k)] ? nameLabels[static_cast<std::size_t>(k)]->text : std::string();
    // Each row's cross line is built now and hidden, so that a knock-out
    // mid-run only shows it.
    for (int k = 0; k < rows; ++k)
        if (Image* bar = barOf(k); bar && !bar->transform().find("CrossLineImage")) makeCrossLine(*bar);
}

Transform* RankPalletsManager::makeCrossLine(Image& bar) {
    RectTransform* line = RectTransform::create("CrossLineImage", &bar.transform());
    line->setAnchoredPosition({25, 0});
    // The line's length follows the screen's width; on a wide window it would
    // run past the bar, so it stops at the bar's end.
    const float room = 2 * std::max(0.0f, RectTransform::of(bar.gameObject()).rect().width * 0.5f - 25);
    line->setSizeDelta({std::min(88 * wmult, room), 3});
    line->gameObject().addComponent<Image>();
    line->gameObject().setActive(false);
    return &line->transform();
}

void RankPalletsManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void RankPalletsManager::place(int i, const std::string& n, const SpriteHandle& f) {
    if (i < 0) return;
    // The two lists are tested separately, so a shorter one just misses the entry.
    const auto at = static_cast<std::size_t>(i);
    if (at < namesAsPerPositions.size()) namesAsPerPositions[at] = n;
    if (at < expressionsAsPerPositions.size()) expressionsAsPerPositions[at] = f;
}

void RankPalletsManager::update() {
    if (panel) {
        const bool racing = CheckPositionManager::oppLength > 0 && !giveWay;
        if (panel->activeSelf() != racing) panel->setActive(racing);
    }
    const double now = Time::realtimeSinceStartup();
    if (now <= lastInterval + refreshSeconds) return;
    lastInterval = now;
    if (Time::timeScale == 1.0f) refresh();
}

const std::string& RankPalletsManager::name(int i) const {
    static const std::string none;
    return i >= 0 && i < static_cast<int>(namesAsPerPositions.size()) ? namesAsPerPositions[static_cast<std::size_t>(i)]
                                                                      : none;
}

SpriteHandle RankPalletsManager::face(int i) const {
    return i >= 0 && i < static_cast<int>(expressionsAsPerPositions.size())
               ? expressionsAsPerPositions[static_cast<std::size_t>(i)]
               : SpriteHandle();
}

bool RankPalletsManager::differs(int k, int i) const {
    return rowName_[static_cast<std::size_t>(k)] != name(i);
}

Image* RankPalletsManager::barOf(int k) const {
    return imageOnParent(nameLabels[static_cast<std::size_t>(k)]);
}
Image* RankPalletsManager::badgeOf(int k) const {
    return imageOnParent(positionLabels[static_cast<std::size_t>(k)]);
}

void RankPalletsManager::assign(int k, const std::string& n) {
    const auto row = static_cast<std::size_t>(k);
    if (rowName_[row] == n) return;
    rowName_[row] = n;
    // The crossing belonged to the top that left the row: the newcomer starts
    // live, and is crossed again only if the rules cross it.
    if (crossed_[row]) {
        crossed_[row] = false;
        if (Image* bar = barOf(k)) {
            bar->sprite = nameBar;
            if (Transform* line = bar->transform().find("CrossLineImage")) line->gameObject().setActive(false);
        }
    }
}

void RankPalletsManager::show(int i, int k) {
    assign(k, name(i));
    startRoutine(setNameLabel(k, name(i), face(i)));
}

void RankPalletsManager::setAtOnce(int i, int k) {
    const auto row = static_cast<std::size_t>(k);
    assign(k, name(i));
    if (nameLabels[row]) nameLabels[row]->text = name(i);
    if (expressionLabels[row]) expressionLabels[row]->sprite = face(i);
}

bool RankPalletsManager::isPlayer(const std::string& n) {
    return CheckPositionManager::instance && n == CheckPositionManager::instance->playerName;
}

bool RankPalletsManager::opponentOut(const std::string& n) {
    CheckPositionManager* positions = CheckPositionManager::instance.get();
    if (!positions || n.empty() || isPlayer(n)) return false;
    for (const Ref<Transform>& root : positions->opponents) {
        if (!root) continue;
        GameObject& g = root->gameObject();
        auto* movement = g.getComponent<OpponentMovement>();
        if (!movement || movement->oppAssignedName != n) continue;
        if (auto* roll = g.getComponentInChildren<RollOn>(true); roll && roll->rollFlag) return true;
    }
    return false;
}

void RankPalletsManager::cross(int k) {
    const auto row = static_cast<std::size_t>(k);
    if (crossed_[row]) return;
    // The player's name left over in a row below (a dash out of order) is no
    // knock-out while the run goes on.
    if (isPlayer(rowName_[row]) && !gameOver()) return;
    crossed_[row] = true;
    startRoutine(CreateGreyImage(k, rowName_[row]));
}

void RankPalletsManager::setPositions(int a, int b, int c, int d, int e) {
    showGap(c > b + 1);
    const int values[rows] = {a, b, c, d, e};
    for (int k = 0; k < rows; ++k)
        if (Text* t = positionLabels[static_cast<std::size_t>(k)].get()) {
            std::string v = std::to_string(values[k]);
            if (t->text != v) t->text = std::move(v);
        }
}

// Positions between the second row and the third are left out: the gap mark
// shows it, and the rows below it make room.
void RankPalletsManager::showGap(bool on) {
    GameObject* g = gap.get();
    if (!g || g->activeSelf() == on) return;
    g->setActive(on);
    for (int k = 2; k < rows; ++k) {
        Image* bar = barOf(k);
        Transform* row = bar ? bar->transform().parent() : nullptr;
        if (!row) continue;
        RectTransform& r = RectTransform::of(row->gameObject());
        r.setAnchoredPosition(r.anchoredPosition() + Vec2(0, on ? -gapHeight : gapHeight));
    }
}

void RankPalletsManager::showRow(int k, bool on) {
    const auto row = static_cast<std::size_t>(k);
    GameObject* parts[] = {badgeOf(k) ? &badgeOf(k)->gameObject() : nullptr,
                           barOf(k) ? &barOf(k)->gameObject() : nullptr,
                           expressionLabels[row] ? &expressionLabels[row]->gameObject() : nullptr};
    for (GameObject* g : parts)
        if (g && g->activeSelf() != on) g->setActive(on);
}

// Fewer tops than rows: the rules below would show some positions twice
// (with three opponents: 1, 2, 2, 3, 4). Each top gets its own row in race
// order instead, the rows left over are hidden, every row below the player
// is an opponent already dashed, and a lost run crosses out the player.
void RankPalletsManager::refreshFewTops(int R, int L, bool over) {
    setPositions(1, 2, 3, 4, 5);
    for (int k = 0; k < rows; ++k) {
        showRow(k, k <= L);
        if (k > L) continue;
        if (differs(k, k)) show(k, k);
        // The player's own row is R - 1. With two opponents and the player second, rows 0 to 2 are
        // shown and row 2 is crossed.
        if (k >= R) cross(k);
    }
    // A player in last place is crossed at any game over, one further up only without a miss, and
    // rank 1 not at all.
    if (over && R > 1 && (R == L + 1 || !missed())) cross(R - 1);
}

void RankPalletsManager::refresh() {
    refreshRows();
    // Whatever order the dashes came in, a row showing a beaten opponent is crossed.
    for (int k = 0; k < rows; ++k)
        if (opponentOut(rowName_[static_cast<std::size_t>(k)])) cross(k);
}

void RankPalletsManager::refreshRows() {
    const int R = CheckPositionManager::playerRank;
    const int L = CheckPositionManager::oppLength;
    const bool over = gameOver();
    if (L + 1 < rows) {
        refreshFewTops(R, L, over);
    } else if (R >= L) {
        setPositions(1, 2, L - 1, L, L + 1);
        setAtOnce(0, 0);
        setAtOnce(1, 1);
        // Row 2 is set at once only when it keeps that name; otherwise the
        // animation below brings it to its own name (no flicker every refresh).
        if (name(2) == name(L - 2)) setAtOnce(2, 2);
        if (differs(2, L - 2)) show(L - 2, 2);
        if (differs(3, L - 1)) show(L - 1, 3);
        if (differs(4, L)) {
            show(L, 4);
            if (R == L) cross(4);
        }
        if (over && R == L) cross(3);
        if (over && R == L + 1 && !redLineFlag) {
            redLineFlag = true;
            cross(4);
        }
    } else if (R < 5) {
        setPositions(1, 2, 3, 4, 5);
        if (differs(0, 0)) {
            show(0, 0);
            if (R == 1 && over) {
                cross(0);
                cross(4);
            }
        }
        for (int k = 1; k <= 3; ++k) {
            if (differs(k, k)) {
                show(k, k);
                if (R == k || (over && !redLineFlag)) {
                    redLineFlag = true;
                    cross(k);
                    cross(4);
                }
            }
            if (k >= 2 && over && R == k && !missed()) cross(k - 1);
        }
        if (differs(4, 4)) {
            show(4, 4);
            if (R == 4 && over && !redLineFlag) {
                redLineFlag = true;
                cross(3);
                cross(4);
            }
        }
        if (over && R == 4 && !missed()) {
            cross(3);
            cross(4);
        }
    } else {
        setPositions(1, 2, R - 1, R, R + 1);
        if (differs(2, R - 2)) show(R - 2, 2);
        if (differs(3, R - 1)) {
            ResetImageBackground(3);
            show(R - 1, 3);
        }
        if (differs(4, R)) {
            ResetImageBackground(4);
            show(R, 4);
            show(R - 1, 3);
            cross(4);
        }
        if (over && R >= 4 && !missed()) cross(3);
    }
}

Routine RankPalletsManager::setNameLabel(int k, std::string n, SpriteHandle f) {
    const auto row = static_cast<std::size_t>(k);
    Text* label = nameLabels[row].get();
    Image* picture = expressionLabels[row].get();
    if (label) {
        Tween::stop(label->transform());
        Tween::scaleTo(label->transform(), Vec3(1, 0, 1), 0.15f);
    }
    if (picture) {
        Tween::stop(picture->transform());
        Tween::scaleTo(picture->transform(), Vec3(1, 0, 1), 0.1f);
    }
    co_await waitSeconds(0.2);
    label = nameLabels[row].get();
    picture = expressionLabels[row].get();
    if (label) {
        label->text = n;
        Tween::stop(label->transform());
        Tween::scaleTo(label->transform(), Vec3(1.3f, 1.2f, 1), 0.15f);
    }
    if (picture) {
        // A row crossed for this same top while the name was turning keeps its dead face.
        picture->sprite = rowName_[row] == n && crossed_[row] && lineShown(k) ? deadFacialUI : f;
        Tween::stop(picture->transform());
        Tween::scaleTo(picture->transform(), Vec3(1), 0.1f);
    }
    if (Image* badge = badgeOf(k)) badge->color = isPlayer(n) ? playerBadgeColor() : Color::white();
}

bool RankPalletsManager::lineShown(int k) const {
    Image* bar = barOf(k);
    Transform* line = bar ? bar->transform().find("CrossLineImage") : nullptr;
    return line && line->gameObject().activeSelf();
}

Routine RankPalletsManager::CreateGreyImage(int k, std::string who) {
    co_await waitSeconds(0.3);
    const auto row = static_cast<std::size_t>(k);
    // Another top took the row in the meantime: the crossing was not for it.
    if (rowName_[row] != who || !crossed_[row]) co_return;
    Image* bar = barOf(k);
    if (bar) bar->sprite = nameBarDead;
    if (expressionLabels[row]) expressionLabels[row]->sprite = deadFacialUI;
    if (!bar) co_return;
    // One line per row: a row crossed again keeps the line it has.
    Transform* line = bar->transform().find("CrossLineImage");
    if (!line) line = makeCrossLine(*bar);
    if (line->gameObject().activeSelf()) co_return;
    auto* img = line->gameObject().getComponent<Image>();
    if (img) img->color = isPlayer(who) ? Color(0, 0, 0, 1) : Color(1, 0, 0, 1);
    line->gameObject().setActive(true);
    crossLineImg = &line->gameObject();
}

void RankPalletsManager::ResetImageBackground(int k) {
    if (Image* bar = barOf(k)) bar->sprite = nameBar;
    // Lets the row be crossed again for the next top it shows.
    crossed_[static_cast<std::size_t>(k)] = false;
}

} // namespace spin
