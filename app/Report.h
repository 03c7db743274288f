// Report: the JSON summary of a run (--report FILE|-).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace cuff {

using ReportValue = std::variant<std::nullptr_t, bool, long long, double, std::string, std::map<std::string, long long>>;

struct Report {
    std::map<std::string, ReportValue> fields;
    void Set(const std::string& key, ReportValue v) { fields[key] = std::move(v); }
    std::string ToJson() const;
    // "-" writes to stdout. False (with one line on stderr) when the file cannot be written.
    bool Write(const std::string& target) const;
};

// TEXT to FILE, or to stdout for "-". False (with "cannot write WHAT FILE" on stderr) when the file
// cannot be written.
bool WriteTextOutput(const std::string& target, const std::string& text, const std::string& what = "");

}  // namespace cuff
