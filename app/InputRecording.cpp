// Recording, replaying and the text form of pointer input by physics step and of UI events by frame.
#include "app/InputRecording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/OutputFile.h"
#include "engine/io/SaveStore.h"
#include "engine/io/TextSafety.h"
#include "engine/render/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "ui/UIStartMenu.h"

#ifndef CUFF_BUILD_ID
// Turns a run's input into text and back, and plays it into a later run. The recorder and the
// replayer each count frames by PollInput and steps by BeginFixedStep, so both must be called at
// the same points of a run for the numbers to agree. Held input is stored by step, starts and UI
// events by frame, and controls as paths that ControlPath writes and FindControl resolves. ToText
// writes its lines in the order that Parse insists on. The recorder's Finish has to follow the
// last frame, or a start in that frame is lost.
#define CUFF_BUILD_ID "unknown"
#endif

namespace cuff {

namespace {

constexpr std::string_view kMagic = "cuffchase input";
// Parse refuses every other number, and two of its messages spell the 1 out, so they have to
// change along with this.
constexpr int kVersion = 1;

// Whole-token number parsing: "12x" or "" is no number.
bool ToLong(std::string_view s, long long& out) {
    // strtoll needs a terminated string, and a view into a line has no terminator of its own.
    std::string t(s);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // spoil a good number.
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (*end || errno == ERANGE) return false;
    out = v;
    return true;
}

// Where long is 32 bits (WebAssembly), a count beyond its range is as bad as any other.
bool ToLong(std::string_view s, long& out) {
    long long v = 0;
    if (!ToLong(s, v) || v < std::numeric_limits<long>::min() || v > std::numeric_limits<long>::max())
        return false;
    out = static_cast<long>(v);
    return true;
}

// As strict about trailing characters as ToLong. Infinity and NaN are refused too, and so is a
// number too large for a float: "1e99" comes back from strtof as infinity.
bool ToFloat(std::string_view s, float& out) {
    std::string t(s);
    if (t.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    if (*end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Splits at spaces alone, and a run of spaces makes no empty word. The results are views into the
// line's text, which must outlive them.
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

// The text after the first `words` words of a line and the one space behind them (a control's
// path may hold spaces); empty when there is none.
std::string_view After(std::string_view line, size_t words) {
    size_t i = 0;
    for (size_t w = 0; w < words; ++w) {
        while (i < line.size() && line[i] == ' ') ++i;
        while (i < line.size() && line[i] != ' ') ++i;
    }
    // For "ui 5 click 1 Menu/Play now" and four words, i stops at the space behind "1" and the
    // result is "Menu/Play now". The strict comparison makes a line that ends in that space give
    // an empty result.
    return i + 1 < line.size() ? line.substr(i + 1) : std::string_view{};
}

// Whether a save line is one JSON object no deeper than a save store reads.
bool IsStoreText(std::string_view text) {
    // The first character has to be checked because accept would also pass an array or a bare
    // number.
    size_t first = text.find_first_not_of(" \t");
    size_t at = 0;
    return first != std::string_view::npos && text[first] == '{' &&
           engine::JsonNestingWithin(text, 512, at) && nlohmann::json::accept(text);
}

struct KindName {
    engine::PointerEventKind kind;
    const char* name;
};
// Serves both directions: KindText writes these names and Parse looks them up, so a kind needs its
// entry here to survive a round trip.
constexpr KindName kKinds[] = {
    {engine::PointerEventKind::Enter, "enter"}, {engine::PointerEventKind::Exit, "exit"},
    {engine::PointerEventKind::Down, "down"},   {engine::PointerEventKind::Up, "up"},
    {engine::PointerEventKind::Click, "click"}, {engine::PointerEventKind::Move, "move"}};

const char* KindText(engine::PointerEventKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

// "%", "/", "[" and line breaks as %XX: a path splits at "/" and an index follows "[".
std::string Escape(const std::string& name) {
    std::string out;
    for (char c : name) {
        // The percent sign is escaped as well, so that Unescape can tell a real one from a code:
        // "50%/A" becomes "50%25%2FA".
        if (c == '%' || c == '/' || c == '[' || c == '\n' || c == '\r') {
            // Room for the percent sign, two hex digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes Escape. On a malformed code it returns false, and out then holds the part decoded so far.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must lie inside the text: "%2" at the end fails here, before s[i + 2] is
        // read.
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            return false;
        out += static_cast<char>(std::strtol(std::string(s.substr(i + 1, 2)).c_str(), nullptr, 16));
        // Skips the two digits; the loop's own step skips the percent sign.
        i += 2;
    }
    return true;
}

}  // namespace

// Climbs from the control to its root and joins the names in reverse. Siblings may share a name,
// so a part carries the number of same-named siblings before it: the third "Button" becomes
// "Button[2]", the first stays plain "Button". The path therefore depends on the order of siblings
// at the moment of the call.
std::string ControlPath(const engine::GameObject& go) {
    std::vector<std::string> parts;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
        const engine::GameObject& o = *t->gameObject();
        int index = 0;
        auto count = [&](const engine::GameObject* sibling) {
            // Reaching the object itself ends the loop, so later siblings of the same name do not
            // count.
            if (sibling == &o) return false;
            if (sibling->name() == o.name()) ++index;
            return true;
        };
        if (const engine::Transform* p = t->parent()) {
            for (const engine::Transform* c : p->children())
                if (!count(c->gameObject())) break;
        } else {
            // A root has no parent to list its siblings, so the world's root objects take that
            // place.
            for (const engine::GameObject* root : o.world()->RootObjects())
                if (!count(root)) break;
        }
        parts.push_back(Escape(o.name()) + (index > 0 ? "[" + std::to_string(index) + "]" : ""));
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

// Walks down from the roots, one path part per round, and returns null as soon as a part is
// malformed or matches nothing.
engine::GameObject* FindControl(const engine::World& world, std::string_view path) {
    std::vector<engine::GameObject*> candidates = world.RootObjects();
    engine::GameObject* found = nullptr;
    while (true) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        long index = 0;
        if (size_t open = part.find('['); open != std::string_view::npos) {
            // For "B[2]" open is 1 and the size 4, which leaves one character, "2". For "B[" the
            // test of the last character fails first, so the length cannot wrap below zero. An
            // index under 1 is refused because ControlPath leaves 0 unwritten.
            if (part.back() != ']' || !ToLong(part.substr(open + 1, part.size() - open - 2), index) ||
                index < 1)
                return nullptr;
            part = part.substr(0, open);
        }
        std::string name;
        // Decoding waits until the path is split and the index cut off, so an escaped "/" or "["
        // in a name is not taken for a separator.
        if (!Unescape(part, name)) return nullptr;
        found = nullptr;
        // The index drops only on a name match. With "[2]" the first two matches find it at 2 and
        // 1 and are passed over; the third finds 0 and is taken.
        for (engine::GameObject* c : candidates)
            if (c->name() == name && index-- == 0) {
                found = c;
                break;
            }
        if (!found || slash == std::string_view::npos) return found;
        path = path.substr(slash + 1);
        candidates.clear();
        for (engine::Transform* c : found->transform().children()) candidates.push_back(c->gameObject());
    }
}

const char* BuildId() { return CUFF_BUILD_ID; }

std::string InputRecording::SaveText(const engine::SaveStore& store) {
    nlohmann::json all = nlohmann::json::object();
    // A key for which Load gives nothing is left out. The false argument makes parse return a
    // discarded value rather than throw.
    for (const std::string& key : store.Keys())
        if (auto value = store.Load(key)) all[key] = nlohmann::json::parse(*value, nullptr, false);
    // An indent of -1 keeps the object on one line, which the line-based text form depends on.
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Run-length coding by exact equality with the last run only, so the order of frames is kept:
// 0.02, 0.02, 0.03 is stored as {0.02, 2}, {0.03, 1}.
void InputRecording::AddFrame(float dt) {
    if (!frameDts.empty() && frameDts.back().first == dt)
        ++frameDts.back().second;
    else
        frameDts.push_back({dt, 1});
}

// Stores held steps as {first, count} runs. Steps 3, 4 and 6 held out of 0 to 6 give {3, 2}, {6,
// 1} and steps = 7. Steps without a hold still count, since a step's number is the count before
// it.
void InputRecording::AddStep(bool held) {
    if (held) {
        if (!holds.empty() && holds.back().first + holds.back().second == steps)
            ++holds.back().second;
        else
            holds.push_back({steps, 1});
    }
    ++steps;
}

// Needs the holds in ascending order without overlap, as AddStep and Parse make them. With {3, 2},
// {6, 1}, step 5 finds the hold at 3, which ends before 5, so it is not held. Steps outside the
// recording are not held either.
bool InputRecording::HeldAt(long step) const {
    if (step < 0 || step >= steps) return false;
    // The last hold starting at or before step.
    auto it = std::upper_bound(holds.begin(), holds.end(), step,
                               [](long s, const std::pair<long, long>& h) { return s < h.first; });
    if (it == holds.begin()) return false;
    --it;
    return step < it->first + it->second;
}

// A recording without start lines counts as starting at frame 0. The binary search relies on the
// ascending order that NoteStart and Parse keep.
bool InputRecording::StartsAt(long frame) const {
    if (starts.empty()) return frame == 0;
    return std::binary_search(starts.begin(), starts.end(), frame);
}

long InputRecording::Frames() const {
    long n = 0;
    for (const auto& [dt, count] : frameDts) n += count;
    return n;
}

// Takes each run's length off the frame until it falls inside one. With {0.02, 2}, {0.03, 1},
// frame 2 becomes 0 in the second run and gives 0.03; frame 3 is past the end and gives the
// fallback.
float InputRecording::FrameDt(long frame, float fallback) const {
    for (const auto& [dt, count] : frameDts) {
        if (frame < count) return dt;
        frame -= count;
    }
    return fallback;
}

std::string InputRecording::ToText() const {
    std::string out;
    // Holds formatted numbers and short keywords; scene names, saves and control paths are
    // appended as strings, so their length is not limited by it.
    char line[96];
    out += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "build " + build + "\n";
    out += "scene " + scene + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    out += std::string("autoplay ") + (autoplay ? "1" : "0") + "\n";
    if (save) out += "save " + *save + "\n";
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
    for (const UiEvent& e : ui) {
        out += "ui " + std::to_string(e.frame) + " " + KindText(e.kind);
        if (e.kind == engine::PointerEventKind::Down) {
            std::snprintf(line, sizeof line, " %.9g %.9g", static_cast<double>(e.at.x),
                          static_cast<double>(e.at.y));
            out += line;
        } else if (e.kind == engine::PointerEventKind::Click) {
            out += " " + std::to_string(e.clicks);
        } else if (e.kind == engine::PointerEventKind::Move) {
            out += " " + std::string(engine::EnumName(e.move));
        }
        // The control comes last on its line so that Parse can take the whole rest as its path,
        // spaces included.
        out += " " + e.control + "\n";
    }
    // The closing "end" lets Parse tell a complete recording from one that was cut off.
    out += "steps " + std::to_string(steps) + "\nend\n";
    return out;
}

// Clears out first, so after a failure it holds only what was read up to the problem. The problem
// text is worded to follow a file name, which Load puts in front.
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
        // Accepts files with CRLF line ends.
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        i = j + 1;
    }
    std::vector<std::string_view> head = Words(lines[0]);
    // Checked before the version, so that a file of another sort is called that and not a
    // recording with a bad version.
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
    // Lines are counted from 0 in the code and from 1 in the message. The constant false lets
    // callers report and return in one statement.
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
        // Everything behind the first space, so a build or scene name may hold spaces. A build may
        // also be empty; a scene may not.
        std::string_view value = k.size() < l.size() ? l.substr(k.size() + 1) : std::string_view{};
        if (k == "build") {
            out.build = value;
        } else if (k == "scene") {
            if (value.empty()) return bad(n, "no scene name");
            out.scene = value;
        } else if (k == "seed") {
            // Read as long long because the largest seed, 4294967295, does not fit a 32-bit long.
            long long seed = 0;
            if (!ToLong(value, seed) || seed < 0 || seed > 4294967295LL)
                return bad(n, "the seed must be 0..4294967295");
            out.seed = static_cast<uint32_t>(seed);
        } else {
            if (value != "0" && value != "1") return bad(n, "autoplay must be 0 or 1");
            out.autoplay = value == "1";
        }
        ++n;
    }
    bool sawSteps = false, sawEnd = false;
    // holdEnd is the first step after the latest hold, and frames is the sum of the dt counts so
    // far. Later lines are checked against both.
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
            if (!out.holds.empty() || !out.starts.empty())
                return bad(n, "\"dt\" after \"start\" or \"hold\"");
            // With this order enforced, the frame total is final by the time a UI event is
            // compared with it.
            if (!out.ui.empty()) return bad(n, "\"dt\" after \"ui\"");
            if (w.size() != 3 || !ToFloat(w[1], dt) || dt < 0 || !ToLong(w[2], count) || count < 1)
                return bad(n, "expected \"dt SECONDS FRAMES\"");
            // Compares by subtraction because the sum itself could overflow. This also keeps the
            // total in Frames within range.
            if (count > std::numeric_limits<long>::max() - frames)
                return bad(n, "more frames than a run can have");
            frames += count;
            out.frameDts.push_back({dt, count});
        } else if (w[0] == "start") {
            long frame = 0;
            if (!out.holds.empty()) return bad(n, "\"start\" after \"hold\"");
            if (!out.ui.empty()) return bad(n, "\"start\" after \"ui\"");
            if (w.size() != 2 || !ToLong(w[1], frame) || frame < 0) return bad(n, "expected \"start FRAME\"");
            // Equal frames are refused too, so each start is listed once and in the order StartsAt
            // searches.
            if (!out.starts.empty() && frame <= out.starts.back()) return bad(n, "starts must ascend");
            out.starts.push_back(frame);
        } else if (w[0] == "hold") {
            long first = 0, count = 0;
            if (!out.ui.empty()) return bad(n, "\"hold\" after \"ui\"");
            if (w.size() != 3 || !ToLong(w[1], first) || first < 0 || !ToLong(w[2], count) || count < 1)
                return bad(n, "expected \"hold FIRST_STEP STEPS\"");
            // Holds may touch: after {3, 2} holdEnd is 5, and a hold starting at 5 passes.
            if (first < holdEnd) return bad(n, "holds must ascend without overlapping");
            if (count > std::numeric_limits<long>::max() - first)
                return bad(n, "a hold runs past the last step");
            holdEnd = first + count;
            out.holds.push_back({first, count});
        } else if (w[0] == "save") {
            if (out.save) return bad(n, "a second \"save\"");
            if (!out.frameDts.empty() || !out.starts.empty() || !out.holds.empty() || !out.ui.empty())
                return bad(n, "\"save\" after the frames");
            // Taken from the raw line, not from its words, because the JSON may hold spaces of its
            // own.
            std::string_view text = After(lines[n], 1);
            if (!IsStoreText(text)) return bad(n, "the save must be one JSON object");
            out.save = std::string(text);
        } else if (w[0] == "ui") {
            UiEvent e;
            const char* usage =
                "expected \"ui FRAME enter|exit|up CONTROL\", \"ui FRAME down X Y CONTROL\", "
                "\"ui FRAME click COUNT CONTROL\" or \"ui FRAME move DIRECTION CONTROL\"";
            bool known = false;
            if (w.size() >= 3)
                for (const KindName& k : kKinds)
                    if (w[2] == k.name) e.kind = k.kind, known = true;
            if (!known || !ToLong(w[1], e.frame) || e.frame < 0) return bad(n, usage);
            // How many words stand between the kind and the control: two coordinates, a click
            // count or a direction, or nothing.
            size_t args =
                e.kind == engine::PointerEventKind::Down                                                ? 2
                : e.kind == engine::PointerEventKind::Click || e.kind == engine::PointerEventKind::Move ? 1
                                                                                                        : 0;
            // The line needs "ui", the frame, the kind, the arguments and at least one word of
            // path, so a click takes five words or more. This also makes w[3] and w[4] valid
            // below.
            if (w.size() < 4 + args) return bad(n, usage);
            if (e.kind == engine::PointerEventKind::Down) {
                if (!ToFloat(w[3], e.at.x) || !ToFloat(w[4], e.at.y)) return bad(n, usage);
            } else if (e.kind == engine::PointerEventKind::Click) {
                long clicks = 0;
                // The upper bound keeps the count within an int for the cast.
                if (!ToLong(w[3], clicks) || clicks < 1 || clicks > 1000000) return bad(n, usage);
                e.clicks = static_cast<int>(clicks);
            } else if (e.kind == engine::PointerEventKind::Move) {
                auto dir = engine::EnumValue<engine::MoveDirection>(w[3]);
                if (!dir || *dir == engine::MoveDirection::None) return bad(n, usage);
                e.move = *dir;
            }
            e.control = std::string(After(lines[n], 3 + args));
            if (e.control.empty()) return bad(n, usage);
            // Several events may share a frame and keep their order in the file; the replayer
            // walks the list once, forwards.
            if (!out.ui.empty() && e.frame < out.ui.back().frame)
                return bad(n, "UI events must keep their order");
            if (e.frame >= frames) return bad(n, "a UI event past the last frame");
            out.ui.push_back(std::move(e));
        } else if (w[0] == "steps") {
            if (w.size() != 2 || !ToLong(w[1], out.steps) || out.steps < 0)
                return bad(n, "expected \"steps N\"");
            // The step count comes after the holds, so their end can be checked only here. A hold
            // that ends exactly at the count is fine: {6, 1} with 7 steps.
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
    // On some platforms a folder opens as a stream without an error, so it is asked about
    // separately.
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": cannot be read (" +
                (std::filesystem::exists(file, ec) ? std::string("not a readable file")
                                                   : std::string("no such file")) +
                ")";
        return false;
    }
    // Read within a bound: /dev/zero or a runaway pipe would otherwise fill the memory. An hour's
    // recording is a few megabytes.
    constexpr size_t kMaxBytes = size_t(64) << 20;
    std::string text;
    char block[1 << 16];
    // The last block is usually short: read then fails, but gcount still tells how much arrived.
    // The next read on the failed stream gets nothing and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, size_t(in.gcount()));
        // Tested after each block, so the text exceeds the limit by one block at most before
        // reading stops.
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
    // Tries the same neighbouring file that Save writes first, such as "run.txt.tmp" for
    // "run.txt".
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::string problem;
    if (engine::CanWriteFile(tmp, problem)) return true;
    error = file.string() + ": cannot be written (" + problem + ")";
    return false;
}

// Writes a temporary file beside the target and renames it, so an earlier recording stays in place
// until the new one is completely written.
bool InputRecording::Save(const std::filesystem::path& file, std::string& error) const {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    if (std::string problem; !engine::WriteWholeFile(tmp, ToText(), problem)) {
        error = file.string() + ": cannot be written (" + problem + ")";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // The message has to be built before the clean-up, because remove overwrites ec.
        error = file.string() + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Adds a start once per menu object: it does nothing without a menu, for the menu noted last, or
// while startedFrame is still negative.
void InputRecorder::NoteStart(long frameOfStart) {
    UIStartMenu* menu = UIStartMenu::instance.get();
    if (!menu || menu == menu_ || menu->startedFrame() < 0) return;
    menu_ = menu;
    // Skips a frame that is not later than the last one, which keeps the list strictly ascending.
    if (rec_.starts.empty() || rec_.starts.back() < frameOfStart) rec_.starts.push_back(frameOfStart);
}

// A level leaves its start state in a frame's Update, after this frame's poll: seen in the next one.
void InputRecorder::PollInput() {
    // The start belongs to the frame just ended: a poll that finds frame_ at 2 notes it for frame
    // 1. The first poll has no frame behind it.
    if (frame_ > 0) NoteStart(frame_ - 1);
    ++frame_;
}

// The last frame has no later poll to notice its start, so this makes up for it.
void InputRecorder::Finish() { NoteStart(frame_ - 1); }

// Must run once per physics step, since the step's number is simply how many were added before.
void InputRecorder::BeginFixedStep() { rec_.AddStep(engine::Input::pointerHeld()); }

// Replaces any handler set on onEvent. The handler keeps a pointer to this recorder, which must
// therefore outlive its use by the UI.
void InputRecorder::Watch(engine::UISystem& ui) {
    // Events are handed out in the UI's turn of a frame, after this system's poll of it.
    ui.onEvent = [this](engine::PointerEventKind kind, engine::GameObject& go,
                        const engine::PointerEventData& e) {
        UiEvent ev;
        // PollInput has already moved frame_ on to the next frame, so the current one is one less.
        // An event before the first poll goes to frame 0.
        ev.frame = std::max(0L, frame_ - 1);
        ev.kind = kind;
        if (kind == engine::PointerEventKind::Down) {
            // Positions are stored as shares of the screen, so they fit another size on replay: x
            // = 400 of 800 is 0.5, which becomes 960 on a width of 1920. The minimum of 1 avoids a
            // division by zero.
            float w = static_cast<float>(std::max(1, engine::Screen::width()));
            float h = static_cast<float>(std::max(1, engine::Screen::height()));
            ev.at = {e.position.x / w, e.position.y / h};
        }
        // Parse refuses a count below 1.
        if (kind == engine::PointerEventKind::Click) ev.clicks = std::max(1, e.clickCount);
        if (kind == engine::PointerEventKind::Move) ev.move = e.moveDir;
        ev.control = ControlPath(go);
        rec_.ui.push_back(std::move(ev));
    };
}

void InputReplayer::PollInput() {
    const long frame = frame_++;
    // Presses the pointer but does not release it; the next BeginFixedStep sets it to the recorded
    // state.
    if (rec_.StartsAt(frame)) engine::Input::SetPointer(true);
    engine::UISystem* ui = world() ? world()->GetSystem<engine::UISystem>() : nullptr;
    for (; nextUi_ < rec_.ui.size() && rec_.ui[nextUi_].frame <= frame; ++nextUi_) {
        const UiEvent& ev = rec_.ui[nextUi_];
        // An event of an earlier frame is dropped, not handed out late.
        if (ev.frame < frame) continue;
        // Looked up event by event, because handing out one event may change which controls exist
        // for the next.
        engine::GameObject* control = ui ? FindControl(*world(), ev.control) : nullptr;
        if (!control) {
            // Warns about the first missing control only, but goes on counting the rest.
            if (skipped_++ == 0)
                engine::Log::Warning("cuffchase: " + (file_.empty() ? std::string("the recording") : file_) +
                                     ": frame " + std::to_string(frame) + " has no UI control \"" +
                                     ev.control + "\" to hand \"" + KindText(ev.kind) +
                                     "\" to; skipped, as is any later event whose control is missing");
            continue;
        }
        // Up, click and the other kinds are recorded without a position, so they reuse that of the
        // last press that found its control.
        if (ev.kind == engine::PointerEventKind::Down)
            lastDown_ = {ev.at.x * static_cast<float>(engine::Screen::width()),
                         ev.at.y * static_cast<float>(engine::Screen::height())};
        engine::PointerEventData e;
        e.position = e.pressPosition = lastDown_;
        e.held = ev.kind == engine::PointerEventKind::Down;
        e.clickCount = ev.kind == engine::PointerEventKind::Click ? ev.clicks : 1;
        e.moveDir = ev.kind == engine::PointerEventKind::Move ? ev.move : engine::MoveDirection::None;
        e.pointerEnter = e.pointerPress = control;
        ui->SendEvent(ev.kind, control, e);
    }
}

// Takes one recorded step per call. Past the end of the recording HeldAt gives false, so the
// pointer is let go.
void InputReplayer::BeginFixedStep() { engine::Input::SetPointer(rec_.HeldAt(step_++)); }

}  // namespace cuff
