/*
 * Runs three frames on an engine without objects and expects none.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace spin;

TEST(Smoke, EngineRunsEmptyFrames) {
    Engine::runFrames(3);
    EXPECT_EQ(World::objectCount(), 0u);
}
