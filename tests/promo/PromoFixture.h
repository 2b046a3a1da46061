#pragma once
// A headless world talking to the reference promotion server on loopback:
// the server's root in the settings, stored preferences in memory, URL
// opening recorded instead of launched.
#include <gtest/gtest.h>

#include "content/prefabs/PromoPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoTransform.h"
#include "tests/net/LoopbackPump.h"
#include "tools/promo/PromoServer.h"

namespace spin::testing {

class PromoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        Prefs::close();
        Random::seed(7);
        Log::setQuiet(true);
        UrlOpener::setLaunchEnabled(false);
        server.addDefaultPictures();
        ASSERT_TRUE(server.start());
        Settings::current().promoBaseUrl = server.root();
        AppPromoTransform::isAppAndroid = true;
        AppPromoTransform::AppIDStatic = std::string("com.spin.test");
        AppPromoTransform::changeAdAfterSecondsStatic = 5;
    }
    void TearDown() override {
        Http::cancelAll();
        server.stop();
        Engine::reset();
        Prefs::close();
        Log::setQuiet(false);
    }

    // One promotion frame with its button, under a screen canvas.
    AppPromoButton* frameWithButton(int index = 0) {
        Canvas* c = Canvas::create("TestCanvas");
        GameObject* frame = promo::makeAppPromoFrame(index, &c->transform());
        return frame->getComponentInChildren<AppPromoButton>(true);
    }

    template <class F>
    bool until(F done, double seconds = 5) {
        return pumpUntil(done, seconds).done;
    }

    // Pumps until the button's picture is on show and no transfer is left.
    // Showing the picture switches the frame off and on, which ends the
    // button's routines (a click report among them), so tests that click wait
    // for this first.
    bool settled(AppPromoButton* b) {
        return until([&] {
            const auto shows = [](RawImage* image) { return image && image->texture; };
            return (shows(b->RimageLandScape.get()) || shows(b->RimagePortrait.get())) && Http::activeCount() == 0;
        });
    }

    LogCapture log;
    tools::PromoServer server;
};

} // namespace spin::testing
