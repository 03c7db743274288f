// CameraFeel's clockwork: widening with speed and dives, the vehicle-change kick, the landing
// settle, and that every effect stays small and ends.
#include <gtest/gtest.h>

#include <vector>

#include "game/CameraFeel.h"

using namespace cuff;

namespace {

// Steps a CameraFeelState by hand at 60 frames a second, with no world or camera, and reads its
// offsets back. Drive holds one input for a stretch of time and returns the resulting state, which
// a test can check, pass in again for the next stretch, or step frame by frame.
constexpr float kDt = 1.0f / 60.0f;

CameraFeelState Drive(float seconds, CameraFeelInput in, CameraFeelState s = {}) {
    for (float t = 0; t < seconds; t += kDt) s.Step(kDt, in);
    return s;
}

}  // namespace

TEST(CameraFeel, WideningFollowsSpeedAndDivesAndStaysSmall) {
    struct Case {
        const char* name;
        float speed;
        bool onGround, diving;
        float lo, hi;  // settled widening, degrees
    };
    const CameraFeelState::Tuning t;
    // The bounds follow the default tuning, so a retuned widening moves them along; the 12 degree
    // ceiling in the loop is fixed and also limits speed and dive together.
    const std::vector<Case> cases = {
        {"standing", 0, true, false, 0, 0.01f},
        {"below the threshold", 24, true, false, 0, 0.01f},
        {"half way", 40, true, false, 0.45f * t.speedWiden, 0.55f * t.speedWiden},
        {"top speed", 55, true, false, t.speedWiden - 0.05f, t.speedWiden + 0.01f},
        {"beyond top speed", 200, true, false, t.speedWiden - 0.05f, t.speedWiden + 0.01f},
        {"gliding", 0, false, false, 0, 0.01f},
        {"diving", 0, false, true, t.diveWiden - 0.05f, t.diveWiden + 0.01f},
        {"diving at top speed", 60, false, true, t.speedWiden + t.diveWiden - 0.1f, t.speedWiden + t.diveWiden + 0.01f},
    };
    for (const Case& c : cases) {
        // Two seconds let the easing settle. The last input, the vehicle change, stays false so
        // that no kick mixes in.
        CameraFeelState s = Drive(2.0f, {c.speed, c.onGround, c.diving, false});
        EXPECT_GE(s.fieldOfViewOffset(), c.lo) << c.name;
        EXPECT_LE(s.fieldOfViewOffset(), c.hi) << c.name;
        EXPECT_LE(s.fieldOfViewOffset(), 12.0f) << c.name << ": more than a little";
    }
    // Easing in, not jumping: one frame after a dive starts the widening has barely begun.
    CameraFeelState s;
    s.Step(kDt, {0, false, true, false});
    EXPECT_GT(s.fieldOfViewOffset(), 0.0f);
    EXPECT_LT(s.fieldOfViewOffset(), 0.5f * t.diveWiden);
}

TEST(CameraFeel, AVehicleChangeKicksOnceAndDiesAway) {
    CameraFeelState s;
    // Standing on the ground without a dive, so the whole offset comes from the kick.
    s.Step(kDt, {0, true, false, true});
    EXPECT_TRUE(s.kicked());
    float first = s.fieldOfViewOffset();
    EXPECT_GT(first, 0.8f * s.tuning.kickWiden);
    // Half of kickTime, then a full one: one and a half in total, past the kick's end.
    s = Drive(0.5f * s.tuning.kickTime, {}, s);
    EXPECT_LT(s.fieldOfViewOffset(), first);
    s = Drive(s.tuning.kickTime, {}, s);
    EXPECT_FALSE(s.kicked());
    EXPECT_NEAR(s.fieldOfViewOffset(), 0.0f, 1e-3f);
}

TEST(CameraFeel, LandingAfterAFlightDipsAndSettlesButAHopDoesNot) {
    const CameraFeelState::Tuning t;
    // Flies for the given time, then stays on the ground for twice settleTime; hands out the
    // lowest offset on the way and returns the last one.
    auto landAfter = [&](float flight, float& deepest) {
        CameraFeelState s = Drive(flight, {30, false, false, false});
        deepest = 0;
        for (float a = 0; a < 2 * t.settleTime; a += kDt) {
            s.Step(kDt, {30, true, false, false});
            deepest = std::min(deepest, s.heightOffset());
        }
        return s.heightOffset();
    };
    float deepest = 0;
    EXPECT_EQ(landAfter(1.0f, deepest), 0.0f) << "the settle ends";
    EXPECT_LT(deepest, -0.5f * t.settleDip);
    EXPECT_GE(deepest, -t.settleDip);
    landAfter(0.5f * t.minFlight, deepest);
    EXPECT_EQ(deepest, 0.0f) << "a seam in the ground is no landing";
}

TEST(CameraFeel, APausedFrameChangesNothing) {
    CameraFeelState s = Drive(1.0f, {50, false, true, false});
    float fov = s.fieldOfViewOffset();
    // This zero-length step also brings a landing and a vehicle change, and neither may register.
    s.Step(0, {0, true, false, true});
    EXPECT_EQ(s.fieldOfViewOffset(), fov);
    EXPECT_FALSE(s.kicked());
}
