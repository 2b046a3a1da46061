#pragma once
// The promotion server's client, one in each promotion frame. Before its
// first frame it registers the game and the device (once per device, kept in
// the stored preferences), asks whether promotion is on, fetches the list of
// apps to promote, picks one, and fetches its picture address and preferred
// orientation together, then the picture itself (PromoPictures: one fetch per
// address for the run, decoded off the frame loop). A GIF, told by its bytes,
// goes to the GIF player of the portrait or landscape picture with the bytes
// already decoded; anything else is shown as a still. When the picture is in
// place adReadyEvent is raised with
// the frame's index. A click opens the promoted app's store page and reports
// the click and the conversion.
//
// Every request is a GET on the frame loop (platform/net) under its limits;
// nothing blocks and no step is retried. Values taken from replies are
// percent-encoded where they go into an address, so a reply cannot add
// query parameters or change the path of a later request.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"
#include "platform/net/HttpLimits.h"

namespace spin {

class GameObject;
class GifPlayer;
class HttpTransfer;
class RawImage;

class AppPromoButton : public Component {
public:
    int adNumber = 0;
    Ref<RawImage> RimagePortrait;
    Ref<RawImage> RimageLandScape;
    Ref<RawImage> RimageLandScapeBackground;
    Ref<RawImage> RimagePortraitBackground;
    Ref<GameObject> portraitButton;
    Ref<GameObject> LandScapeButton;
    std::string savedURLPlayerPref = keys::promoSavedStoreUrl.name;
    std::string AppID;
    std::string BaseUrl;
    std::string BaseUrlForApp;
    std::string defaultAppID;
    std::string ClickedAppID;
    std::string resultString;
    bool isPortrait = false;
    std::string imageURL;
    int PromoAppDetailsIndex1 = 0;
    bool didOpenURL = false;

    // Stored-preferences keys.
    static inline const std::string IsDeviceRegistered = keys::isDeviceRegistered.name;
    static inline const std::string IsNewAppIDRegistered = keys::isNewAppIdRegistered.name;
    static inline const std::string AppIDPlayerPrefs = keys::appIdPlayerPrefs.name;
    // Raised with adNumber when a button's picture is in place.
    static inline Static<Event<int>> adReadyEvent{};
    // The apps still to promote in this process; empty optional until the list was fetched.
    static inline Static<std::optional<std::vector<std::string>>> splittedAppIDsArray{};

    // Bounds on what a list reply can make us keep.
    static constexpr std::size_t maxListedApps = 64;
    static constexpr std::size_t maxAppIdLength = 128;
    // Where a button waits until a placement brings it into view.
    static constexpr Vec3 farAway{3453, 3453, 3455};

    void awake() override;
    void start() override;
    void onDisable() override;

    // Shows the picture at URL, fetching it unless the run has it already
    // (records imageURL and PromoAppDetailsIndex1). An empty URL asks for nothing.
    void GetTexture(const std::string& URL, int PromoAppDetailsIndex);
    // Reports one impression of the promoted app.
    void IncreaseImpressionCount();
    // The GIF players' ready handler: signals this button ready.
    void GifReady();
    // Click handler of both buttons.
    void OpenURL();
    // Wipes the stored preferences (for development only).
    void deletePrefs();

    // The app ids of a list reply: quotes and brackets removed, split at ",",
    // lone line feeds dropped; at most maxListedApps ids, longer ones than
    // maxAppIdLength dropped.
    static std::vector<std::string> parseAppList(std::string_view reply);
    // `text` with every double quote removed.
    static std::string withoutQuotes(std::string_view text);
    // Every byte other than letters, digits and "-._~" as %XX.
    static std::string urlSafe(std::string_view text);
    static std::string replaceAll(std::string text, std::string_view from, std::string_view to);
    // The device id with everything but ASCII letters and digits removed.
    static std::string DeviceID();

private:
    Routine registerGame();
    Routine registerDevice();
    Routine promotionEnabled();
    Routine category();
    Routine appList(std::string categoryId);
    Routine pictureAddress(std::string promoAppId);
    Routine orientation(std::string promoAppId);
    Routine picture(std::string url, int index);
    Routine report(std::string pathAndQuery, bool isClick);

    std::string PromoAppID() const;
    std::string reportQuery() const;
    Vec2 parentSize() const;
    void sizeButton(bool portrait);
    void showShape(bool portrait);
    GifPlayer* playerOn(RawImage* image);
    void signalReady();

    Subscription portraitGifId_;
    Subscription landscapeGifId_;
};

} // namespace spin
