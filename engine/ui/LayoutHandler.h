// LayoutHandler: the interface of a UI component that places its own element at layout time. The
// UI system calls OnLayout on the enabled handlers of every active element of a canvas, parents
// first, before the element's rect is synced: in the input phase and again just before drawing, so
// an element that follows something in the 3D scene is placed after the cameras have moved.
#pragma once

namespace engine {

class LayoutHandler {
public:
    virtual ~LayoutHandler() = default;
    virtual void OnLayout() = 0;
};

}  // namespace engine
