// Builds WAV files in memory for the loader tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// tag 1 = PCM, 3 = float; `extensible` wraps the tag in a WAVE_FORMAT_EXTENSIBLE header.
inline std::vector<uint8_t> WavBytes(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                     const std::vector<uint8_t>& payload, bool extensible = false) {
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag4 = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    uint32_t fmtLen = extensible ? 40 : 16;
    tag4("RIFF");
    u32(4 + 8 + fmtLen + 8 + static_cast<uint32_t>(payload.size()));
    tag4("WAVE");
    tag4("fmt ");
    u32(fmtLen);
    u16(extensible ? 0xFFFE : tag);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(channels * bits / 8);
    u16(bits);
    if (extensible) {
        u16(22);
        u16(bits);
        u32(channels == 1 ? 0x4 : 0x3);
        u16(tag);  // first two bytes of the sub-format GUID
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
    }
    tag4("LIST");  // an unrelated chunk the loader must skip (odd size: padded)
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    tag4("data");
    u32(static_cast<uint32_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    // Fix the RIFF size for the extra chunk.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace audiotest
