// ResolveResourcePath: every way a name could reach outside the resource root, against a small
// tree on disk with symlinks that point in and out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/io/ResourcePath.h"

namespace fs = std::filesystem;
using engine::ResolveResourcePath;

namespace {

// <tmp>/assets/{a.json, sub/b.json, inlink -> sub, out -> ../outside, outfile -> ../outside/secret.txt}
class ResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cuff-respath-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        base = tmpl;
        root = base / "assets";
        fs::create_directories(root / "sub");
        fs::create_directories(base / "outside");
        std::ofstream(root / "a.json") << "{}";
        std::ofstream(root / "sub" / "b.json") << "{}";
        std::ofstream(base / "outside" / "secret.txt") << "secret";
        fs::create_directory_symlink("sub", root / "inlink");
        fs::create_directory_symlink("../outside", root / "out");
        fs::create_symlink("../outside/secret.txt", root / "outfile");
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base, root;
};

struct Case {
    std::string name;
    const char* why;  // nullptr: accepted; else a word the error must contain
};

TEST_F(ResourcePathTest, AcceptsNamesUnderRootAndRejectsTheRestWithOneLineReason) {
    const Case cases[] = {
        {"a.json", nullptr},
        {"sub/b.json", nullptr},
        {"sub/./b.json", nullptr},
        {"not/yet/written.json", nullptr},  // need not exist
        {"a..b.json", nullptr},             // dots inside a file name are fine
        {"inlink/b.json", nullptr},         // a symlink that stays inside
        {"", "empty"},
        {"../outside/secret.txt", "component"},
        {"sub/../../outside/secret.txt", "component"},
        {"sub/..", "component"},
        {"..", "component"},
        {"sub/../a.json", "component"},  // stays inside, but ".." is refused outright
        {"/etc/passwd", "absolute"},
        {"sub\\b.json", "backslash"},
        {std::string("a.json\0.png", 11), "NUL"},
        {".", "root"},
        {"./", "root"},
        {"out/secret.txt", "symlink"},
        {"outfile", "symlink"},
        {"out/new.json", "symlink"},  // a file not yet there, behind a link that leads out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name: \"" + c.name + "\"");
        std::string error = "stale";
        auto path = ResolveResourcePath(root, c.name, error);
        if (!c.why) {
            ASSERT_TRUE(path.has_value()) << error;
            EXPECT_TRUE(error.empty());
            EXPECT_EQ(*path, (root / c.name).lexically_normal());
            continue;
        }
        EXPECT_FALSE(path.has_value());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find('\0'), std::string::npos);
        // The message names the name (NUL shown escaped).
        const std::string shown = c.name.substr(0, c.name.find('\0'));
        EXPECT_NE(error.find("\"" + shown), std::string::npos) << error;
    }
}

TEST_F(ResourcePathTest, RelativeRootWorks) {
    const fs::path old = fs::current_path();
    fs::current_path(base);
    std::string error;
    auto ok = ResolveResourcePath("assets", "sub/b.json", error);
    auto bad = ResolveResourcePath("assets", "out/secret.txt", error);
    fs::current_path(old);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(*ok, fs::path("assets/sub/b.json"));
    EXPECT_FALSE(bad.has_value());
}

// A root reached through a symlink is the folder it leads to: names inside stay accepted, and links
// that lead out of that folder are still refused, on the first lookup and on later ones alike.
TEST_F(ResourcePathTest, RootBehindASymlinkGuardsTheFolderItLeadsTo) {
    fs::create_directory_symlink("assets", base / "rootlink");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::string error;
        EXPECT_TRUE(ResolveResourcePath(base / "rootlink", "sub/b.json", error).has_value()) << error;
        EXPECT_TRUE(ResolveResourcePath(base / "rootlink", "inlink/new.json", error).has_value()) << error;
        EXPECT_FALSE(ResolveResourcePath(base / "rootlink", "out/secret.txt", error).has_value());
        EXPECT_NE(error.find("symlink"), std::string::npos) << error;
        EXPECT_FALSE(ResolveResourcePath(base / "rootlink", "outfile", error).has_value());
    }
}

}  // namespace
