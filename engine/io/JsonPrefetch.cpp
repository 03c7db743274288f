// JsonPrefetch: helpers claim files in turn; the loader takes what is ready and reads the rest
// itself.
#include "engine/io/internal/JsonPrefetch.h"

#include <algorithm>
#include <system_error>

namespace engine::io_internal {

namespace {
thread_local JsonPrefetch* t_active = nullptr;
}

JsonPrefetch::JsonPrefetch(const std::filesystem::path& folder, unsigned helpers) {
    if (helpers == 0) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        auto e = std::make_unique<Entry>();
        e->file = it->path().lexically_normal();
        byFile_.emplace(e->file.string(), e.get());
        entries_.push_back(std::move(e));
    }
    if (entries_.empty()) return;
    helpers = static_cast<unsigned>(std::min<size_t>(helpers, entries_.size()));
    for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { Work(); });
}

JsonPrefetch::~JsonPrefetch() {
    stop_ = true;
    for (auto& t : helpers_) t.join();
}

void JsonPrefetch::Work() {
    for (size_t i; !stop_ && (i = next_.fetch_add(1)) < entries_.size();) {
        Entry& e = *entries_[i];
        int expected = kWaiting;
        if (!e.state.compare_exchange_strong(expected, kParsing)) continue;  // the loader took it
        int outcome = kReady;
        try {
            e.doc = ParseFile(e.file);
        } catch (...) {
            outcome = kGone;  // the loader reads it again and reports what is wrong
        }
        // Release: the loader that sees kReady sees the document.
        expected = kParsing;
        e.state.compare_exchange_strong(expected, outcome);
    }
}

bool JsonPrefetch::Take(const std::filesystem::path& file, json& out) {
    auto it = byFile_.find(file.lexically_normal().string());
    if (it == byFile_.end()) return false;
    Entry& e = *it->second;
    // Helpers are far ahead of the loader unless they are starved of processor time: then a file
    // one of them is still on is read again rather than waited for.
    int expected = kReady;
    if (!e.state.compare_exchange_strong(expected, kGone)) {
        if (expected == kWaiting) e.state.compare_exchange_strong(expected, kGone);
        return false;
    }
    out = std::move(e.doc);
    return true;
}

unsigned LoadHelperThreads() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    static const unsigned helpers = [] {
        const unsigned cores = std::thread::hardware_concurrency();
        return cores > 3 ? std::min(3u, cores - 3) : 0u;
    }();
    return helpers;
#endif
}

JsonPrefetch* JsonPrefetch::Active() { return t_active; }

JsonPrefetch::Scope::Scope(JsonPrefetch& p) : previous_(t_active) { t_active = &p; }
JsonPrefetch::Scope::~Scope() { t_active = previous_; }

}  // namespace engine::io_internal
