// Recording, replaying and the text form of pointer input by physics step.
#include "app/InputRecording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/render/Input.h"
#include "ui/UIStartMenu.h"

#ifndef CUFF_BUILD_ID
#define CUFF_BUILD_ID "unknown"
#endif

namespace cuff {

namespace {

constexpr std::string_view kMagic = "cuffchase input";
constexpr int kVersion = 1;

// Whole-token number parsing: "12x" or "" is no number.
bool ToLong(std::string_view s, long long& out) {
    std::string t(s);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (*end || errno == ERANGE) return false;
    out = v;
    return true;
}

// Where long is 32 bits (WebAssembly), a count beyond its range is as bad as any other.
bool ToLong(std::string_view s, long& out) {
    long long v = 0;
    if (!ToLong(s, v) || v < std::numeric_limits<long>::min() || v > std::numeric_limits<long>::max()) return false;
    out = static_cast<long>(v);
    return true;
}

bool ToFloat(std::string_view s, float& out) {
    std::string t(s);
    if (t.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    if (*end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

const char* BuildId() { return CUFF_BUILD_ID; }

void InputRecording::AddFrame(float dt) {
    if (!frameDts.empty() && frameDts.back().first == dt)
        ++frameDts.back().second;
    else
        frameDts.push_back({dt, 1});
}

void InputRecording::AddStep(bool held) {
    if (held) {
        if (!holds.empty() && holds.back().first + holds.back().second == steps)
            ++holds.back().second;
        else
            holds.push_back({steps, 1});
    }
    ++steps;
}

bool InputRecording::HeldAt(long step) const {
    if (step < 0 || step >= steps) return false;
    // The last hold starting at or before step.
    auto it = std::upper_bound(holds.begin(), holds.end(), step,
                               [](long s, const std::pair<long, long>& h) { return s < h.first; });
    if (it == holds.begin()) return false;
    --it;
    return step < it->first + it->second;
}

bool InputRecording::StartsAt(long frame) const {
    if (starts.empty()) return frame == 0;
    return std::binary_search(starts.begin(), starts.end(), frame);
}

long InputRecording::Frames() const {
    long n = 0;
    for (const auto& [dt, count] : frameDts) n += count;
    return n;
}

float InputRecording::FrameDt(long frame, float fallback) const {
    for (const auto& [dt, count] : frameDts) {
        if (frame < count) return dt;
        frame -= count;
    }
    return fallback;
}

std::string InputRecording::ToText() const {
    std::string out;
    char line[96];
    out += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "build " + build + "\n";
    out += "scene " + scene + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    out += std::string("autoplay ") + (autoplay ? "1" : "0") + "\n";
    // Nine significant digits bring every float back exactly.
    for (const auto& [dt, count] : frameDts) {
        std::snprintf(line, sizeof line, "dt %.9g %ld\n", static_cast<double>(dt), count);
        out += line;
    }
    for (long frame : starts) out += "start " + std::to_string(frame) + "\n";
    for (const auto& [first, count] : holds) {
        std::snprintf(line, sizeof line, "hold %ld %ld\n", first, count);
        out += line;
    }
    out += "steps " + std::to_string(steps) + "\nend\n";
    return out;
}

bool InputRecording::Parse(std::string_view text, InputRecording& out, std::string& problem) {
    out = InputRecording{};
    if (text.empty()) {
        problem = "is empty";
        return false;
    }
    std::vector<std::string_view> lines;
    for (size_t i = 0; i < text.size();) {
        size_t j = text.find('\n', i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view l = text.substr(i, j - i);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        i = j + 1;
    }
    std::vector<std::string_view> head = Words(lines[0]);
    if (lines[0].substr(0, kMagic.size()) != kMagic) {
        problem = "is not a cuffchase input recording";
        return false;
    }
    long version = 0;
    if (head.size() != 3 || !ToLong(head[2], version)) {
        problem = "line 1: expected \"cuffchase input 1\"";
        return false;
    }
    if (version != kVersion) {
        problem = "is a version " + std::to_string(version) + " recording; this build reads version 1";
        return false;
    }
    auto bad = [&](size_t line, const std::string& what) {
        problem = "line " + std::to_string(line + 1) + ": " + what;
        return false;
    };
    // Fixed keys in order, then the repeated ones, then steps and end.
    const char* fixed[] = {"build", "scene", "seed", "autoplay"};
    size_t n = 1;
    for (const char* key : fixed) {
        if (n >= lines.size() || lines[n].empty()) {
            problem = std::string("is truncated (no \"") + key + "\" line)";
            return false;
        }
        std::string_view l = lines[n];
        std::string_view k = l.substr(0, l.find(' '));
        if (k != key) return bad(n, std::string("expected \"") + key + "\", got \"" + std::string(k) + "\"");
        std::string_view value = k.size() < l.size() ? l.substr(k.size() + 1) : std::string_view{};
        if (k == "build") {
            out.build = value;
        } else if (k == "scene") {
            if (value.empty()) return bad(n, "no scene name");
            out.scene = value;
        } else if (k == "seed") {
            long long seed = 0;
            if (!ToLong(value, seed) || seed < 0 || seed > 4294967295LL) return bad(n, "the seed must be 0..4294967295");
            out.seed = static_cast<uint32_t>(seed);
        } else {
            if (value != "0" && value != "1") return bad(n, "autoplay must be 0 or 1");
            out.autoplay = value == "1";
        }
        ++n;
    }
    bool sawSteps = false, sawEnd = false;
    long holdEnd = 0, frames = 0;
    for (; n < lines.size(); ++n) {
        std::vector<std::string_view> w = Words(lines[n]);
        if (w.empty()) {
            if (n + 1 == lines.size()) break;  // the final newline
            return bad(n, "empty line");
        }
        if (sawEnd) return bad(n, "text after \"end\"");
        if (w[0] == "end" && w.size() == 1) {
            if (!sawSteps) return bad(n, "\"end\" before \"steps\"");
            sawEnd = true;
        } else if (sawSteps) {
            return bad(n, "expected \"end\" after \"steps\"");
        } else if (w[0] == "dt") {
            float dt = 0;
            long count = 0;
            if (!out.holds.empty() || !out.starts.empty()) return bad(n, "\"dt\" after \"start\" or \"hold\"");
            if (w.size() != 3 || !ToFloat(w[1], dt) || dt < 0 || !ToLong(w[2], count) || count < 1)
                return bad(n, "expected \"dt SECONDS FRAMES\"");
            if (count > std::numeric_limits<long>::max() - frames) return bad(n, "more frames than a run can have");
            frames += count;
            out.frameDts.push_back({dt, count});
        } else if (w[0] == "start") {
            long frame = 0;
            if (!out.holds.empty()) return bad(n, "\"start\" after \"hold\"");
            if (w.size() != 2 || !ToLong(w[1], frame) || frame < 0) return bad(n, "expected \"start FRAME\"");
            if (!out.starts.empty() && frame <= out.starts.back()) return bad(n, "starts must ascend");
            out.starts.push_back(frame);
        } else if (w[0] == "hold") {
            long first = 0, count = 0;
            if (w.size() != 3 || !ToLong(w[1], first) || first < 0 || !ToLong(w[2], count) || count < 1)
                return bad(n, "expected \"hold FIRST_STEP STEPS\"");
            if (first < holdEnd) return bad(n, "holds must ascend without overlapping");
            if (count > std::numeric_limits<long>::max() - first) return bad(n, "a hold runs past the last step");
            holdEnd = first + count;
            out.holds.push_back({first, count});
        } else if (w[0] == "steps") {
            if (w.size() != 2 || !ToLong(w[1], out.steps) || out.steps < 0) return bad(n, "expected \"steps N\"");
            if (holdEnd > out.steps) return bad(n, "a hold runs past the last step");
            sawSteps = true;
        } else {
            return bad(n, "unknown line \"" + std::string(w[0]) + "\"");
        }
    }
    if (!sawEnd) {
        problem = sawSteps ? "is truncated (no \"end\" line)" : "is truncated (no \"steps\" line)";
        return false;
    }
    return true;
}

bool InputRecording::Load(const std::filesystem::path& file, InputRecording& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": cannot be read (" +
                (std::filesystem::exists(file, ec) ? std::string("not a readable file") : std::string("no such file")) +
                ")";
        return false;
    }
    // Read within a bound: /dev/zero or a runaway pipe would otherwise fill the memory. An hour's
    // recording is a few megabytes.
    constexpr size_t kMaxBytes = size_t(64) << 20;
    std::string text;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, size_t(in.gcount()));
        if (text.size() > kMaxBytes) {
            error = file.string() + ": is too large for a recording (over " +
                    std::to_string(kMaxBytes >> 20) + " MiB)";
            return false;
        }
    }
    std::string problem;
    if (!Parse(text, out, problem)) {
        error = file.string() + ": " + problem;
        return false;
    }
    return true;
}

bool InputRecording::CanWrite(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder";
        return false;
    }
    // The recording is renamed into place: over a device or a FIFO (/dev/null) that would put a
    // file where the node was.
    const auto type = std::filesystem::symlink_status(file, ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::symlink) {
        error = file.string() + ": is not a regular file";
        return false;
    }
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    bool existed = std::filesystem::exists(tmp, ec);
    bool ok = static_cast<bool>(std::ofstream(tmp, std::ios::binary | std::ios::app));
    if (ok && !existed) std::filesystem::remove(tmp, ec);
    if (!ok) error = file.string() + ": cannot be written";
    return ok;
}

bool InputRecording::Save(const std::filesystem::path& file, std::string& error) const {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        std::string text = ToText();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            error = file.string() + ": cannot be written";
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = file.string() + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

void InputRecorder::NoteStart(long frameOfStart) {
    UIStartMenu* menu = UIStartMenu::instance.get();
    if (!menu || menu == menu_ || menu->startedFrame() < 0) return;
    menu_ = menu;
    if (rec_.starts.empty() || rec_.starts.back() < frameOfStart) rec_.starts.push_back(frameOfStart);
}

// A level leaves its start state in a frame's Update, after this frame's poll: seen in the next one.
void InputRecorder::PollInput() {
    if (frame_ > 0) NoteStart(frame_ - 1);
    ++frame_;
}

void InputRecorder::Finish() { NoteStart(frame_ - 1); }

void InputRecorder::BeginFixedStep() { rec_.AddStep(engine::Input::pointerHeld()); }

void InputReplayer::PollInput() {
    if (rec_.StartsAt(frame_++)) engine::Input::SetPointer(true);
}

void InputReplayer::BeginFixedStep() { engine::Input::SetPointer(rec_.HeldAt(step_++)); }

}  // namespace cuff
