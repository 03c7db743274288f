// The game's generated sounds: present, in the expected format, free of clicks at their ends, at
// levels that sit together (no sound buried, none blasting), and the music loop joins seamlessly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipData.h"

using engine::AudioClipData;

TEST(SoundAssets, EveryGameSoundIsCleanMono44k) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"ui_click", 0.03f, 0.2f},      {"page_in", 0.1f, 0.5f}, {"page_out", 0.1f, 0.5f},
        {"throw", 0.1f, 0.6f},          {"catch", 0.1f, 0.6f},   {"explosion", 0.5f, 2.5f},
        {"vehicle_change", 0.2f, 1.0f}, {"landing", 0.1f, 0.6f}, {"success", 0.8f, 3.0f},
        {"music_loop", 7.5f, 8.5f},     {"coin", 0.1f, 0.6f},    {"diamond", 0.3f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClipData::LoadWav(
            std::string(CUFF_ASSET_DIR) + "/resources/audio/" + c.name + ".wav", &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->format(), AudioClipData::SampleFormat::S16);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        float peak = 0, maxStep = 0;
        for (int i = 0; i < clip->samples(); ++i) {
            peak = std::max(peak, std::fabs(clip->Sample(i, 0)));
            if (i > 0) maxStep = std::max(maxStep, std::fabs(clip->Sample(i, 0) - clip->Sample(i - 1, 0)));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 0.95f);  // headroom, no clipping
        // Levels are set by loudness, not by peak: the loudest 0.4 s of each is within a band.
        const int window = std::min(clip->samples(), 17640);
        double sum = 0, loudest = 0;
        for (int i = 0; i < clip->samples(); ++i) {
            double s = clip->Sample(i, 0);
            sum += s * s;
            if (i >= window) sum -= double(clip->Sample(i - window, 0)) * clip->Sample(i - window, 0);
            if (i + 1 >= window) loudest = std::max(loudest, sum / window);
        }
        const double dB = 10 * std::log10(loudest + 1e-12);
        EXPECT_GT(dB, -32.0);
        EXPECT_LT(dB, -10.0);
        float first = clip->Sample(0, 0), last = clip->Sample(clip->samples() - 1, 0);
        if (std::string(c.name) == "music_loop") {
            // The jump across the seam is no bigger than the largest step inside the loop.
            EXPECT_LE(std::fabs(first - last), maxStep);
        } else {
            EXPECT_LT(std::fabs(first), 0.01f);
            EXPECT_LT(std::fabs(last), 0.01f);
        }
    }
}
