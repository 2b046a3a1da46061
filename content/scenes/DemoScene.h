#pragma once
// A scene that shows what the renderer draws (tops on a road under the
// gradient sky, a ring, a glowing brick, texts). The game starts in it
// while its own scenes are not in the build list yet.

namespace spin::demo {

inline constexpr const char* sceneName = "Demo";

// Builds the demo scene's objects (run by the scene manager).
void buildScene();

} // namespace spin::demo
