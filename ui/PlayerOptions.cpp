/*
 * Moves the player's choices between the stored keys, the shared static fields and the engine
 * objects that act on them. load() fills the fields from the keys and save() writes them back;
 * both end in apply(), so a caller sets a field and then calls save(). Key bindings take a
 * separate route: the list lives in the input map, saveBindings() stores it as text and load()
 * parses it back.
 */
#include "ui/PlayerOptions.h"

#include <charconv>

#include "core/ColourPalette.h"
#include "core/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/prefs/Prefs.h"
#include "platform/window/Application.h"

namespace spin {

namespace {
// Accepts the text only if the whole of it is one number: from_chars stops at the x of "12x",
// which leaves end short of the text's end, and it reports an error for empty text or a value too
// large for int.
bool readInt(std::string_view text, int& v) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}
} // namespace

const std::vector<int>& PlayerOptions::frameRateCaps() {
    static const std::vector<int> caps{0, 30, 60, 120, 144};
    return caps;
}

const std::vector<float>& PlayerOptions::renderScales() {
    static const std::vector<float> scales{0, 0.5f, 0.75f, 1};
    return scales;
}

void PlayerOptions::load() {
    // Stored numbers are forced into range on the way in: a volume of 1.7 becomes 1, and a frame
    // cap of -30 becomes 0, meaning no cap.
    musicVolume = math::clamp01(keys::musicVolume.get());
    soundVolume = math::clamp01(keys::soundVolume.get());
    mute = keys::mute.get() != 0;
    fullscreen = keys::fullscreen.get() != 0;
    vsync = keys::vsync.get() != 0;
    frameRateCap = std::max(0, keys::frameRateCap.get());
    renderScale = math::clamp01(keys::renderScale.get());
    reducedShake = keys::reducedShake.get() != 0;
    // The engine's present setting is the fallback, so it has to be read before apply() overwrites
    // that same setting below.
    pauseOnFocusLoss = keys::pauseOnFocusLoss.get(Settings::current().pauseOnFocusLoss ? 1 : 0) != 0;
    rumble = keys::rumble.get() != 0;
    adsOff = keys::adsOff.get() != 0;
    colourpalette::load();
    const std::string stored = keys::keyBindings.get();
    std::vector<Binding> bindings;
    if (!stored.empty()) {
        if (decodeBindings(stored, bindings))
            Input::map().setBindings(std::move(bindings));
        else
            Log::warning("settings: the stored key bindings are unreadable; using the default keys");
    }
    apply();
}

void PlayerOptions::apply() {
    Mixer& mixer = Audio::mixer();
    // Mute silences the mixer but leaves the volume fields alone, so switching it off brings the
    // old levels back.
    mixer.setVolume(AudioGroup::Music, mute ? 0.0f : musicVolume.get());
    mixer.setVolume(AudioGroup::Effects, mute ? 0.0f : soundVolume.get());
    Input::setRumbleEnabled(rumble);
    Application::fullscreen = fullscreen.get();
    Application::vsync = vsync.get();
    Application::frameRateCap = frameRateCap.get();
    // The player's 3D resolution, or the one the game chose for this machine.
    Settings::current().renderScale = renderScale > 0 ? renderScale.get() : autoRenderScale.get();
    Settings::current().pauseOnFocusLoss = pauseOnFocusLoss;
}

// Covers neither the key bindings nor the colour palette; a change to those is not stored by
// calling this.
void PlayerOptions::save() {
    keys::musicVolume.set(musicVolume);
    keys::soundVolume.set(soundVolume);
    keys::mute.set(mute ? 1 : 0);
    keys::fullscreen.set(fullscreen ? 1 : 0);
    keys::vsync.set(vsync ? 1 : 0);
    keys::frameRateCap.set(frameRateCap);
    keys::renderScale.set(renderScale);
    keys::reducedShake.set(reducedShake ? 1 : 0);
    keys::pauseOnFocusLoss.set(pauseOnFocusLoss ? 1 : 0);
    keys::rumble.set(rumble ? 1 : 0);
    keys::adsOff.set(adsOff ? 1 : 0);
    apply();
}

std::string PlayerOptions::encodeBindings(const std::vector<Binding>& bindings) {
    std::string out;
    for (const Binding& b : bindings) {
        if (!out.empty()) out += ',';
        out += std::to_string(static_cast<int>(b.action)) + ':' + std::to_string(static_cast<int>(b.kind)) + ':' +
               std::to_string(b.code);
    }
    return out;
}

bool PlayerOptions::decodeBindings(const std::string& text, std::vector<Binding>& out) {
    std::vector<Binding> result;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const std::size_t c1 = item.find(':');
        // A missing first colon is passed on as npos, so the single test of c2 catches either one
        // missing. In "0:0:41" c1 is 1 and c2 is 3, which gives "0", "0" and "41"; a third colon
        // would stay in the code part and fail readInt().
        const std::size_t c2 = c1 == std::string_view::npos ? c1 : item.find(':', c1 + 1);
        int action = 0, kind = 0, code = 0;
        if (c2 == std::string_view::npos || !readInt(item.substr(0, c1), action) ||
            !readInt(item.substr(c1 + 1, c2 - c1 - 1), kind) || !readInt(item.substr(c2 + 1), code))
            return false;
        // Checked before the casts below, so no out-of-range enum value is made. PadAxisPositive
        // stands as the highest kind: one added after it would be refused here.
        if (action < 0 || action >= static_cast<int>(Action::Count) || kind < 0 ||
            kind > static_cast<int>(BindingKind::PadAxisPositive))
            return false;
        const auto k = static_cast<BindingKind>(kind);
        // The bound for code depends on the kind: a scancode, a pad button or, for both axis
        // directions, an axis.
        const int limit = k == BindingKind::Key         ? static_cast<int>(SDL_NUM_SCANCODES)
                          : k == BindingKind::PadButton ? static_cast<int>(SDL_CONTROLLER_BUTTON_MAX)
                                                        : static_cast<int>(SDL_CONTROLLER_AXIS_MAX);
        if (code < 0 || code >= limit) return false;
        result.push_back({static_cast<Action>(action), k, code});
    }
    // Empty text skips the loop and is refused here, so success always means at least one binding.
    if (result.empty()) return false;
    out = std::move(result);
    return true;
}

void PlayerOptions::saveBindings() {
    keys::keyBindings.set(encodeBindings(Input::map().bindings()));
}

} // namespace spin
