/*
 * Turns text from the environment or other callers into values of a typed record. One table maps
 * each key to a setter function, and set(), applyEnvironment() and keys() all work from it. A
 * setter that can't parse its text returns false and leaves the field as it was, which set()
 * reports in the log. Later calls overwrite earlier ones, so applyEnvironment() must run before
 * any source that should win over it.
 */
#include "platform/core/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/Statics.h"

namespace spin {
namespace {
using Field = std::function<bool(Settings&, const std::string&)>;

// Takes any text, the empty string included. The setter holds a member pointer, not an address, so
// it works on whichever record set() is called on.
Field text(std::string Settings::*m) {
    return [m](Settings& s, const std::string& v) {
        s.*m = v;
        return true;
    };
}
// Case matters: "true" is accepted, "TRUE" is refused.
Field flag(bool Settings::*m) {
    return [m](Settings& s, const std::string& v) {
        if (v == "1" || v == "true" || v == "yes" || v == "on") {
            s.*m = true;
            return true;
        }
        if (v == "0" || v == "false" || v == "no" || v == "off") {
            s.*m = false;
            return true;
        }
        return false;
    };
}

Field fraction(float Settings::*m, float lo, float hi) {
    return [m, lo, hi](Settings& s, const std::string& v) {
        char* end = nullptr;
        const float f = std::strtof(v.c_str(), &end);
        // strtof stops at the first character it can't use, so "0.5x" leaves end at the x and is
        // refused. Empty text needs its own test, as end would then sit on the terminator. Both
        // bounds are allowed, and the negated range test also refuses NaN, which fails every
        // comparison.
        if (v.empty() || *end != 0 || !(f >= lo && f <= hi)) return false;
        s.*m = f;
        return true;
    };
}

// A field missing from this table can't be set by name or from the environment. The map keeps its
// keys sorted, which is also the order keys() returns.
const std::map<std::string, Field>& fields() {
    static const std::map<std::string, Field> f = {
        {"adAppId", text(&Settings::adAppId)},
        {"adBannerUnit", text(&Settings::adBannerUnit)},
        {"adInterstitialUnit", text(&Settings::adInterstitialUnit)},
        {"adRewardedUnit", text(&Settings::adRewardedUnit)},
        {"simulateNoNetwork", flag(&Settings::simulateNoNetwork)},
        {"leaderboardId", text(&Settings::leaderboardId)},
        {"achievementPrefix", text(&Settings::achievementPrefix)},
        {"rateUrl", text(&Settings::rateUrl)},
        {"promoBaseUrl", text(&Settings::promoBaseUrl)},
        {"promoAppId", text(&Settings::promoAppId)},
        {"promoStoreUrlAndroid", text(&Settings::promoStoreUrlAndroid)},
        {"promoStoreUrlIos", text(&Settings::promoStoreUrlIos)},
        {"promoIosDefaultAppId", text(&Settings::promoIosDefaultAppId)},
        {"pauseOnFocusLoss", flag(&Settings::pauseOnFocusLoss)},
        {"adsOff", flag(&Settings::adsOff)},
        {"gamesSignIn", flag(&Settings::gamesSignIn)},
        {"hammerSwingOnSpace", flag(&Settings::hammerSwingOnSpace)},
        {"renderScale", fraction(&Settings::renderScale, 0.25f, 1.0f)},
    };
    return f;
}
} // namespace

Settings& Settings::current() {
    static Settings s;
    // The comma expression gives this static a value, so the reset is registered once, on the
    // first call. The reset assigns in place, so references returned earlier stay valid.
    static const bool registered = (Statics::registerReset([] { s = Settings{}; }), true);
    (void)registered;
    return s;
}

bool Settings::set(const std::string& key, const std::string& value) {
    auto it = fields().find(key);
    if (it == fields().end()) {
        Log::error("Unknown setting '" + LogText::clean(key) + "'");
        return false;
    }
    if (!it->second(*this, value)) {
        Log::error("Setting '" + LogText::clean(key) + "' cannot take the value '" + LogText::clean(value) + "'");
        return false;
    }
    return true;
}

void Settings::applyEnvironment() {
    for (auto& [key, field] : fields()) {
        // An underscore goes before each capital: adAppId becomes SPIN_AD_APP_ID.
        std::string env = "SPIN_";
        for (char c : key) {
            if (std::isupper(static_cast<unsigned char>(c))) env += '_';
            env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // A refused value is logged by set() and the loop goes on with the next key.
        if (const char* v = std::getenv(env.c_str())) set(key, v);
    }
}

std::vector<std::string> Settings::keys() {
    std::vector<std::string> k;
    for (auto& [key, f] : fields()) k.push_back(key);
    return k;
}

} // namespace spin
