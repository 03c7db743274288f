// Metronome: drives a gallery exhibit. It raises onStart once before its first frame, then its
// steps in turn — the first at firstStepAt, then one every `interval` seconds of game time, round
// and round — and the next step at once when its stand is clicked (the clock then counts the
// interval from the click). What a step does is bound in data: a tween's In or Out, a widget's value,
// a switch. The label (a WorldText on the object or a child) names what the exhibit shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"

namespace cuff {

class Metronome : public engine::Component {
public:
    engine::Event onStart;
    std::vector<engine::Event> steps;
    float interval = 1.5f;
    float firstStepAt = 0.5f;  // seconds after the start
    std::string label;

    // Steps raised so far (the next one is beats() % steps.size()).
    int beats() const { return beats_; }
    // Raises the next step now.
    void Step();

    static void Reflect(engine::TypeBuilder<Metronome>& t) {
        t.Field(CUFF_MEMBER(Metronome, onStart))
            .Field(CUFF_MEMBER(Metronome, steps))
            .Field(CUFF_MEMBER(Metronome, interval))
            .Field(CUFF_MEMBER(Metronome, firstStepAt))
            .Field(CUFF_MEMBER(Metronome, label))
            .Method(CUFF_MEMBER(Metronome, Step));
    }

protected:
    void Start() override;
    void Update() override;

private:
    float clock_ = 0;
    float nextAt_ = 0;
    int beats_ = 0;
};

}  // namespace cuff
