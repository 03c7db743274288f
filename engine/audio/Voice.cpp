// Voice state machine over a library source, or over a game-time playhead when silent.
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AlInternal.h"
#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Left-handed (+z forward) to the library's right-handed frame (-z forward).
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping a single axis is what changes the handedness: (1, 2, 3) becomes (1, 2, -3).
    out[2] = -v.z;
}
}  // namespace

Voice::Voice(AudioDevice& device) : device_(&device) { device.Attach(this); }

Voice::~Voice() {
    // The device pointer is null once Detached has run, so a voice may outlive its device. While
    // it is set, the library source is released before the voice leaves the device.
    if (device_) {
        ReleaseSource();
        device_->Detach(this);
    }
}

// False for a silent device, and on a real one until the first start has created a source.
bool Voice::live() const { return device_ && device_->isOpen() && device_->hasOpenAL() && source_ != 0; }

// Settings reach the source only while it sounds; StartNow sends them all anyway, so a stopped
// voice can be reconfigured without any calls into the library.
bool Voice::sounding() const { return live() && (state_ == State::Playing || state_ == State::Paused); }

// Setting the same clip again is a no-op, so a playing voice carries on. A different one drops the
// stored start frame, which counted frames of the old clip.
void Voice::clip(std::shared_ptr<AudioClipData> c) {
    if (c == clip_) return;
    Stop();
    clip_ = std::move(c);
    startFrame_ = 0;
}

void Voice::volume(float v) {
    // NaN has to be replaced before the clamp, which would let it through; it becomes silence.
    volume_ = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    if (sounding()) ApplyGain();
}

// The sign is stored, so the getter returns what was set; the absolute value is taken wherever the
// pitch is used. NaN keeps the previous pitch.
void Voice::pitch(float p) {
    if (std::isnan(p)) return;
    if (p < 0.0f && !warnedPitch_) {
        warnedPitch_ = true;
        char line[96];
        std::snprintf(line, sizeof line, "audio: negative pitch %g plays forward at %g (no reverse playback)",
                      p, -p);
        Log::Warning(line);
    }
    pitch_ = p;
    if (sounding()) alSourcef(source_, AL_PITCH, std::fabs(pitch_));
}

void Voice::loop(bool on) {
    loop_ = on;
    if (sounding()) alSourcei(source_, AL_LOOPING, on ? AL_TRUE : AL_FALSE);
}

void Voice::spatialBlend(float b) {
    spatialBlend_ = std::clamp(std::isnan(b) ? 0.0f : b, 0.0f, 1.0f);
    if (sounding()) ApplyPosition();
}

void Voice::position(const Vector3& p) {
    position_ = p;
    if (sounding()) ApplyPosition();
}

void Voice::outputGroup(int group) {
    outputGroup_ = group;
    if (sounding()) ApplyGain();
}

// May exceed 1: volume 0.5 in a group at 20 dB (gain 10) gives 5. Without a device the group
// counts as 1.
float Voice::effectiveGain() const {
    float group = device_ ? device_->mixer().GroupGain(outputGroup_) : 1.0f;
    return volume_ * group;
}

void Voice::ApplyGain() {
    if (!live()) return;
    float g = effectiveGain();
    // The library clamps AL_GAIN to AL_MAX_GAIN (1 by default); groups may boost up to +20 dB.
    alSourcef(source_, AL_MAX_GAIN, std::max(1.0f, g));
    alSourcef(source_, AL_GAIN, g);
}

void Voice::ApplyPosition() {
    if (!live()) return;
    ALfloat p[3];
    if (spatialBlend_ <= 0.0f) {
        // Listener-relative at the origin: centred and at full level whatever the listener does.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        return;
    }
    // With the listener at x = 0, the voice at x = 8 and a blend of 0.25, the sound is placed at x
    // = 2. Below a blend of 1 the result depends on where the listener is now, so it must be
    // computed again after the listener moves.
    Vector3 at = Vector3::LerpUnclamped(device_->listenerPosition(), position_, spatialBlend_);
    ToAl(at, p);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(source_, AL_POSITION, p);
}

void Voice::ApplySourceParams() {
    alSourcef(source_, AL_PITCH, std::fabs(pitch_));
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    ApplyGain();
    ApplyPosition();
}

bool Voice::EnsureSource() {
    if (source_ != 0) return true;
    if (!device_ || !device_->hasOpenAL()) return false;
    // Clears any older error, so the check below reports only on alGenSources.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: the device has no free source for another voice");
        return false;
    }
    source_ = id;
    boundBuffer_ = 0;
    return true;
}

// Frees the library source but keeps the clip and the settings. With source_ back at 0,
// EnsureSource can create a new one on a later start.
void Voice::ReleaseSource() {
    if (source_ != 0 && device_ && device_->hasOpenAL()) {
        ALuint id = source_;
        alSourceStop(id);
        alDeleteSources(1, &id);
    }
    source_ = 0;
    boundBuffer_ = 0;
    state_ = State::Stopped;
    playhead_ = 0.0;
}

// Makes no library calls and only forgets the device and its handles. The setters still store
// their values afterwards, and the start methods return without playing.
void Voice::Detached() {
    device_ = nullptr;
    source_ = 0;
    boundBuffer_ = 0;
    state_ = State::Stopped;
}

void Voice::Play() {
    // Stopping first makes a replay start over, since alSourcePlay on a paused source would resume
    // it. Stop leaves startFrame_ alone, so a position set beforehand still counts.
    Stop();
    StartNow(0.0);
}

void Voice::PlayDelayed(float seconds) {
    Stop();
    // The negated test sends NaN, as well as zero and negative delays, to an immediate start.
    if (!(seconds > 0.0f)) {
        StartNow(0.0);
        return;
    }
    if (!device_ || !device_->isOpen() || !clip_) return;
    state_ = State::Waiting;
    delayLeft_ = seconds;
}

void Voice::StartNow(double lateSeconds) {
    int frameStart = startFrame_;
    // Taken before the checks, so the stored frame is used up even when nothing can start.
    startFrame_ = 0;
    if (!device_ || !device_->isOpen() || !clip_) return;
    const AudioClipData& c = *clip_;
    // Seconds of clip, with lateness scaled by pitch: frame 22050 at 44100 Hz, 0.1 s late at pitch
    // 2, gives 0.5 + 0.2 = 0.7 s.
    double startSec = static_cast<double>(frameStart) / c.frequency() + lateSeconds * std::fabs(pitch_);
    double len = c.length();
    if (startSec >= len) {
        if (!loop_ || len <= 0.0) return;  // the whole clip went by during the overshoot
        startSec = std::fmod(startSec, len);
    }
    // A silent device needs no source or buffer; Tick moves this playhead from here on.
    if (!device_->hasOpenAL()) {
        playhead_ = startSec;
        state_ = State::Playing;
        return;
    }
    if (!EnsureSource()) return;
    unsigned int buffer = clip_->deviceBuffer();
    if (buffer == 0) return;
    // Replaying the same clip skips the rebind. OpenAL refuses to change the buffer of a playing
    // or paused source, so the voice must have been stopped before this point.
    if (buffer != boundBuffer_) {
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
        boundBuffer_ = buffer;
    }
    ApplySourceParams();
    // Rounds to the nearest frame, then caps at the last one, since rounding near the end could
    // give an offset equal to the length.
    int frame = std::min(static_cast<int>(startSec * c.frequency() + 0.5), std::max(0, c.samples() - 1));
#ifdef __EMSCRIPTEN__
    // The browser's OpenAL cannot seek a source that played to its end (it runs past the end of
    // the buffer queue) and drops an offset set while stopped: start again from the initial state.
    alSourceRewind(source_);
#endif
    // An offset set on a stopped source takes effect when it starts, frame-exact.
    alSourcei(source_, AL_SAMPLE_OFFSET, frame);
    alSourcePlay(source_);
    state_ = State::Playing;
}

// Also cancels a pending delay. The clip, source, bound buffer and startFrame_ stay for the next
// play.
void Voice::Stop() {
    if (state_ != State::Stopped && live()) alSourceStop(source_);
    state_ = State::Stopped;
    playhead_ = 0.0;
    delayLeft_ = 0.0;
}

void Voice::Pause() {
    // A source that has already ended must be noticed first; otherwise it would be marked Paused
    // and UnPause would play it again.
    RefreshState();
    if (state_ == State::Playing) {
        if (live()) alSourcePause(source_);
        state_ = State::Paused;
    } else if (state_ == State::Waiting) {
        // Tick does not count down in this state, so the remaining delay is frozen until UnPause.
        state_ = State::PausedWaiting;
    }
}

void Voice::UnPause() {
    if (state_ == State::Paused) {
        if (live()) alSourcePlay(source_);
        state_ = State::Playing;
    } else if (state_ == State::PausedWaiting) {
        state_ = State::Waiting;
    }
}

void Voice::RefreshState() const {
    // A real source ends by itself; notice it lazily.
    if (state_ == State::Playing && live()) {
        // Starts as stopped, so a query that writes nothing counts as the end of the sound.
        ALint st = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &st);
        if (st == AL_STOPPED || st == AL_INITIAL) state_ = State::Stopped;
    }
}

bool Voice::isPlaying() const {
    RefreshState();
    return state_ != State::Stopped;
}

// While stopped or waiting this is the frame the next start will use. On a silent device it comes
// from the playhead: 1.5 s at 44100 Hz is frame 66150.
int Voice::timeSamples() const {
    RefreshState();
    if (state_ == State::Playing || state_ == State::Paused) {
        if (live()) {
            ALint off = 0;
            alGetSourcei(source_, AL_SAMPLE_OFFSET, &off);
            return off;
        }
        if (clip_) return static_cast<int>(playhead_ * clip_->frequency());
    }
    return startFrame_;
}

void Voice::timeSamples(int frame) {
    // Without a clip the limit is 0 and every request becomes frame 0, so set the clip before the
    // position.
    int limit = clip_ ? std::max(0, clip_->samples() - 1) : 0;
    frame = std::clamp(frame, 0, limit);
    RefreshState();
    if ((state_ == State::Playing || state_ == State::Paused) && clip_) {
        if (live())
            alSourcei(source_, AL_SAMPLE_OFFSET, frame);
        else
            playhead_ = static_cast<double>(frame) / clip_->frequency();
        return;
    }
    // Also reached while a delay runs; StartNow reads the value when the delay ends.
    startFrame_ = frame;
}

float Voice::time() const {
    if (!clip_) return 0.0f;
    RefreshState();
    // Returns the silent playhead directly, without rounding it to whole frames.
    if ((state_ == State::Playing || state_ == State::Paused) && !live())
        return static_cast<float>(playhead_);
    return static_cast<float>(timeSamples()) / clip_->frequency();
}

void Voice::time(float seconds) {
    if (!clip_ || std::isnan(seconds)) return;
    timeSamples(static_cast<int>(std::lround(seconds * clip_->frequency())));
}

// On a real device only the delay branch has work to do, as the library advances its own playhead.
void Voice::Tick(float dt) {
    if (state_ == State::Playing && device_ && !device_->hasOpenAL() && clip_) {
        playhead_ += static_cast<double>(dt) * std::fabs(pitch_);
        double len = clip_->length();
        if (playhead_ >= len) {
            if (loop_ && len > 0.0)
                playhead_ = std::fmod(playhead_, len);
            else
                Stop();
        }
    } else if (state_ == State::Waiting) {
        delayLeft_ -= dt;
        // The small tolerance absorbs rounding left by repeated subtraction. With -0.012 s left,
        // the voice starts 0.012 s late and StartNow skips that much, scaled by pitch.
        if (delayLeft_ <= 1e-9) StartNow(-std::min(0.0, delayLeft_));
    }
}

}  // namespace engine
