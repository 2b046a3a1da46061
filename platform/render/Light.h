#pragma once
// The scene's directional light: it shines along its transform's forward.
// Only the first enabled light counts; ambient light and fog are in RenderSettings.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;

    // The light the renderer uses: the first enabled one, or nullptr.
    static Light* main();

    void onEnable() override;
    void onDisable() override;
};

// Scene-wide lighting. Every field resets with the engine.
struct RenderSettings {
    static inline Static<Color> ambientLight{Color(0.45f, 0.47f, 0.55f, 1)};
    static inline Static<bool> fog{false};
    static inline Static<Color> fogColor{Color(0.8f, 0.88f, 1.0f, 1)};
    static inline Static<float> fogStartDistance{40.0f};
    static inline Static<float> fogEndDistance{300.0f};
};

} // namespace spin
