// PlayersGroupPoint: hands out free places in a grid behind the crowd to joining bystanders.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class PlayersGroupPoint : public engine::Component {
public:
    static engine::Ref<PlayersGroupPoint> instance;

    int CharacterNumber = 100;
    engine::Vector3 range{10, 0, 10};
    // Places not yet handed out (local positions); generated places are appended to authored ones.
    std::vector<engine::Vector3> points;

    // One free place, removed from `points`. With none left, a place further behind the grid
    // (one more row, cycling through the columns) so a late joiner still gets a spot.
    engine::Vector3 GetPoint();

    static void Reflect(engine::TypeBuilder<PlayersGroupPoint>& t) {
        t.Field(CUFF_MEMBER(PlayersGroupPoint, CharacterNumber)).Range(1, 10000)
            .Field(CUFF_MEMBER(PlayersGroupPoint, range))
            .Field(CUFF_MEMBER(PlayersGroupPoint, points));
    }

protected:
    void Awake() override;
    void Start() override;

private:
    int overflow_ = 0;  // places handed out after the grid ran dry
};

}  // namespace cuff
