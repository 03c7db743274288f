// The authored sound data: the "SYS Audio Manager" template with its catalogue, mixer and voice
// template; every catalogued sound plays through it; the service ends with its scene.
#include <gtest/gtest.h>

#include "audio/AudioCategory.h"
#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

using namespace engine;
using cuff::AudioManager;

TEST(AuthoredAudio, TheServiceTemplatePlaysEveryCataloguedSound) {
    cuff::RegisterAudioGameTypes();
    Resources::SetAssetRoot(CUFF_ASSET_DIR);
    World world;
    world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(AudioManager::Instance(), m);
    ASSERT_TRUE(m->category && m->audioMixer && m->playingArea && m->idleArea && m->audioUnitPrefab);
    EXPECT_TRUE(m->playingArea->IsChildOf(&m->transform()));
    EXPECT_GT(m->playQueueGap, 0.0f);
    EXPECT_GT(m->playQueueMaxLength, 0);

    const char* sounds[] = {"ui_click",       "page_in", "page_out", "throw",      "catch", "explosion",
                            "vehicle_change", "landing", "success",  "music_loop", "coin",  "diamond"};
    cuff::AudioCategory& cat = *m->category;
    EXPECT_EQ(cat.audioDataList.size(), std::size(sounds));
    cat.Load();
    for (const char* name : sounds) {
        SCOPED_TRACE(name);
        cuff::AudioData* d = cat[name];
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->mixerGroup);
        EXPECT_EQ(d->mixerGroup.audioMixer.get(), m->audioMixer.get());
        ASSERT_FALSE(d->clips.empty());
        EXPECT_TRUE(d->clips[0]->isLoaded());
        Ref<cuff::AudioUnit> u = m->Play(name);
        ASSERT_TRUE(u);
        EXPECT_TRUE(u->IsPlaying());
        EXPECT_EQ(u->AudioSource()->clip().get(), d->clips[0].get());
        EXPECT_EQ(u->AudioSource()->outputAudioMixerGroup().name, d->mixerGroup.name);
        EXPECT_EQ(u->transform().parent(), m->playingArea.get());
    }
    ASSERT_TRUE(cat["music_loop"]->loop);
    world.Frame(0.02f);

    // A scene load ends the service with its voices; the next use makes a fresh one.
    std::vector<Ref<cuff::AudioUnit>> units(m->audioUnits.begin(), m->audioUnits.end());
    world.SetSceneLoader([](World&, int, std::string&) { return true; });
    world.LoadScene(0);
    world.Frame(0.02f);
    EXPECT_FALSE(AudioManager::instance);
    for (auto& u : units) EXPECT_FALSE(u);
    AudioManager* fresh = AudioManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->audioUnits.empty());
}
