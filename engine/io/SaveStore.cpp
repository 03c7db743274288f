// SaveStore: one JSON object per store file, written through atomically on every change.
#include "engine/io/SaveStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/io/TextSafety.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Defined here so that the header needs no JSON library. It starts as an empty object rather than
// null, because a file holding null would be refused by Parse.
struct SaveStore::Values {
    Json object = Json::object();
};

namespace {

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
std::string ShortReason(const char* what) {
    // Text without a leading bracketed tag is returned unchanged.
    std::string s = what;
    if (!s.empty() && s.front() == '[') {
        auto close = s.find("] ");
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    return s;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// A free name beside `file` for a broken copy; a second failure in the same second gets a suffix.
fs::path AsideName(const fs::path& file) {
    // The plain name is tried first; if it is taken, the suffixes start at "-2".
    const std::string base = file.string() + ".broken-" + UtcStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// write may accept part of the data, so the loop continues from what is done: if 4 of 10 bytes go
// through, the next call offers 6 from offset 4. EINTR is retried; on other errors errno is left
// for the caller to report.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the directory entry itself reaches the disk; in a browser,
// once the page's file system has been copied to its persistent storage (IndexedDB).
void SyncDirectory(const fs::path& dir) {
#ifdef __EMSCRIPTEN__
    (void)dir;
    EM_ASM({ if (Module.cuffPersist) Module.cuffPersist(); });
#else
    // Best effort: by now the rename has already happened, so a failure here is not reported to
    // the caller.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

// Another process may keep the same store (a second copy of the game on the same data folder).
// The temp file's name is shared, so each writer holds the folder's lock from clearing the temp
// file to the rename; without it one copy renamed the other's half-written temp into place.
class FolderLock {
public:
    // flock belongs to the open file description, so a second FolderLock on the same folder waits
    // for the first even within one thread. Code running under a lock, such as MoveAside when the
    // constructor calls it, must not call Write. The loop retries when a signal interrupts the
    // wait.
    explicit FolderLock(const fs::path& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
#ifndef __EMSCRIPTEN__
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
#endif
    }
    // Closing the descriptor also releases the lock, so no separate unlock is needed. The system
    // does the same if the process dies.
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, perhaps hitting an unrelated file that had
    // since been given the number.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Holds the process-wide store. Destroying or replacing what it holds runs ~SaveStore, which is
// where a pending write gets its last retry.
std::unique_ptr<SaveStore>& DefaultSlot() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

// A store file is a handful of small records; anything near this size is not one of ours.
constexpr size_t kMaxFileBytes = size_t(16) << 20;
constexpr int kMaxNesting = 512;

}  // namespace

// file_ is built from dir_, which works because dir_ is declared first in the class; members are
// initialised in declaration order, not in the order listed here.
SaveStore::SaveStore(fs::path dataDir, std::string storeName)
    : dir_(std::move(dataDir)), file_(dir_ / (storeName + ".json")), values_(std::make_unique<Values>()) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        Log::Error(PrintableText("save store directory " + dir_.string() + " cannot be created (" + ec.message() +
                                 "); saves will fail"));
        // blocked_ stays false here, as there is no old file to protect. Later saves still try to
        // write, and log their own failure if the folder is still missing.
        return;
    }
    // A write killed between creating its temp file and the rename leaves the temp behind; the
    // store file itself is whole (the previous version), so the temp is of no use.
    const fs::path tmp = file_.string() + ".tmp";
    FolderLock lock(dir_);  // another copy's write in progress is not left over
    if (::unlink(tmp.c_str()) == 0)
        Log::Info(PrintableText("save store: removed " + tmp.string() + " left by an interrupted write"));

    // symlink_status looks at the link itself, so a dangling link counts as something found and is
    // moved aside, not mistaken for a new store. The not_found test comes before the test of ec
    // because ec can be set for a file that is simply absent.
    const fs::file_status st = fs::symlink_status(file_, ec);
    if (st.type() == fs::file_type::not_found) return;
    std::string text, problem;
    if (ec) {
        problem = "cannot be read (" + ec.message() + ")";
    } else if (ReadRegularFile(file_, text, problem, kMaxFileBytes)) {
        if (Parse(text, problem)) return;
    }
    // Reached for a failed status, a failed read and a failed parse alike; problem holds the
    // matching phrase.
    MoveAside(problem);
}

// dir_ and file_ stay empty; inMemory_ makes Write succeed before it would use them.
SaveStore::SaveStore(InMemory) : values_(std::make_unique<Values>()), inMemory_(true) {}

// Uses new because make_unique cannot reach the private constructor. Text that fails to parse
// still yields a usable, empty store, so the result is not null.
std::unique_ptr<SaveStore> SaveStore::FromText(std::string_view text) {
    std::unique_ptr<SaveStore> store(new SaveStore(InMemory{}));
    std::string problem;
    if (!store->Parse(text, problem)) Log::Error(PrintableText("save store <memory> " + problem + "; starting empty"));
    return store;
}

// values_ is replaced only after a full parse into a local object, so a failure leaves the store
// as it was. problem is phrased to follow the file's name in a log line, hence the leading verb.
bool SaveStore::Parse(std::string_view text, std::string& problem) {
    // The parser would stop at a NUL and drop what follows; and writing nests as deep as reading.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        problem = "is not valid JSON (a NUL byte at offset " + std::to_string(nul) + ")";
        return false;
    }
    if (size_t at = 0; !JsonNestingWithin(text, kMaxNesting, at)) {
        problem = "is not valid JSON (nested deeper than " + std::to_string(kMaxNesting) + " levels at offset " +
                  std::to_string(at) + ")";
        return false;
    }
    try {
        Json parsed = Json::parse(text);
        if (parsed.is_object()) {
            values_->object = std::move(parsed);
            return true;
        }
        problem = std::string("is not a JSON object (top level is ") + parsed.type_name() + ")";
    } catch (const Json::exception& e) {
        problem = "is not valid JSON (" + ShortReason(e.what()) + ")";
    }
    return false;
}

void SaveStore::MoveAside(const std::string& problem) {
    // Keep the file for a human to look at; never silently destroy a player's progress.
    std::error_code ec;
    const fs::path aside = AsideName(file_);
    fs::rename(file_, aside, ec);
    if (ec) {
        // From here memory is empty while the old data still sits at file_. Writing would replace
        // that data, so blocked_ makes Write refuse for the rest of this store's life.
        blocked_ = true;
        Log::Error(PrintableText("save store " + file_.string() + " " + problem + "; could not move it aside (" +
                                 ec.message() + "); it is left as it is and nothing will be saved"));
    } else {
        SyncDirectory(dir_);
        Log::Error(PrintableText("save store " + file_.string() + " " + problem + "; moved to " + aside.string() +
                                 "; starting empty"));
    }
}

// dirty_ is still set only if the last attempt to write did not succeed, so a store that is up to
// date closes without touching the disk.
SaveStore::~SaveStore() {
    if (dirty_) Write();
}

// The value and the key are both checked before values_ changes, so a refused call leaves the old
// record in place. Save, Delete and the typed savers all end in Write, which rewrites the whole
// object.
bool SaveStore::Save(std::string_view key, std::string_view jsonValue) {
    size_t at = 0;
    Json value;
    // With exceptions turned off, parse returns a discarded value on bad input. The else branch
    // produces the same thing, so one test below covers bad syntax, NUL bytes and excessive
    // nesting.
    if (jsonValue.find('\0') == std::string_view::npos && JsonNestingWithin(jsonValue, kMaxNesting, at))
        value = Json::parse(jsonValue.begin(), jsonValue.end(), nullptr, false);
    else
        value = Json(Json::value_t::discarded);
    if (value.is_discarded()) {
        Log::Error(PrintableText("save store " + file_.string() + ": value for key \"" + std::string(key) +
                                 "\" is not valid JSON; not saved"));
        return false;
    }
    // dump throws on invalid UTF-8. Were such a key stored, each later Write would fail while
    // dumping the whole object, and no other record could be saved either.
    try {
        (void)Json(std::string(key)).dump();
    } catch (const Json::exception&) {
        Log::Error(PrintableText("save store " + file_.string() + ": key is not valid UTF-8; not saved"));
        return false;
    }
    values_->object[std::string(key)] = std::move(value);
    // Set before Write, which clears it on success. After a failure it stays set, so Flush, a
    // later change or the destructor can try again.
    dirty_ = true;
    return Write();
}

bool SaveStore::Has(std::string_view key) const { return values_->object.contains(key); }

std::optional<std::string> SaveStore::Load(std::string_view key) const {
    auto it = values_->object.find(key);
    if (it == values_->object.end()) return std::nullopt;
    return it->dump();
}

bool SaveStore::Delete(std::string_view key) {
    auto it = values_->object.find(key);
    // A missing key may be the result of an earlier Delete whose write failed. Retrying here keeps
    // the answer honest: true means that the file no longer holds the key either.
    if (it == values_->object.end()) return !dirty_ || Write();
    values_->object.erase(it);
    dirty_ = true;
    return Write();
}

bool SaveStore::Flush() { return !dirty_ || Write(); }

bool SaveStore::SaveInt(std::string_view key, int value) { return Save(key, std::to_string(value)); }

// The float is widened to double before it is written, so 0.1f is stored as 0.10000000149011612.
// LoadFloat narrows that back to the same float.
bool SaveStore::SaveFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error(PrintableText("save store " + file_.string() + ": value for key \"" + std::string(key) +
                                 "\" is not a finite number; not saved"));
        return false;
    }
    return Save(key, Json(value).dump());
}

bool SaveStore::SaveBool(std::string_view key, bool value) { return Save(key, value ? "true" : "false"); }

bool SaveStore::SaveString(std::string_view key, std::string_view value) {
    std::string text;
    try {
        text = Json(std::string(value)).dump();
    } catch (const Json::exception&) {
        Log::Error(PrintableText("save store " + file_.string() + ": string for key \"" + std::string(key) +
                                 "\" is not valid UTF-8; not saved"));
        return false;
    }
    return Save(key, text);
}

// Numbers written with a fraction are refused, even 3.0, because the parser stores them as
// floating point.
std::optional<int> SaveStore::LoadInt(std::string_view key) const {
    auto it = values_->object.find(key);
    if (it == values_->object.end() || !it->is_number_integer()) return std::nullopt;
    // Non-negative integers are parsed as unsigned, so they are compared as uint64_t. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range test; here it exceeds
    // 2147483647 and gives nullopt.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> SaveStore::LoadFloat(std::string_view key) const {
    auto it = values_->object.find(key);
    if (it == values_->object.end() || !it->is_number()) return std::nullopt;
    const double d = it->get<double>();
    // The range is tested as a double, before narrowing: 1e39 is refused, as float ends near
    // 3.4e38. Writing it as a negated <= also turns away NaN, for which every ordered comparison
    // is false.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// Nothing is converted: a stored 1 or "true" gives nullopt.
std::optional<bool> SaveStore::LoadBool(std::string_view key) const {
    auto it = values_->object.find(key);
    if (it == values_->object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<std::string> SaveStore::LoadString(std::string_view key) const {
    auto it = values_->object.find(key);
    if (it == values_->object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Keys come out sorted, not in the order they were saved, because the JSON object is kept in an
// ordered map.
std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    for (auto it = values_->object.begin(); it != values_->object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Writes the whole object to a temp file, syncs it and renames it over the store file. Each
// failure returns before dirty_ is cleared, so the change stays pending.
bool SaveStore::Write() {
    if (inMemory_) {
        dirty_ = false;
        return true;
    }
    if (blocked_) {
        Log::Error(PrintableText("save store " + file_.string() +
                                 " not written: the file found there could not be read or moved aside, and is kept"));
        return false;
    }
    std::string data;
    try {
        // The text is built completely before any file is touched, so a dump that throws leaves
        // the disk as it was.
        data = values_->object.dump(2) + "\n";
    } catch (const Json::exception& e) {
        Log::Error(PrintableText("save store " + file_.string() + " not written (" + ShortReason(e.what()) + ")"));
        return false;
    }
    const fs::path tmp = file_.string() + ".tmp";

    auto fail = [&](const char* step) {
        // errno is turned into text first, because the unlink that follows may overwrite it.
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        Log::Error(PrintableText("save store " + file_.string() + " cannot be written (" + step + " " + tmp.string() +
                                 ": " + why + "); the previous file is kept"));
        return false;
    };

    // Held until the function returns, so it covers the rename and the directory sync as well.
    FolderLock lock(dir_);
    // A fresh file of our own: whatever sits at the temp name (a link, a FIFO) is never opened.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    // The data must reach the disk before the rename does. Otherwise a power loss could leave the
    // store's name pointing at an empty or partial file.
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        // close may change errno, and fail reports whatever errno holds, so the error from the
        // write or fsync is put back.
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("write");
    }
    if (::close(fd) != 0) return fail("close");
    // The temp file sits in the same folder, so this is a rename within one file system: a reader
    // sees the old file or the new one, never a mixture.
    if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename");
    SyncDirectory(dir_);
    dirty_ = false;
    // The file now differs from the one KeepCopy last copied, so the next call must make a fresh
    // copy.
    copyOfCurrent_.reset();
    return true;
}

// Copies the bytes on disk, not values_, so the copy also lacks any change whose write failed. The
// store file itself is left untouched.
std::optional<fs::path> SaveStore::KeepCopy(std::string& error) {
    if (copyOfCurrent_) return copyOfCurrent_;
    if (inMemory_) {
        error = "the store has no file";
        return std::nullopt;
    }
    std::string text, problem;
    if (!ReadRegularFile(file_, text, problem, kMaxFileBytes)) {
        error = file_.string() + " " + problem;
        return std::nullopt;
    }
    const fs::path copy = AsideName(file_);
    int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // The close comes first in the expression so that it runs even when ok is already false; the
    // other order would skip it and leak the descriptor.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) {
        error = copy.string() + " cannot be written (" + std::strerror(errno) + ")";
        ::unlink(copy.c_str());
        return std::nullopt;
    }
    SyncDirectory(dir_);
    // Remembered so that a caller replacing several bad records gets one copy, not one per record,
    // until Write clears it.
    copyOfCurrent_ = copy;
    return copy;
}

// The reference is valid until SetDefault or ResetDefault replaces the store, so callers should
// not hold on to it across those calls.
SaveStore& SaveStore::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_unique<SaveStore>(DefaultDataDir());
    return *slot;
}

void SaveStore::SetDefault(const fs::path& dataDir) { DefaultSlot() = std::make_unique<SaveStore>(dataDir); }

// Passing null empties the slot, and the next Default() then opens the store in DefaultDataDir().
void SaveStore::SetDefault(std::unique_ptr<SaveStore> store) { DefaultSlot() = std::move(store); }

void SaveStore::ResetDefault() { DefaultSlot().reset(); }

fs::path SaveStore::DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "cuffchase";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // With HOME unset or empty, the user's home folder comes from the password database.
        // pw_dir points into storage that a later getpwuid call may overwrite, so it is copied
        // into a path straight away.
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "cuffchase";
    // The last resort when no home folder can be found; saves kept here may not outlast a clean-up
    // of the temp folder.
    return fs::temp_directory_path() / "cuffchase";
}

}  // namespace engine
