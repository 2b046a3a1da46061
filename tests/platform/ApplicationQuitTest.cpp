// The application-quit step: every living component on an active object hears it once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace spin;

namespace {
// One list shared by the listeners of both tests, so each test clears it before it makes its
// objects.
std::vector<std::string>& heard() {
    static std::vector<std::string> h;
    return h;
}

// Writes down its object's name before it destroys its victim, so the list shows the order of the
// calls.
class Listener : public Component {
public:
    Ref<GameObject> victim; // destroyed when this one hears the quit
    void onApplicationQuit() override {
        heard().push_back(gameObject().name);
        if (victim) destroy(victim.get());
    }
};
} // namespace

TEST(ApplicationQuit, ReachesEveryComponentOnActiveObjectsOnceInHierarchyOrder) {
    heard().clear();
    GameObject* a = GameObject::create("A");
    a->addComponent<Listener>();
    GameObject::create("A.child", &a->transform())->addComponent<Listener>();
    GameObject* kept = GameObject::create("Kept");
    kept->addComponent<Listener>();
    keepOnLoad(kept);
    GameObject* off = GameObject::create("Inactive");
    off->addComponent<Listener>();
    // Switching off the object silences its components, while switching off just the component, as
    // done next, does not: Disabled is in the expected list and Inactive is not.
    off->setActive(false);
    auto* disabled = GameObject::create("Disabled")->addComponent<Listener>();
    disabled->setEnabled(false);
    GameObject* gone = GameObject::create("Destroyed");
    gone->addComponent<Listener>();
    destroy(gone);

    Engine::quit();
    EXPECT_EQ(heard(), (std::vector<std::string>{"A", "A.child", "Kept", "Disabled"}));
}

TEST(ApplicationQuit, AnObjectDestroyedByAnEarlierListenerIsSkipped) {
    heard().clear();
    auto* first = GameObject::create("First")->addComponent<Listener>();
    // Made after First so that First hears the quit before it. In the other order Second would be
    // on the list before it was destroyed.
    GameObject* second = GameObject::create("Second");
    second->addComponent<Listener>();
    first->victim = second;
    Engine::quit();
    EXPECT_EQ(heard(), (std::vector<std::string>{"First"}));
}
