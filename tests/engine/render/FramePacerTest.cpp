// FramePacer: the first frame is not held back, later ones keep the schedule.
#include <gtest/gtest.h>

#include "engine/render/FramePacer.h"

namespace engine {
namespace {

TEST(FramePacer, FirstFrameIsOnePeriodAndTheNextIsPaced) {
    FramePacer pacer(50.0f);
    EXPECT_FLOAT_EQ(pacer.WaitForNextFrame(), 1.0f / 50.0f);
    // The schedule starts at the first call: the second waits out a whole period.
    EXPECT_GE(pacer.WaitForNextFrame(), 0.0199f);
}

}  // namespace
}  // namespace engine
