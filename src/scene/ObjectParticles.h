#pragma once

class DrawContext;
struct McfObject;
namespace Kite {
class McfFile;
}

// The particle effect of a scene object: started by name from the effect
// library (or through the string table), advanced once per scene update at
// the fixed rate, and drawn around the object.
void StartObjectParticles(Kite::McfFile& scene, McfObject& object);
void UpdateObjectParticles(McfObject& object);
void DrawObjectParticles(DrawContext* dc, Kite::McfFile& scene, McfObject& object);
// Draws the particle sprites collected so far.
void FlushObjectParticles(DrawContext* dc);
