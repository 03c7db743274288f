// Fuzz target: the scene, template and data-asset reader, fed from memory. Every input goes through
// all three (each turns away what is not its kind after the parse), with every engine and game
// type registered and the real assets/ behind resource names. A crash, a leak, a hang or an
// exception other than LoadError is a finding; LoadError is the expected answer to bad data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::ClearSinks();  // millions of "bad data" lines help no one
    cuff::RegisterGameAndEngineTypes();
    engine::Resources::SetAssetRoot(CUFF_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        engine::World world;
        // Objects stay unwoken, as between a scene's load and its first frame: the reader is
        // under test here, not what components do with what it read.
        world.BeginBatch();
        try {
            engine::LoadSceneText(world, text, "<fuzz scene>");
        } catch (const engine::LoadError&) {
        }
        try {
            engine::LoadTemplateText(world, text, "<fuzz template>");
        } catch (const engine::LoadError&) {
        }
        try {
            engine::LoadAssetText(world, text, "<fuzz asset>", "fuzz");
        } catch (const engine::LoadError&) {
        }
    }
    return 0;
}
