// Localization: term tables loaded from JSON.
#include "engine/services/Localization.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Logs the problem and returns false, so each check in LoadFile can reject the file in a single
// return statement.
bool Fail(const std::filesystem::path& path, const std::string& problem) {
    Log::Error("localisation file " + path.string() + ": " + problem);
    return false;
}

}  // namespace

bool Localization::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot be opened");
    std::stringstream text;
    text << in.rdbuf();

    // The last argument turns parse exceptions off; bad text comes back as a discarded value,
    // which the next line tests.
    Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) return Fail(path, "is not valid JSON");
    if (!root.is_object()) return Fail(path, "top level must be an object");
    auto languages = root.find("languages");
    if (languages == root.end() || !languages->is_object()) return Fail(path, "needs a \"languages\" object");

    // Parsed into a side table first so a bad entry halfway leaves the loaded tables untouched.
    std::map<std::string, Table, std::less<>> loaded;
    for (auto lang = languages->begin(); lang != languages->end(); ++lang) {
        if (!lang->is_object())
            return Fail(path, "language \"" + lang.key() + "\" must be an object of terms");
        // Indexing creates the table even when the language lists no terms, so an empty language
        // still counts as loaded and can be selected.
        Table& table = loaded[lang.key()];
        for (auto term = lang->begin(); term != lang->end(); ++term) {
            if (!term->is_string())
                return Fail(path, "term \"" + term.key() + "\" in \"" + lang.key() + "\" must be a string");
            table[term.key()] = term->get<std::string>();
        }
    }

    // Merges term by term, so earlier files keep what this one does not mention: {A: "x", B: "y"}
    // followed by {A: "z"} leaves A as "z" and B as "y".
    for (auto& [lang, table] : loaded) {
        Table& target = languages_[lang];
        for (auto& [term, text] : table) target[term] = std::move(text);
    }
    // A language already chosen survives later loads. A file with an empty "languages" object
    // leaves the choice open for the next load. The map is sorted, so begin() is the first
    // language by name.
    if (current_.empty() && !languages_.empty())
        current_ = languages_.contains("English") ? "English" : languages_.begin()->first;
    return true;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    if (!languages_.contains(name)) return false;
    current_ = std::string(name);
    return true;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> names;
    for (const auto& [name, table] : languages_) names.push_back(name);
    return names;
}

bool Localization::Translate(std::string_view term, std::string& out) const {
    out.clear();
    auto lang = languages_.find(current_);
    if (lang == languages_.end()) return false;
    auto it = lang->second.find(term);
    if (it == lang->second.end()) return false;
    out = it->second;
    return true;
}

std::string Localization::Get(std::string_view term) const {
    std::string out;
    // The result can be ignored because Translate empties out on a miss. A term whose text is
    // itself empty looks the same here; only Translate tells the two apart.
    Translate(term, out);
    return out;
}

Localization& Localization::Instance() {
    static Localization localization;
    return localization;
}

void Localization::Reset() {
    languages_.clear();
    current_.clear();
}

}  // namespace engine
