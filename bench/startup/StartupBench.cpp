// bench_startup: the windowed start of the game, phase by phase, as the median of several runs.
// Each run is a fresh process (`cuffchase --frames 1 --startup-times FILE`), so dynamic linking,
// driver set-up and llvmpipe's code generation are counted as a player meets them. The X server
// is started once, outside the runs (DISPLAY when set, else a private Xvfb).
//
//   bench_startup [--runs N] [--game PATH] [-- extra game flags]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// quiet: the child's stdout and stderr go to /dev/null (the game's own lines would break the table).
pid_t Spawn(const std::vector<std::string>& args, bool quiet = false) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A private X server for the runs; its own start-up stays outside every figure.
pid_t StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                       "tcp"});
    close(fds[1]);
    char buf[32] = {};
    ssize_t n = pid > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (n <= 0) return -1;
    setenv("DISPLAY", (":" + std::string(buf, strcspn(buf, "\n"))).c_str(), 1);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::string game = CUFF_GAME_PATH;
    std::vector<std::string> extra;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--game" && i + 1 < argc) game = argv[++i];
        else if (a == "--") { for (++i; i < argc; ++i) extra.push_back(argv[i]); }
        else { std::fprintf(stderr, "usage: bench_startup [--runs N] [--game PATH] [-- game flags]\n"); return 2; }
    }
    pid_t xvfb = 0;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        xvfb = StartXvfb();
        if (xvfb <= 0) { std::fprintf(stderr, "bench_startup: no DISPLAY and Xvfb did not start\n"); return 1; }
    }
    std::string times = "/tmp/bench_startup." + std::to_string(getpid()) + ".txt";
    std::vector<std::string> order;                  // phase names in the order they first ended
    std::map<std::string, std::vector<double>> phase;  // ms from the previous moment of its thread
    std::map<std::string, std::vector<double>> endedAt;  // ms from the process's start
    std::map<std::string, int> threadOf;
    std::vector<double> exec, total;
    for (int r = 0; r < runs; ++r) {
        std::vector<std::string> args = {game, "--frames", "1", "--startup-times", times};
        args.insert(args.end(), extra.begin(), extra.end());
        int64_t spawned = NowNs();
        pid_t pid = Spawn(args, true);
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_startup: %s failed (run it with these flags to see why)\n", game.c_str());
            return 1;
        }
        std::ifstream in(times);
        std::string line, name;
        double ms = 0;
        long long ns = 0;
        int thread = 0;
        std::map<int, double> lastOf;  // each thread's previous moment; a new thread starts at "main"
        std::map<std::string, double> sums, ends;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            if (!(fields >> name >> ms >> ns)) continue;
            if (!(fields >> thread)) thread = 0;  // a build that wrote no thread column: one thread
            if (name == "main") {
                exec.push_back(double(ns - spawned) / 1e6);
            } else {
                double since = lastOf.count(thread) ? lastOf[thread] : 0.0;
                sums[name] += ms - since;
                ends[name] = double(ns - spawned) / 1e6;  // a repeated phase: where its last one ended
                threadOf[name] = thread;
                if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
            }
            lastOf[thread] = ms;
            if (name == "first_frame") total.push_back(double(ns - spawned) / 1e6);
        }
        for (auto& [n, v] : sums) phase[n].push_back(v);
        for (auto& [n, v] : ends) endedAt[n].push_back(v);
    }
    std::remove(times.c_str());
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    std::printf("bench_startup: %d runs, medians in ms; a phase lasts from the end of the one before it on\n"
                "its thread (0: main; the first phase of another thread from main)\n",
                runs);
    std::printf("  %-22s %6s %8s %10s\n", "phase", "thread", "took", "ended at");
    std::printf("  %-22s %6d %8.1f %10.1f\n", "exec to main", 0, Median(exec), Median(exec));
    for (const std::string& n : order)
        std::printf("  %-22s %6d %8.1f %10.1f\n", n.c_str(), threadOf[n], Median(phase[n]), Median(endedAt[n]));
    std::printf("first frame presented %.1f ms after the process was started (median)\n", Median(total));
    return 0;
}
