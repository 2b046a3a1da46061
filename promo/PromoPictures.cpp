/*
 * Fetches and decodes promotion pictures, sharing one entry among all who ask for the same
 * address. get creates the entry and starts its transfer; repeated calls to poll then carry it
 * from Fetching through Decoding to Ready or Refused, or to Failed if the transfer fails. Nothing
 * advances without poll, and each call takes at most one step.
 */
#include "promo/PromoPictures.h"

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/net/Http.h"
#include "platform/net/HttpLimits.h"

namespace spin {

namespace {
struct Cache {
    // Keyed by the exact address text, so two addresses differing in one character are fetched
    // separately.
    std::unordered_map<std::string, std::shared_ptr<PromoPictures::Entry>> entries;
    int fetches = 0;
};

Cache& cache() {
    static Cache c;
    static const bool registered = (Statics::registerReset([] { PromoPictures::clear(); }), true);
    (void)registered;
    return c;
}
} // namespace

std::shared_ptr<PromoPictures::Entry> PromoPictures::get(const std::string& url) {
    if (url.empty()) return nullptr;
    Cache& c = cache();
    std::shared_ptr<Entry>& entry = c.entries[url];
    // A failed entry is replaced, not restarted: whoever still holds the old one keeps seeing
    // Failed and must call get again.
    if (entry && entry->state_ != Entry::State::Failed) return entry;
    entry = std::make_shared<Entry>();
    entry->transfer_ = Http::get(url, pictureLimits());
    ++c.fetches;
    return entry;
}

void PromoPictures::poll(Entry& e) {
    if (e.state_ == Entry::State::Fetching) {
        if (!e.transfer_->finished()) return;
        if (!e.transfer_->succeeded()) {
            e.transfer_.reset();
            e.state_ = Entry::State::Failed;
            return;
        }
        const std::string* bytes = &e.transfer_->body();
        // Set before decoding starts, so animated() already answers while the thread works.
        e.format_ = PictureDecoder::formatOf(*bytes);
        e.state_ = Entry::State::Decoding;
        // The entry keeps the transfer, and so the bytes, until the thread is done
        // with them; transfers are only ever made and dropped on the frame loop.
        e.decoding_ = std::async(std::launch::async, [bytes] {
            Entry::Decoded out;
            Picture p = PictureDecoder::decode(*bytes, PictureLimits{}, out.error);
            if (p.empty()) return out;
            auto tex = std::make_shared<UiTexture>();
            tex->name = "promo";
            tex->width = p.width;
            tex->height = p.height;
            // Copied before the picture is moved from below; afterwards p no longer holds its
            // frames.
            tex->rgba = p.frames[0].rgba;
            out.texture = std::move(tex);
            out.picture = std::make_shared<const Picture>(std::move(p));
            return out;
        });
        return;
    }
    if (e.state_ != Entry::State::Decoding ||
        e.decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    Entry::Decoded d = e.decoding_.get();
    // The bytes can go now: get() has returned, so the thread no longer reads them.
    e.transfer_.reset();
    e.picture_ = std::move(d.picture);
    e.texture_ = std::move(d.texture);
    e.state_ = e.picture_ ? Entry::State::Ready : Entry::State::Refused;
    if (!e.picture_) Log::info("Picture refused: " + d.error);
}

int PromoPictures::fetches() {
    return cache().fetches;
}

void PromoPictures::clear() {
    Cache& c = cache();
    c.entries.clear(); // a decoding still running is waited for by its future
    c.fetches = 0;
}

} // namespace spin
