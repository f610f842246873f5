#pragma once
#include "graphics/TriangleRenderer.h"

// The scripts' triangle batch: "batchdraw" with an object index appends the
// object's two quad triangles, "batchdraw" without one draws the batch with
// the current scene's atlas and empties it.
struct LuaBatch {
    static constexpr int kMaxTriangles = 4096;
    TriVertex vertices[kMaxTriangles * 3];
    int count = 0;
};

extern LuaBatch gLuaBatch;
