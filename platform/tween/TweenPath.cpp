/*
 * Runs a smooth curve through a list of points and finds places on it by distance travelled, so
 * that equal steps of the fraction cover about equal lengths. build() samples the curve and stores
 * running lengths; locate() searches them to turn a fraction into a segment and a local t, which
 * position() and direction() then evaluate. The points and lengths belong together and must be
 * changed together.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>

namespace spin {

void TweenPath::build(std::span<const Vec3> points) {
    // The points must be stored first, since evaluate() reads them. One point gives no segments
    // and a single length of 0.
    points_.assign(points.begin(), points.end());
    lengths_.clear();
    lengths_.push_back(0.0f);
    const int segments = static_cast<int>(points_.size()) - 1;
    float total = 0;
    for (int s = 0; s < segments; ++s) {
        Vec3 prev = evaluate(s, 0.0f);
        for (int k = 1; k <= samplesPerSegment; ++k) {
            Vec3 p = evaluate(s, static_cast<float>(k) / samplesPerSegment);
            total += glm::length(p - prev);
            lengths_.push_back(total);
            prev = p;
        }
    }
}

void TweenPath::clear() {
    points_.clear();
    lengths_.clear();
}

// Points beyond the ends are mirrored so that the curve starts and ends
// heading along its first and last segments.
Vec3 TweenPath::control(int i) const {
    const int n = static_cast<int>(points_.size());
    // Needs at least two points. With x values 0 and 1 first, the mirrored point lies at -1.
    if (i < 0) return 2.0f * points_[0] - points_[1];
    if (i >= n) return 2.0f * points_[n - 1] - points_[n - 2];
    return points_[i];
}

// A Catmull-Rom segment: t = 0 gives p1 and t = 1 gives p2, so the curve passes through the given
// points.
Vec3 TweenPath::evaluate(int s, float t) const {
    Vec3 p0 = control(s - 1), p1 = control(s), p2 = control(s + 1), p3 = control(s + 2);
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vec3 TweenPath::derivative(int s, float t) const {
    Vec3 p0 = control(s - 1), p1 = control(s), p2 = control(s + 1), p3 = control(s + 2);
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
}

void TweenPath::locate(float fraction, int& segment, float& t) const {
    const float target = math::clamp01(fraction) * length();
    // First sample at or beyond the target length.
    auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), target);
    // Rounding could put the target past the last sample.
    if (it == lengths_.end()) it = lengths_.end() - 1;
    const int k = static_cast<int>(it - lengths_.begin()); // 1 .. samples
    const float a = lengths_[k - 1], b = lengths_[k];
    // Repeated points give samples of equal length, where dividing would fail.
    const float within = b > a ? (target - a) / (b - a) : 0.0f;
    // Sample 0 is the start, hence k - 1: k = samplesPerSegment + 1 is the first step of segment
    // 1.
    segment = (k - 1) / samplesPerSegment;
    const int sample = (k - 1) % samplesPerSegment;
    t = (static_cast<float>(sample) + within) / samplesPerSegment;
}

Vec3 TweenPath::position(float fraction) const {
    if (points_.empty()) return Vec3(0);
    if (points_.size() == 1 || length() <= 0) return points_.front();
    // Returns the last point itself, free of rounding from the curve formula.
    if (fraction >= 1.0f) return points_.back();
    int segment;
    float t;
    locate(fraction, segment, t);
    return evaluate(segment, t);
}

Vec3 TweenPath::direction(float fraction) const {
    // A path without length has no heading, so the result is the zero vector, which callers must
    // expect.
    if (points_.size() < 2 || length() <= 0) return Vec3(0);
    int segment;
    float t;
    locate(fraction, segment, t);
    return math::normalized(derivative(segment, t));
}

} // namespace spin
