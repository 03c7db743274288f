// SaveStore: the key-value store behind the game's saved progress. Each named store is one JSON
// object in <dataDir>/<storeName>.json; every change is written through at once, atomically
// (temp file, fsync, rename), so a crash mid-write leaves the previous file whole.
//
// Nothing a player saved is ever overwritten without a copy: a file that cannot be read or is not
// a JSON object is moved aside before the store starts empty, and when even that fails the store
// writes nothing at all.
//
// Values cross this API as JSON text ("3", "\"Blue\"", "{\"level\":2}") so callers choose their own
// JSON handling and this header stays light. Not thread-safe: use it from the main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SaveStore {
public:
    // Opens (or starts) <dataDir>/<storeName>.json. A missing directory is created, and a temp
    // file left by an interrupted write is removed. A file that is not a JSON object, cannot be
    // read, or is no regular file at all (a directory, a FIFO, a link to a device; never opened)
    // is moved aside to <file>.broken-<timestamp>, logged in one line, and the store starts empty;
    // should it not move, the store starts empty and refuses every write. Never throws.
    explicit SaveStore(std::filesystem::path dataDir, std::string storeName = "save");
    // A store read from text in memory, as the constructor reads a file's contents; it has no file
    // and keeps its values in memory only (every write succeeds without touching a disk).
    static std::unique_ptr<SaveStore> FromText(std::string_view text);
    // Retries a write that failed earlier; a last chance, not a substitute for checking Save.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Stores `jsonValue` (JSON text) under `key` and writes the file. Returns false, logs, and
    // changes nothing when the text is not valid JSON (or nests deeper than 512 levels) or the key
    // not valid UTF-8; returns false and logs when the file cannot be written (the value stays in
    // memory for a later Flush).
    bool Save(std::string_view key, std::string_view jsonValue);
    bool Has(std::string_view key) const;
    // The stored value as compact JSON text, or nullopt.
    std::optional<std::string> Load(std::string_view key) const;
    // Removes the key and writes the file; false only when the write fails.
    bool Delete(std::string_view key);
    // Writes the file again if an earlier write failed; true when nothing is left unwritten.
    bool Flush();

    // Typed shortcuts for game code that should not build JSON itself. A Load gives nullopt when
    // the key is missing or holds another type (LoadFloat also takes integers; LoadInt and
    // LoadFloat refuse numbers outside int / float). SaveFloat refuses NaN and infinities, which
    // JSON cannot hold.
    bool SaveInt(std::string_view key, int value);
    bool SaveFloat(std::string_view key, float value);
    bool SaveBool(std::string_view key, bool value);
    bool SaveString(std::string_view key, std::string_view value);
    std::optional<int> LoadInt(std::string_view key) const;
    std::optional<float> LoadFloat(std::string_view key) const;
    std::optional<bool> LoadBool(std::string_view key) const;
    std::optional<std::string> LoadString(std::string_view key) const;

    std::vector<std::string> Keys() const;
    const std::filesystem::path& FilePath() const { return file_; }
    // Whether a write can happen at all (false: the file found at start could not be read or
    // moved aside, and is kept as it is).
    bool Writable() const { return !blocked_; }

    // Keeps a copy of the file as it is now, beside it as <file>.broken-<timestamp>, before a
    // caller replaces a record that did not read back. The same path again until the next write.
    // nullopt (and `error`) when there is no file or the copy fails.
    std::optional<std::filesystem::path> KeepCopy(std::string& error);

    // The process-wide store the game's progress uses: <dataDir>/save.json. Default() opens the
    // store in DefaultDataDir() on first use unless SetDefault chose another directory. It lives
    // until the process exits and then retries a failed write; the log outlives it whatever
    // was used first.
    static SaveStore& Default();
    static void SetDefault(const std::filesystem::path& dataDir);
    // Makes `store` the process-wide one (FromText's: a run that must leave the files alone).
    static void SetDefault(std::unique_ptr<SaveStore> store);
    // Closes the default store now, retrying a failed write as at exit; the next Default() opens
    // one as on first use (between tests).
    static void ResetDefault();
    // $XDG_DATA_HOME/cuffchase, else ~/.local/share/cuffchase.
    static std::filesystem::path DefaultDataDir();

private:
    struct Values;
    struct InMemory {};
    explicit SaveStore(InMemory);
    bool Write();
    // Reads the file's text into values_; false + problem ("is not valid JSON (...)") otherwise.
    bool Parse(std::string_view text, std::string& problem);
    void MoveAside(const std::string& problem);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::unique_ptr<Values> values_;
    bool dirty_ = false;
    bool blocked_ = false;   // never write: what is on disk could not be kept
    bool inMemory_ = false;
    std::optional<std::filesystem::path> copyOfCurrent_;
};

}  // namespace engine
