// cuff_synth: renders the game's sound effects and music loop from code and writes them as
// 16-bit mono 44.1 kHz WAV files. Every noise source uses a fixed seed, so running it twice gives
// byte-identical files. Usage: cuff_synth [OUTPUT_DIR]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

// xorshift32: tiny and identical on every platform, unlike the standard distributions.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// One-pole low-pass; cheap and click-free when its cutoff moves.
struct OnePole {
    float y = 0.0f;
    float Run(float x, float cutoffHz) {
        float a = 1.0f - std::exp(-2.0f * kPi * cutoffHz / kRate);
        y += a * (x - y);
        return y;
    }
};

Buffer Make(float seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0f); }

// Attack ramp (smoothstep), exponential body, raised-cosine release reaching exactly zero at `dur`.
float Envelope(float t, float dur, float attack, float tau, float release) {
    if (t < 0.0f || t >= dur) return 0.0f;
    float e = 1.0f;
    if (t < attack) {
        float u = t / attack;
        e = u * u * (3.0f - 2.0f * u);
    }
    if (tau > 0.0f) e *= std::exp(-std::max(0.0f, t - attack) / tau);
    float r0 = dur - release;
    if (release > 0.0f && t > r0) e *= 0.5f * (1.0f + std::cos(kPi * (t - r0) / release));
    return e;
}

struct Timbre {
    std::vector<float> harmonics{1.0f};  // amplitude of harmonic n+1
    float attack = 0.005f;
    float tau = 0.0f;  // 0 = sustained
    float release = 0.02f;
    float brightDecay = 0.0f;  // extra decay per harmonic number: upper partials die first
};

// Adds a note whose frequency glides exponentially from f0 to f1. With `wrap`, samples past the end
// land at the start, which is how the music loop stays seamless.
void Note(Buffer& out, float start, float dur, float f0, float f1, float amp, const Timbre& tb,
          bool wrap = false) {
    int n0 = static_cast<int>(start * kRate);
    int count = static_cast<int>(dur * kRate);
    std::vector<double> phase(tb.harmonics.size(), 0.0);
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = f0 * std::pow(f1 / f0, t / dur);
        float env = Envelope(t, dur, tb.attack, tb.tau, tb.release);
        float s = 0.0f;
        for (size_t h = 0; h < tb.harmonics.size(); ++h) {
            float fh = f * static_cast<float>(h + 1);
            phase[h] += fh / kRate;
            if (fh > kRate * 0.45f) continue;  // keep clear of aliasing
            float bright = tb.brightDecay > 0.0f ? std::exp(-t * tb.brightDecay * h) : 1.0f;
            s += tb.harmonics[h] * bright *
                 std::sin(2.0f * kPi * static_cast<float>(phase[h] - std::floor(phase[h])));
        }
        long idx = n0 + i;
        if (wrap) idx %= static_cast<long>(out.size());
        if (idx >= 0 && idx < static_cast<long>(out.size())) out[idx] += amp * env * s;
    }
}

// Filtered noise burst; `cutoff(t)` gives the low-pass corner, `highpass` removes rumble below it.
void NoiseBurst(Buffer& out, float start, float dur, float amp, float attack, float tau, float release,
                const std::function<float(float)>& cutoff, float highpass, uint32_t seed, bool wrap = false) {
    Noise noise(seed);
    OnePole lp, hp;
    int n0 = static_cast<int>(start * kRate);
    int count = static_cast<int>(dur * kRate);
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float x = lp.Run(noise.Next(), cutoff(t));
        if (highpass > 0.0f) x -= hp.Run(x, highpass);
        long idx = n0 + i;
        if (wrap) idx %= static_cast<long>(out.size());
        if (idx >= 0 && idx < static_cast<long>(out.size()))
            out[idx] += amp * Envelope(t, dur, attack, tau, release) * x;
    }
}

// Scales to the wanted peak; one-shots also get a short fade at both ends so they never click.
void Finish(Buffer& b, float peak, bool fadeEnds) {
    float m = 0.0f;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m > 0.0f)
        for (float& s : b) s *= peak / m;
    if (!fadeEnds) return;
    int fade = std::min<int>(kRate / 500, static_cast<int>(b.size()) / 4);  // 2 ms
    for (int i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / fade;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// The whole file: a 44-byte header, then 16-bit little-endian samples.
std::vector<uint8_t> EncodeWav(const Buffer& b) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : b)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return out;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.string().c_str(), "rb")) {
        uint8_t chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

// Same header and every sample within 2 steps: another maths library may round a last bit differently.
bool SameSound(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.size() < 44 || !std::equal(a.begin(), a.begin() + 44, b.begin()))
        return false;
    for (size_t i = 44; i + 1 < a.size(); i += 2) {
        int x = static_cast<int16_t>(a[i] | (a[i + 1] << 8));
        int y = static_cast<int16_t>(b[i] | (b[i + 1] << 8));
        if (std::abs(x - y) > 2) return false;
    }
    return true;
}

float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

Buffer UiClick() {
    Buffer b = Make(0.06f);
    Timbre tb{{1.0f, 0.3f}, 0.001f, 0.012f, 0.01f};
    Note(b, 0.0f, 0.06f, 1800.0f, 1650.0f, 1.0f, tb);
    NoiseBurst(
        b, 0.0f, 0.012f, 0.3f, 0.0005f, 0.003f, 0.004f, [](float) { return 6000.0f; }, 1500.0f, 11);
    Finish(b, 0.45f, true);
    return b;
}

Buffer PageSweep(bool in) {
    Buffer b = Make(0.22f);
    Timbre tb{{1.0f, 0.0f, 0.2f}, 0.012f, 0.12f, 0.05f};
    float lo = 520.0f, hi = 1040.0f;
    Note(b, 0.0f, 0.22f, in ? lo : hi, in ? hi : lo, 1.0f, tb);
    NoiseBurst(
        b, 0.0f, 0.22f, 0.25f, 0.03f, 0.0f, 0.1f,
        [in](float t) { return in ? 1500.0f + 12000.0f * t : 4000.0f - 12000.0f * t; }, 600.0f, 21);
    Finish(b, 0.45f, true);
    return b;
}

Buffer Throw() {
    Buffer b = Make(0.32f);
    NoiseBurst(
        b, 0.0f, 0.32f, 1.0f, 0.09f, 0.0f, 0.2f, [](float t) { return 700.0f + 9000.0f * t; }, 500.0f, 31);
    Timbre tb{{1.0f}, 0.05f, 0.0f, 0.2f};
    Note(b, 0.0f, 0.3f, 280.0f, 620.0f, 0.15f, tb);
    Finish(b, 0.6f, true);
    return b;
}

Buffer Catch() {
    Buffer b = Make(0.28f);
    NoiseBurst(
        b, 0.0f, 0.03f, 0.6f, 0.0008f, 0.008f, 0.01f, [](float) { return 5000.0f; }, 900.0f, 41);
    Timbre tb{{1.0f, 0.35f, 0.1f}, 0.003f, 0.07f, 0.04f, 8.0f};
    Note(b, 0.0f, 0.14f, Midi(81), Midi(81), 0.7f, tb);
    Note(b, 0.07f, 0.21f, Midi(88), Midi(88), 0.7f, tb);
    Finish(b, 0.6f, true);
    return b;
}

Buffer Explosion() {
    Buffer b = Make(1.4f);
    NoiseBurst(
        b, 0.0f, 1.4f, 1.0f, 0.004f, 0.35f, 0.3f,
        [](float t) { return 200.0f + 4000.0f * std::exp(-t * 4.0f); }, 0.0f, 51);
    Timbre thump{{1.0f, 0.25f}, 0.003f, 0.25f, 0.3f};
    Note(b, 0.0f, 1.2f, 90.0f, 38.0f, 0.9f, thump);
    // Sparse crackle: short bright bursts scattered over the first half second.
    Noise pick(52);
    for (int k = 0; k < 14; ++k) {
        float at = 0.03f + 0.5f * (pick.Next() * 0.5f + 0.5f);
        NoiseBurst(
            b, at, 0.04f, 0.25f, 0.001f, 0.01f, 0.015f, [](float) { return 7000.0f; }, 2000.0f, 60 + k);
    }
    Finish(b, 0.8f, true);
    return b;
}

Buffer VehicleChange() {
    Buffer b = Make(0.6f);
    Timbre sweep{{1.0f, 0.4f, 0.2f}, 0.02f, 0.0f, 0.15f, 2.0f};
    Note(b, 0.0f, 0.45f, 300.0f, 1200.0f, 0.5f, sweep);
    Timbre sparkle{{1.0f, 0.2f}, 0.002f, 0.06f, 0.04f};
    const int notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        Note(b, 0.25f + 0.06f * i, 0.35f - 0.06f * i, Midi(notes[i]), Midi(notes[i]), 0.35f, sparkle);
    Finish(b, 0.6f, true);
    return b;
}

Buffer Landing() {
    Buffer b = Make(0.3f);
    Timbre thump{{1.0f, 0.2f}, 0.002f, 0.08f, 0.08f};
    Note(b, 0.0f, 0.3f, 140.0f, 55.0f, 1.0f, thump);
    NoiseBurst(
        b, 0.0f, 0.12f, 0.4f, 0.001f, 0.04f, 0.05f, [](float) { return 1800.0f; }, 80.0f, 71);
    Finish(b, 0.7f, true);
    return b;
}

Buffer Success() {
    Buffer b = Make(1.6f);
    Timbre bell{{1.0f, 0.5f, 0.0f, 0.2f}, 0.004f, 0.35f, 0.1f, 3.0f};
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) Note(b, 0.12f * i, 0.45f, Midi(run[i]), Midi(run[i]), 0.6f, bell);
    Timbre held{{1.0f, 0.5f, 0.0f, 0.2f}, 0.006f, 0.5f, 0.3f, 2.0f};
    for (int note : {84, 76, 79})
        Note(b, 0.36f, 1.24f, Midi(note), Midi(note), note == 84 ? 0.6f : 0.35f, held);
    Finish(b, 0.7f, true);
    return b;
}

Buffer Coin() {
    Buffer b = Make(0.35f);
    Timbre tb{{1.0f, 0.0f, 0.3f, 0.0f, 0.12f}, 0.002f, 0.12f, 0.06f, 4.0f};
    Note(b, 0.0f, 0.08f, Midi(83), Midi(83), 0.7f, tb);
    Note(b, 0.07f, 0.28f, Midi(88), Midi(88), 0.7f, tb);
    Finish(b, 0.5f, true);
    return b;
}

// 120 BPM, four bars of C - Am - F - G: exactly 8 s. Every event is written modulo the loop
// length, so a tail that runs past the end reappears at the start and the seam is inaudible.
Buffer MusicLoop() {
    const float beat = 0.5f;
    Buffer b = Make(16 * beat);
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    Timbre pad{{1.0f, 0.3f, 0.1f}, 0.25f, 0.0f, 0.6f};
    Timbre bass{{1.0f, 0.5f, 0.33f, 0.25f}, 0.004f, 0.18f, 0.05f, 6.0f};
    Timbre pluck{{1.0f, 0.25f, 0.1f}, 0.003f, 0.12f, 0.05f, 5.0f};
    Timbre kick{{1.0f}, 0.002f, 0.12f, 0.05f};
    for (int bar = 0; bar < 4; ++bar) {
        float t0 = bar * 4 * beat;
        for (int n : chords[bar]) Note(b, t0, 4 * beat + 0.4f, Midi(n), Midi(n), 0.10f, pad, true);
        for (int e = 0; e < 8; ++e) {
            int note = roots[bar] + ((e % 4 == 3) ? 12 : 0);
            Note(b, t0 + e * beat * 0.5f, beat * 0.45f, Midi(note), Midi(note), 0.28f, bass, true);
            int arp = chords[bar][e % 3] + 12;
            Note(b, t0 + e * beat * 0.5f, beat * 0.6f, Midi(arp), Midi(arp), 0.09f, pluck, true);
        }
        for (int q = 0; q < 4; ++q) {
            float tq = t0 + q * beat;
            if (q % 2 == 0)
                Note(b, tq, 0.25f, 120.0f, 45.0f, 0.55f, kick, true);
            else
                NoiseBurst(
                    b, tq, 0.18f, 0.22f, 0.001f, 0.05f, 0.05f, [](float) { return 5000.0f; }, 700.0f,
                    uint32_t(100 + bar * 4 + q), true);
            NoiseBurst(
                b, tq + beat * 0.5f, 0.05f, 0.12f, 0.001f, 0.012f, 0.02f, [](float) { return 12000.0f; },
                5000.0f, uint32_t(200 + bar * 4 + q), true);
        }
    }
    Finish(b, 0.7f, false);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    // cuff_synth [DIR] writes the files; cuff_synth --check [DIR] only verifies that the files there
    // are what this program makes, so an edited recipe cannot drift from the committed sounds.
    bool check = argc > 1 && std::string(argv[1]) == "--check";
    int dirArg = check ? 2 : 1;
    std::filesystem::path dir = argc > dirArg ? argv[dirArg] : CUFF_AUDIO_OUT;
    std::error_code ec;
    if (!check) std::filesystem::create_directories(dir, ec);
    struct Item {
        const char* name;
        std::function<Buffer()> make;
    };
    const Item items[] = {
        {"ui_click", UiClick},
        {"page_in", [] { return PageSweep(true); }},
        {"page_out", [] { return PageSweep(false); }},
        {"throw", Throw},
        {"catch", Catch},
        {"explosion", Explosion},
        {"vehicle_change", VehicleChange},
        {"landing", Landing},
        {"success", Success},
        {"music_loop", MusicLoop},
        {"coin", Coin},
    };
    int failures = 0;
    for (const Item& it : items) {
        std::filesystem::path p = dir / (std::string(it.name) + ".wav");
        std::vector<uint8_t> bytes = EncodeWav(it.make());
        if (check) {
            if (!SameSound(bytes, ReadFile(p))) {
                std::fprintf(stderr, "cuff_synth: %s: differs from what cuff_synth makes; regenerate it\n",
                             p.string().c_str());
                ++failures;
            }
            continue;
        }
        FILE* f = std::fopen(p.string().c_str(), "wb");
        bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f) ok = std::fclose(f) == 0 && ok;
        if (!ok) {
            std::fprintf(stderr, "cuff_synth: %s: cannot write file\n", p.string().c_str());
            return 1;
        }
        std::printf("%s\n", p.string().c_str());
    }
    if (check && failures == 0) std::printf("cuff_synth: all %zu sounds match\n", std::size(items));
    return failures == 0 ? 0 : 1;
}
