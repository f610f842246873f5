#pragma once

struct McfObject;
namespace Kite {
class McfFile;
}

// The steps of a scene's frame update that act on one object; s is the
// frame's step in seconds.
void AdvanceAnimation(Kite::McfFile& scene, McfObject& object, float s);
void UpdateFades(McfObject& object, float s);
void UpdateMoveHome(McfObject& object, float s);
void EmitHintTrail(Kite::McfFile& scene, McfObject& object, float s);
void EmitGlints(Kite::McfFile& scene, McfObject& object);
// A scene's two emitters as they are made with it: the glints and glow
// layers, and the hint trail.
void MakeSceneEmitters(Kite::McfFile& scene);
