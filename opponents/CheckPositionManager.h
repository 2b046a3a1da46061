#pragma once
// The race positions of a level scene. Before the first frame it draws a
// name and a face for every opponent, fills their plates and the rank
// board's lists, and puts the player last; at each dash the player takes
// the dashed opponent's position.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"

namespace spin {

class Transform;

class CheckPositionManager : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<CheckPositionManager> instance;
    static inline Static<int> oppLength{0};   // L, the number of opponents
    static inline Static<int> playerRank{0};  // the player's position, 1 = first
    static inline Static<int> oppObjectNo{0}; // position taken over at the last dash

    std::vector<Ref<Transform>> opponents; // element k starts at position L - k
    Ref<Transform> player;                 // the player's top; written by the player's creation, not used here
    int playerPosNo = 0;                   // the player's position as last shown
    std::string playerName;                // at most 8 characters
    bool collideFlag = false;              // a dash was handled less than 0.8 s ago
    std::vector<int> opponentNameIndexes;
    std::vector<int> opponentFacialIndexes;

    // Longest name a plate shows.
    static constexpr std::size_t maxNameLength = 8;
    // Shown while no player name is stored.
    static constexpr const char* defaultPlayerName = "You";

    // "st", "nd", "rd" or "th" for a position.
    static const char* ordinalSuffix(int n);
    // A position plate: the number, its suffix and ". " ("22nd. ").
    static std::string positionPlate(int n);

    // The player chose another name (Play on the home view): the plate and
    // the board's row show it from now on, cut to maxNameLength characters.
    void renamePlayer(const std::string& name);
    // The first `count` characters of `name`, never splitting one.
    static std::string firstChars(const std::string& name, std::size_t count);

    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void nameOpponents();
    void faceOpponents();
    void setUpPlayer();
    Routine clearCollideFlag();

    int dashesSeen_ = 0; // RollOn::dashCount when the plate last moved
};

} // namespace spin
