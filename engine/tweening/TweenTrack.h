// TweenTrack: the typed part of a value transition (where the value comes from and goes to), kept
// behind one small interface so the service can run vectors and colours in one list with the floats
// it stores itself.
#pragma once

namespace engine {

class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // Reads the start value; called once, when the transition begins to move.
    virtual void Begin() = 0;
    // Writes start + (end - start) * k; k == 1 writes the end value exactly.
    virtual void Apply(float k) = 0;
};

}  // namespace engine
