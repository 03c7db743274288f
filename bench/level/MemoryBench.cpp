// bench_memory: the resident memory of a windowed run, phase by phase. It needs a display (run it
// under xvfb-run -a -s '-screen 0 1280x1024x24').
//
// First, in a child process, the parts a window run is made of, one after the other: the
// libraries as loaded, the window with its GL context, the renderer with its programs, the audio
// device. Then the game's own run (GameRun, as `cuffchase --autoplay --until-success --seed 1`
// plays it, paced in real time) with the resident set after its start, after the first frames,
// every ten game seconds and at the end, and its peak (VmHWM) last.
//
// Each line splits the resident set into file-backed pages (mapped libraries: the GL driver and
// its compiler are most of them, none of it ours to shrink), anonymous pages (the malloc heap,
// the libraries' relocated data, thread stacks), shared memory (the window's image) and, apart,
// what the malloc heap holds in use. The last line is what `/usr/bin/time -v` calls the maximum
// resident set size of the game.
// Usage: bench_memory [--quality NAME] [--seed N]
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// kB figures from /proc/self/status, and the malloc heap's bytes in use.
struct Resident {
    long rss = 0, file = 0, anon = 0, shmem = 0, hwm = 0;
    double heapMiB = 0, heapHeldMiB = 0;  // in use; held from the system (in use and free)
};

Resident Now() {
    Resident r;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            auto field = [&](const char* name, long& out) {
                size_t n = std::strlen(name);
                if (std::strncmp(line, name, n) == 0) out = std::atol(line + n);
            };
            field("VmRSS:", r.rss);
            field("RssFile:", r.file);
            field("RssAnon:", r.anon);
            field("RssShmem:", r.shmem);
            field("VmHWM:", r.hwm);
        }
        std::fclose(f);
    }
    struct mallinfo2 m = mallinfo2();
    r.heapMiB = double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
    r.heapHeldMiB = double(m.arena + m.hblkhd) / (1024.0 * 1024.0);
    return r;
}

double MiB(long kB) { return double(kB) / 1024.0; }

void Print(const char* phase, const Resident& r, const Resident& before) {
    std::printf("%-26s rss %6.1f MiB (%+6.1f)  file %5.1f  anon %5.1f  shmem %4.1f  heap %5.1f in use of %5.1f\n",
                phase, MiB(r.rss), MiB(r.rss - before.rss), MiB(r.file), MiB(r.anon), MiB(r.shmem), r.heapMiB,
                r.heapHeldMiB);
    std::fflush(stdout);
}

// The pieces of a window run taken one at a time, in the order the game makes them.
int Parts() {
    std::printf("bench_memory: the parts of a window run, in order\n");
    Resident last = Now();
    Print("libraries loaded", last, Resident{});
    auto step = [&last](const char* phase) {
        Resident r = Now();
        Print(phase, r, last);
        last = r;
    };
    std::string error;
    std::unique_ptr<Window> window = Window::Create(WindowOptions{}, &error);
    std::unique_ptr<GraphicsContext> context = window ? GraphicsContext::CreateForWindow(*window, &error) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_memory: %s\n", error.c_str());
        return 1;
    }
    step("window and GL context");
    std::unique_ptr<Renderer> renderer = Renderer::Create(*context, &error);
    if (!renderer) {
        std::fprintf(stderr, "bench_memory: %s\n", error.c_str());
        return 1;
    }
    step("renderer (its programs)");
    AudioDevice audio;
    audio.Open(AudioDeviceMode::Auto);
    step("audio device");
    return 0;
}

int Run(const cuff::Options& options) {
    std::printf("bench_memory: the game's run (autoplay to the success page, seed %u)\n", *options.seed);
    const Resident start = Now();
    Print("before the run", start, Resident{});
    cuff::GameRun run;
    if (!run.Start(options)) return run.ExitCode();
    Resident last = Now();
    Print("started (window, scene)", last, start);
    long frames = 0;
    double nextReport = 10;
    Resident top = last;
    long topFrame = 0;
    while (run.Frame()) {
        ++frames;
        Resident r = Now();
        if (r.rss > top.rss) {
            top = r;
            topFrame = frames;
        }
        char phase[64] = {};
        if (frames == 1 || frames == 60)
            std::snprintf(phase, sizeof phase, "frame %ld", frames);
        else if (run.GameSeconds() >= nextReport) {
            std::snprintf(phase, sizeof phase, "game second %.0f", nextReport);
            nextReport += 10;
        }
        if (phase[0]) {
            Print(phase, r, last);
            last = r;
        }
    }
    int code = run.Finish();
    Resident end = Now();
    Print("end", end, last);
    char phase[64];
    std::snprintf(phase, sizeof phase, "largest at frame %ld", topFrame);
    Print(phase, top, start);
    std::printf("bench_memory: %ld frames; peak resident set (VmHWM) %.1f MiB = %.1f MB\n", frames, MiB(end.hwm),
                double(end.hwm) * 1024.0 / 1e6);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    cuff::Options options;
    options.autoplay = true;
    options.untilSuccess = true;
    options.seed = 1;
    bool parts = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--parts")
            parts = true;
        else if (a == "--quality" && i + 1 < argc)
            options.quality = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            options.seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fprintf(stderr, "bench_memory: usage: bench_memory [--quality NAME] [--seed N]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_memory: needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    Log::SetMinLevel(LogLevel::Warning);
    if (parts) return Parts();
    // The parts in a fresh process of their own, so that the run below starts from nothing too.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", argv[0], "--parts", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    // The game saves its record as it plays: keep the player's own save out of it.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("cuffchase-bench-" + std::to_string(getpid()));
    options.dataDir = dataDir.string();
    int code = Run(options);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return code;
}
