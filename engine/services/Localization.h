// Localization: the stand-in for the outside localisation package. Term tables per language come
// from a data file:
//   {"languages": {"English": {"TERM": "text", ...}, "Chinese": {...}}}
// A miss is a miss: an unknown term (or a term the current language lacks) gives an empty string,
// never the term itself, so a missing translation is visible rather than shown as a key.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    // Adds the file's tables (a term already known in a language is replaced). A file that is
    // missing, not JSON, or not of the shape above: one error line naming the file and the
    // problem, false, and nothing from it is kept. The first load picks "English" as the current
    // language when the file has it, else the first language by name.
    bool LoadFile(const std::filesystem::path& path);

    const std::string& CurrentLanguage() const { return current_; }
    // False (and no change) for a language no loaded file has.
    bool SetCurrentLanguage(std::string_view name);
    std::vector<std::string> Languages() const;

    // True and the text in the current language; on a miss false and `out` emptied.
    bool Translate(std::string_view term, std::string& out) const;
    // The text in the current language, or an empty string on a miss.
    std::string Get(std::string_view term) const;

    static Localization& Instance();
    void Reset();

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    std::map<std::string, Table, std::less<>> languages_;
    std::string current_;
};

}  // namespace engine
