// The main of every test program. Before each test one listener puts back what is still
// process-wide, so a test starts as it would alone in its own process and none resets these by
// hand: the asset root (the real assets/), the pointer and keys (released, no edges), the save
// store (none open; a test names its own folder) and the outside-service stand-ins (no
// subscriptions, events, requests or pending initialisation).
// Everything else a test touches belongs to the World it makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/render/Input.h"
#include "engine/services/Analytics.h"
#include "engine/services/EventBus.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "engine/services/SocialSdk.h"

namespace {

class ResetProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Resources::SetAssetRoot(CUFF_ASSET_DIR);
        engine::SaveStore::ResetDefault();
        engine::Input::Reset();
        engine::Analytics::Instance().Reset();
        engine::EventBus::Instance().Reset();
        engine::Haptics::Instance().Reset();
        engine::Localization::Instance().Reset();
        engine::SocialSdk::Instance().Reset();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetProcessState);
    return RUN_ALL_TESTS();
}
