// The prefs store as an engine frame hook: the engine brackets each frame and
// marks scene loads without naming the store.
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace spin {

namespace {
class PrefsFrameHook : public FrameHook {
public:
    void frameBegins() override { Prefs::beginFrame(); }
    void frameEnds() override { Prefs::endFrame(); }
    void betweenScenes() override { Prefs::betweenScenes(); }
};
} // namespace

bool installPrefsFrameHook() {
    static PrefsFrameHook hook;
    Engine::addFrameHook(&hook);
    return true;
}

} // namespace spin
