// The baked-mesh cache: a mesh read back answers exactly as the bake did, and a cache file that is
// broken, cut short, tampered with or baked from other input is never trusted: it is baked over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/navigation/NavMeshData.h"
#include "support/FifoTrap.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The tests bake one fixed ground through NavMeshData::Build and judge the result by FromCache(),
// by the files left in the folder and by sampled points. The cache folder is a static setting of
// NavMeshData that every bake reads, so the fixture points it at a fresh folder before a test and
// clears it afterwards. The reference bake switches it off for a moment and then puts it back. A
// test that damages or replaces a cache file does so between two bakes of the same input.
NavMeshTriangles Ground() {
    NavMeshTriangles t;
    auto box = [&t](Vector3 min, Vector3 max) {
        Vector3 k[8];
        // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. So i = 5 gives
        // max.x, min.y, max.z.
        for (int i = 0; i < 8; ++i) k[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        t.AddBox(k);
    };
    box({-4, -1, -6}, {4, 0, 6});
    box({-4, 0, 2}, {0, 1.5f, 6});  // a raised block
    return t;
}

// A temporary cache folder, set for the test and unset after it.
class NavMeshCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cuff-navcache-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, which is why it gets a writable string. The
        // pointer it returns leads into tmpl, so the path has to copy the name before tmpl goes.
        dir = mkdtemp(tmpl.data());
        NavMeshData::SetCacheDirectory(dir);
    }
    void TearDown() override {
        NavMeshData::SetCacheDirectory({});
        // With an error_code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Uses whichever cache folder is set at the time. A failed build is only an EXPECT here,
    // because ASSERT cannot be used in a function that returns a value; callers must check the
    // pointer before using it.
    std::unique_ptr<NavMeshData> Bake(const NavMeshBuildSettings& s = {}) {
        std::string error;
        auto mesh = NavMeshData::Build(Ground(), s, &error);
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }
    // The order of directory_iterator is unspecified, so at(0) names a known file only while the
    // folder holds just one.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }
    // The same answers, point for point, as a bake without any cache.
    static void ExpectSameAsFreshBake(const NavMeshData& mesh) {
        fs::path keep = NavMeshData::CacheDirectory();
        NavMeshData::SetCacheDirectory({});
        std::string error;
        auto fresh = NavMeshData::Build(Ground(), NavMeshBuildSettings{}, &error);
        // Restored before the ASSERT below, which returns from this helper on failure and would
        // otherwise leave the cache off.
        NavMeshData::SetCacheDirectory(keep);
        ASSERT_TRUE(fresh) << error;
        EXPECT_EQ(mesh.PolygonCount(), fresh->PolygonCount());
        // The grid runs a metre past the ground on each side, so points beside it are compared as
        // well as points over it.
        for (float x = -5; x <= 5; x += 0.7f)
            for (float z = -7; z <= 7; z += 0.9f) {
                NavMeshHit a, b;
                Vector3 p{x, 2.0f, z};
                ASSERT_EQ(mesh.SamplePosition(p, 3.0f, a), fresh->SamplePosition(p, 3.0f, b)) << x << " " << z;
                // Exact equality, with no tolerance: a mesh read back must give the very same
                // floats.
                EXPECT_EQ(a.position.x, b.position.x);
                EXPECT_EQ(a.position.y, b.position.y);
                EXPECT_EQ(a.position.z, b.position.z);
            }
    }
    fs::path dir;
};

TEST_F(NavMeshCacheTest, ASecondBakeOfTheSameInputIsReadBackAndAnswersTheSame) {
    auto first = Bake();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->FromCache());
    ASSERT_EQ(Files().size(), 1u);
    auto second = Bake();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->FromCache());
    ExpectSameAsFreshBake(*second);

    // Other settings are other input: baked, and kept beside the first.
    NavMeshBuildSettings wider;
    wider.agentRadius = 0.5f;
    auto other = Bake(wider);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->FromCache());
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(NavMeshCacheTest, ABrokenOrForeignFileIsBakedOverNotTrusted) {
    ASSERT_TRUE(Bake());
    // Taken while this is the only file; the wider bake below adds a second.
    const fs::path file = Files().at(0);
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A file baked from other input, under this input's name.
    NavMeshBuildSettings wider;
    wider.agentRadius = 0.5f;
    ASSERT_TRUE(Bake(wider));
    std::string foreign;
    for (const fs::path& p : Files())
        if (p != file) {
            std::ifstream in(p, std::ios::binary);
            foreign.assign(std::istreambuf_iterator<char>(in), {});
        }
    ASSERT_FALSE(foreign.empty());

    struct Case {
        const char* name;
        // Takes the good bytes by value, so each case starts from the intact file and not from the
        // damage of the case before.
        std::function<std::string(std::string)> spoil;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut inside the header", [](std::string s) { return s.substr(0, 20); }},
        {"cut inside the data", [](std::string s) { return s.substr(0, s.size() - 9); }},
        {"a byte more", [](std::string s) { return s + '\0'; }},
        {"a data byte changed", [](std::string s) { s[s.size() / 2] ^= 0x40; return s; }},
        {"another magic", [](std::string s) { s[0] = 'X'; return s; }},
        {"a key byte changed", [](std::string s) { s[9] ^= 1; return s; }},
        {"not a cache file", [](std::string s) { return std::string(s.size(), 'z'); }},
        {"other input's mesh", [&](std::string) { return foreign; }},
    };
    for (const Case& c : cases) {
        {
            // trunc drops the old tail when the spoiled bytes are shorter, and the enclosing block
            // closes the stream so that all is on disk before the bake reads it.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.spoil(good);
        }
        auto mesh = Bake();
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_FALSE(mesh->FromCache()) << c.name;
        ExpectSameAsFreshBake(*mesh);
        // Baked over: the next run reads it back.
        auto next = Bake();
        ASSERT_TRUE(next) << c.name;
        EXPECT_TRUE(next->FromCache()) << c.name;
    }
}

TEST_F(NavMeshCacheTest, AFifoUnderTheCacheNameIsNeverOpenedAndIsBakedOver) {
    ASSERT_TRUE(Bake());
    const fs::path file = Files().at(0);
    fs::remove(file);
    // A plain blocking open of a FIFO for reading waits until a writer comes, so a load that
    // opened this one could hang.
    test::FifoTrap fifo(file);
    ASSERT_TRUE(fifo.Made());
    auto mesh = Bake();
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->FromCache());
    EXPECT_FALSE(fifo.Sprung()) << "the load opened the FIFO and waited on it";
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(NavMeshCacheTest, AnUnwritableFolderOnlyCostsTheBake) {
    NavMeshData::SetCacheDirectory(dir / "file-in-the-way" / "navmesh");
    // By the time of the bake a plain file stands where the cache path needs a folder, so nothing
    // can be created beneath it.
    std::ofstream(dir / "file-in-the-way") << "x";
    auto mesh = Bake();
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->FromCache());
    ExpectSameAsFreshBake(*mesh);
}

}  // namespace
