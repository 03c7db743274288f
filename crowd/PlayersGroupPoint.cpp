// Formation grid: columns -h..h-1 across, rows -s..-1 behind.
#include "crowd/PlayersGroupPoint.h"

#include <cmath>

#include "engine/core/Random.h"

using namespace engine;

namespace cuff {

Ref<PlayersGroupPoint> PlayersGroupPoint::instance;

void PlayersGroupPoint::Awake() { instance = this; }

void PlayersGroupPoint::Start() {
    float r = std::sqrt(static_cast<float>(CharacterNumber));
    int s = static_cast<int>(r);
    int h = s / 2;
    for (int i = -h; i <= h - 1; ++i)
        for (int j = -s; j <= -1; ++j) points.push_back({range.x / r * i, 0, range.z / r * j});
}

Vector3 PlayersGroupPoint::GetPoint() {
    if (!points.empty()) {
        int k = Random::Range(0, static_cast<int>(points.size()));
        Vector3 p = points[k];
        points.erase(points.begin() + k);
        return p;
    }
    // The grid is used up: keep filling rows behind it, column by column.
    float r = std::sqrt(static_cast<float>(CharacterNumber < 1 ? 1 : CharacterNumber));
    int s = static_cast<int>(r);
    int h = s / 2;
    int columns = h > 0 ? 2 * h : 1;
    int n = overflow_++;
    int column = n % columns - (h > 0 ? h : 0);
    int row = -s - 1 - n / columns;
    return {range.x / r * column, 0, range.z / r * row};
}

}  // namespace cuff
