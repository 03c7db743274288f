// RopeNet: a net of knotted rope — a grid of point masses (Verlet integration, distance constraints
// between neighbours, as Rope) spread in its object's local x/z plane around the object. The edge
// knots (or only the four corners) are tied to the object and follow it; the rest sag under gravity.
// Stepped at the physics rate, so bodies pushed against it each step (PushOutSphere) stay in step
// with it. Drawn as one ribbon per row and per column while enabled.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/render/Renderable.h"

namespace engine {

class RopeNet : public Renderable {
public:
    int columns = 9;       // knots along local x (at least 2)
    int rows = 9;          // knots along local z (at least 2)
    float spacing = 0.4f;  // rest distance between neighbouring knots
    bool pinEdges = true;  // every edge knot tied; false: the four corners only
    float width = 0.03f;
    Color color = Color(0.85f, 0.8f, 0.65f, 1);
    float gravityScale = 1.0f;
    float damping = 0.03f;  // share of velocity lost per step
    int iterations = 12;    // constraint passes per step

    int Index(int column, int row) const { return row * columns + column; }
    const std::vector<Vector3>& knots() const { return points_; }
    bool IsPinned(int column, int row) const;
    // Lays the net flat at rest where its object is.
    void ResetNet();
    // Advances the net by dt seconds (one step); FixedUpdate calls it with the fixed step.
    void Simulate(float dt);
    // Pushes free knots out of a sphere: each moves by share of its depth inside. Returns how far the
    // sphere has to move to rest on the net (the rest of the deepest push, along their sum), or zero.
    Vector3 PushOutSphere(const Vector3& centre, float radius, float share = 0.5f);

    void Draw(Renderer& renderer, const RenderView& view) override;
    static void Reflect(TypeBuilder<RopeNet>& t);

protected:
    void OnRenderableEnable() override;
    void FixedUpdate() override;

private:
    Vector3 RestPosition(int column, int row) const;

    std::vector<Vector3> points_, previous_;
    std::vector<Vector3> line_;  // drawing scratch
};

}  // namespace engine
