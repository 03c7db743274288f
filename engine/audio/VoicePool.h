// VoicePool: a fixed set of voices handed out for one-shot sounds. Acquire returns an idle voice,
// or, when all are busy, steals the one that was handed out longest ago.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Voice.h"

namespace engine {

class AudioDevice;

class VoicePool {
public:
    VoicePool(AudioDevice& device, int size);

    // Never null. The voice is stopped and its settings reset (volume 1, pitch 1, no loop, flat,
    // no group, start at 0); it keeps its last clip. The caller may use it until it is stolen.
    Voice& Acquire();
    int size() const { return static_cast<int>(voices_.size()); }
    int busyCount() const;
    void StopAll();

private:
    std::vector<std::unique_ptr<Voice>> voices_;
    std::vector<uint64_t> handedAt_;
    uint64_t clock_ = 0;
};

}  // namespace engine
