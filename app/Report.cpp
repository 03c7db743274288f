// Report serialisation.
#include "app/Report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"
#include "engine/io/OutputFile.h"

namespace cuff {

// Turns a run's collected fields into indented JSON and sends text to a file or to stdout.
// Report::Write serialises with ToJson, appends a newline and passes the result to
// WriteTextOutput, which picks the destination and answers a failure with one stderr line and
// false. Because the fields sit in a std::map, keys come out sorted, whatever order they were set
// in.
std::string Report::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& field : fields) {
        const std::string& k = field.first;  // named, not bound: clang 14 cannot capture bindings
        std::visit([&](const auto& x) { j[k] = x; }, field.second);
    }
    return j.dump(2);
}

bool WriteTextOutput(const std::string& target, const std::string& text, const std::string& what) {
    std::string problem;
    if (target == "-") {
        // A closed or full stdout is a lost report too, not a success.
        std::clearerr(stdout);
        // The flush belongs to the test: fwrite may only fill the buffer, so a full disk can first
        // show up there.
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 &&
            !std::ferror(stdout))
            return true;
        problem = std::strerror(errno);
    } else if (engine::WriteWholeFile(target, text, problem)) {
        return true;
    }
    std::fprintf(stderr, "cuffchase: cannot write %s%s (%s)\n", what.c_str(),
                 engine::PrintableText(target == "-" ? "stdout" : target).c_str(), problem.c_str());
    return false;
}

bool Report::Write(const std::string& target) const {
    return WriteTextOutput(target, ToJson() + "\n", "the report to ");
}

}  // namespace cuff
