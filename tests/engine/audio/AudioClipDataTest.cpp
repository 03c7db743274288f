// WAV loading: every supported sample format reads back the values written, and broken files give
// one line naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "WavBytes.h"
#include "engine/audio/AudioClipData.h"
#include "engine/core/Log.h"

using engine::AudioClipData;

namespace {

// Writes small WAV files into the temp directory, loads each with AudioClipData::LoadWav and
// checks the clip or the error text. Expected is the one source of sample values: Encode writes
// them into the file and the first test compares them with what Sample returns. The process id in
// each file name keeps test processes running at once apart. Written files are removed right after
// loading, before any assertion that could leave the test early.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("cuff_audio_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// Encode looks only at channels and bits, while tag and extensible go to WavBytes for the header,
// so each row must keep tag and bits in agreement by hand.
struct FormatCase {
    const char* label;
    uint16_t tag, channels, bits;
    bool extensible;
};

// Ramp values that every format can hold to within its quantisation.
float Expected(int frame, int channel) { return (frame % 16 - 8) / 10.0f * (channel == 0 ? 1.0f : -0.5f); }

// Interleaves the channels frame by frame. Any width other than 8 or 16 is written as a 32-bit
// float.
std::vector<uint8_t> Encode(const FormatCase& c, int frames) {
    std::vector<uint8_t> p;
    for (int f = 0; f < frames; ++f)
        for (int ch = 0; ch < c.channels; ++ch) {
            float v = Expected(f, ch);
            if (c.bits == 8) {
                // 8-bit samples are unsigned around 128: -0.8 becomes -102, stored as 26.
                p.push_back(static_cast<uint8_t>(std::lround(v * 127.0f) + 128));
            } else if (c.bits == 16) {
                // Going through int16_t keeps the two's complement bits: -0.8 becomes -26214, or
                // 0x999A, stored low byte first as 9A 99.
                auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f)));
                p.push_back(uint8_t(s));
                p.push_back(uint8_t(s >> 8));
            } else {
                uint8_t raw[4];
                std::memcpy(raw, &v, 4);
                p.insert(p.end(), raw, raw + 4);
            }
        }
    return p;
}

}  // namespace

TEST(AudioClipData, LoadsEverySupportedFormat) {
    const FormatCase cases[] = {
        {"pcm8_mono", 1, 1, 8, false},
        {"pcm16_stereo", 1, 2, 16, false},
        {"float_mono", 3, 1, 32, false},
        {"float_stereo_ext", 3, 2, 32, true},
    };
    const int frames = 441;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = TempPath(std::string(c.label) + ".wav");
        audiotest::WriteFile(
            path, audiotest::WavBytes(c.tag, c.channels, 22050, c.bits, Encode(c, frames), c.extensible));
        std::string error;
        auto clip = AudioClipData::LoadWav(path, &error);
        std::filesystem::remove(path);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->name(), std::string("cuff_audio_") + std::to_string(::getpid()) + "_" + c.label);
        EXPECT_EQ(clip->samples(), frames);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_FLOAT_EQ(clip->length(), frames / 22050.0f);
        // One 8-bit step is about 0.008 and one 16-bit step about 0.00003, so each tolerance is a
        // little over one step.
        float tol = c.bits == 8 ? 1.0f / 100 : 1e-4f;
        // Covers the ramp's lowest value, both sides of its zero, its top before it wraps, and the
        // last frame of the clip.
        for (int f : {0, 7, 8, 15, 440})
            for (int ch = 0; ch < c.channels; ++ch)
                EXPECT_NEAR(clip->Sample(f, ch), Expected(f, ch), tol) << f;
    }
}

TEST(AudioClipData, BrokenFilesGiveOneLineNamingTheFile) {
    FormatCase pcm16{"", 1, 1, 16, false};
    std::vector<uint8_t> good = audiotest::WavBytes(1, 1, 44100, 16, Encode(pcm16, 1000));
    // The header still promises 2000 bytes of samples, but only 1300 remain.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 700);
    std::vector<uint8_t> notRiff = good;
    std::memcpy(notRiff.data(), "RIFX", 4);
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // The 24-bit and three-channel rows carry 100 whole frames each, so only the format is at
    // fault. Twenty bytes end just after the fmt chunk's own header, before its body.
    const Case cases[] = {
        {"truncated", truncated, "truncated data chunk"},
        {"not_riff", notRiff, "not a RIFF/WAVE file"},
        {"pcm24", audiotest::WavBytes(1, 1, 44100, 24, std::vector<uint8_t>(300)),
         "unsupported sample format"},
        {"three_channels", audiotest::WavBytes(1, 3, 44100, 16, std::vector<uint8_t>(600)),
         "channel count 3"},
        {"header_only", std::vector<uint8_t>(good.begin(), good.begin() + 20), "truncated fmt chunk"},
        {"empty", {}, "not a RIFF/WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = TempPath(std::string(c.label) + ".wav");
        audiotest::WriteFile(path, c.bytes);
        std::string error;
        EXPECT_EQ(AudioClipData::LoadWav(path, &error), nullptr);
        std::filesystem::remove(path);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }

    // Without an error string the same line goes to the log.
    engine::ScopedLogCapture capture;
    std::string missing = TempPath("missing.wav");
    EXPECT_EQ(AudioClipData::LoadWav(missing), nullptr);
    ASSERT_EQ(capture.sink().lines.size(), 1u);
    EXPECT_EQ(capture.sink().lines[0].first, engine::LogLevel::Error);
    EXPECT_EQ(capture.sink().lines[0].second, missing + ": cannot open file");
}
