// The run: set-up, the first scene, the frame loop, the stop conditions and the report.
#include "app/GameApp.h"

#include <unistd.h>  // access

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>  // malloc_trim
#endif
#ifndef __EMSCRIPTEN__
#include <future>  // the page runs one thread: no helper there
#endif

#include "app/AutoplayBot.h"
#include "app/DevOverlay.h"
#include "app/GameSetup.h"
#include "app/InputRecording.h"
#include "app/RunReport.h"
#include "app/Report.h"
#include "demo/DemoTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StartupClock.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/OutputFile.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/TextSafety.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FramePacer.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Input.h"
#include "engine/render/InputSystem.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/Analytics.h"
#include "engine/services/Localization.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SimulatedDevice.h"
#include "engine/ui/UISystem.h"
#include "game/DataManager.h"
#include "game/GamePause.h"
#include "ui/UISafeArea.h"
#include "ui/UIStartMenu.h"

#ifndef CUFF_ASSET_DIR
#define CUFF_ASSET_DIR "assets"
#endif

using namespace engine;

namespace cuff {

void RegisterAllTypes() {
    RegisterGameAndEngineTypes();
    RegisterDemoTypes();
}

std::filesystem::path AssetRoot(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("CUFFCHASE_ASSETS"); env && *env) return env;
    return CUFF_ASSET_DIR;
}

namespace {

int LoadError(const std::string& message) {
    std::fprintf(stderr, "cuffchase: %s\n", PrintableText(message).c_str());
    return 3;
}

// What draws the game: a window with its context, an offscreen context, or nothing (headless).
struct Display {
    std::unique_ptr<Window> window;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
};

// A portrait game: a window wider than 3:4 shows a 3:4 frame between bars rather than a landscape
// view, and the screen's canvas (Expand) always holds its whole reference layout.
constexpr float kMaxAspect = 3.0f / 4.0f;

// Where what a run can rebuild is kept between runs (baked navigation meshes):
// $XDG_CACHE_HOME/cuffchase, else ~/.cache/cuffchase; none without either.
std::filesystem::path CacheRoot() {
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return std::filesystem::path(x) / "cuffchase";
    if (const char* h = std::getenv("HOME"); h && *h == '/') return std::filesystem::path(h) / ".cache" / "cuffchase";
    return {};
}

// The width of the frame a window of the asked size shows (Renderer::FrameRect): no wider than
// portrait allows.
int ExpectedFrameWidth(const Options& o) {
    if (float(o.width) <= float(o.height) * kMaxAspect) return o.width;
    return std::max(1, int(std::lround(float(o.height) * kMaxAspect)));
}

// Why `dir` cannot hold the save store and the analytics log (made when missing), or "".
std::string DataDirProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) return "is not a folder";
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot be created (" + ec.message() + ")";
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return std::string("cannot be written (") + std::strerror(errno) + ")";
    return {};
}

bool HasDisplayServer() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* e = std::getenv(v); e && *e) return true;
    return false;
}

// A window when there is a display; without one, an offscreen EGL context only when a screenshot
// is wanted (nothing would be seen otherwise). Falls back to headless with one log line.
Display OpenDisplay(const Options& o) {
    Display d;
    std::string error;
    if (HasDisplayServer()) {
        WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        d.window = Window::Create(wo, &error);
        if (d.window) d.context = GraphicsContext::CreateForWindow(*d.window, &error);
        if (!d.context) {
            Log::Warning("cuffchase: no window (" + error + ")");
            d.window.reset();
        }
    }
    if (!d.context && !o.screenshot.empty()) {
        // An offscreen frame is the shape a window would show: no wider than portrait allows.
        int w = std::min(o.width, std::max(1, int(std::lround(o.height * kMaxAspect))));
        d.context = GraphicsContext::CreateOffscreen(w, o.height, &error);
        if (!d.context) Log::Warning("cuffchase: no offscreen GL context (" + error + ")");
    }
    if (d.context) {
        d.renderer = Renderer::Create(*d.context, &error);
        StartupClock::Mark("renderer");
        if (!d.renderer) Log::Warning("cuffchase: no renderer (" + error + ")");
        else d.renderer->SetMaxAspect(kMaxAspect);
    }
    if (!d.renderer) {
        d.context.reset();
        d.window.reset();
        Log::Info("cuffchase: no display; running headless");
    }
    return d;
}

}  // namespace

// Everything a run holds from its start to its end, in the order it is made (and so unmade).
struct GameRun::State {
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    Options o;
    InputRecording replay, record;
    bool replaying = false, recording = false;
    const SimulatedDevice* device = nullptr;
    Display display;
    uint32_t seed = 0;
    std::filesystem::path root;
    World world;
    bool quit = false;
    AutoplayBot* bot = nullptr;
    InputRecorder* recorder = nullptr;
    UISystem* ui = nullptr;
    std::unique_ptr<DevOverlay> dev;
    std::string sceneName;
    float dt = 1.0f / 60.0f;
    long frames = 0;
    long frameLimit = -1;
    FramePacer pacer{60.0f};
    double successAt = -1;
    int exitCode = 0;
};

GameRun::GameRun() = default;
GameRun::~GameRun() = default;
int GameRun::ExitCode() const { return s ? s->exitCode : 0; }
double GameRun::GameSeconds() const { return s ? s->world.time().time : 0.0; }

int RunGame(const Options& options) {
    GameRun run;
    if (!run.Start(options)) return run.ExitCode();
    while (run.Frame()) {
    }
    return run.Finish();
}

bool GameRun::Start(const Options& given) {
    s = std::make_unique<State>();
    State& st = *s;
    auto stop = [&st](int code) {
        st.exitCode = code;
        return false;
    };
    Options& o = st.o;
    o = given;
    if (!o.startupTimes.empty()) StartupClock::Enable();
    // A replay plays the recorded run: its seed and scene, and the bot only as an onlooker.
    InputRecording& replay = st.replay;
    st.replaying = !o.replay.empty();
    st.recording = !o.record.empty();
    const bool replaying = st.replaying, recording = st.recording;
    if (replaying) {
        std::string error;
        if (!InputRecording::Load(o.replay, replay, error)) return stop(LoadError(error));
        if (o.seed && *o.seed != replay.seed) {
            std::fprintf(stderr, "cuffchase: --seed %u differs from the seed %u of %s\n", *o.seed, replay.seed,
                         PrintableText(o.replay).c_str());
            return stop(2);
        }
        if (!o.scene.empty() && o.scene != replay.scene) {
            // The recording's names are outside text: escaped, so the message stays one line.
            std::fprintf(stderr, "cuffchase: --scene %s differs from the scene %s of %s\n",
                         PrintableText(o.scene).c_str(), PrintableText(replay.scene).c_str(),
                         PrintableText(o.replay).c_str());
            return stop(2);
        }
        if (replay.build != BuildId())
            Log::Warning(PrintableText("cuffchase: " + o.replay + " was recorded by build " + replay.build +
                                       ", this is " + BuildId() + "; the run may differ"));
        o.seed = replay.seed;
        o.scene = replay.scene;
        o.autoplay = replay.autoplay;
    }
    // Found out before the run, not after it: a recording that cannot be written is lost play.
    if (recording) {
        std::string error;
        if (!InputRecording::CanWrite(o.record, error)) {
            std::fprintf(stderr, "cuffchase: --record %s\n", PrintableText(error).c_str());
            return stop(2);
        }
    }
    // --headless never makes a GL context, so it has no picture to write.
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(
            stderr,
            "cuffchase: --screenshot needs a picture, and --headless draws none; leave out --headless\n");
        return stop(2);
    }
    // The other outputs and the data folder are found out before the run too: a run whose report,
    // picture or progress cannot be kept is not worth playing.
    for (const auto& [flag, target] : {std::pair<const char*, const std::string&>{"--report", o.report},
                                       {"--startup-times", o.startupTimes},
                                       {"--screenshot", o.screenshot}}) {
        std::string problem;
        if (target.empty() || target == "-" || CanWriteFile(target, problem)) continue;
        std::fprintf(stderr, "cuffchase: %s %s: cannot be written (%s)\n", flag,
                     PrintableText(target).c_str(), problem.c_str());
        return stop(2);
    }
    if (!o.dataDir.empty()) {
        if (std::string problem = DataDirProblem(o.dataDir); !problem.empty()) {
            std::fprintf(stderr, "cuffchase: --data-dir %s: %s\n", PrintableText(o.dataDir).c_str(),
                         problem.c_str());
            return stop(2);
        }
    }
    Application::isDevelopment = o.dev;
    // A simulated phone: its safe area, cut-out and corners, and (unless --size says otherwise) its
    // shape at the default window height.
    const SimulatedDevice* device = st.device = o.dev ? FindSimulatedDevice(o.simDevice) : nullptr;
    Screen::SimulateDevice(device);
    UISafeArea::Sim = device ? UISafeArea::SimByName(device->name) : SimDevice::None;
    if (device && !o.sizeGiven) o.width = int(std::lround(float(o.height) * float(device->width) / float(device->height)));
    Display& display = st.display;
    // A window's creation (the X connection, the GL driver, the context, the renderer's programs)
    // takes about as long as the scene's load, and neither needs the other: the load touches no
    // GL. So the display opens on a helper thread while this one loads, on the expectation that
    // it succeeds (the screen's size and the audio output follow from that), and is joined before
    // the first frame. Development mode keeps the plain order: its overlay is built on the world.
#ifndef __EMSCRIPTEN__
    std::future<Display> opening;
    const bool overlap = !o.headless && !o.dev && HasDisplayServer();
    if (overlap)
        opening = std::async(std::launch::async, [&o] {
            Display d = OpenDisplay(o);
            if (d.context) d.context->ReleaseCurrent();
            Window::EndThread();
            return d;
        });
#else
    const bool overlap = false;
#endif
    if (!overlap && !o.headless) display = OpenDisplay(o);
    const bool expectWindow = overlap || display.window;
    Input::Reset();

    st.seed =
        o.seed ? *o.seed : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::InitState(st.seed);

    std::filesystem::path dataDir =
        o.dataDir.empty() ? SaveStore::DefaultDataDir() : std::filesystem::path(o.dataDir);
    // A recording that carries the save its run started from replays against that, held in memory:
    // the same purchases and settings, and the player's own save is left as it is.
    if (replaying && replay.save)
        SaveStore::SetDefault(SaveStore::FromText(*replay.save));
    else
        SaveStore::SetDefault(dataDir);
    if (recording) st.record.save = InputRecording::SaveText(SaveStore::Default());
    Analytics::Instance().Initialize(dataDir);
    if (std::filesystem::path cache = CacheRoot(); !cache.empty()) NavMeshData::SetCacheDirectory(cache / "navmesh");

    // Levels start with this quality rather than the saved one (the options page can change it).
    DataManager::runQuality = EnumValue<QualityLevelType>(o.quality);
    RegisterAllTypes();
    StartupClock::Mark("types");
    std::filesystem::path& root = st.root;
    root = AssetRoot(o);
    Resources::SetAssetRoot(root);
    // The terms the screen's texts are looked up by; a broken table is a data error.
    if (std::filesystem::path terms = root / "localization.json"; std::filesystem::exists(terms)) {
        if (!Localization::Instance().LoadFile(terms)) return stop(3);
    }

    World& world = st.world;
    GamePause::Reset();  // a new run is neither hidden nor paused
    world.timePhases(o.dev);
    if (overlap)
        Screen::SetSize(ExpectedFrameWidth(o), o.height);
    else if (display.renderer)
        Screen::SetSize(display.renderer->Width(), display.renderer->Height());
    else
        Screen::SetSize(o.width, o.height);
    if (expectWindow) {
        // Reads the display when it polls: an overlapped one is joined by then.
        bool* quit = &st.quit;
        // A recording of the UI's events plays them; the window's clicks and keys would only add others.
        const bool uiReplayed = replaying && replay.save;
        world.AddSystem(std::make_unique<InputSystem>([&display, quit, &world, replaying, uiReplayed] {
            Window* window = display.window.get();
            Renderer* renderer = display.renderer.get();
            if (!window || !renderer) return;
            const WindowEvents& ev = window->PollEvents();
            // The game's screen is the frame, which may sit between bars in a wide window.
            Rect frame = renderer->FrameRect();
            Screen::SetSize(int(frame.width), int(frame.height));
            UISystem& ui = UISystem::Of(world);
            // A replay owns the pointer's held state; the window still moves it, and clicks the UI
            // when the recording has no UI events of its own.
            const Vector2 pointer = ev.pointerPosition - Vector2{frame.x, frame.y};
            if (uiReplayed)
                Input::SetPointer(Input::pointerHeld(), pointer);
            else
                ui.FeedPointer(pointer, ev.pointerHeld, ev.pointerDown, ev.pointerUp, !replaying);
            for (Key k : ev.keysPressed) {
                Input::SetKey(k, true);
                if (k == Key::F11)
                    window->SetFullscreen(!window->IsFullscreen());
                else if (!uiReplayed)
                    ui.KeyPressed(k);
            }
            for (Key k : ev.keysReleased) Input::SetKey(k, false);
            // Keys let go while the window was away never send their release.
            if (ev.hidden)
                for (int k = 0; k < kKeyCount; ++k) Input::SetKey(static_cast<Key>(k), false);
            Input::AddPointerMotion(ev.pointerMotion);
            if (ev.quitRequested) *quit = true;
        }));
    } else {
        world.AddSystem(std::make_unique<InputSystem>());
    }
    // Each system runs at its slot of the frame's schedule (engine/core/World.h).
    InstallGameSystems(world, expectWindow ? AudioDeviceMode::Auto : AudioDeviceMode::Silent);
    StartupClock::Mark("systems");
    SocialSdk::Instance().SetFailInitialization(o.socialSdk == "fail");
    st.bot = o.autoplay ? world.AddSystem(std::make_unique<AutoplayBot>(!replaying)) : nullptr;
    if (replaying) world.AddSystem(std::make_unique<InputReplayer>(replay, o.replay));
    st.recorder = recording ? world.AddSystem(std::make_unique<InputRecorder>(st.record)) : nullptr;
    UISystem& ui = *(st.ui = &UISystem::Of(world));
    if (st.recorder) st.recorder->Watch(ui);
    std::unique_ptr<DevOverlay>& dev = st.dev;
    auto attachDisplay = [&] {
        Application::isHeadless = !display.renderer;
        if (!display.renderer) return;
        if (Window* window = display.window.get())
            window->SetVisibilityCallback([](bool shown) { SocialSdk::Instance().NotifyVisibility(shown); });
        RenderSystem::Get().Attach(display.renderer.get());
        if (o.dev) dev = std::make_unique<DevOverlay>(world);
        RenderSystem::Get().AddOverlay(
            [&ui, &dev](Renderer& r) {
                auto t0 = std::chrono::steady_clock::now();
                // Labels in the scene are placed through the camera the scene is seen by.
                if (Camera* cam = Camera::main())
                    ui.SetWorldCamera(cam->worldToCameraMatrix(), cam->projectionMatrix());
                else
                    ui.ClearWorldCamera();
                ui.Draw(r);
                if (dev) dev->SetUiSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            },
            100);
        ui.drawn(true);
        if (dev) RenderSystem::Get().AddOverlay([&dev](Renderer& r) { dev->Draw(r); }, 150);
        // What the simulated phone's glass hides, over everything.
        if (device) RenderSystem::Get().AddOverlay([device](Renderer& r) { DrawSimulatedDevice(*device, r); }, 200);
    };
    if (overlap)
        ui.drawn(true);  // as it will be once the display is joined
    else
        attachDisplay();
    std::string& sceneName = st.sceneName;
    try {
        BuildList list = BuildList::Load(root);
        InstallSceneLoader(world, list);
        std::string error;
        bool isFile = o.scene.size() > 5 && o.scene.compare(o.scene.size() - 5, 5, ".json") == 0;
        if (isFile) {
            world.BeginBatch();
            try {
                LoadSceneFile(world, o.scene);
            } catch (...) {
                world.EndBatch();
                throw;
            }
            world.EndBatch();
            world.RunPendingStarts();
            sceneName = std::filesystem::path(o.scene).stem().string();
            world.activeSceneName(sceneName);
        } else {
            int index = o.scene.empty() ? 0 : list.IndexOf(o.scene);
            if (index < 0) return stop(LoadError("build.json: no scene named \"" + o.scene + "\""));
            if (!world.LoadSceneNow(index, error)) return stop(LoadError(error));
            sceneName = world.activeSceneName();
        }
    } catch (const engine::LoadError& e) {
        return stop(LoadError(e.what()));
    }
    if (!world.loadError().empty()) return stop(LoadError(world.loadError()));

    StartupClock::Mark("scene");
    if (overlap) {
        // The first frame's font needs no GL context: read it while the display may still be opening
        // (should it fail, the renderer tries again when text is drawn and reports why).
        std::unique_ptr<Font> font = Font::LoadDefault(nullptr);
#ifndef __EMSCRIPTEN__
        display = opening.get();
#endif
        StartupClock::Mark("display_joined");
        if (display.context) display.context->MakeCurrent();
        if (display.renderer) {
            if (font) display.renderer->SetFont(std::move(font));
            Screen::SetSize(display.renderer->Width(), display.renderer->Height());
        } else {
            // The same fall-back as without the overlap: no drawing at all (reported by OpenDisplay).
            Screen::SetSize(o.width, o.height);
            ui.drawn(false);
        }
        attachDisplay();
    }
    // No window and no offscreen context either: the picture asked for could never be written.
    if (!o.screenshot.empty() && !display.renderer) {
        std::fprintf(
            stderr, "cuffchase: --screenshot %s: nothing to draw with (no window, no offscreen GL context)\n",
            PrintableText(o.screenshot).c_str());
        return stop(1);
    }
    const float frameRate =
        Application::targetFrameRate > 0 ? static_cast<float>(Application::targetFrameRate) : 60.0f;
    st.dt = 1.0f / frameRate;
    bool noLimit = o.frames < 0 && o.seconds < 0 && !o.untilSuccess;
    // Without a stop of its own a replay ends where the recording did.
    st.frameLimit = o.frames;
    if (replaying && noLimit) {
        st.frameLimit = replay.Frames();
        noLimit = false;
    }
    if (noLimit) Log::Info("cuffchase: running until stopped (use --frames, --seconds or --until-success)");
    st.pacer = FramePacer(frameRate);
    return true;
}

bool GameRun::Frame() {
    State& st = *s;
    const Options& o = st.o;
    World& world = st.world;
    if (st.quit) return false;
    if (st.frameLimit >= 0 && st.frames >= st.frameLimit) return false;
    if (o.seconds >= 0 && world.time().time >= o.seconds - 1e-6) return false;
    if (st.display.window) {
        // A window runs on real time, paced to the frame rate the level asks for.
        float fps = Application::targetFrameRate > 0 ? float(Application::targetFrameRate) : 0.0f;
        if (fps != st.pacer.TargetFps()) st.pacer.SetTargetFps(fps);
        float real = st.pacer.WaitForNextFrame();
        // A replay is fed the recorded frame times; the window keeps its own pace.
        float frameDt = st.replaying ? st.replay.FrameDt(st.frames, real) : real;
        if (st.recording) st.record.AddFrame(frameDt);
        world.Frame(frameDt);
    } else {
        float frameDt = st.replaying ? st.replay.FrameDt(st.frames, st.dt) : st.dt;
        if (st.recording) st.record.AddFrame(frameDt);
        world.Frame(frameDt);
    }
    SocialSdk::Instance().Update();
    if (++st.frames == 1) {
        StartupClock::Mark("first_frame");
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
        // The load freed its documents and working copies, many in its helper threads' own heaps,
        // where they would stay resident for the whole run: with a GL context the heap keeps what is
        // freed (see GraphicsContext). Handing the free pages back costs a few ms: once the first
        // frame is up, not before.
        if (st.display.context) malloc_trim(0);
#endif
    }
    if (o.untilSuccess && SuccessPageOpen()) {
        // A picture of the end shows the page after its slide-in, not the first frame of it.
        if (o.screenshot.empty() || (st.successAt >= 0 && world.time().unscaledTime - st.successAt >= 1.5))
            return false;
        if (st.successAt < 0) st.successAt = world.time().unscaledTime;
    }
    if (!world.loadError().empty()) {
        st.exitCode = LoadError(world.loadError());
        st.quit = true;
        return false;
    }
    // A scene without a finale never succeeds: without a window nothing would end the run.
    if (!st.display.window && o.untilSuccess && st.frameLimit < 0 && o.seconds < 0 && !RunCanSucceed()) {
        Log::Warning(
            PrintableText("cuffchase: --until-success: the scene \"" + world.activeSceneName() +
                          "\" has no finale, so it never succeeds; stopping (use --frames or --seconds)"));
        return false;
    }
    // Nothing here can give the level its first hold: game time and success would never come.
    if (!st.display.window && !o.autoplay && !st.replaying && st.frameLimit < 0 && (o.seconds >= 0 || o.untilSuccess))
        if (UIStartMenu* menu = UIStartMenu::instance.get(); menu && menu->Waiting()) {
            Log::Warning("cuffchase: the level waits on its menu for a first hold, and without a window, "
                         "--autoplay or --replay nothing holds; stopping");
            return false;
        }
    return true;
}

int GameRun::Finish() {
    State& st = *s;
    if (st.exitCode != 0) return st.exitCode;
    const Options& o = st.o;
    World& world = st.world;
    if (st.display.renderer && !o.screenshot.empty()) {
        std::string error;
        if (RenderSystem::Get().framesRendered() == 0) world.Frame(st.dt);  // something to show
        if (!st.display.renderer->Screenshot(o.screenshot, &error)) {
            std::fprintf(stderr, "cuffchase: %s\n", PrintableText(error).c_str());
            return st.exitCode = 1;
        }
    }

    if (st.recording) {
        InputRecording& record = st.record;
        st.recorder->Finish();
        record.build = BuildId();
        record.scene = o.scene.empty() ? st.sceneName : o.scene;
        record.seed = st.seed;
        record.autoplay = o.autoplay;
        std::string error;
        if (!record.Save(o.record, error)) {
            std::fprintf(stderr, "cuffchase: %s\n", PrintableText(error).c_str());
            return st.exitCode = 1;
        }
    }

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - st.wallStart).count();
    if (!o.startupTimes.empty() &&
        !WriteTextOutput(o.startupTimes, StartupClock::Format(), "the start-up times to "))
        return st.exitCode = 1;
    if (!o.report.empty()) {
        Report r;
        r.Set("scene", world.activeSceneName());
        r.Set("frames", static_cast<long long>(st.frames));
        r.Set("game_seconds", world.time().time);
        r.Set("wall_seconds", wall);
        r.Set("seed", static_cast<long long>(st.seed));
        FillGameReport(r);
        if (st.bot) r.Set("bot_presses", static_cast<long long>(st.bot->presses()));
        if (!r.Write(o.report)) return st.exitCode = 1;
    }
    return st.exitCode = 0;
}

}  // namespace cuff
