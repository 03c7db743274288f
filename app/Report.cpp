// Report serialisation.
#include "app/Report.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"

namespace cuff {

std::string Report::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& field : fields) {
        const std::string& k = field.first;  // named, not bound: clang 14 cannot capture bindings
        std::visit([&](const auto& x) { j[k] = x; }, field.second);
    }
    return j.dump(2);
}

bool WriteTextOutput(const std::string& target, const std::string& text, const std::string& what) {
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size()))) {
        std::fprintf(stderr, "cuffchase: cannot write %s%s\n", what.c_str(),
                     engine::PrintableText(target).c_str());
        return false;
    }
    return true;
}

bool Report::Write(const std::string& target) const {
    return WriteTextOutput(target, ToJson() + "\n", "the report to ");
}

}  // namespace cuff
