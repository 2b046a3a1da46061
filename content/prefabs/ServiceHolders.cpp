/*
 * Prepares the ad and games services first, then creates the scene objects that use them and
 * copies the identifiers from the settings into their components. Level scenes each run this, so
 * the local services' presenter and screen callback are set only if still absent.
 */
#include "content/prefabs/ServiceHolders.h"

#include <memory>
#include <string>

#include "content/interface/GamesScreens.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/ScreenNotice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/services/AdsService.h"
#include "platform/services/GamesService.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalGamesService.h"
#include "services/Achievement.h"
#include "services/AdsHandler.h"
#include "services/LocalGCManager.h"
#include "ui/UIManager.h"

namespace spin {

void buildServiceHolders() {
    const Settings& settings = Settings::current();
    // The result is dropped, but the call comes before active() is asked for the local service;
    // the games service below follows the same order.
    AdsService::current();
    if (LocalAdsService* local = LocalAdsService::active(); local && !local->hasPresenter())
        local->setPresenter(std::make_unique<HouseAdCards>());
    ScreenNotice::build();
    GamesService::current();
    if (LocalGamesService* local = LocalGamesService::active()) {
        if (!local->showScreen) local->showScreen = showGamesScreen;
        local->prepareStore();
    }

    auto* ads = GameObject::create("AdsHandler")->addComponent<AdsHandler>();
    ads->adId = settings.adAppId;
    ads->instertialAdId = settings.adInterstitialUnit;
    ads->bannerAdId = settings.adBannerUnit;
    ads->rewardVideoId = settings.adRewardedUnit;
    ads->bannerPos = AdsHandler::BannerPos::LowerCenter;

    GameObject* games = GameObject::create("GamesService");
    games->addComponent<LocalGCManager>()->leaderBoardId = settings.leaderboardId;
    auto* achievements = games->addComponent<Achievement>();
    // Identifiers count from 1 while the list counts from 0: entry 0 is the prefix followed by
    // "1".
    for (int i = 0; i < UIManager::CROWN_COUNT; ++i)
        achievements->acheivementsID.push_back(settings.achievementPrefix + std::to_string(i + 1));
    // Keeps the two lists the same length, one achievement slot for each identifier.
    achievements->achievements.resize(achievements->acheivementsID.size());
}

} // namespace spin
