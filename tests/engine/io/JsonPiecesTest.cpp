// ParseInPieces: a large document parsed as pieces side by side must be the document a single
// parse gives, and anything a single parse refuses must be refused (left to that parse, whose
// message the loaders report).
#include <gtest/gtest.h>

#include <string>

#include "engine/io/internal/SceneJson.h"

using engine::io_internal::json;
using engine::io_internal::ParseInPieces;

namespace {

// A scene-like text well past the size where pieces pay, with strings holding the characters a
// splitter could trip over.
std::string Objects(int count, const std::string& extra = "") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ",\n  ";
        text += R"({"name": "Part )" + std::to_string(i) + R"( [a, b] {c} \"q\", \\", "position": [)" +
                std::to_string(i) +
                R"(.5, -1e-3, 2], "components": [{"type": "MeshRenderer", "tint": "#ff00ff"}]})";
    }
    return text + extra;
}

std::string Scene(const std::string& objects, const std::string& before = "", const std::string& after = "") {
    return R"({"settings": {"gravity": [0, -9.81, 0]},)" + before + "\n \"objects\" : [\n  " + objects +
           "\n ]" + after + "}";
}

TEST(JsonPieces, GivesTheSingleParsesDocumentOrLeavesTheTextToIt) {
    const std::string objects = Objects(3000);
    struct Case {
        const char* label;
        std::string text;
        bool pieces;  // expected to go in pieces (else left to the single parse)
    } cases[] = {
        {"scene", Scene(objects), true},
        {"keys after the bulk", Scene(objects, "", R"(, "late": {"x": [1, 2]})"), true},
        {"a bulk of one element", Scene(Objects(1, std::string(300000, ' '))), false},
        {"not an object", "[" + objects + "]", false},
        // Whatever the single parse refuses.
        {"trailing comma", Scene(objects + ","), false},
        // Two big elements: a cut lands on the trailing comma, leaving a piece with no element.
        {"trailing comma after few elements",
         Scene(Objects(1, std::string(100000, ' ')) + ",\n  " + Objects(1, std::string(100000, ' ')) + ","),
         false},
        {"leading comma",
         Scene("," + Objects(1, std::string(100000, ' ')) + ",\n  " + Objects(1, std::string(100000, ' '))),
         false},
        {"empty element", Scene(Objects(1500) + ",," + Objects(1500)), false},
        {"bracket crossing elements", Scene(Objects(1500) + R"(, {"a": [1}, ]})" + "," + Objects(1500)),
         false},
        {"number too large", Scene(Objects(2000) + R"(, {"v": 1e999})"), false},
        {"text after the end", Scene(objects) + " x", false},
        {"unclosed string", Scene(objects).substr(0, 200000), false},
        // The same key twice: the single parse keeps the last.
        {"key twice", Scene(objects, "", R"(, "objects": [1])"), false},
        {"key twice, one escaped", Scene(objects, "", R"(, "obj\u0065cts": [1])"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        json single;
        bool singleOk = true;
        try {
            single = json::parse(c.text);
        } catch (const json::exception&) {
            singleOk = false;
        }
        json pieced;
        const bool inPieces = ParseInPieces(c.text, pieced, 3);
        EXPECT_EQ(inPieces, c.pieces);
        if (inPieces) {
            ASSERT_TRUE(singleOk);
            EXPECT_EQ(pieced, single);
        }
    }
}

}  // namespace
