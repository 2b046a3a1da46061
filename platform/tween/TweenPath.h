#pragma once
// A smooth curve through a list of points (Catmull-Rom), walked at an even
// speed: positions are looked up by the fraction of the curve's length, so a
// path tween moves as fast over a short segment as over a long one.
// Building costs a few dozen samples per segment and reuses the storage of
// the previous build, so a pooled tween rebuilds its path without allocating
// once its vectors have grown.
#include <span>
#include <vector>

#include "platform/math/Math.h"

namespace spin {

class TweenPath {
public:
    // Builds the curve through `points` in order (at least one point).
    void build(std::span<const Vec3> points);
    void clear();

    // Point at `fraction` (clamped to 0..1) of the length from the first point.
    Vec3 position(float fraction) const;
    // Unit direction of travel at `fraction`; zero for a path of one point.
    Vec3 direction(float fraction) const;
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    std::size_t pointCount() const { return points_.size(); }

private:
    static constexpr int samplesPerSegment = 24;
    // Segment index and local parameter 0..1 at a fraction of the length.
    void locate(float fraction, int& segment, float& t) const;
    Vec3 control(int i) const;
    Vec3 evaluate(int segment, float t) const;
    Vec3 derivative(int segment, float t) const;

    std::vector<Vec3> points_;
    std::vector<float> lengths_; // cumulative length at each sample, samplesPerSegment per segment
};

} // namespace spin
