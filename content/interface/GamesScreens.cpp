/*
 * Builds the best-scores and crowns screens on a canvas of their own, and the home view's three
 * service buttons. showGamesScreen closes whatever list is open, asks the active local service for
 * its data and fills an overlay with rows. The open screen is kept in one shared reference,
 * through which the CLOSE button, the Escape component and the next opening all close it, so at
 * most one is up at a time.
 */
#include "content/interface/GamesScreens.h"

#include <cstdio>

#include "content/interface/CoversPromotion.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/UiArt.h"
#include "core/NumberText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/services/GamesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/Achievement.h"
#include "services/RateUs_Invoke.h"
#include "services/ShowLeaderBoard.h"
#include "ui/UIManager.h"

namespace spin {
namespace {

namespace c = uiart::colors;
constexpr Vec2 top{0.5f, 1}, bottom{0.5f, 0};
constexpr int screenOrder = 80;
constexpr int rowsShown = 8;

// Held in a function so that the reference is created on first use.
Ref<GameObject>& openScreen() {
    static Ref<GameObject> screen;
    return screen;
}

// Does nothing when no screen is open. The reference is cleared at once, so a second close has
// nothing left to destroy.
void closeScreen() {
    if (openScreen()) destroy(openScreen().get());
    openScreen().reset();
}

// Esc (or whatever pauses, the back key and a pad's Start) closes the open
// list, as its CLOSE button does: Escape always, even when pausing was bound elsewhere.
class CloseOnEscape : public Component {
public:
    void update() override {
        if (Input::keyDown(SDL_SCANCODE_ESCAPE) || Input::pauseRequested()) closeScreen();
    }
};

// A row of the list: a left text and a right text on a soft band.
void row(Transform* panel, int index, const std::string& left, const std::string& right, Color rightColor) {
    // Rows are 112 apart, 96 of band and 16 of gap: index 0 sits at -170, index 2 at -394.
    const float y = -170.0f - static_cast<float>(index) * 112.0f;
    RectTransform* band = kit::place("Row" + std::to_string(index), panel, top, {0, y}, {800, 96});
    kit::picture(band, uiart::roundedRect(800, 96, 30), Color::rgb255(92, 60, 190, index % 2 ? 30 : 60));
    kit::label("Left", &band->transform(), {0, 0.5f}, {30, 0}, {500, 96}, left,
               {44, c::ink, TextAnchor::MiddleLeft, 0});
    kit::label("Right", &band->transform(), {1, 0.5f}, {-30, 0}, {300, 96}, right,
               {46, rightColor, TextAnchor::MiddleRight, 0});
}

void fillLeaderboard(Transform* panel, LocalGamesService& service, const std::string& id) {
    const Leaderboard board = service.storedScores(id, rowsShown);
    if (board.scores.empty()) {
        kit::label("Empty", panel, top, {0, -300}, {760, 200}, "No best score yet.\nFinish a run to set one!",
                   {50, c::ink, TextAnchor::MiddleCenter, 0});
        return;
    }
    // Ranks count from 1 and rows from 0. The date is cut to its first ten characters; a shorter
    // one passes whole.
    for (const LeaderboardScore& s : board.scores)
        row(panel, s.rank - 1, std::to_string(s.rank) + ".  " + s.date.substr(0, 10), numberText::money(s.value),
            c::grape);
}

void fillAchievements(Transform* panel, LocalGamesService& service) {
    std::vector<std::string> ids;
    // Without an Achievement instance the list stays empty, and each id is then made from the
    // settings' prefix and the crown's number, which starts at 1.
    if (Achievement* a = Achievement::instance.get()) ids = a->acheivementsID;
    const std::vector<GameAchievement> stored = service.storedAchievements();
    for (int i = 0; i < UIManager::CROWN_COUNT && i < rowsShown; ++i) {
        const std::string id = i < static_cast<int>(ids.size())
                                   ? ids[static_cast<std::size_t>(i)]
                                   : Settings::current().achievementPrefix + std::to_string(i + 1);
        // A crown the service has no record of shows 0%.
        double percent = 0;
        for (const GameAchievement& a : stored)
            if (a.id == id) percent = a.percentCompleted;
        char buf[16];
        // Rounded for show only: 45.6 reads 46%, while WON is decided on the unrounded number.
        std::snprintf(buf, sizeof buf, "%.0f%%", percent);
        row(panel, i, UIManager::crownName(i), percent >= 100 ? "WON" : buf, percent >= 100 ? c::mintDark : c::grape);
    }
}

} // namespace

void showGamesScreen(GamesScreen screen, const std::string& leaderboardId) {
    // Comes before the service check, so an open screen closes even when there is no service to
    // fill a new one.
    closeScreen();
    LocalGamesService* service = LocalGamesService::active();
    if (!service) return;
    Canvas* canvas = Canvas::create(gamesScreens::SCREEN, screenOrder);
    openScreen() = &canvas->gameObject();
    const bool board = screen == GamesScreen::Leaderboard;
    kit::Overlay o =
        kit::overlay("Overlay", &canvas->transform(), {900, 1200}, board ? "BEST SCORES" : "CROWNS",
                     board ? c::tangerine : c::grape, board ? c::tangerineDark : Color::rgb255(60, 34, 130));
    Transform* p = &o.panel->transform();
    if (board)
        fillLeaderboard(p, *service, leaderboardId);
    else
        fillAchievements(p, *service);
    kit::button(gamesScreens::CLOSE, p, bottom, {0, 60}, {460, 150},
                {c::ocean, c::oceanDark, uiart::Icon::Play, false, "CLOSE", 64}, [] { closeScreen(); });
    // Shown once its rows and button are in place.
    o.root->gameObject().setActive(true);
    canvas->gameObject().addComponent<CloseOnEscape>();
    // Sits on the canvas, so the promotion panel is held back for as long as this screen is
    // active.
    canvas->gameObject().addComponent<CoversPromotion>();
}

void buildServiceButtons(Transform* homeCanvas) {
    const Vec2 size{300, 110};
    // Buttons 300 wide at -330, 0 and 330 leave gaps of 30. `click` may be null: BEST and RATE get
    // a component in place of a callback.
    auto pill = [&](const char* name, float x, Color body, Color edge, const char* caption,
                    std::function<void()> click) {
        return kit::button(name, homeCanvas, top, {x, -730}, size, {body, edge, uiart::Icon::Star, false, caption, 50},
                           std::move(click));
    };
    pill(gamesScreens::LEADERBOARD_BUTTON, -330, c::tangerine, c::tangerineDark, "BEST", nullptr)
        ->gameObject()
        .addComponent<ShowLeaderBoard>();
    pill(gamesScreens::ACHIEVEMENTS_BUTTON, 0, c::grape, Color::rgb255(60, 34, 130), "CROWNS", [] {
        // Checked at the press, not when the button is built, so signing in later is enough to
        // make it work.
        if (Achievement::IsAuthenticated) GamesService::current().showAchievementsUI();
    });
    pill(gamesScreens::RATE_BUTTON, 330, c::berry, c::berryDark, "RATE", nullptr)
        ->gameObject()
        .addComponent<RateUs_Invoke>()
        ->rateus_url = Settings::current().rateUrl;
}

} // namespace spin
