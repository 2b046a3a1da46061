// Feeds arbitrary bytes to the promotion server's reply parsers: the app
// list, the quote stripping and the escaping of ids put into addresses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "promo/AppPromoButton.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto ids = spin::AppPromoButton::parseAppList(reply);
    if (ids.size() > spin::AppPromoButton::maxListedApps) std::abort();
    for (const std::string& id : ids) {
        if (id.size() > spin::AppPromoButton::maxAppIdLength) std::abort();
        const std::string safe = spin::AppPromoButton::urlSafe(id);
        if (safe.find_first_of("&?#/ \r\n\"") != std::string::npos) std::abort();
    }
    if (spin::AppPromoButton::withoutQuotes(reply).find('"') != std::string::npos) std::abort();
    return 0;
}
