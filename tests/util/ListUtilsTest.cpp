// ListUtils: a random element of a list, every element reachable, and the empty value for an
// empty or absent list whatever the element type.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "util/ListUtils.h"

namespace LU = cuff::ListUtils;

namespace {

TEST(ListUtils, EmptyOrAbsentListGivesTheEmptyValue) {
    EXPECT_EQ(LU::Random(std::vector<int>{}), 0);
    EXPECT_EQ(LU::Random(std::vector<std::string>{}), "");
    EXPECT_EQ(LU::Random(std::vector<const int*>{}), nullptr);
    EXPECT_EQ(LU::Random(static_cast<const std::vector<std::string>*>(nullptr)), "");
    EXPECT_EQ(LU::Random(std::array<float, 0>{}), 0.0f);
}

TEST(ListUtils, EveryElementCanComeUpAndNothingElse) {
    engine::Random::InitState(3);
    std::vector<std::string> names{"a", "b", "c", "d"};
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) seen.insert(LU::Random(names));
    EXPECT_EQ(seen, std::set<std::string>(names.begin(), names.end()));

    std::vector<int> one{42};
    EXPECT_EQ(LU::Random(&one), 42);
    std::array<int, 3> fixed{7, 8, 9};
    std::set<int> seenFixed;
    for (int i = 0; i < 300; ++i) seenFixed.insert(LU::Random(fixed));
    EXPECT_EQ(seenFixed, (std::set<int>{7, 8, 9}));
}

}  // namespace
