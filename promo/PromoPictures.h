#pragma once
// The pictures of promoted apps, one per address for the whole run. The first
// ask for an address fetches it; the bytes are decoded on a thread of their
// own, so a large picture never stalls a frame, and the result is taken in by
// the frame loop (poll) once it is ready. Later asks for the same address get
// the same picture without a request. A transfer that failed is forgotten, so
// a later ask tries again; bytes that would not decode are remembered as
// refused and never fetched again.
#include <future>
#include <memory>
#include <string>

#include "platform/image/Picture.h"
#include "platform/image/PictureDecoder.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class HttpTransfer;

class PromoPictures {
public:
    class Entry {
    public:
        enum class State { Fetching, Decoding, Ready, Refused, Failed };

        State state() const { return state_; }
        // Ready, refused or failed: nothing more will happen to this entry.
        bool settled() const { return state_ != State::Fetching && state_ != State::Decoding; }
        bool ready() const { return state_ == State::Ready; }
        // Told by the bytes: a GIF goes to the GIF player, anything else is a still.
        bool animated() const { return format_ == PictureFormat::Gif; }
        const std::shared_ptr<const Picture>& picture() const { return picture_; }
        // The first frame, ready to show (made on the decoding thread).
        const TextureHandle& texture() const { return texture_; }

    private:
        friend class PromoPictures;
        struct Decoded {
            std::shared_ptr<const Picture> picture;
            TextureHandle texture;
            std::string error;
        };
        State state_ = State::Fetching;
        PictureFormat format_ = PictureFormat::Unknown;
        std::shared_ptr<HttpTransfer> transfer_;
        std::future<Decoded> decoding_; // after transfer_: goes first, waiting for the thread
        std::shared_ptr<const Picture> picture_;
        TextureHandle texture_;
    };

    // The entry of `url`, with its fetch started if the address is new or its
    // last fetch failed. Null for an empty address: no request is made.
    static std::shared_ptr<Entry> get(const std::string& url);
    // Moves the entry on: a finished transfer starts its decoding, a finished
    // decoding makes it ready. Called from the frame loop only.
    static void poll(Entry& entry);
    // Transfers started so far (every address counts once per fetch).
    static int fetches();
    // Forgets every picture (waits for decodings still running).
    static void clear();
};

} // namespace spin
