#pragma once
// The five-row rank board on the race screen: position, name and face of
// the two leaders and of the rows round the player. It is redrawn no more
// than every 0.2 s of real time, and only at time scale 1, so slow motion and
// pause freeze it. Rows whose names change squash and grow back, the
// player's number is orange, and beaten opponents (and, when the run is
// lost, the player) are struck through.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class GameObject;
class Image;
class Text;

class RankPalletsManager : public Component {
public:
    static constexpr int rows = 5;

    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<RankPalletsManager> instance;

    SpriteHandle nameBar;                       // normal background of a row's name
    SpriteHandle nameBarDead;                   // crossed-out background
    SpriteHandle deadFacialUI;                  // face of a crossed-out row
    std::array<Ref<Text>, rows> positionLabels; // parent image: the row's number badge
    std::array<Ref<Text>, rows> nameLabels;     // parent image: the row's name bar
    std::array<Ref<Image>, rows> expressionLabels;
    std::vector<std::string> namesAsPerPositions; // index = position - 1
    std::vector<SpriteHandle> expressionsAsPerPositions;
    double lastInterval = 0; // real time of the last refresh
    float wmult = 1;         // screen width / 480
    bool redLineFlag = false;
    Ref<GameObject> crossLineImg; // the most recent cross line
    Ref<GameObject> panel;        // the board's visible part: shown while the level has opponents
    bool giveWay = false;         // another part of the race screen needs the board's place: hidden
    Ref<GameObject> gap;          // between rows 1 and 2: shown while positions are skipped there
    float gapHeight = 0;          // rows 2 to 4 stand this much lower while the gap shows

    // Real seconds between refreshes.
    static constexpr double refreshSeconds = 0.2;
    // Orange of the player's number badge.
    static Color playerBadgeColor() { return Color(1.0156863f, 0.30980393f, 0, 1); }

    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

    // Writes the name and face at list index i (position i + 1), if the lists reach it.
    void place(int i, const std::string& name, const SpriteHandle& face);
    // One refresh of the board from the position lists.
    void refresh();

    Routine setNameLabel(int k, std::string name, SpriteHandle face);
    // Crosses row k if it still shows `who` once the wait is over.
    Routine CreateGreyImage(int k, std::string who);
    Transform* makeCrossLine(Image& bar); // hidden until a knock-out shows it
    void ResetImageBackground(int k);

private:
    const std::string& name(int i) const;
    SpriteHandle face(int i) const;
    bool differs(int k, int i) const;
    void refreshRows();
    static bool isPlayer(const std::string& name);
    // An opponent of that name has been dashed.
    static bool opponentOut(const std::string& name);
    void assign(int k, const std::string& name);
    bool lineShown(int k) const;
    void show(int i, int k);
    void setAtOnce(int i, int k);
    void cross(int k);
    void setPositions(int a, int b, int c, int d, int e);
    void refreshFewTops(int R, int L, bool over);
    void showRow(int k, bool on);
    void showGap(bool on);
    Image* barOf(int k) const;
    Image* badgeOf(int k) const;

    // What each row shows or is about to show once its animation lands.
    std::array<std::string, rows> rowName_;
    // A crossing was started for the row and its bar not restored since: a
    // row is crossed once, however often the rules ask for it.
    std::array<bool, rows> crossed_{};
};

} // namespace spin
