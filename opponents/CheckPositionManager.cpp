/*
 * Deals names and faces to the opponents at the start, then gives the player the position of
 * whichever opponent was dashed. The order in start() matters: oppLength comes first, then
 * nameOpponents() sizes the board's name list to L + 1, and only then can setUpPlayer() fill its
 * last slot. Board lists are indexed by position - 1, while plates, playerRank and oppObjectNo
 * count from 1. Afterwards update() watches RollOn::dashCount and copies oppObjectNo into the
 * rank, the plate and the board.
 */
#include "opponents/CheckPositionManager.h"

#include "core/StoredKeys.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OppFacialExprScript.h"
#include "opponents/OpponentMovement.h"
#include "opponents/OpponentsNameScript.h"
#include "opponents/PlayerFacialExpressions.h"
#include "opponents/RankPalletsManager.h"
#include "opponents/RollOn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextMesh.h"

namespace spin {
namespace {
// Visits the opponent root and its active descendants in hierarchy order.
template <class F>
void walk(const std::vector<Ref<Transform>>& opponents, F&& fn) {
    for (const Ref<Transform>& root : opponents) {
        if (!root) continue;
        // Looked up once per opponent, on the root, and null when the root has none, so callbacks
        // test it before writing. Empty refs are skipped here but still count in oppLength.
        auto* movement = root->gameObject().getComponent<OpponentMovement>();
        root->gameObject().visit(false, [&](GameObject& g) {
            fn(g, movement);
            return true;
        });
    }
}

void setText(GameObject& g, const std::string& text) {
    if (auto* t = g.getComponent<TextMesh>()) t->text = text;
}
} // namespace

const char* CheckPositionManager::ordinalSuffix(int n) {
    // Whole numbers are matched, not last digits, so 11, 12 and 13 take "th".
    switch (n) {
    case 1:
    case 21:
    case 31: return "st";
    case 2:
    case 22:
    case 32: return "nd";
    case 3:
    case 23:
    case 33: return "rd";
    default: return "th";
    }
}

std::string CheckPositionManager::positionPlate(int n) {
    return std::to_string(n) + ordinalSuffix(n) + ". ";
}

void CheckPositionManager::onDestroy() {
    // Another copy may have taken the static in its awake() before this one goes, so only the own
    // entry is cleared.
    if (instance.get() == this) instance.reset();
}

void CheckPositionManager::start() {
    collideFlag = false;
    // Dashes counted before this start must not look new to update().
    dashesSeen_ = RollOn::dashCount;
    oppLength = static_cast<int>(opponents.size());
    nameOpponents();
    setUpPlayer();
    faceOpponents();
}

void CheckPositionManager::nameOpponents() {
    const int L = oppLength;
    OpponentsNameScript::shuffleOpponentIndexes();
    opponentNameIndexes = OpponentsNameScript::getSelectedOpponentsIndexes();
    const std::vector<std::string>& names = OpponentsNameScript::opponentNames();
    std::size_t cursor = 0;
    // Counts down as the walk goes on: with L = 3 and one plate per opponent, the first plate met
    // reads "3rd. " and the last "1st. ".
    int counter = L;
    std::vector<std::string> found;
    walk(opponents, [&](GameObject& g, OpponentMovement* movement) {
        // The cursor moves only on a name plate; once the drawn names run out, further plates keep
        // the text they had.
        if (g.compareTag("OppName") && cursor < opponentNameIndexes.size()) {
            const std::string& name = names[static_cast<std::size_t>(opponentNameIndexes[cursor++])];
            setText(g, name);
            if (movement) movement->oppAssignedName = name;
            found.push_back(name);
        } else if (g.compareTag("OppPositionNo")) {
            setText(g, positionPlate(counter));
            if (movement) movement->oppAssignedSno = counter;
            --counter;
        }
    });
    if (RankPalletsManager* board = RankPalletsManager::instance.get()) {
        // One slot more than there are opponents, the last being the player's. With L = 3,
        // found[0] goes to index 2 (position 3) and found[2] to index 0.
        board->namesAsPerPositions.assign(static_cast<std::size_t>(L + 1), std::string());
        for (std::size_t k = 0; k < found.size() && static_cast<int>(k) < L; ++k)
            board->namesAsPerPositions[static_cast<std::size_t>(L - 1) - k] = found[k];
    }
}

void CheckPositionManager::setUpPlayer() {
    const int L = oppLength;
    playerPosNo = L + 1;
    playerRank = L + 1;
    PlayerFacialExpressions* faces = PlayerFacialExpressions::instance.get();
    if (faces && faces->playerPosText) faces->playerPosText->text = positionPlate(playerPosNo);
    playerName = keys::playerName.get();
    // Before a name is chosen the plate and the board still say whose top it is.
    if (playerName.empty()) playerName = defaultPlayerName;
    if (const std::string cut = firstChars(playerName, maxNameLength); cut != playerName) {
        playerName = cut;
        Log::info("playerName : " + playerName);
    }
    if (faces && faces->playerNameText) faces->playerNameText->text = playerName;
    if (RankPalletsManager* board = RankPalletsManager::instance.get())
        if (board->namesAsPerPositions.size() > static_cast<std::size_t>(L))
            board->namesAsPerPositions[static_cast<std::size_t>(L)] = playerName;
}

std::string CheckPositionManager::firstChars(const std::string& name, std::size_t count) {
    std::size_t end = 0, chars = 0;
    // Each pass takes a lead byte and then its continuation bytes, so "éa" with a count of 1 moves
    // end to 2 and returns both bytes of the é. A name shorter than count comes back whole.
    while (end < name.size() && chars < count) {
        ++end;
        // Continuation bytes of UTF-8 (10xxxxxx) belong to the character before.
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
        ++chars;
    }
    return name.substr(0, end);
}

void CheckPositionManager::renamePlayer(const std::string& name) {
    const std::string cut = firstChars(name.empty() ? std::string(defaultPlayerName) : name, maxNameLength);
    // The player's own entry only: an opponent may carry the same name.
    if (RankPalletsManager* board = RankPalletsManager::instance.get()) {
        const auto at = static_cast<std::size_t>(playerRank - 1);
        // The row is recognised by the old playerName, which is why the member is overwritten only
        // further down. Rank 4 looks at index 3; a rank of 0 is turned down by the first test.
        if (playerRank >= 1 && at < board->namesAsPerPositions.size() && board->namesAsPerPositions[at] == playerName)
            board->namesAsPerPositions[at] = cut;
    }
    playerName = cut;
    PlayerFacialExpressions* faces = PlayerFacialExpressions::instance.get();
    if (faces && faces->playerNameText) faces->playerNameText->text = playerName;
}

void CheckPositionManager::faceOpponents() {
    const int L = oppLength;
    OppFacialExprScript* source = OppFacialExprScript::instance.get();
    RankPalletsManager* board = RankPalletsManager::instance.get();
    // Done before the early return, so that without a face source the board still holds L + 1
    // entries, all of them empty handles.
    if (board) board->expressionsAsPerPositions.assign(static_cast<std::size_t>(L + 1), SpriteHandle());
    if (!source) return;
    source->shuffleFacialIndexes();
    opponentFacialIndexes = source->getSelectedOpponentsFacialIndexes();
    auto sprite = [&](int f) {
        return f >= 0 && f < static_cast<int>(source->oppFacialUIs.size())
                   ? source->oppFacialUIs[static_cast<std::size_t>(f)]
                   : SpriteHandle();
    };
    std::size_t cursor = 0;
    walk(opponents, [&](GameObject& g, OpponentMovement* movement) {
        if (!g.compareTag("OppFacialExpr") || cursor >= opponentFacialIndexes.size()) return;
        const int f = opponentFacialIndexes[cursor];
        if (auto* r = g.getComponent<MeshRenderer>(); r && f < static_cast<int>(source->oppFacialMats.size()))
            r->setMaterial(source->oppFacialMats[static_cast<std::size_t>(f)]);
        if (movement) movement->oppAssignedExpression = sprite(f);
        if (board && static_cast<int>(cursor) < L)
            board->expressionsAsPerPositions[static_cast<std::size_t>(L - 1) - cursor] = sprite(f);
        ++cursor;
    });
    // The player's own slot starts with sprite 0; from the first dash on, place() is handed
    // playerFacialIndex instead.
    if (board && !source->oppFacialUIs.empty())
        board->expressionsAsPerPositions[static_cast<std::size_t>(L)] = source->oppFacialUIs[0];
}

void CheckPositionManager::update() {
    // Every dash moves the plate: a second one within the 0.8 s guard is
    // taken as well (the first dash's reset may already have lowered the
    // flag by the time the guard ends).
    const bool newDash = RollOn::dashCount != dashesSeen_;
    // Without a new dash the body still runs when oppRollOnFlag is up and the guard is down, so a
    // flag held up longer than 0.8 s repeats the update.
    if (!newDash && (!RollOn::oppRollOnFlag || collideFlag)) return;
    dashesSeen_ = RollOn::dashCount;
    collideFlag = true;
    playerPosNo = oppObjectNo;
    playerRank = oppObjectNo.get();
    PlayerFacialExpressions* faces = PlayerFacialExpressions::instance.get();
    if (faces && faces->playerPosText) faces->playerPosText->text = positionPlate(playerPosNo);
    // Once missGameOverFlag is set the board keeps its order, although the rank and plate above
    // have already changed.
    if (!MissedOppDashEffect::missGameOverFlag)
        if (RankPalletsManager* board = RankPalletsManager::instance.get())
            board->place(playerRank - 1, playerName, PlayerFacialExpressions::playerFacialIndex);
    startRoutine(clearCollideFlag());
}

// Each handled dash starts its own wait: with dashes at 0 s and 0.5 s, the first wait lowers the
// flag at 0.8 s.
Routine CheckPositionManager::clearCollideFlag() {
    co_await waitSeconds(0.8);
    collideFlag = false;
}

} // namespace spin
