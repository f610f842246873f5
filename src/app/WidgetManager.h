#pragma once
#include <vector>

class DrawContext;

namespace Kite {

class Widget;

// The list of widgets through which the frame loop updates, draws and passes
// input. Widgets are not owned, except that one marked for removal is
// deleted by UpdateFrame (at most one per frame).
class WidgetManager {
public:
    virtual ~WidgetManager() = default;

    void AddWidget(Widget* widget);
    void RemoveWidget(Widget* widget);
    const std::vector<Widget*>& Widgets() const { return mWidgets; }

    virtual void DrawScreen(DrawContext* dc);
    virtual void UpdateFrame(float step);
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void KeyChar(int c);
    virtual void KeyDown(int key);

private:
    std::vector<Widget*> mWidgets;
};

} // namespace Kite
