// Caged-prisoner count on the success page.
#include "ui/UICagedCount.h"

#include "engine/ui/Text.h"
#include "track/ArrestAndRopeCon.h"

using namespace engine;

namespace cuff {

// Writes the caged count into the label by filling in format, and shows 0 when there is no
// ArrestAndRopeCon instance. The text changes only when Refresh is called.
void UICagedCount::Refresh() {
    Text* t = label ? label.get() : GetComponent<Text>();
    if (!t) return;
    ArrestAndRopeCon* con = ArrestAndRopeCon::instance.get();
    std::string count = std::to_string(con ? con->caged : 0);
    std::string out = format;
    // Resumes after the inserted digits: with 12 caged, "{0}/{0}" becomes "12/{0}", then "12/12".
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + count.size()))
        out.replace(at, 3, count);
    t->text = out;
}

void UICagedCount::Reflect(TypeBuilder<UICagedCount>& t) {
    t.Field(CUFF_MEMBER(UICagedCount, label))
        .Field(CUFF_MEMBER(UICagedCount, format))
        .Method(CUFF_MEMBER(UICagedCount, Refresh));
}

}  // namespace cuff
