/*
 * Passes drawing, updates and input to the widgets in the order they were added. Each pass walks a
 * copy of the list, so a handler may add or remove widgets without upsetting the loop. A widget
 * added meanwhile is first reached by the next pass, and one removed is still called in this one,
 * so it must outlive the pass.
 */
#include "app/WidgetManager.h"
#include "app/Widget.h"
#include "graphics/DrawContext.h"

#include <algorithm>

namespace Kite {

void WidgetManager::AddWidget(Widget* widget) { mWidgets.push_back(widget); }

void WidgetManager::RemoveWidget(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it != mWidgets.end())
        mWidgets.erase(it);
}

void WidgetManager::DrawScreen(DrawContext* dc)
{
    for (Widget* w : std::vector<Widget*>(mWidgets))
        w->Draw(dc);
    if (dc)
        dc->Flush();
}

void WidgetManager::UpdateFrame(float step)
{
    for (Widget* w : std::vector<Widget*>(mWidgets))
        w->Update(step);
    // Waits until the updates have returned, so a widget can mark itself without being deleted
    // under its own running code.
    auto it = std::find_if(mWidgets.begin(), mWidgets.end(), [](Widget* w) { return w->bRemoveMe; });
    if (it != mWidgets.end()) {
        Widget* doomed = *it;
        mWidgets.erase(it);
        delete doomed;
    }
}

void WidgetManager::MouseMove(int x, int y)
{
    for (Widget* w : std::vector<Widget*>(mWidgets))
        w->MouseMove(x, y);
}

void WidgetManager::MouseDown(int x, int y, int clickCount)
{
    for (Widget* w : std::vector<Widget*>(mWidgets))
        w->MouseDown(x, y, clickCount);
}

void WidgetManager::MouseUp(int x, int y, int clickCount)
{
    for (Widget* w : std::vector<Widget*>(mWidgets))
        w->MouseUp(x, y, clickCount);
}

void WidgetManager::KeyChar(int c)
{
    for (Widget* w : std::vector<Widget*>(mWidgets))
        w->KeyChar(c);
}

void WidgetManager::KeyDown(int key)
{
    for (Widget* w : std::vector<Widget*>(mWidgets))
        w->KeyDown(key);
}

} // namespace Kite
