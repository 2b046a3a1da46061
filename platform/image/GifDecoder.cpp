/*
 * Reads a GIF from memory record by record through giflib and paints each image onto one RGBA
 * canvas the size of the logical screen, so every stored frame is a full picture. decode() opens
 * the data over a read callback, and GifReader::read() runs the record loop. A graphic control
 * extension fills control_, which the next image uses and then resets, so the order of records
 * matters. Once a frame is copied out, its disposal decides the canvas the next one starts from.
 * On failure the frames stored so far stay in the output, and the caller has to drop them.
 */
#include "platform/image/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace spin {
namespace {

struct GifInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

// Hands out at most what is left, so giflib sees a short count when the data ends early. `at`
// never passes `size`, which keeps the subtraction from wrapping.
int onRead(GifFileType* gif, GifByteType* to, int n) {
    auto* in = static_cast<GifInput*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), in->size - in->at);
    std::memcpy(to, in->data + in->at, count);
    in->at += count;
    return static_cast<int>(count);
}

// What the graphic control extension says about the next image.
struct FrameControl {
    int disposal = 0;
    // -1 matches no palette index, as those run from 0 to 255.
    int transparent = -1;
    float delaySeconds = 0.1f;
};

// ext[0] is the block's length; a missing or short block gives the defaults. The delay has its low
// byte first: flags 0x09 mean disposal 2 with a transparent index, and delay bytes 0x2C 0x01 make
// 300 hundredths, or 3 seconds.
FrameControl readControl(const GifByteType* ext) {
    FrameControl c;
    if (!ext || ext[0] < 4) return c;
    c.disposal = (ext[1] >> 2) & 7;
    if (ext[1] & 1) c.transparent = ext[4];
    const int centis = ext[2] | (ext[3] << 8);
    // Browsers show 0 and 1 hundredths as a tenth of a second; so do we.
    c.delaySeconds = centis <= 1 ? 0.1f : centis / 100.0f;
    return c;
}

std::string gifError(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "damaged GIF data";
}

class GifReader {
public:
    GifReader(GifFileType* gif, const PictureLimits& limits, Picture& out, std::string& error)
        : gif_(gif), limits_(limits), out_(out), error_(error) {}

    bool read() {
        const int w = gif_->SWidth, h = gif_->SHeight;
        if (!limits_.allows(w, h, 0, error_)) return false;
        out_.width = w;
        out_.height = h;
        canvas_.assign(static_cast<std::size_t>(w) * h * 4, 0);
        // One screen width is enough for any row, because readImage() refuses wider frames before
        // it reads a line.
        line_.resize(static_cast<std::size_t>(w));
        for (;;) {
            GifRecordType type;
            if (DGifGetRecordType(gif_, &type) != GIF_OK) return fail();
            switch (type) {
            case IMAGE_DESC_RECORD_TYPE:
                if (!readImage()) return false;
                break;
            case EXTENSION_RECORD_TYPE:
                if (!readExtension()) return false;
                break;
            case TERMINATE_RECORD_TYPE:
                if (out_.frames.empty()) error_ = "it holds no image";
                return !out_.frames.empty();
            default: return fail();
            }
        }
    }

private:
    bool fail() {
        error_ = gifError(gif_->Error);
        return false;
    }

    bool readExtension() {
        int code = 0;
        GifByteType* ext = nullptr;
        if (DGifGetExtension(gif_, &code, &ext) != GIF_OK) return fail();
        if (code == GRAPHICS_EXT_FUNC_CODE) control_ = readControl(ext);
        // The remaining sub-blocks must be read up to the null that ends them, or the next record
        // type would be read from inside the extension.
        while (ext) {
            if (DGifGetExtensionNext(gif_, &ext) != GIF_OK) return fail();
        }
        return true;
    }

    bool readImage() {
        if (DGifGetImageDesc(gif_) != GIF_OK) return fail();
        const GifImageDesc& d = gif_->Image;
        const int frame = static_cast<int>(out_.frames.size());
        // The number of frames stored so far is this one's index, so the byte limit counts it
        // together with all earlier ones. At 512 x 512 a frame takes 1 MiB, so the default 12 MiB
        // admits twelve and refuses the thirteenth.
        if (!limits_.allows(out_.width, out_.height, frame, error_)) return false;
        // A frame must lie inside the logical screen.
        if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0 || d.Left + d.Width > out_.width ||
            d.Top + d.Height > out_.height) {
            error_ = "a frame lies outside the picture";
            return false;
        }
        // A frame's own colour table takes precedence over the one shared by the file.
        const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif_->SColorMap;
        if (!colours) {
            error_ = "a frame has no colour table";
            return false;
        }
        // Must be saved before painting: disposal 3 brings back the canvas as it was without this
        // frame.
        if (control_.disposal == 3) previous_ = canvas_;

        // Interlaced rows arrive in four passes that together cover each row once. For a height of
        // 8 the order is 0, then 4, then 2 and 6, then 1, 3, 5 and 7.
        static constexpr int interlacedStart[] = {0, 4, 2, 1};
        static constexpr int interlacedStep[] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int first = d.Interlace ? interlacedStart[pass] : 0;
            const int step = d.Interlace ? interlacedStep[pass] : 1;
            for (int y = first; y < d.Height; y += step) {
                if (DGifGetLine(gif_, line_.data(), d.Width) != GIF_OK) return fail();
                paintRow(d, colours, y);
            }
        }

        PictureFrame f;
        f.rgba = canvas_;
        f.delaySeconds = control_.delaySeconds;
        out_.frames.push_back(std::move(f));
        dispose(d);
        // Reset only after dispose() has read it. Without the reset, an image with no control
        // extension would inherit this one's delay and transparency.
        control_ = FrameControl{};
        return true;
    }

    void paintRow(const GifImageDesc& d, const ColorMapObject* colours, int y) {
        std::uint8_t* px = canvas_.data() + (static_cast<std::size_t>(d.Top + y) * out_.width + d.Left) * 4;
        for (int x = 0; x < d.Width; ++x, px += 4) {
            const int index = line_[static_cast<std::size_t>(x)];
            // A skipped pixel keeps what earlier frames left on the canvas. Skipping indices
            // beyond the table also keeps the lookup below within its bounds.
            if (index == control_.transparent || index >= colours->ColorCount) continue;
            const GifColorType& c = colours->Colors[index];
            px[0] = c.Red;
            px[1] = c.Green;
            px[2] = c.Blue;
            px[3] = 255;
        }
    }

    // What the frame leaves behind for the next one.
    void dispose(const GifImageDesc& d) {
        // Disposal 2 clears the frame's rectangle to transparent, not to the file's background
        // colour. Values other than 2 and 3 leave the canvas as painted.
        if (control_.disposal == 2) {
            for (int y = 0; y < d.Height; ++y) {
                std::uint8_t* row = canvas_.data() + (static_cast<std::size_t>(d.Top + y) * out_.width + d.Left) * 4;
                std::fill(row, row + static_cast<std::size_t>(d.Width) * 4, 0);
            }
        } else if (control_.disposal == 3 && previous_.size() == canvas_.size()) {
            canvas_ = previous_;
        }
    }

    GifFileType* gif_;
    const PictureLimits& limits_;
    Picture& out_;
    std::string& error_;
    FrameControl control_;
    std::vector<std::uint8_t> canvas_;
    std::vector<std::uint8_t> previous_;
    std::vector<GifPixelType> line_;
};

} // namespace

bool GifDecoder::decode(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error) {
    // giflib keeps a pointer to this cursor, so it must live until the file is closed.
    GifInput in{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&in, onRead, &code);
    if (!gif) {
        error = gifError(code);
        return false;
    }
    const bool ok = GifReader(gif, limits, out, error).read();
    DGifCloseFile(gif, &code);
    return ok;
}

} // namespace spin
