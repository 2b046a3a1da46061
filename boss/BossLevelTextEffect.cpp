#include "boss/BossLevelTextEffect.h"

#include "core/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace spin {
namespace {
Color withAlpha(Color c, float a) {
    return Color(c.r, c.g, c.b, a);
}

void fadeToward(Text* t, float alpha, float rate) {
    if (t) t->color = math::lerp(t->color, withAlpha(t->color, alpha), Time::deltaTime * rate);
}

void scaleToward(Text* t, float scale, float rate) {
    if (!t) return;
    Transform& tr = t->transform();
    tr.setLocalScale(math::lerp(tr.localScale(), Vec3(scale), Time::deltaTime * rate));
}
} // namespace

Text* BossLevelTextEffect::text(std::size_t i) const {
    return i < instructionText.size() ? instructionText[i].get() : nullptr;
}

void BossLevelTextEffect::start() {
    for (const Ref<Text>& t : instructionText)
        if (t) t->color = Color(1, 1, 1, 0);
    isLevelStart = false;
}

void BossLevelTextEffect::update() {
    if (!GlobalValues::gameStarted || isLevelStart) return;
    isLevelStart = true;
    startRoutine(sequence());
}

Routine BossLevelTextEffect::sequence() {
    // First text in.
    float s = Time::time;
    co_await waitSeconds(0.75f);
    while (Time::time < s + 1.75f) {
        fadeToward(text(0), 1, 2.8f);
        co_await nextFrame();
    }
    // Second text in, growing.
    s = Time::time;
    while (Time::time < s + 2.0f) {
        fadeToward(text(1), 1, 3);
        scaleToward(text(1), 0.8f, 3);
        co_await nextFrame();
    }
    // First text out.
    s = Time::time;
    co_await waitSeconds(0.2f);
    while (Time::time < s + 1.75f) {
        fadeToward(text(0), 0, 2.8f);
        co_await nextFrame();
    }
    // Second text out, shrinking.
    s = Time::time;
    co_await waitSeconds(0.1f);
    while (Time::time < s + 1.75f) {
        fadeToward(text(1), 0, 2.8f);
        scaleToward(text(1), 0.5f, 3);
        co_await nextFrame();
    }
    // The eased fades stop a little short of clear: finish them, so that no
    // ghost of the lines stays on the screen for the rest of the run.
    for (std::size_t i = 0; i < instructionText.size(); ++i)
        if (Text* t = text(i)) t->color = withAlpha(t->color, 0);
}

} // namespace spin
