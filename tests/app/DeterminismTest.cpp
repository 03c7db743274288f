// Runs replay exactly: the level played twice with one seed, and replayed from a recording of
// the first run, gives three equal reports (all but the wall clock).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "support/TempAssets.h"

namespace {

nlohmann::json Play(const test::TempAssets& tmp, const std::string& name, cuff::Options o) {
    o.headless = true;
    o.untilSuccess = true;
    o.seconds = 180;
    o.assets = CUFF_ASSET_DIR;
    o.dataDir = (tmp.root() / (name + "-data")).string();
    o.report = (tmp.root() / (name + ".json")).string();
    engine::ScopedLogCapture log;
    EXPECT_EQ(cuff::RunGame(o), 0) << name;
    std::ifstream in(o.report);
    nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(r.is_discarded()) << name;
    if (r.is_object()) r.erase("wall_seconds");
    return r;
}

TEST(Determinism, OneSeedPlaysTheSameRunAndItsRecordingReplaysIt) {
    test::TempAssets tmp;
    cuff::Options bot;
    bot.autoplay = true;
    bot.seed = 3;
    cuff::Options recorded = bot;
    recorded.record = (tmp.root() / "run.input").string();
    nlohmann::json first = Play(tmp, "first", recorded);
    ASSERT_EQ(first["result"], "succeeded") << first.dump();
    nlohmann::json second = Play(tmp, "second", bot);
    EXPECT_EQ(second, first);

    cuff::Options replay;
    replay.replay = recorded.record;
    EXPECT_EQ(Play(tmp, "replay", replay), first);
}

}  // namespace
