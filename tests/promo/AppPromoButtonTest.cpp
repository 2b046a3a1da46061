/*
 * Runs the promotion button against a test server that records each request, with replies that can
 * be replaced, held back or released. A test sets up replies and stored preferences, builds one or
 * more frames, lets frames run until a condition holds, and then compares the recorded requests
 * with the button's fields and the stored keys. The button works as a chain: register the game,
 * register the device, ask whether promotion is on, then for the category and the list, and last
 * for the picked app's address, orientation and picture. Buttons share the registration keys, the
 * list of ids and the ready event, so order matters when several run at once.
 */
#include "tools/promo/PictureMaker.h"
#include <algorithm>
#include <set>

#include "core/StoredKeys.h"
#include "platform/image/GifPlayer.h"
#include "platform/ui/RawImage.h"
#include "tests/promo/PromoFixture.h"

using namespace spin;
using spin::testing::PromoFixture;

namespace {
// Gives at most n entries. The min keeps the end iterator inside a shorter list, so a chain that
// stopped early shows up as a failed comparison and not as a read past the end.
std::vector<std::string> firstOf(const std::vector<std::string>& v, std::size_t n) {
    return {v.begin(), v.begin() + static_cast<long>(std::min(n, v.size()))};
}
GifPlayer* gifOf(RawImage* image) {
    return image->gameObject().getComponent<GifPlayer>();
}
// A player may be attached before its picture is ready, so both are asked; an image without a
// player counts as no gif.
bool hasGif(RawImage* image) {
    return gifOf(image) && gifOf(image)->hasPicture();
}
} // namespace

TEST_F(PromoFixture, FirstRunRegistersThenFetchesTheListThePictureAddressOrientationAndPicture) {
    AppPromoButton* b = frameWithButton();
    // Every request answered, so every one is on the server's record.
    ASSERT_TRUE(until([&] {
        return (hasGif(b->RimageLandScape.get()) || hasGif(b->RimagePortrait.get())) && Http::activeCount() == 0;
    }));
    const std::vector<std::string> e = server.endpoints();
    // Five requests of the chain plus address, orientation and picture.
    ASSERT_GE(e.size(), 8u);
    EXPECT_EQ(firstOf(e, 5),
              (std::vector<std::string>{"registernewappid", "registerappiddeviceid", "getisadenabledfromappid",
                                        "getcategoryidfromourappid", "getallappidsfromdeviceid"}));
    // The address and the orientation are asked together, so either may reach
    // the server first; the picture comes only after its address.
    const auto at = [&](auto pred) { return std::find_if(e.begin(), e.end(), pred) - e.begin(); };
    // A position is an index into the recorded order. An endpoint that was not asked gives
    // e.size(), which is why the checks below also need each position to be less than the size.
    const auto address = at([](const std::string& x) { return x == "getimagefromappid"; });
    const auto orientation = at([](const std::string& x) { return x == "getorientationfromappid"; });
    const auto picture = at([](const std::string& x) { return x.rfind("pictures/promo", 0) == 0; });
    // Neither may come before the five chained requests, which take positions 0 to 4.
    EXPECT_GE(std::min(address, orientation), 5);
    EXPECT_LT(std::max(address, orientation), static_cast<long>(e.size()));
    EXPECT_GT(picture, address);
    EXPECT_LT(picture, static_cast<long>(e.size()));

    const std::vector<std::string> r = server.requests();
    const std::string device = AppPromoButton::DeviceID();
    ASSERT_EQ(device.size(), 32u);
    // Dots in an app id travel as _DOT_, so com.spin.test is sent in this form and stored in it
    // too.
    EXPECT_EQ(r[0], "registernewappid?AppID=com_DOT_spin_DOT_test");
    EXPECT_EQ(r[1], "registerappiddeviceid?AppID=com_DOT_spin_DOT_test&DeviceID=" + device);
    EXPECT_EQ(r[4], "getallappidsfromdeviceid?DeviceID=" + device + "&CategoryID=7");
    EXPECT_EQ(keys::isNewAppIdRegistered.get(), 1);
    EXPECT_EQ(keys::isDeviceRegistered.get(), 1);
    EXPECT_EQ(keys::appIdPlayerPrefs.get(), "com_DOT_spin_DOT_test");
    EXPECT_EQ(Prefs::getString(b->savedURLPlayerPref), b->resultString);

    // A later button on the same device goes straight to the promotion question.
    AppPromoButton* again = frameWithButton(1);
    // Waits for at least two new requests. The first of them sits at index e.size(), just after
    // those of the first button.
    ASSERT_TRUE(until([&] { return server.requests().size() > e.size() + 1; }));
    (void)again;
    EXPECT_EQ(server.endpoints()[e.size()], "getisadenabledfromappid");
    EXPECT_EQ(server.count("registernewappid"), 1);
}

TEST_F(PromoFixture, ARegisterReplyOtherThanExactlyOneStopsTheChainAndStoresNothing) {
    struct Reply {
        const char* body;
        int status;
    };
    // Only the bare body 1 with a success status counts as registered. A quoted 1, a 0, a trailing
    // newline, an empty body, and the right body with status 500 must each stop the chain.
    for (Reply reply : {Reply{"\"1\"", 200}, Reply{"0", 200}, Reply{"1\n", 200}, Reply{"", 200}, Reply{"1", 500}}) {
        SCOPED_TRACE(reply.body);
        server.setReply("registernewappid", reply.body, reply.status);
        // The server's record runs on through the loop, so each reply is judged by what it adds.
        const std::size_t before = server.requests().size();
        frameWithButton();
        ASSERT_TRUE(until([&] { return server.requests().size() > before; }));
        // Gives a chain that wrongly went on the time to send its next request before the count is
        // checked.
        spin::testing::pumpFrames(30);
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_FALSE(Prefs::hasKey(keys::isNewAppIdRegistered));
        EXPECT_FALSE(Prefs::hasKey(keys::appIdPlayerPrefs));
        EXPECT_FALSE(Prefs::hasKey(keys::isDeviceRegistered));
    }
}

TEST_F(PromoFixture, AListOfThreeQuotedIdsNeverPromotesTheLastOneFirst) {
    EXPECT_EQ(AppPromoButton::parseAppList("[\"a_DOT_b\",\"c_DOT_d\",\"e_DOT_f\"]"),
              (std::vector<std::string>{"a_DOT_b", "c_DOT_d", "e_DOT_f"}));
    std::set<std::string> firstPicks;
    // The pick is random, so twelve seeds are tried. Both of the first two ids must turn up among
    // the picks, and the third in none of them.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Engine::reset();
        UrlOpener::setLaunchEnabled(false);
        // Server address, platform and seed are set again after each Engine::reset and before the
        // button is built, since its requests and its pick depend on them.
        Settings::current().promoBaseUrl = server.root();
        AppPromoTransform::isAppAndroid = true;
        Random::seed(seed);
        AppPromoButton* b = frameWithButton();
        ASSERT_TRUE(until([&] { return !b->ClickedAppID.empty(); }));
        firstPicks.insert(b->ClickedAppID);
        // The picked id keeps its _DOT_ form in ClickedAppID, while the store page needs the
        // dotted one: a_DOT_b opens a.b.
        const std::string page = b->ClickedAppID == "a_DOT_b" ? "a.b" : "c.d";
        EXPECT_EQ(b->resultString, Settings::current().promoStoreUrlAndroid + page);
        b->OpenURL();
        EXPECT_EQ(UrlOpener::requested().back(), Settings::current().promoStoreUrlAndroid + page);
    }
    EXPECT_EQ(firstPicks, (std::set<std::string>{"a_DOT_b", "c_DOT_d"}));
}

TEST_F(PromoFixture, MalformedListsAreTakenAsTheyAreWithinCaps) {
    struct Case {
        std::string reply;
        std::vector<std::string> ids;
    };
    // An entry holding only a newline disappears, but an empty one between two commas stays, and
    // an empty list gives one empty id. Spaces inside quotes are kept. The 300-character id is
    // dropped without losing the one after it.
    const Case cases[] = {
        {"a,\n,b", {"a", "b"}},
        {"[\" x\",\"y \"]", {" x", "y "}},
        {"[]", {""}},
        {"[\"a\",,\"b\"]", {"a", "", "b"}},
        {std::string(300, 'q') + ",ok", {"ok"}},
    };
    for (const Case& c : cases) EXPECT_EQ(AppPromoButton::parseAppList(c.reply), c.ids) << c.reply;
    std::string many;
    // A thousand ids, so the size that comes back is the cap and not the length of the reply.
    for (int i = 0; i < 1000; ++i) many += "id" + std::to_string(i) + ",";
    EXPECT_EQ(AppPromoButton::parseAppList(many).size(), AppPromoButton::maxListedApps);
}

TEST_F(PromoFixture, IdsFromRepliesCannotRewriteLaterRequests) {
    // The reply's outer quotes are removed and the rest is percent-encoded as one value: & becomes
    // %26, = becomes %3D and # becomes %23. Unencoded, the text would add a second DeviceID to the
    // next request.
    server.setReply("getcategoryidfromourappid", "\"7&DeviceID=someone#\"");
    // The id under test stands first of two because the last one listed is not picked first, so
    // the pick is certain.
    server.setReply("getallappidsfromdeviceid", "[\"x&AppID=evil/../y\",\"z\"]");
    AppPromoButton* b = frameWithButton();
    ASSERT_TRUE(until([&] { return server.count("getorientationfromappid") == 1; }));
    const std::vector<std::string> r = server.requests();
    EXPECT_EQ(r[4], "getallappidsfromdeviceid?DeviceID=" + AppPromoButton::DeviceID() +
                        "&CategoryID=7%26DeviceID%3Dsomeone%23");
    // The id is kept as it was received; encoding happens where an address is built from it.
    EXPECT_EQ(b->ClickedAppID, "x&AppID=evil/../y");
    EXPECT_NE(std::find(r.begin(), r.end(), "getorientationfromappid?PromoAppID=x%26AppID%3Devil%2F_DOT__DOT_%2Fy"),
              r.end());
    // The store address encodes the same id but leaves its dots alone, whereas the request above
    // turns each dot into _DOT_ first.
    EXPECT_EQ(b->resultString, Settings::current().promoStoreUrlAndroid + "x%26AppID%3Devil%2F..%2Fy");
}

TEST_F(PromoFixture, ThreeButtonsPromoteThreeDifferentApps) {
    // A button whose game registration is answered after another button has
    // registered the device stops there; holding the device registration until
    // all three ask for it lets every button go on.
    server.hold("registerappiddeviceid");
    instantiate(promo::makeAppPromoCanvas);
    std::vector<AppPromoButton*> buttons = GameObject::findObjectsOfType<AppPromoButton>(true);
    ASSERT_EQ(buttons.size(), 3u);
    // All three must be waiting at this point. Releasing earlier would let one button register the
    // device before another has its game reply.
    ASSERT_TRUE(until([&] { return server.count("registerappiddeviceid") == 3; }));
    server.release("registerappiddeviceid");
    ASSERT_TRUE(until([&] {
        return std::all_of(buttons.begin(), buttons.end(), [](AppPromoButton* b) { return !b->ClickedAppID.empty(); });
    }));
    std::set<std::string> picked;
    for (AppPromoButton* b : buttons) picked.insert(b->ClickedAppID);
    EXPECT_EQ(picked.size(), 3u);
    // The list is shared between the buttons: after three different picks a single id is left in
    // it.
    EXPECT_EQ(AppPromoButton::splittedAppIDsArray.get()->size(), 1u);
}

TEST_F(PromoFixture, AGifAddressGoesToTheGifPlayerAndReadyWaitsForIt) {
    // Both apps have the same picture and orientation, so the outcome does not depend on the
    // random pick.
    server.setApps({{"a_DOT_b", "promo0.gif", "Landscape"}, {"c_DOT_d", "promo0.gif", "Landscape"}});
    AppPromoButton* b = frameWithButton();
    int readies = 0;
    int pictureRequestsAtReady = 0;
    bool playerHadPicture = false;
    // The state is noted inside the handler, because what counts is whether the picture was there
    // when ready was signalled, not some frames later. The variables it refers to are declared
    // before the subscription, so they are destroyed after it.
    Subscription ready = AppPromoButton::adReadyEvent->subscribe([&](int index) {
        ++readies;
        pictureRequestsAtReady = server.count("pictures/promo0.gif");
        GifPlayer* p = gifOf(b->RimageLandScape.get());
        playerHadPicture = p && p->hasPicture();
    });
    ASSERT_TRUE(until([&] { return readies > 0; }));
    EXPECT_EQ(pictureRequestsAtReady, 1); // the player is given the bytes the button fetched
    EXPECT_TRUE(playerHadPicture);
    EXPECT_TRUE(b->LandScapeButton->activeSelf());
    EXPECT_FALSE(b->portraitButton->activeSelf());
    EXPECT_EQ(b->imageURL, server.root() + "pictures/promo0.gif");
    // Ten more frames give a second signal the chance to appear.
    spin::testing::pumpFrames(10);
    EXPECT_EQ(readies, 1);
}

TEST_F(PromoFixture, AStillPictureSignalsReadyOnceDecodedWithoutTheGifPlayer) {
    server.setApps({{"a_DOT_b", "still.png", "Portrait"}, {"c_DOT_d", "still.png", "Portrait"}});
    server.hold("getimagefromappid"); // the orientation is known before the picture arrives
    AppPromoButton* b = frameWithButton();
    int readies = 0;
    Subscription ready = AppPromoButton::adReadyEvent->subscribe([&](int) { ++readies; });
    // Only the orientation can have been answered here, as the address is still held; the release
    // then lets the picture follow.
    ASSERT_TRUE(until([&] { return b->isPortrait; }));
    server.release("getimagefromappid");
    ASSERT_TRUE(until([&] { return readies > 0; }));
    EXPECT_EQ(server.count("pictures/still.png"), 1);
    // No player is attached at all for a still, so this is stricter than asking whether one has a
    // picture.
    EXPECT_EQ(gifOf(b->RimagePortrait.get()), nullptr);
    ASSERT_TRUE(b->RimagePortrait->texture);
    EXPECT_EQ(b->RimagePortrait->texture->width, 60);
    EXPECT_TRUE(b->portraitButton->activeSelf());
    EXPECT_FALSE(b->LandScapeButton->activeSelf());
}

// Animated or still is told by the bytes, whatever the address says.
TEST_F(PromoFixture, TheBytesDecideBetweenTheGifPlayerAndAStill) {
    // Names and contents are crossed on purpose: the address ending in .gif serves PNG bytes and
    // the one ending in .png serves an animation. A choice made by extension would get both wrong.
    server.addPicture("gif-named-still.gif", tools::PictureMaker::png(30, 20, tools::Rgba{1, 2, 3, 255}));
    server.addPicture("png-named-gif.png", tools::PictureMaker::gif(30, 20, 3));
    // Two buttons pick the first two apps, one each; the last is not picked while others are left.
    server.setApps({{"a_DOT_b", "gif-named-still.gif", "Landscape"},
                    {"c_DOT_d", "png-named-gif.png", "Landscape"},
                    {"e_DOT_f", "promo0.gif", "Landscape"}});
    // Registered in an earlier run: on a first run only the first button to register chains on.
    Prefs::setInt(AppPromoButton::IsNewAppIDRegistered, 1);
    Prefs::setInt(AppPromoButton::IsDeviceRegistered, 1);
    AppPromoButton* buttons[] = {frameWithButton(0), frameWithButton(1)};
    int readies = 0;
    Subscription ready = AppPromoButton::adReadyEvent->subscribe([&](int) { ++readies; });
    // One signal from each button, so both pictures have been handled before either is looked at.
    ASSERT_TRUE(until([&] { return readies >= 2; }));
    for (AppPromoButton* b : buttons) {
        SCOPED_TRACE(b->ClickedAppID);
        // c_DOT_d is the app whose picture has gif bytes under a png name. Which button picked it
        // varies, so the expectation follows the id and not the button's index.
        const bool animated = b->ClickedAppID == "c_DOT_d";
        EXPECT_EQ(gifOf(b->RimageLandScape.get()) != nullptr, animated);
        ASSERT_TRUE(b->RimageLandScape->texture);
        EXPECT_EQ(b->RimageLandScape->texture->width, 30);
    }
    // One fetch each: the kind is decided from bytes already received, without asking for the
    // picture again.
    EXPECT_EQ(server.count("pictures/gif-named-still.gif"), 1);
    EXPECT_EQ(server.count("pictures/png-named-gif.png"), 1);
}

TEST_F(PromoFixture, ASecondClickWhileTheReportIsInFlightDoesNothing) {
    AppPromoButton* b = frameWithButton();
    ASSERT_TRUE(settled(b));
    // With its reply held, the click report stays in flight and the second click is certain to
    // fall inside it.
    server.hold("appidclickcount");
    b->OpenURL();
    ASSERT_TRUE(until([&] { return server.count("appidclickcount") == 1; }));
    b->OpenURL();
    // Only the held report is left once the rest is answered; reports of a
    // second click would still be running (one of them held too).
    ASSERT_TRUE(until([&] { return Http::activeCount() == 1 && server.count("appiddeviceidconversioncount") >= 1; }));
    EXPECT_EQ(server.count("appidclickcount"), 1);
    EXPECT_EQ(server.count("appiddeviceidconversioncount"), 1);
    EXPECT_EQ(UrlOpener::requested().size(), 1u);
    server.release("appidclickcount");
    // didOpenURL is what turns further clicks away. It drops once the reports are done, and only
    // then does the third click open the page and report again.
    ASSERT_TRUE(until([&] { return !b->didOpenURL; }));
    b->OpenURL();
    ASSERT_TRUE(until([&] { return server.count("appidclickcount") == 2; }));
    EXPECT_EQ(UrlOpener::requested().size(), 2u);
    const std::string expected = "appidclickcount?AppID=com_DOT_spin_DOT_test&PromoAppID=" +
                                 AppPromoButton::replaceAll(b->ClickedAppID, ".", "_DOT_") +
                                 "&DeviceID=" + AppPromoButton::DeviceID();
    const auto r = server.requests();
    EXPECT_NE(std::find(r.begin(), r.end(), expected), r.end());
}

TEST_F(PromoFixture, WithoutTheListAClickOpensTheStoredPageOrTheDefaultApp) {
    // The chain reaches the list and fails there with status 503, so no app is picked and the
    // button has to find its page without one.
    server.setReply("getallappidsfromdeviceid", "", 503);
    AppPromoButton* b = frameWithButton();
    ASSERT_TRUE(until([&] { return !b->resultString.empty(); }));
    EXPECT_EQ(b->resultString, Settings::current().promoStoreUrlAndroid + "com.Zizeze.games.Skyrondo");
    // With no picked app there is no picture to ask for.
    EXPECT_EQ(server.count("getimagefromappid"), 0);

    // Stored before the second button is built, so that button finds a page where the first found
    // none and had to use the default.
    Prefs::setString(b->savedURLPlayerPref, "https://store.example/[\"kept\"]");
    AppPromoButton* later = frameWithButton(1);
    ASSERT_TRUE(until([&] { return !later->resultString.empty(); }));
    EXPECT_EQ(later->resultString, "https://store.example/kept]");
}

TEST_F(PromoFixture, PromotionSwitchedOffHidesBothButtons) {
    server.setReply("getisadenabledfromappid", "0");
    AppPromoButton* b = frameWithButton();
    ASSERT_TRUE(until([&] { return !b->portraitButton->activeSelf(); }));
    EXPECT_FALSE(b->LandScapeButton->activeSelf());
    // Time for the chain to go on if it were going to; the category would be its next question.
    spin::testing::pumpFrames(10);
    EXPECT_EQ(server.count("getcategoryidfromourappid"), 0);
}

TEST_F(PromoFixture, NoServerAddressMeansNoRequestAtAll) {
    // Cleared before the button is built, so even its first registration has no address to go to.
    Settings::current().promoBaseUrl.clear();
    AppPromoButton* b = frameWithButton();
    // With no request to wait for, a fixed number of frames runs instead. The click after it must
    // stay silent too, as it would normally send reports.
    spin::testing::pumpFrames(30);
    b->OpenURL();
    spin::testing::pumpFrames(5);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_F(PromoFixture, AClickReportCutShortByHidingTheFrameDoesNotBlockLaterClicks) {
    AppPromoButton* b = frameWithButton();
    ASSERT_TRUE(settled(b));
    server.hold("appidclickcount");
    b->OpenURL();
    ASSERT_TRUE(until([&] { return server.count("appidclickcount") == 1; }));
    // The button's parent is switched off, not the button itself, which is how a whole frame gets
    // hidden.
    GameObject& frame = b->transform().parent()->gameObject();
    frame.setActive(false); // ends the report's routine with its transfer
    frame.setActive(true);
    server.release("appidclickcount");
    // Hiding must also have cleared the mark of a report in flight. If it stayed set, this click
    // would be ignored and the count below would stay at 1.
    b->OpenURL();
    ASSERT_TRUE(until([&] { return server.count("appidclickcount") == 2; }));
    // Both clicks opened the page, although the first one's report was cut short.
    EXPECT_EQ(UrlOpener::requested().size(), 2u);
}
