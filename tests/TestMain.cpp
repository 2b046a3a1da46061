// Test entry point: every test starts from a fresh engine and fresh statics.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {
class FreshEngine : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { spin::Engine::reset(); }
    void OnTestEnd(const testing::TestInfo&) override { spin::Engine::reset(); }
};
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
    return RUN_ALL_TESTS();
}
