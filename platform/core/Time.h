#pragma once
// Frame and game time, as the frame loop sets them. Inside fixed updates
// deltaTime is the fixed step and time is the fixed-step time.

namespace spin {

struct Time {
    static inline float deltaTime = 0;          // scaled frame time (fixed step inside fixedUpdate)
    static inline float unscaledDeltaTime = 0;  // real frame time, capped
    static inline float smoothDeltaTime = 0;    // deltaTime smoothed over recent frames
    static inline float time = 0;               // game time since start
    static inline float unscaledTime = 0;       // real time of the frame since start
    static inline float fixedDeltaTime = 0.02f; // game time per physics step
    static inline float fixedTime = 0;          // game time of the last fixed step
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1; // 0 pauses game time and fixed steps
    static inline long frameCount = 0;
    static inline float frameRealTime = 0; // the frame time the frame loop was given, uncapped
    static inline bool inFixedStep = false;

    // Real seconds since start-up (the headless runner advances it by its fixed frame time).
    static float realtimeSinceStartup();
    // Puts every value back to its start (tests).
    static void reset();
};

} // namespace spin
