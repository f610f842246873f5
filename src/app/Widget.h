#pragma once

class DrawContext;

namespace Kite {

// A widget of the widget manager's list. The base operations do nothing.
class Widget {
public:
    virtual ~Widget() = default;
    virtual void Resize(int, int, int, int) {}
    virtual void Draw(DrawContext*) {}
    virtual void ResizeToScreen() {}
    virtual void Update(float) {}
    virtual void MouseMove(int, int) {}
    virtual void MouseDown(int, int, int) {}
    virtual void MouseUp(int, int, int) {}
    virtual void KeyChar(int) {}
    virtual void KeyDown(int) {}

    bool bRemoveMe = false;
};

} // namespace Kite
