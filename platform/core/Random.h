#pragma once
// The one seedable random generator of the game.
#include <cstdint>
#include <random>

namespace spin {

class Random {
public:
    static void seed(std::uint32_t s) {
        engine().seed(s);
        drawCount() = 0;
    }
    // A fresh seed taken from the generator itself (a recorded run reseeds with it).
    static std::uint32_t nextSeed() { return static_cast<std::uint32_t>(engine()()); }
    // Draws since the last seed: a replay that draws once more or less shows at once.
    static std::uint64_t draws() { return drawCount(); }
    // Integer in [min, max): the top is excluded; max <= min gives min.
    static int range(int min, int max) {
        if (max <= min) return min;
        ++drawCount();
        return std::uniform_int_distribution<int>(min, max - 1)(engine());
    }
    // Float in [min, max], both ends included.
    static float range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * value();
    }
    // Float in [0, 1].
    static float value() {
        ++drawCount();
        return static_cast<float>(engine()() & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
    static bool chance(float p) { return value() < p; }

private:
    static std::mt19937& engine() {
        static std::mt19937 e(12345u);
        return e;
    }
    static std::uint64_t& drawCount() {
        static std::uint64_t n = 0;
        return n;
    }
};

} // namespace spin
