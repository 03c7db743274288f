// ListUtils: a uniformly drawn element of a list, from the engine generator.
#pragma once

#include <climits>
#include <cstddef>
#include <ranges>

#include "engine/core/Random.h"

namespace cuff::ListUtils {

// A uniformly chosen element, or the element type's empty value (0, "", none) when the list is
// empty. Any sized random-access container: std::vector, std::array, a span...
template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List> std::ranges::range_value_t<List> Random(const List& list) {
    auto count = std::ranges::size(list);
    if (count == 0) return {};
    // The engine draws ints; a list longer than that is drawn over its first INT_MAX elements.
    int n = count > static_cast<decltype(count)>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    return *(std::ranges::begin(list) + engine::Random::Range(0, n));
}

// An absent list counts as empty.
template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List> std::ranges::range_value_t<List> Random(const List* list) {
    if (list == nullptr) return {};
    return Random(*list);
}

}  // namespace cuff::ListUtils
