#include "natives/LuaNatives.h"
#include "natives/NativeArgs.h"

#include "scene/McfObject.h"

#include <algorithm>

// Script functions on an object's quad as last built: its four corners and
// their texture coordinates.

namespace {

const char* const kCornerKeys[4][2] = {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}, {"x4", "y4"}};

// The quad's two triangles share corners 1 and 3.
constexpr int kCornerVertex[4] = {0, 1, 2, 5};
constexpr int kCornerTwin[4] = {3, -1, 4, -1};

// The span of the object's texture frame; a frame never set up for a grid
// has none, and every normalised coordinate is then 0.
float Normalised(float value, float from, float to)
{
    const float span = to - from;
    return span != 0 ? (value - from) / span : 0.0f;
}

// Calls set(vertex, axis, value) for each corner key of the table at arg.
template <class Set>
void ForEachCornerValue(lua_State* L, int arg, Set set)
{
    for (int corner = 0; corner < 4; ++corner) {
        for (int axis = 0; axis < 2; ++axis) {
            NativeRawField(L, arg, kCornerKeys[corner][axis]);
            double value = 0;
            const bool present = LuaArgNumber(L, -1, value);
            lua_pop(L, 1);
            if (!present)
                continue;
            set(kCornerVertex[corner], axis, value);
            if (kCornerTwin[corner] >= 0)
                set(kCornerTwin[corner], axis, value);
        }
    }
}

} // namespace

int LuaNative_getrect(lua_State* L)
{
    McfObject* object = NativeIndexedObject(L, 1);
    if (!object)
        return 0;
    lua_createtable(L, 0, 8);
    for (int corner = 0; corner < 4; ++corner) {
        const McfQuadVertex& v = object->mQuad[kCornerVertex[corner]];
        NativeSetNumberField(L, kCornerKeys[corner][0], v.x);
        NativeSetNumberField(L, kCornerKeys[corner][1], v.y);
    }
    return 1;
}

int LuaNative_setrect(lua_State* L)
{
    McfObject* object = NativeObjectOrCurrent(L, 1);
    if (!object || !lua_istable(L, 2))
        return 0;
    ForEachCornerValue(L, 2, [object](int vertex, int axis, double value) {
        McfQuadVertex& v = object->mQuad[vertex];
        (axis == 0 ? v.x : v.y) = static_cast<float>(value);
    });
    object->bQuad = true;
    return 0;
}

int LuaNative_getrectuv(lua_State* L)
{
    McfObject* object = NativeIndexedObject(L, 1);
    if (!object)
        return 0;
    lua_createtable(L, 0, 8);
    for (int corner = 0; corner < 4; ++corner) {
        const McfQuadVertex& v = object->mQuad[kCornerVertex[corner]];
        NativeSetNumberField(L, kCornerKeys[corner][0], Normalised(v.u, object->fU0, object->fU1));
        NativeSetNumberField(L, kCornerKeys[corner][1], Normalised(v.v, object->fV0, object->fV1));
    }
    return 1;
}

int LuaNative_setrectuv(lua_State* L)
{
    McfObject* object = NativeObjectOrCurrent(L, 1);
    if (!object || !lua_istable(L, 2))
        return 0;
    ForEachCornerValue(L, 2, [object](int vertex, int axis, double value) {
        const float from = axis == 0 ? object->fU0 : object->fV0;
        const float to = axis == 0 ? object->fU1 : object->fV1;
        float t = from + (to - from) * static_cast<float>(value);
        // NaN stays out of the vertex: it lands on the frame's start.
        t = t == t ? std::clamp(t, std::min(from, to), std::max(from, to)) : from;
        McfQuadVertex& v = object->mQuad[vertex];
        (axis == 0 ? v.u : v.v) = t;
    });
    object->bQuad = true;
    return 0;
}
