// SocialSdk: initialisation completes on the next Update and never inside Initialize, the failure
// setting, activations, and the visibility callback.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/services/SocialSdk.h"

using engine::SocialSdk;

namespace {

class SocialSdkTest : public ::testing::Test {
protected:
    SocialSdk& sdk = SocialSdk::Instance();
};

TEST_F(SocialSdkTest, CompletionRunsOnNextUpdateWithTheConfiguredOutcome) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        sdk.Reset();
        sdk.SetFailInitialization(fail);
        std::vector<bool> results;
        // The game's own pattern: activate from inside the completion when it worked.
        sdk.Initialize(
            [&](bool ok) {
                results.push_back(ok);
                if (sdk.IsInitialized()) sdk.ActivateApp();
            },
            nullptr);
        EXPECT_TRUE(results.empty()) << "completion ran inside Initialize";
        EXPECT_FALSE(sdk.IsInitialized());

        sdk.Update();
        sdk.Update();  // once only
        EXPECT_EQ(results, std::vector<bool>{!fail});
        EXPECT_EQ(sdk.IsInitialized(), !fail);
        EXPECT_EQ(sdk.ActivationCount(), fail ? 0 : 1);
    }
}

TEST_F(SocialSdkTest, ActivateBeforeInitialisationIsNotCounted) {
    {
        engine::ScopedLogCapture log;
        sdk.ActivateApp();
        EXPECT_EQ(log.sink().Count("ActivateApp"), 1u);
    }
    EXPECT_EQ(sdk.ActivationCount(), 0);
    sdk.Initialize(nullptr, nullptr);  // null callbacks are allowed
    sdk.Update();
    sdk.ActivateApp();
    sdk.ActivateApp();
    EXPECT_EQ(sdk.ActivationCount(), 2);
}

TEST_F(SocialSdkTest, InitializeFromACompletionWaitsForTheFollowingUpdate) {
    int second = 0;
    sdk.Initialize([&](bool) { sdk.Initialize([&](bool) { ++second; }, nullptr); }, nullptr);
    sdk.Update();
    EXPECT_EQ(second, 0);
    sdk.Update();
    EXPECT_EQ(second, 1);
}

TEST_F(SocialSdkTest, VisibilityGoesToTheCallbackGivenAtInitialize) {
    sdk.NotifyVisibility(false);  // nothing registered yet: no effect, no crash
    std::vector<bool> shown;
    sdk.Initialize([](bool) {}, [&](bool s) { shown.push_back(s); });
    sdk.NotifyVisibility(false);
    sdk.NotifyVisibility(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    sdk.Reset();
    sdk.NotifyVisibility(false);
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
