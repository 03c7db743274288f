// ParseInPieces: a large document whose bulk is one array, parsed as a few arrays side by side.
// Put back together, the pieces are the text itself, so when the rest and every piece parse, the
// document is the one a single parse would give; anything else goes to the single parse.
#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "engine/io/internal/SceneJson.h"

namespace engine::io_internal {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the largest array that is the value of a top-level key lies, and its element boundaries.
struct Layout {
    size_t open = 0, close = 0;  // the '[' and its ']'
    std::string key;
    std::vector<size_t> commas;  // between its elements
};

bool FindBulk(std::string_view text, Layout& out) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size() || text[i] != '{') return false;
    std::vector<std::string_view> keys;
    std::string_view lastString;
    size_t lastStringEnd = 0;
    char stack[2];
    int depth = 0;
    Layout cur, best;
    bool inBulk = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            const size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            if (i >= text.size()) return false;
            if (depth == 1) {
                lastString = text.substr(start, i - start);
                lastStringEnd = i + 1;
            }
        } else if (ch == ':' && depth == 1) {
            // The string just before is a key (only blanks between them).
            size_t k = lastStringEnd;
            while (k < i && IsSpace(text[k])) ++k;
            if (k != i || lastString.find('\\') != std::string_view::npos) return false;
            keys.push_back(lastString);
            size_t v = i + 1;
            while (v < text.size() && IsSpace(text[v])) ++v;
            if (v < text.size() && text[v] == '[') {
                cur = Layout{v, 0, std::string(lastString), {}};
                inBulk = true;
            }
        } else if (ch == '[' || ch == '{') {
            if (depth < 2) stack[depth] = ch;
            ++depth;
        } else if (ch == ']' || ch == '}') {
            if (depth <= 0) return false;
            --depth;
            if (depth < 2 && stack[depth] != (ch == ']' ? '[' : '{')) return false;
            if (depth == 1 && inBulk && ch == ']') {
                cur.close = i;
                inBulk = false;
                if (cur.close - cur.open > best.close - best.open) best = std::move(cur);
                cur = Layout{};
            }
            if (depth == 0) {
                ++i;
                break;
            }
        } else if (ch == ',' && depth == 2 && inBulk) {
            cur.commas.push_back(i);
        }
    }
    if (depth != 0 || best.close == 0 || best.commas.empty()) return false;
    if (std::count(keys.begin(), keys.end(), std::string_view(best.key)) != 1) return false;
    out = std::move(best);
    return true;
}

}  // namespace

bool ParseInPieces(std::string_view text, json& out, unsigned helpers) {
    if (helpers == 0) return false;
    Layout bulk;
    if (!FindBulk(text, bulk) || (bulk.close - bulk.open) * 2 < text.size()) return false;

    // Pieces of about equal length, cut at element boundaries.
    const size_t pieces = std::min<size_t>(helpers + 1, bulk.commas.size() + 1);
    std::vector<std::pair<size_t, size_t>> spans;  // element text [first, last)
    size_t from = bulk.open + 1, next = 0;
    for (size_t p = 1; p < pieces; ++p) {
        const size_t target = bulk.open + (bulk.close - bulk.open) * p / pieces;
        while (next < bulk.commas.size() && (bulk.commas[next] < target || bulk.commas[next] <= from)) ++next;
        if (next == bulk.commas.size()) break;
        spans.emplace_back(from, bulk.commas[next]);
        from = bulk.commas[next] + 1;
        ++next;
    }
    spans.emplace_back(from, bulk.close);
    // A piece with no element (a cut on a leading or trailing comma) would parse as an empty array
    // and hide the stray comma that makes the whole text invalid.
    for (const auto& [first, last] : spans)
        if (std::all_of(text.begin() + first, text.begin() + last, IsSpace)) return false;

    std::vector<json> parts(spans.size());
    std::vector<char> failed(spans.size(), 0);
    auto parse = [&](size_t p) {
        try {
            std::string piece;
            piece.reserve(spans[p].second - spans[p].first + 2);
            piece += '[';
            piece.append(text.substr(spans[p].first, spans[p].second - spans[p].first));
            piece += ']';
            parts[p] = json::parse(piece);
        } catch (...) {
            failed[p] = 1;
        }
    };
    std::vector<std::thread> threads;
    for (size_t p = 1; p < spans.size(); ++p) threads.emplace_back(parse, p);
    json rest;
    bool restOk = true;
    try {
        std::string skeleton;
        skeleton.reserve(text.size() - (bulk.close - bulk.open) + 4);
        skeleton.append(text.substr(0, bulk.open));
        skeleton += "null";
        skeleton.append(text.substr(bulk.close + 1));
        rest = json::parse(skeleton);
    } catch (...) {
        restOk = false;
    }
    parse(0);
    for (auto& t : threads) t.join();
    if (!restOk || std::count(failed.begin(), failed.end(), 1) > 0) return false;
    auto found = rest.find(bulk.key);
    if (!rest.is_object() || found == rest.end() || !found->is_null()) return false;

    json whole = json::array();
    auto& items = whole.get_ref<json::array_t&>();
    size_t count = 0;
    for (auto& part : parts) count += part.size();
    items.reserve(count);
    for (auto& part : parts)
        for (auto& e : part.get_ref<json::array_t&>()) items.push_back(std::move(e));
    *found = std::move(whole);
    out = std::move(rest);
    return true;
}

}  // namespace engine::io_internal
