// The sound service on a silent device: the voice pool, when voices are released, stops with and
// without fade-out, the play queue, the volume settings in decibels and recycling switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "AudioRig.h"
#include "audio/AudioCategory.h"

using namespace engine;
using audiotest::AudioRig;
using audiotest::kFrame;
using cuff::AudioData;
using cuff::AudioUnit;

namespace {
// Game seconds from now until the voice is back in the pool (or gone); -1 if not within `limit`.
float SecondsUntilReleased(AudioRig& rig, const Ref<AudioUnit>& u, float limit = 5.0f) {
    // Counts whole frames, so the shortest answer is one frame, 0.02 s. The small slack keeps a
    // limit such as 5 s inclusive at its 250th frame in spite of rounding.
    for (int f = 1; f * kFrame <= limit + 1e-4f; ++f) {
        rig.world.Frame(kFrame);
        // The empty check comes first, because a destroyed voice leaves nothing to ask isIdle()
        // of.
        if (!u || u->isIdle()) return f * kFrame;
    }
    return -1;
}
}  // namespace

TEST(AudioManager, MissingSoundsTakeNoVoice) {
    AudioRig rig;
    auto cat = std::make_unique<cuff::AudioCategory>();
    rig.manager->category = rig.Adopt(std::move(cat));
    // The cast selects the overload that takes a sound definition rather than a name.
    EXPECT_FALSE(rig.manager->Play(static_cast<AudioData*>(nullptr)));
    EXPECT_FALSE(rig.manager->Play("absent"));
    EXPECT_TRUE(rig.manager->audioUnits.empty());
    EXPECT_TRUE(rig.manager->idleAudioUnits.empty());
}

TEST(AudioManager, PoolReusesVoicesFirstInFirstOut) {
    AudioRig rig;
    // The voice played second finishes first, so the order of reuse shows whether the pool goes by
    // release or by play.
    AudioData* shortSound = rig.Sound(0.2f);
    AudioData* longSound = rig.Sound(0.4f);
    Ref<AudioUnit> a = rig.manager->Play(longSound);
    Ref<AudioUnit> b = rig.manager->Play(shortSound);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(rig.manager->audioUnits.size(), 2u);
    EXPECT_EQ(a->transform().parent(), rig.manager->playingArea.get());
    EXPECT_TRUE(a->IsPlaying());
    rig.Frames(25);  // both have finished, the short one first
    ASSERT_TRUE(a->isIdle() && b->isIdle());
    EXPECT_EQ(a->transform().parent(), rig.manager->idleArea.get());
    EXPECT_FALSE(a->AudioSource()->enabled());
    // b came back at about 0.2 s and a at about 0.4 s, so b is handed out first, and no third
    // voice is made.
    EXPECT_EQ(rig.manager->Play(longSound).get(), b.get());
    EXPECT_EQ(rig.manager->Play(longSound).get(), a.get());
    EXPECT_EQ(rig.manager->audioUnits.size(), 2u);
}

// Released after the start delay plus the clip length over |pitch|.
TEST(AudioManager, ReleaseTimeFollowsDelayAndPitch) {
    struct Case {
        float delay, pitch, releasedAfter;
    };
    // The clip lasts 1 s. Pitch scales the clip but not the delay: 0.5 s plus 1 s at pitch 2 is
    // 1.0 s, and at pitch 0.5 it is 2.5 s. Pitch -2 counts as 2 and gives 0.5 s.
    const Case cases[] = {
        {0.5f, 1.0f, 1.5f}, {0.5f, 2.0f, 1.0f}, {0.5f, 0.5f, 2.5f}, {0.0f, -2.0f, 0.5f}, {0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " pitch " + std::to_string(c.pitch));
        // A rig per case means no voice is reused with the pitch or timing of the case before.
        AudioRig rig;
        AudioData* d = rig.Sound(1.0f);
        d->delay = {c.delay, c.delay};
        d->pitch = c.pitch;
        Ref<AudioUnit> u = rig.manager->Play(d);
        ASSERT_TRUE(u);
        EXPECT_FLOAT_EQ(u->AudioSource()->pitch(), c.pitch);
        // Release is only seen at frame steps, hence a tolerance of one frame.
        EXPECT_NEAR(SecondsUntilReleased(rig, u), c.releasedAfter, kFrame + 1e-4f);
    }
}

TEST(AudioManager, StopReleasesAtOnceOrAfterTheFadeOut) {
    struct Case {
        float fadeOut;
        bool loop;
        float releasedAfter;  // from the stop
    };
    // The 3 s sound outlasts the 0.2 s before the stop and the 0.4 s fade together, so a release
    // within that time comes from the stop and not from the clip's end.
    const Case cases[] = {{0.0f, false, 0.0f}, {0.0f, true, 0.0f}, {0.4f, false, 0.4f}, {0.4f, true, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fade " + std::to_string(c.fadeOut) + (c.loop ? " loop" : ""));
        AudioRig rig;
        AudioData* d = rig.Sound(3.0f);
        d->fade = {0, c.fadeOut};
        d->loop = c.loop;
        Ref<AudioUnit> u = rig.manager->Play(d);
        rig.Frames(10);
        u->Stop();
        // Without a fade the voice must be back in the pool when Stop() returns, before another
        // frame runs.
        if (c.releasedAfter == 0) {
            EXPECT_TRUE(u->isIdle());
            EXPECT_FALSE(u->IsPlaying());
        } else {
            EXPECT_FALSE(u->isIdle());
            EXPECT_NEAR(SecondsUntilReleased(rig, u), c.releasedAfter, kFrame + 1e-4f);
        }
    }
}

TEST(AudioManager, ReleaseIsIdempotent) {
    AudioRig rig;
    AudioData* d = rig.Sound(0.2f);
    Ref<AudioUnit> u = rig.manager->Play(d);
    u->Stop();
    u->Stop();  // a caller that kept the reference stops it again
    // 0.4 s, past the natural end of the 0.2 s clip, so an end timer left running would have
    // released the voice again by now.
    rig.Frames(20);
    u->Stop();
    // A voice pooled twice would make this 2, and the next two plays would then get the same
    // voice.
    EXPECT_EQ(rig.manager->idleAudioUnits.size(), 1u);
    Ref<AudioUnit> first = rig.manager->Play(d);
    Ref<AudioUnit> second = rig.manager->Play(d);
    EXPECT_NE(first.get(), second.get()) << "two plays never share one voice";
    // A stale stop (or play) of a voice that waits in the pool does not touch the pool either.
    d->fade = {0, 0.5f};
    second->Stop();
    // 0.6 s covers both the 0.2 s clip and the 0.5 s fade, so both voices are idle either way.
    rig.Frames(30);
    ASSERT_TRUE(second->isIdle());
    ASSERT_TRUE(first->isIdle());
    // With a fade-out set, a stop that ignored the idle state could start a fade on a pooled
    // voice, and a play could make it sound while it is still listed as free.
    second->Stop();
    second->Play();
    EXPECT_FALSE(second->IsPlaying());
    ASSERT_EQ(rig.manager->idleAudioUnits.size(), 2u);
    EXPECT_NE(rig.manager->idleAudioUnits[0].get(), rig.manager->idleAudioUnits[1].get());
}

TEST(AudioManager, ARecycledVoiceStartsClean) {
    AudioRig rig;
    AudioData* d = rig.Sound(1.0f);
    d->fade = {0, 0.3f};
    // This play leaves a volume, a target, a doubled pitch and a fade behind, and each of them
    // must be gone when the voice is used again.
    Ref<AudioUnit> u = rig.manager->Play(d, 0.5f);
    u->Target(&rig.world.CreateGameObject("car")->transform());
    u->Pitch(2.0f);
    u->Stop();
    rig.Frames(20);
    ASSERT_TRUE(u->isIdle());
    EXPECT_EQ(u->id, -1);
    EXPECT_EQ(u->Target(), nullptr);
    EXPECT_FALSE(u->isFadingOut);
    EXPECT_EQ(u->AudioData().get(), d) << "keeps its last sound";
    Ref<AudioUnit> again = rig.manager->Play(d, Vector3(1, 2, 3), 0.8f);
    ASSERT_EQ(again.get(), u.get());
    EXPECT_FLOAT_EQ(again->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(again->AudioSource()->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(again->AudioSource()->volume(), 0.8f);
    EXPECT_EQ(again->Position(), Vector3(1, 2, 3));
    // 0.6 s into a 1 s clip whose fade-out is due at 0.7 s: a fade showing here would be left over
    // from the first play, and a leftover pitch of 2 would have ended the clip at 0.5 s.
    rig.Frames(30);
    EXPECT_FALSE(again->isFadingOut) << "the fade-out belongs to the end of the new play";
    EXPECT_FLOAT_EQ(again->AudioSource()->volume(), 0.8f);
}

TEST(AudioManager, QueueKeepsItsLengthLimitAndPosition) {
    AudioRig rig;
    rig.manager->playQueueMaxLength = 3;
    rig.manager->playQueueGap = 0.2f;
    AudioData* d = rig.Sound(0.1f);
    rig.manager->PlayQueued({1, 2, 3}, d, 0.7f);
    // With a limit of 3 the queue still takes a request while three wait, so it can hold four;
    // only a request that finds more than the limit is dropped.
    for (int i = 0; i < 4; ++i) rig.manager->PlayQueued({0, 0, 0}, d, 1.0f);
    EXPECT_EQ(rig.manager->playQueue.size(), 4u) << "the fifth request, made while four wait, is dropped";
    EXPECT_EQ(rig.manager->playQueue.front().pos, Vector2(1, 2));
    // 0.22 s is past the first gap but short of the second at 0.4 s, so exactly one voice exists,
    // and its 0.1 s sound is still playing when its position and volume are read.
    rig.Frames(11);
    ASSERT_EQ(rig.manager->audioUnits.size(), 1u);
    Ref<AudioUnit> u = rig.manager->audioUnits[0];
    // The queue stores a 2D position, so the requested z of 3 comes out as 0.
    EXPECT_EQ(u->Position(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(u->Volume(), 0.7f);
}

TEST(AudioManager, QueuedPlaysStartAGapApart) {
    AudioRig rig;
    rig.manager->playQueueGap = 0.2f;
    rig.manager->playQueueMaxLength = 5;
    // At 1 s each sound outlasts the 0.6 s in which all three start, so no voice is reused and
    // each growth of audioUnits marks a start.
    AudioData* d = rig.Sound(1.0f);
    for (int i = 0; i < 3; ++i) rig.manager->PlayQueued({}, d, 1.0f);
    std::vector<float> starts;
    for (int f = 1; f <= 50; ++f) {
        rig.world.Frame(kFrame);
        while (starts.size() < rig.manager->audioUnits.size()) starts.push_back(f * kFrame);
    }
    ASSERT_EQ(starts.size(), 3u);
    // The first play waits a full gap too: 0.2, 0.4 and 0.6 s.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(starts[i], 0.2f * (i + 1), kFrame + 1e-4f) << i;
    float timer = rig.manager->playQueueTimer;
    rig.Frames(5);
    EXPECT_FLOAT_EQ(rig.manager->playQueueTimer, timer) << "an empty queue keeps its timer";
}

TEST(AudioManager, VolumeSettingsSetTheMixerInDecibels) {
    struct Case {
        // The setters share their names with getters; this pointer type picks the overload that
        // takes a value.
        void (cuff::AudioManager::*set)(float);
        float value;
        std::vector<const char*> parameters;
        float dB;
    };
    // The value is held to 0..1 and mapped in a straight line onto -70..0 dB: 0.5 gives -35, 0.25
    // gives -52.5, 1.5 counts as 1 and -1 as 0.
    const Case cases[] = {
        {&cuff::AudioManager::MusicVolume, 0.0f, {"Music Volume", "Overlay Music Volume"}, -70.0f},
        {&cuff::AudioManager::MusicVolume, 1.5f, {"Music Volume", "Overlay Music Volume"}, 0.0f},
        {&cuff::AudioManager::SfxVolume, 0.5f, {"Sound FX Volume", "UI Volume"}, -35.0f},
        {&cuff::AudioManager::SfxVolume, -1.0f, {"Sound FX Volume", "UI Volume"}, -70.0f},
        {&cuff::AudioManager::EnvVolume, 0.25f, {"Env Volume"}, -52.5f},
    };
    const char* all[] = {"Music Volume", "Overlay Music Volume", "Sound FX Volume", "UI Volume",
                         "Env Volume"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameters[0]) + " " + std::to_string(c.value));
        AudioRig rig;
        for (const char* p : all) rig.mixer->SetFloat(p, -3.0f);  // the authored levels stay until written
        (rig.manager->*c.set)(c.value);
        // All five parameters are read, so a setter that also wrote another group's level would
        // fail here.
        for (const char* p : all) {
            float dB = 0;
            ASSERT_TRUE(rig.mixer->GetFloat(p, dB));
            // Compares text, since equal literals need not share an address.
            bool written = std::find_if(c.parameters.begin(), c.parameters.end(), [&](const char* q) {
                               return std::string(q) == p;
                           }) != c.parameters.end();
            EXPECT_FLOAT_EQ(dB, written ? c.dB : -3.0f) << p;
        }
    }
    AudioRig rig;
    rig.manager->MusicVolume(0.3f);
    EXPECT_FLOAT_EQ(rig.manager->MusicVolume(), 0.3f);
    // The device's group follows: a music voice is scaled by the group's gain.
    AudioData* music = rig.Sound(1.0f, "Music");
    Ref<AudioUnit> u = rig.manager->Play(music);
    // 0.3 maps to -70 + 21 = -49 dB, a gain of about 0.0035. Reading it from the voice shows that
    // the setting gets past the mixer to what is played.
    EXPECT_NEAR(u->AudioSource()->voice()->effectiveGain(), std::pow(10.0f, -49.0f / 20), 1e-6f);
}

TEST(AudioManager, WithRecyclingOffEveryVoiceIsNewAndDestroyedWhenDone) {
    AudioRig rig;
    rig.manager->enableRecycle = false;
    AudioData* d = rig.Sound(0.1f);
    std::vector<Ref<AudioUnit>> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(rig.manager->Play(d));
        // 0.2 s, enough for the 0.1 s sound to end and its voice to be destroyed.
        rig.Frames(10);
        EXPECT_FALSE(made.back()) << "destroyed once finished";
    }
    // The last voice ends by Stop() instead of by running out, and must be destroyed as well, here
    // checked one frame later.
    made.push_back(rig.manager->Play(d));
    made.back()->Stop();
    rig.Frames(1);
    EXPECT_FALSE(made.back());
    // Destroyed voices keep their entries in audioUnits, so code that walks the list without
    // recycling can meet empty references.
    EXPECT_EQ(rig.manager->audioUnits.size(), 4u);
    EXPECT_TRUE(rig.manager->idleAudioUnits.empty());
}

TEST(AudioManager, VoicesFollowTheirTargetAndMayStartAnywhere) {
    AudioRig rig;
    AudioData* d = rig.Sound(1.0f);
    d->randomStartPos = true;
    d->spatialBlend = 1.0f;
    Transform& car = rig.world.CreateGameObject("car")->transform();
    Ref<AudioUnit> u = rig.manager->Play(d, Vector3(0, 0, 5), 1.0f);
    u->Target(&car);
    // Moved after the target was set: the voice must leave the position given to Play and take up
    // the car's on the next frame.
    car.position({3, 0, 40});
    rig.Frames(1);
    EXPECT_EQ(u->Position(), Vector3(3, 0, 40));
    EXPECT_EQ(u->AudioSource()->voice()->position(), Vector3(3, 0, 40)) << "the sound is where the voice is";
    std::set<int> starts;
    for (int i = 0; i < 20; ++i) {
        // Stopping first sends the voice back to the pool, so the start position must be drawn
        // again for each play and not once per voice.
        u->Stop();
        u = rig.manager->Play(d);
        int s = u->AudioSource()->timeSamples();
        EXPECT_GE(s, 0);
        // The 1 s clip has 48000 samples, so the last valid start is 47999.
        EXPECT_LT(s, 48000);
        starts.insert(s);
    }
    // Twenty draws over 48000 positions rarely repeat; 15 leaves ample room while still failing a
    // fixed start.
    EXPECT_GT(starts.size(), 15u);
}
