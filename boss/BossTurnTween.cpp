/*
 * Reads the path's positions once at start, hands them to a single move tween, and has that
 * tween's completion callback run complete().
 */
#include "boss/BossTurnTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace spin {

void BossTurnTween::start() {
    std::vector<Vec3> points;
    points.reserve(path.size());
    // Empty entries are skipped and the rest keep their order; if none remain, start() warns and
    // begins neither tween.
    for (const Ref<Transform>& p : path)
        if (p) points.push_back(p->position());
    if (points.empty()) {
        Log::warning("BossTurnTween: no path points on " + gameObject().name);
        return;
    }
    Tween::moveAlong(gameObject(), points, time)
        .delay(delay)
        .ease(easeType)
        .orientToPath(0.6f)
        .link(this)
        .onComplete([this] { complete(); });
    Tween::rotateBy(gameObject(), Vec3(0, 0, -0.15f)).ease(Ease::InCirc).delay(0.5f);
}

void BossTurnTween::complete() {
    Tween::rotateBy(gameObject(), Vec3(0, 0, 0)).ease(Ease::InCirc).delay(0.4f);
}

} // namespace spin
