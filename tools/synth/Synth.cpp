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

// RBJ biquad, direct form I.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad HighShelf(float hz, float q, float gainDb) {
        float A = std::pow(10.0f, gainDb / 40.0f), w = 2 * kPi * hz / kRate, c = std::cos(w),
              al = std::sin(w) / (2 * q), r = 2 * std::sqrt(A) * al;
        float a0 = (A + 1) - (A - 1) * c + r;
        return {A * ((A + 1) + (A - 1) * c + r) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
                A * ((A + 1) + (A - 1) * c - r) / a0, 2 * ((A - 1) - (A + 1) * c) / a0,
                ((A + 1) - (A - 1) * c - r) / a0};
    }
    static Biquad HighPass(float hz, float q) {
        float w = 2 * kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
        return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
    }
    static Biquad BandPass(float hz, float q) {
        float w = 2 * kPi * hz / kRate, al = std::sin(w) / (2 * q), a0 = 1 + al;
        return {al / a0, 0, -al / a0, -2 * std::cos(w) / a0, (1 - al) / a0};
    }
    float Run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Loudness as a listener weighs it (the broadcast K-weighting: a high-pass and a presence shelf),
// in dB: the loudest 400 ms stretch for an effect, the whole for the music loop. Levels are set on
// this, not on the peak, so a bright click and a deep thump of the same figure sound as loud.
float Loudness(const Buffer& b, bool whole) {
    Biquad shelf = Biquad::HighShelf(1681.0f, 0.7071f, 4.0f), hp = Biquad::HighPass(38.0f, 0.5f);
    std::vector<double> sq(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        float k = hp.Run(shelf.Run(b[i]));
        sq[i] = double(k) * k;
    }
    size_t win = whole ? b.size() : std::min(b.size(), size_t(kRate * 0.4f));
    double sum = 0, best = 0;
    for (size_t i = 0; i < sq.size(); ++i) {
        sum += sq[i];
        if (i >= win) sum -= sq[i - win];
        if (i + 1 >= win) best = std::max(best, sum / double(win));
    }
    return best > 0 ? float(-0.691 + 10.0 * std::log10(best)) : -100.0f;
}

// Brings the sound to `targetDb` of loudness; peaks that would then pass `ceiling` are rounded off
// by a soft knee instead of clipping. One-shots get a 2 ms fade at both ends so they never click.
void Finish(Buffer& b, float targetDb, bool fadeEnds, bool whole = false, float ceiling = 0.89f) {
    float gain = std::pow(10.0f, (targetDb - Loudness(b, whole)) / 20.0f);
    const float knee = ceiling * 0.7f;
    for (float& s : b) {
        float v = s * gain, a = std::fabs(v);
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        s = std::copysign(a, v);
    }
    if (!fadeEnds) return;
    int fade = std::min<int>(kRate / 500, static_cast<int>(b.size()) / 4);
    for (int i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / fade;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// A small room: four combs into two all-passes (Schroeder). `wet` of it is mixed in, so short
// sounds get a tail instead of stopping dead; the buffer must leave room for it.
void Room(Buffer& b, float wet, float decay) {
    const int combs[4] = {1557, 1617, 1491, 1422};
    const int passes[2] = {225, 556};
    Buffer out(b.size(), 0.0f);
    for (int d : combs) {
        Buffer line(static_cast<size_t>(d), 0.0f);
        float lp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            float y = line[i % d];
            lp += 0.4f * (y - lp);  // damping: the tail darkens as it dies
            line[i % d] = b[i] + lp * decay;
            out[i] += y * 0.25f;
        }
    }
    for (int d : passes) {
        Buffer line(static_cast<size_t>(d), 0.0f);
        for (size_t i = 0; i < out.size(); ++i) {
            float z = line[i % d], x = out[i];
            float y = -0.5f * x + z;
            line[i % d] = x + 0.5f * y;
            out[i] = y;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] += wet * out[i];
}

// Mellow timbres: odd harmonics falling fast (a soft square, nearer a flute than a beep) and a
// mallet whose upper partials die first.
const Timbre kSoft{{1.0f, 0.0f, 0.12f, 0.0f, 0.04f}, 0.004f, 0.0f, 0.03f, 3.0f};

// A struck metal: partials at the ratios of a small bar, each dying at its own rate.
void Metal(Buffer& b, float start, float f, float amp, float tau, uint32_t seed) {
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amps[] = {1.0f, 0.4f, 0.15f, 0.05f};
    for (int k = 0; k < 4; ++k) {
        Timbre tb{{1.0f}, 0.0008f, tau / (1.0f + k * 0.9f), 0.02f};
        Note(b, start, std::min(0.9f, tau * 5), f * ratios[k], f * ratios[k], amp * amps[k], tb);
    }
    NoiseBurst(
        b, start, 0.012f, amp * 0.5f, 0.0004f, 0.003f, 0.004f, [](float) { return 7000.0f; }, 2500.0f, seed);
}

// A soft tap: a damped wooden pluck with a breath of noise at the start.
Buffer UiClick() {
    Buffer b = Make(0.16f);
    Timbre wood{{1.0f, 0.35f, 0.12f}, 0.0015f, 0.018f, 0.02f, 20.0f};
    Note(b, 0.0f, 0.08f, Midi(81), Midi(79), 1.0f, wood);
    NoiseBurst(
        b, 0.0f, 0.01f, 0.25f, 0.0005f, 0.002f, 0.004f, [](float) { return 4500.0f; }, 1200.0f, 11);
    Room(b, 0.18f, 0.55f);
    Finish(b, -20.0f, true);
    return b;
}

// A breath of air rising (in) or falling (out) under two soft notes of the music's key.
Buffer PageSweep(bool in) {
    Buffer b = Make(0.42f);
    NoiseBurst(
        b, 0.0f, 0.26f, 0.5f, 0.08f, 0.0f, 0.12f,
        [in](float t) { return in ? 700.0f + 6000.0f * t : 2200.0f - 5000.0f * t; }, 400.0f, 21);
    const int up[2] = {76, 84}, down[2] = {79, 72};
    const int* n = in ? up : down;
    Timbre tb = kSoft;
    tb.tau = 0.09f;
    Note(b, 0.03f, 0.22f, Midi(n[0]), Midi(n[0]), 0.35f, tb);
    Note(b, 0.10f, 0.26f, Midi(n[1]), Midi(n[1]), 0.35f, tb);
    Room(b, 0.25f, 0.6f);
    Finish(b, -22.0f, true);
    return b;
}

// The cuff leaving the hand: a whoosh that rises as it flies, and the rope paying out.
Buffer Throw() {
    Buffer b = Make(0.36f);
    Noise n(31);
    Biquad bp = Biquad::BandPass(600.0f, 1.2f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate;
        if (i % 32 == 0) bp = [&] {  // sweep the band without resetting its state
            Biquad next = Biquad::BandPass(450.0f + 2000.0f * t / 0.36f, 1.4f);
            next.x1 = bp.x1, next.x2 = bp.x2, next.y1 = bp.y1, next.y2 = bp.y2;
            return next;
        }();
        b[i] = bp.Run(n.Next()) * Envelope(t, 0.34f, 0.12f, 0.0f, 0.2f);
    }
    Timbre rope{{1.0f, 0.3f}, 0.02f, 0.08f, 0.05f};
    Note(b, 0.02f, 0.2f, 180.0f, 320.0f, 0.08f, rope);
    Finish(b, -21.0f, true);
    return b;
}

// The cuffs closing: two quick metal clicks, the second the lock.
Buffer Catch() {
    Buffer b = Make(0.45f);
    Metal(b, 0.0f, 1050.0f, 0.6f, 0.05f, 41);
    Metal(b, 0.075f, 1400.0f, 0.8f, 0.08f, 42);
    Timbre body{{1.0f, 0.3f}, 0.002f, 0.05f, 0.03f};
    Note(b, 0.075f, 0.12f, 330.0f, 300.0f, 0.35f, body);  // the weight of the runner stopping
    Room(b, 0.2f, 0.5f);
    Finish(b, -19.0f, true);
    return b;
}

// Two bright bell notes, the second higher: the sound of money.
Buffer Coin() {
    Buffer b = Make(0.5f);
    Timbre bell{{1.0f, 0.0f, 0.22f, 0.0f, 0.06f}, 0.002f, 0.1f, 0.05f, 6.0f};
    Note(b, 0.0f, 0.09f, Midi(83), Midi(83), 0.6f, bell);
    Note(b, 0.07f, 0.33f, Midi(88), Midi(88), 0.7f, bell);
    Room(b, 0.2f, 0.55f);
    Finish(b, -21.0f, true);
    return b;
}

// A rising shimmer of the key's pentatonic notes, then a held sparkle: worth more than a coin.
Buffer Diamond() {
    Buffer b = Make(1.0f);
    Timbre glass{{1.0f, 0.0f, 0.15f, 0.0f, 0.05f}, 0.002f, 0.18f, 0.1f, 5.0f};
    const int run[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i) Note(b, 0.05f * i, 0.55f - 0.05f * i, Midi(run[i]), Midi(run[i]), 0.4f, glass);
    Timbre air{{1.0f}, 0.05f, 0.0f, 0.3f};
    Note(b, 0.2f, 0.5f, Midi(103) * 0.999f, Midi(103) * 1.001f, 0.04f, air);
    Room(b, 0.3f, 0.65f);
    Finish(b, -19.0f, true);
    return b;
}

// A deep boom: a falling thump, a roar of noise darkening as it dies, a scatter of debris.
Buffer Explosion() {
    Buffer b = Make(1.6f);
    NoiseBurst(
        b, 0.0f, 1.4f, 0.8f, 0.006f, 0.3f, 0.35f,
        [](float t) { return 150.0f + 2500.0f * std::exp(-t * 5.0f); }, 30.0f, 51);
    Timbre thump{{1.0f, 0.2f}, 0.004f, 0.22f, 0.3f};
    Note(b, 0.0f, 1.1f, 95.0f, 36.0f, 1.0f, thump);
    Noise pick(52);
    for (int k = 0; k < 12; ++k) {
        float at = 0.05f + 0.6f * (pick.Next() * 0.5f + 0.5f);
        NoiseBurst(
            b, at, 0.05f, 0.12f, 0.002f, 0.015f, 0.02f, [](float) { return 3500.0f; }, 800.0f, 60 + k);
    }
    Room(b, 0.15f, 0.6f);
    Finish(b, -16.0f, true);
    return b;
}

// A power-up: a sweep that rises into a bright chord of the key.
Buffer VehicleChange() {
    Buffer b = Make(0.8f);
    Timbre sweep{{1.0f, 0.0f, 0.2f, 0.0f, 0.08f}, 0.03f, 0.0f, 0.12f, 1.5f};
    Note(b, 0.0f, 0.32f, 220.0f, 880.0f, 0.4f, sweep);
    Timbre sparkle{{1.0f, 0.0f, 0.15f}, 0.003f, 0.12f, 0.08f, 4.0f};
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Note(b, 0.24f + 0.05f * i, 0.45f - 0.05f * i, Midi(notes[i]), Midi(notes[i]), 0.3f, sparkle);
    Room(b, 0.25f, 0.6f);
    Finish(b, -19.0f, true);
    return b;
}

// Feet and wheels meeting the ground: a soft thump and a puff of grit.
Buffer Landing() {
    Buffer b = Make(0.35f);
    Timbre thump{{1.0f, 0.15f}, 0.003f, 0.07f, 0.08f};
    Note(b, 0.0f, 0.3f, 120.0f, 55.0f, 1.0f, thump);
    NoiseBurst(
        b, 0.0f, 0.16f, 0.25f, 0.002f, 0.05f, 0.06f, [](float t) { return 2200.0f - 8000.0f * t; }, 150.0f, 71);
    Finish(b, -21.0f, true);
    return b;
}

// The success jingle: a run up the major chord into a held one over its root, with a tail.
Buffer Success() {
    Buffer b = Make(2.2f);
    Timbre bell{{1.0f, 0.0f, 0.2f, 0.0f, 0.06f}, 0.004f, 0.3f, 0.1f, 3.0f};
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) Note(b, 0.12f * i, 0.45f, Midi(run[i]), Midi(run[i]), 0.5f, bell);
    Timbre held{{1.0f, 0.0f, 0.15f, 0.0f, 0.05f}, 0.008f, 0.6f, 0.35f, 2.0f};
    for (int note : {84, 76, 79}) Note(b, 0.36f, 1.4f, Midi(note), Midi(note), note == 84 ? 0.5f : 0.3f, held);
    Timbre bass{{1.0f, 0.4f, 0.2f}, 0.01f, 0.5f, 0.3f};
    Note(b, 0.36f, 1.3f, Midi(48), Midi(48), 0.4f, bass);
    Room(b, 0.3f, 0.7f);
    Finish(b, -15.0f, true);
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
            Note(b, t0 + e * beat * 0.5f, beat * 0.6f, Midi(arp), Midi(arp), 0.07f, pluck, true);
        }
        for (int q = 0; q < 4; ++q) {
            float tq = t0 + q * beat;
            if (q % 2 == 0)
                Note(b, tq, 0.25f, 120.0f, 45.0f, 0.55f, kick, true);
            else
                NoiseBurst(
                    b, tq, 0.18f, 0.18f, 0.001f, 0.05f, 0.05f, [](float) { return 4000.0f; }, 700.0f,
                    uint32_t(100 + bar * 4 + q), true);
            NoiseBurst(
                b, tq + beat * 0.5f, 0.05f, 0.07f, 0.001f, 0.012f, 0.02f, [](float) { return 9000.0f; },
                5000.0f, uint32_t(200 + bar * 4 + q), true);
        }
    }
    Finish(b, -20.0f, false, true);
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
        {"diamond", Diamond},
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
