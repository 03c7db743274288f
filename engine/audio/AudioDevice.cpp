// Opening the output (default, null, silent or loopback) and the per-frame voice update.
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AlInternal.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif
#include "engine/audio/AudioClipData.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

AudioDevice* gCurrent = nullptr;
uint64_t gGeneration = 0;
// The library picks its backends once, on the first call into it; environment set later is ignored.
bool gLibraryTouched = false;

// True when a sound server or a sound card is visible. Without one, the default device would
// only fail after printing pages of driver errors.
bool SoundOutputVisible() {
#ifdef __EMSCRIPTEN__
    return true;  // a page always has Web Audio
#endif
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(run) / "pulse" / "native", ec)) return true;
        if (std::filesystem::exists(std::filesystem::path(run) / "pipewire-0", ec)) return true;
    }
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

// Runs before the first call into the library, whatever the mode, since that call fixes the
// backend for the rest of the process. Returns true when no output is there to open (the library is
// then pointed at its null output, so that it never probes the sound drivers).
bool PrepareLibrary(bool libraryLog) {
    static bool choseNull = false;
    if (gLibraryTouched) return choseNull;
    gLibraryTouched = true;
    if (!libraryLog) setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!std::getenv("ALSOFT_DRIVERS") && !SoundOutputVisible()) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        choseNull = true;
    }
    return choseNull;
}

}  // namespace

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() {
    Close();
    for (Voice* v : voices_) v->Detached();
}

AudioDevice* AudioDevice::Current() { return gCurrent; }

bool AudioDevice::hasOpenAL() const {
    return backend_ == AudioBackend::Default || backend_ == AudioBackend::Null ||
           backend_ == AudioBackend::Loopback;
}

bool AudioDevice::Open(AudioDeviceMode mode, bool libraryLog) {
    if (isOpen()) Close();
    if (gCurrent) {
        Log::Error("audio: another audio device is already open");
        return false;
    }
    mode_ = mode;
    generation_ = ++gGeneration;
    gCurrent = this;
    bool ok = true;
    switch (mode) {
        case AudioDeviceMode::Silent:
            backend_ = AudioBackend::Silent;
            sampleRate_ = kLoopbackRate;
            break;
        case AudioDeviceMode::Loopback:
            PrepareLibrary(libraryLog);
            ok = OpenLoopback();
            break;
        case AudioDeviceMode::Auto: {
            // With no sound hardware nobody hears the mix: voices keep game time instead, rather
            // than the library mixing into its null output (its 256 preallocated voices are 8 MB,
            // and its mixer thread runs all the while).
            if (PrepareLibrary(libraryLog)) {
                backend_ = AudioBackend::Silent;
                sampleRate_ = kLoopbackRate;
                Log::Info("audio: no sound output found; running silent");
            } else if (OpenOutput()) {
                if (backend_ == AudioBackend::Null)
                    Log::Info("audio: no sound output found; using the null output");
            } else {
                backend_ = AudioBackend::Silent;
                sampleRate_ = kLoopbackRate;
                Log::Warning("audio: cannot open the default output device; running silent");
            }
            break;
        }
    }
    if (!ok) {
        gCurrent = nullptr;
        backend_ = AudioBackend::Closed;
        return false;
    }
    appliedMixerVersion_ = mixer_.version();
    if (hasOpenAL()) ApplyListener();
    return true;
}

#ifdef __EMSCRIPTEN__
// Browsers start a page's audio suspended until the user touches it: resume at the first touch,
// click or key (in the event's own handler, where the browser allows it).
EM_BOOL ResumeAudio(int, const void*, void*) {
    EM_ASM({
        if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state !== 'running')
            AL.currentCtx.audioCtx.resume();
    });
    return EM_FALSE;
}

void ResumeAudioAtFirstTouch() {
    auto touch = [](int t, const EmscriptenTouchEvent* e, void* d) { return ResumeAudio(t, e, d); };
    auto mouse = [](int t, const EmscriptenMouseEvent* e, void* d) { return ResumeAudio(t, e, d); };
    auto key = [](int t, const EmscriptenKeyboardEvent* e, void* d) { return ResumeAudio(t, e, d); };
    emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, touch);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, mouse);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, key);
}
#endif

bool AudioDevice::OpenOutput() {
#ifdef __EMSCRIPTEN__
    ResumeAudioAtFirstTouch();
#endif
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return false;
#ifdef __EMSCRIPTEN__
    const ALCint* attrs = nullptr;
#else
    // No auxiliary sends: nothing here uses effects, and each of the 256 voices the library
    // preallocates carries state for every send (0.8 MB for the default two).
    const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    alcDevice_ = dev;
    alcContext_ = ctx;
#ifdef __EMSCRIPTEN__
    // The page can tell whether sound has started (Module.audioContext.state).
    EM_ASM({ if (typeof AL !== 'undefined' && AL.currentCtx) Module.audioContext = AL.currentCtx.audioCtx; });
#endif
    ALCint rate = 0;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &rate);
    sampleRate_ = rate > 0 ? rate : kLoopbackRate;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    bool isNull = name && std::string(name) == "No Output";
    backend_ = isNull ? AudioBackend::Null : AudioBackend::Default;
    return true;
}

bool AudioDevice::OpenLoopback() {
#ifdef __EMSCRIPTEN__
    Log::Error("audio: the loopback device is unavailable in a browser");
    return false;
#else
    ALCdevice* dev = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!dev) {
        Log::Error("audio: the loopback device is unavailable");
        return false;
    }
    if (!alcIsRenderFormatSupportedSOFT(dev, kLoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(dev);
        Log::Error("audio: the loopback device cannot render float stereo at 48 kHz");
        return false;
    }
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            kLoopbackRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            ALC_MAX_AUXILIARY_SENDS,
                            0,
                            0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        Log::Error("audio: cannot create the loopback context");
        return false;
    }
    alcDevice_ = dev;
    alcContext_ = ctx;
    sampleRate_ = kLoopbackRate;
    backend_ = AudioBackend::Loopback;
    return true;
#endif
}

void AudioDevice::Close() {
    if (!isOpen()) return;
    for (Voice* v : voices_) v->ReleaseSource();
    std::vector<AudioClipData*> clips;
    clips.swap(clips_);
    for (AudioClipData* c : clips) c->ReleaseDeviceBuffer();
    if (alcContext_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(alcContext_));
    }
    if (alcDevice_) alcCloseDevice(static_cast<ALCdevice*>(alcDevice_));
    alcContext_ = nullptr;
    alcDevice_ = nullptr;
    backend_ = AudioBackend::Closed;
    sampleRate_ = 0;
    if (gCurrent == this) gCurrent = nullptr;
}

void AudioDevice::Update(float dt) {
    if (!isOpen()) return;
    if (!(dt >= 0.0f)) dt = 0.0f;
    for (size_t i = 0; i < voices_.size(); ++i) voices_[i]->Tick(dt);
    if (!hasOpenAL()) return;
    if (mixer_.version() != appliedMixerVersion_) {
        appliedMixerVersion_ = mixer_.version();
        for (Voice* v : voices_)
            if (v->sounding()) v->ApplyGain();
    }
    if (listenerDirty_) {
        listenerDirty_ = false;
        ApplyListener();
        // Partly spatial voices sit between the listener and their position: they move with it.
        for (Voice* v : voices_)
            if (v->spatialBlend() > 0.0f && v->spatialBlend() < 1.0f && v->sounding()) v->ApplyPosition();
    }
}

std::vector<float> AudioDevice::RenderLoopback(int frames) {
    if (backend_ != AudioBackend::Loopback || frames <= 0) return {};
    std::vector<float> out(static_cast<size_t>(frames) * 2);
#ifndef __EMSCRIPTEN__
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(alcDevice_), out.data(), frames);
#endif
    return out;
}

void AudioDevice::SetListener(const Vector3& position, const Quaternion& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    listenerDirty_ = true;
    // Applied at once too, so a pose set before a Play is heard by that play.
    if (hasOpenAL()) {
        ApplyListener();
        listenerDirty_ = false;
        for (Voice* v : voices_)
            if (v->spatialBlend() > 0.0f && v->spatialBlend() < 1.0f && v->sounding()) v->ApplyPosition();
    }
}

void AudioDevice::ApplyListener() {
    Vector3 f = listenerRotation_ * Vector3::forward();
    Vector3 u = listenerRotation_ * Vector3::up();
    // Mirror z: the library's frame is right-handed with -z forward.
    ALfloat orient[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, listenerPosition_.x, listenerPosition_.y, -listenerPosition_.z);
    alListenerfv(AL_ORIENTATION, orient);
}

void AudioDevice::Attach(Voice* v) { voices_.push_back(v); }

void AudioDevice::Detach(Voice* v) {
    auto it = std::find(voices_.begin(), voices_.end(), v);
    if (it != voices_.end()) {
        *it = voices_.back();
        voices_.pop_back();
    }
}

void AudioDevice::RememberClip(AudioClipData* c) {
    if (std::find(clips_.begin(), clips_.end(), c) == clips_.end()) clips_.push_back(c);
}

void AudioDevice::ForgetClip(AudioClipData* c) {
    auto it = std::find(clips_.begin(), clips_.end(), c);
    if (it != clips_.end()) {
        *it = clips_.back();
        clips_.pop_back();
    }
}

}  // namespace engine
