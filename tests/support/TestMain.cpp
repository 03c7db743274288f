// The main of every test program. Before each test one listener puts back what is still
// process-wide, so a test starts as it would alone in its own process and none resets these by
// hand: the asset root (the real assets/), the pointer and keys (released, no edges), the save
// store (none open; a test names its own folder) and the outside-service stand-ins (no
// subscriptions, events, requests or pending initialisation).
// Everything else a test touches belongs to the World it makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
        // Set once in main and put back only when a test moved it.
        if (engine::Resources::AssetRoot() != CUFF_ASSET_DIR)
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

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit also scans each thread's dynamic TLS blocks, and this sanitizer runtime
// finds a block's size by an old C library's layout: a block that starts 16 bytes into a page is
// taken to have a size-and-start header in front of it. Today's C library has the blocks from
// malloc, so those 16 bytes are the allocator's chunk header, and the checker faults scanning a
// made-up range. The GL driver's shader compiler has such a block on every thread that builds a
// shader, and one heap layout in 256 puts it there. Without the interception the blocks are still
// scanned: the checker counts everything the dynamic linker allocates as a root.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // A test that never names a data folder (and any game it starts) must not write into the
    // player's own save: the default store goes to a folder of this run's own.
    std::string home = (std::filesystem::temp_directory_path() / "cuff-test-XXXXXX").string();
    const bool ownHome = mkdtemp(home.data()) != nullptr;
    if (ownHome) setenv("XDG_DATA_HOME", home.c_str(), 1);
    engine::Resources::SetAssetRoot(CUFF_ASSET_DIR);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetProcessState);
    const int result = RUN_ALL_TESTS();
    if (ownHome) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
