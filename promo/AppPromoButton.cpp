/*
 * Runs a chain of web requests that ends in one promoted app: register the game, register the
 * device, ask whether promotion is on, get the category, get the app ids, then get the chosen
 * app's picture and orientation. Each step waits for its transfer and goes on only if that
 * succeeded; a failed list request falls back to a saved or default page. Two stored flags let a
 * later start skip finished registrations. The list step also sets resultString, the page a click
 * opens, while impressions and clicks are reported by routines of their own.
 */
#include "promo/AppPromoButton.h"

#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/image/GifPlayer.h"
#include "platform/net/Http.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DeviceId.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "promo/AppPromoTransform.h"
#include "promo/PromoPictures.h"

namespace spin {

namespace {
Static<bool> saidNoServer{false};

// These helpers pass over null, so a scene may leave out pictures or buttons.
void setActive(GameObject* go, bool on) {
    if (go) go->setActive(on);
}
void setActive(RawImage* image, bool on) {
    if (image) image->gameObject().setActive(on);
}
void setSize(Component* c, Vec2 size) {
    if (c) RectTransform::of(c->gameObject()).setSize(size);
}
void setSize(GameObject* go, Vec2 size) {
    if (go) RectTransform::of(*go).setSize(size);
}
} // namespace

// --- Text helpers ------------------------------------------------------------

std::string AppPromoButton::replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text would be found at every position without moving forward, and the loop
    // would never end.
    if (from.empty()) return text;
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size())
        out.append(text, at, hit - at).append(to);
    // Adds the text after the last hit; without a hit that is the whole input.
    return out.append(text, at);
}

std::string AppPromoButton::withoutQuotes(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '"') out += c;
    return out;
}

// Percent-encodes everything but letters, digits and - . _ ~, byte by byte, so a slash (0x2F)
// becomes %2F. A percent sign is encoded too, so text must pass through here only once.
std::string AppPromoButton::urlSafe(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // A plain char may be signed; without the cast a byte above 127 could give a negative
        // index into hex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Strips quotes and brackets, then splits at commas: ["a","b"] gives a and b. An empty reply gives
// one empty id, not an empty list, because the piece after the last comma is also taken.
std::vector<std::string> AppPromoButton::parseAppList(std::string_view reply) {
    std::string text;
    for (char c : reply)
        if (c != '"' && c != '[' && c != ']') text += c;
    std::vector<std::string> ids;
    bool dropped = false;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = text.find(',', at);
        std::string id = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (id != "\n") {
            // An id of exactly maxAppIdLength still passes. A longer one is skipped without ending
            // the loop, so shorter ids after it are kept until the list is full.
            if (id.size() > maxAppIdLength || ids.size() >= maxListedApps)
                dropped = true;
            else
                ids.push_back(std::move(id));
        }
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (dropped)
        Log::info("Promotion app list: kept " + std::to_string(ids.size()) + " ids; longer or further ones dropped");
    return ids;
}

std::string AppPromoButton::DeviceID() {
    std::string id;
    // Only ASCII letters and digits survive, so the result can go into a query without further
    // encoding.
    for (char c : DeviceId::get(keys::deviceId))
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) id += c;
    return id;
}

std::string AppPromoButton::PromoAppID() const {
    // Dots travel as _DOT_, so com.a.b is sent as com_DOT_a_DOT_b; appList turns them back for the
    // store page.
    return urlSafe(replaceAll(ClickedAppID, ".", "_DOT_"));
}

std::string AppPromoButton::reportQuery() const {
    // AppID was already encoded in start, so it is joined as it is.
    return "?AppID=" + AppID + "&PromoAppID=" + PromoAppID() + "&DeviceID=" + DeviceID();
}

// --- Start -------------------------------------------------------------------

void AppPromoButton::awake() {
    // Holds only until start, which replaces it in both platform branches.
    BaseUrl = Settings::current().promoBaseUrl + "AppPromoAndroid/";
}

void AppPromoButton::start() {
    // Comes before the registration flags are read below, so those reads already see the emptied
    // store.
    if (AppPromoTransform::DeletePrefsStatic) Prefs::deleteAll();
    const Settings& s = Settings::current();
    if (AppPromoTransform::isAppAndroid) {
        BaseUrl = s.promoBaseUrl + "prod_Android/";
        BaseUrlForApp = s.promoStoreUrlAndroid;
        defaultAppID = "com.Zizeze.games.Skyrondo";
    } else {
        BaseUrl = s.promoBaseUrl + "prod/";
        BaseUrlForApp = s.promoStoreUrlIos;
        defaultAppID = s.promoIosDefaultAppId;
    }
    // The game's id goes into every request; only safe characters pass.
    AppID = urlSafe(replaceAll(AppPromoTransform::AppIDStatic, ".", "_DOT_"));

    const Vec2 wh = parentSize();
    // Each shape gives up a third of one side: a 900 x 600 parent gives 600 x 600 for portrait and
    // 900 x 400 for landscape.
    const Vec2 portrait{wh.x - wh.x / 3, wh.y}, landscape{wh.x, wh.y - wh.y / 3};
    setSize(RimagePortrait.get(), portrait);
    setSize(portraitButton.get(), portrait);
    setSize(RimageLandScape.get(), landscape);
    setSize(RimageLandScapeBackground.get(), landscape);
    setSize(RimagePortraitBackground.get(), landscape);
    setSize(LandScapeButton.get(), landscape);
    transform().setPosition(farAway);

    if (s.promoBaseUrl.empty()) {
        if (!saidNoServer) Log::info("Promotion server address not set: the promotion panel stays empty");
        saidNoServer = true;
        return;
    }
    // Enters the chain at the first step not yet recorded as done. Both registrations lead on to
    // the later steps themselves, so one routine is started here.
    if (keys::isNewAppIdRegistered.get() == 0)
        startRoutine(registerGame());
    else if (keys::isDeviceRegistered.get() == 1)
        startRoutine(promotionEnabled());
    else
        startRoutine(registerDevice());
}

// A click report cut short (its frame was hidden) must not block clicks for good.
void AppPromoButton::onDisable() {
    didOpenURL = false;
}

Vec2 AppPromoButton::parentSize() const {
    Transform* parent = transform().parent();
    if (!parent) return Vec2(0);
    RectTransform* rt = parent->gameObject().getComponent<RectTransform>();
    return rt ? rt->size() : Vec2(0);
}

// --- The chain -----------------------------------------------------------------

namespace {
// Resumes the routine once the transfer has ended.
auto finished(std::shared_ptr<HttpTransfer> t) {
    // The condition holds its own share of the transfer, which keeps it alive for as long as the
    // wait lasts.
    return waitUntil([t = std::move(t)] { return t->finished(); });
}
// Resumes the routine once the picture is ready, refused or failed.
auto settled(std::shared_ptr<PromoPictures::Entry> entry) {
    return waitUntil([entry = std::move(entry)] {
        PromoPictures::poll(*entry);
        return entry->settled();
    });
}
} // namespace

Routine AppPromoButton::registerGame() {
    std::shared_ptr<HttpTransfer> t = Http::get(BaseUrl + "registernewappid?AppID=" + AppID, textReplyLimits());
    co_await finished(t);
    if (!t->succeeded()) co_return;
    if (t->body() != "1") {
        Log::info("Promotion server did not register the game; no promotion in this scene");
        co_return;
    }
    // Set only after the server answered 1, so a failed or refused registration is tried again at
    // the next start.
    keys::isNewAppIdRegistered.set(1);
    if (keys::isDeviceRegistered.get() != 0) co_return;
    keys::appIdPlayerPrefs.set(AppID);
    co_await registerDevice();
}

Routine AppPromoButton::registerDevice() {
    std::shared_ptr<HttpTransfer> t =
        Http::get(BaseUrl + "registerappiddeviceid?AppID=" + AppID + "&DeviceID=" + DeviceID(), textReplyLimits());
    co_await finished(t);
    if (!t->succeeded()) co_return;
    // Any successful transfer counts here; unlike the game's registration, the reply text is not
    // examined.
    keys::isDeviceRegistered.set(1);
    co_await promotionEnabled();
}

Routine AppPromoButton::promotionEnabled() {
    std::shared_ptr<HttpTransfer> t = Http::get(BaseUrl + "getisadenabledfromappid?AppID=" + AppID, textReplyLimits());
    co_await finished(t);
    if (!t->succeeded()) co_return;
    if (t->body() == "1") {
        co_await category();
        co_return;
    }
    // Reached only when the server answered something other than 1. A failed request returns
    // earlier and leaves the buttons as they were.
    setActive(portraitButton.get(), false);
    setActive(LandScapeButton.get(), false);
}

Routine AppPromoButton::category() {
    std::shared_ptr<HttpTransfer> t =
        Http::get(BaseUrl + "getcategoryidfromourappid?AppID=" + AppID, textReplyLimits());
    co_await finished(t);
    if (t->succeeded()) co_await appList(withoutQuotes(t->body()));
}

Routine AppPromoButton::appList(std::string categoryId) {
    std::shared_ptr<HttpTransfer> t =
        Http::get(BaseUrl + "getallappidsfromdeviceid?DeviceID=" + DeviceID() + "&CategoryID=" + urlSafe(categoryId),
                  textReplyLimits());
    co_await finished(t);
    if (!t->succeeded()) {
        // No list: a click still leads to the last promoted page, or the default app's.
        std::string page = Prefs::getString(savedURLPlayerPref);
        if (page.empty()) page = BaseUrlForApp + replaceAll(defaultAppID, "_DOT_", ".");
        std::erase_if(page, [](char c) { return c == '"' || c == '['; });
        resultString = page;
        co_return;
    }
    auto& list = splittedAppIDsArray.get();
    // Parsed only while no list is held; a later reply does not replace it, so ids already taken
    // out do not come back.
    if (!list) list = parseAppList(t->body());
    const int n = static_cast<int>(list->size());
    if (n > 0) {
        // The last id is only promoted once it is the only one left.
        const int i = n == 1 ? 0 : Random::range(0, n - 1);
        ClickedAppID = (*list)[static_cast<std::size_t>(i)];
        if (n > 1) list->erase(list->begin() + i);
    }
    // These two run side by side and may finish in either order. The picture step reads isPortrait
    // once its picture has settled, and the orientation step switches the buttons whenever its
    // answer arrives.
    startRoutine(pictureAddress(PromoAppID()));
    startRoutine(orientation(PromoAppID()));
    resultString = BaseUrlForApp + urlSafe(replaceAll(ClickedAppID, "_DOT_", "."));
    // Remembered for a later run of this step whose list request fails.
    Prefs::setString(savedURLPlayerPref, resultString);
}

// The id is taken by value because the routine outlives the call: a reference to the caller's
// temporary would dangle after the first wait.
Routine AppPromoButton::pictureAddress(std::string promoAppId) {
    if (promoAppId.empty() || promoAppId == "0") co_return;
    std::shared_ptr<HttpTransfer> t =
        Http::get(BaseUrl + "getimagefromappid?PromoAppID=" + promoAppId, textReplyLimits());
    co_await finished(t);
    if (t->succeeded()) co_await picture(withoutQuotes(t->body()), adNumber);
}

Routine AppPromoButton::orientation(std::string promoAppId) {
    std::shared_ptr<HttpTransfer> t =
        Http::get(BaseUrl + "getorientationfromappid?PromoAppID=" + promoAppId, textReplyLimits());
    co_await finished(t);
    if (!t->succeeded()) co_return;
    // The match is exact; any other reply means landscape.
    isPortrait = withoutQuotes(t->body()) == "Portrait";
    showShape(isPortrait);
}

// --- Pictures ------------------------------------------------------------------

void AppPromoButton::GetTexture(const std::string& URL, int PromoAppDetailsIndex) {
    if (URL.empty()) return; // no picture address yet (or no server): nothing to ask for
    startRoutine(picture(URL, PromoAppDetailsIndex));
}

void AppPromoButton::showShape(bool portrait) {
    setActive(portraitButton.get(), portrait);
    setActive(LandScapeButton.get(), !portrait);
}

void AppPromoButton::sizeButton(bool portrait) {
    const Vec2 wh = parentSize();
    RectTransform::of(gameObject()).setSize(portrait ? Vec2{wh.x - wh.x / 3, wh.y} : Vec2{wh.x, wh.y - wh.y / 3});
}

GifPlayer* AppPromoButton::playerOn(RawImage* image) {
    // An existing player is reused, so a second animated picture does not add another to the same
    // object.
    GifPlayer* p = image->gameObject().getComponent<GifPlayer>();
    return p ? p : image->gameObject().addComponent<GifPlayer>();
}

// The picture comes from the run's store of promotion pictures: fetched once
// per address and decoded off the frame loop; this routine only waits for it
// and puts it in place, at the start of a frame.
Routine AppPromoButton::picture(std::string url, int index) {
    imageURL = url;
    PromoAppDetailsIndex1 = index;
    std::shared_ptr<PromoPictures::Entry> entry = PromoPictures::get(url);
    if (!entry) co_return; // no address, nothing to ask for
    co_await settled(entry);
    if (!entry->ready()) co_return;
    setActive(RimagePortrait.get(), true);
    setActive(RimageLandScape.get(), true);
    setActive(RimageLandScapeBackground.get(), true);
    setActive(RimagePortraitBackground.get(), true);

    // Read after the wait, so an orientation that arrived meanwhile counts; the copy keeps one
    // shape for the rest of the routine.
    const bool portrait = isPortrait;
    if (entry->animated()) {
        RawImage* image = portrait ? RimagePortrait.get() : RimageLandScape.get();
        if (!image) co_return;
        if (portrait) sizeButton(true);
        showShape(portrait);
        GifPlayer* player = playerOn(image);
        Subscription& id = portrait ? portraitGifId_ : landscapeGifId_;
        // Subscribed before show, so a ready event raised during that call is not missed. The Ref
        // is tested because the player may outlive this component.
        id = player->ready.subscribe([self = Ref<AppPromoButton>(this)] {
            if (self) self->GifReady();
        });
        player->sourceUrl = url;
        player->autoPlay = true;
        if (!portrait) sizeButton(false);
        player->show(entry->picture()); // the bytes already fetched: no second request
        co_return;
    }

    // Both images get the still picture, so a later change of orientation finds it in place.
    if (RimagePortrait) RimagePortrait->texture = entry->texture();
    if (RimageLandScape) RimageLandScape->texture = entry->texture();
    if (portrait) sizeButton(true);
    showShape(portrait);
    signalReady();
    if (!portrait) sizeButton(false);
}

void AppPromoButton::GifReady() {
    signalReady();
}

// Raises the ready event, then switches the frame off and on, so that everything under it is enabled afresh.
void AppPromoButton::signalReady() {
    if (adReadyEvent->listenerCount() > 0) adReadyEvent->raise(adNumber);
    Transform* parent = transform().parent();
    if (!parent) return;
    // This also disables the component itself, so onDisable runs and clears didOpenURL.
    parent->gameObject().setActive(false);
    parent->gameObject().setActive(true);
}

// --- Reports and clicks ----------------------------------------------------------

Routine AppPromoButton::report(std::string pathAndQuery, bool isClick) {
    std::shared_ptr<HttpTransfer> t = Http::get(BaseUrl + pathAndQuery, textReplyLimits());
    co_await finished(t);
    // Cleared whether the transfer succeeded or failed, so a lost report does not block clicks.
    // Other reports pass false and leave a pending click alone.
    if (isClick) didOpenURL = false;
}

void AppPromoButton::IncreaseImpressionCount() {
    if (Settings::current().promoBaseUrl.empty()) return;
    startRoutine(report("appidimpressioncount" + reportQuery(), false));
}

void AppPromoButton::OpenURL() {
    // Until the click report has ended, further clicks neither report nor open the page again.
    if (didOpenURL) return;
    didOpenURL = true;
    if (!Settings::current().promoBaseUrl.empty()) {
        startRoutine(report("appidclickcount" + reportQuery(), true));
        startRoutine(report("appiddeviceidconversioncount" + reportQuery(), false));
    } else {
        // Without a server there is no click report to clear the flag, so it is cleared here.
        didOpenURL = false;
    }
    // Opened at once, without waiting for the reports.
    UrlOpener::open(resultString);
}

void AppPromoButton::deletePrefs() {
    // Empties the whole store, not just the promotion's keys: the registration flags and the
    // steering sensitivity go too.
    Prefs::deleteAll();
}

} // namespace spin
