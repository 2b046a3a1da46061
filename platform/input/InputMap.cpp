/*
 * Edits and searches one flat list of bindings, where an action may own several entries and order
 * is kept. Adding goes through one duplicate check, and replacing or unbinding keeps the fixed Esc
 * entry.
 */
#include "platform/input/InputMap.h"

#include <algorithm>

namespace spin {

std::vector<Binding> InputMap::defaults() {
    using K = BindingKind;
    return {
        {Action::SteerLeft, K::Key, SDL_SCANCODE_LEFT},
        {Action::SteerLeft, K::Key, SDL_SCANCODE_A},
        {Action::SteerLeft, K::PadAxisNegative, SDL_CONTROLLER_AXIS_LEFTX},
        {Action::SteerLeft, K::PadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {Action::SteerRight, K::Key, SDL_SCANCODE_RIGHT},
        {Action::SteerRight, K::Key, SDL_SCANCODE_D},
        {Action::SteerRight, K::PadAxisPositive, SDL_CONTROLLER_AXIS_LEFTX},
        {Action::SteerRight, K::PadButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {Action::Pause, K::Key, SDL_SCANCODE_ESCAPE},
        {Action::Pause, K::Key, SDL_SCANCODE_AC_BACK},
        {Action::Pause, K::PadButton, SDL_CONTROLLER_BUTTON_START},
        {Action::Pause, K::PadButton, SDL_CONTROLLER_BUTTON_B},
    };
}

void InputMap::bind(Binding b) {
    if (std::find(bindings_.begin(), bindings_.end(), b) == bindings_.end()) bindings_.push_back(b);
}

void InputMap::setBindings(std::vector<Binding> b) {
    // Goes in as given, duplicates included; bind() then appends Esc only if the list lacks it, so
    // even an empty list still pauses.
    bindings_ = std::move(b);
    bind(fixedWayOut);
}

void InputMap::unbind(Action a) {
    // Unbinding Pause drops the back key and the pad buttons but leaves Esc.
    std::erase_if(bindings_, [&](const Binding& b) { return b.action == a && b != fixedWayOut; });
}

std::vector<Binding> InputMap::bindingsOf(Action a) const {
    std::vector<Binding> out;
    for (const Binding& b : bindings_)
        if (b.action == a) out.push_back(b);
    return out;
}

} // namespace spin
