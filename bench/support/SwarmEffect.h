/*
 * Builds the effect's XML as text in two steps: SwarmEmitterXml makes one complete PARTICLE
 * element, and SwarmEffectXml wraps such elements in an EFFECT. Nothing is parsed or checked here,
 * so a mistake in the text shows only when something reads it.
 */
#pragma once
// A particle effect that keeps a pool of 1000 full: one emitter with every
// commonly used curve, AMOUNT 4000 and a life of about two seconds. Shared by
// the particle and scene benchmarks.
#include <string>

namespace bench {

// The name is inserted without escaping, so it must not contain quotes, ampersands or angle
// brackets. The rotated flag picks the angle attributes and decides whether BASE_SPIN and
// SPIN_VARIATION are written; SPIN_OVERTIME is there either way.
inline std::string SwarmEmitterXml(const std::string& name, int shape, int amount, bool rotated = true)
{
    // For example, shape 3, amount 4000 and rotated false give ANGLE_TYPE 2, ANGLE_OFFSET 0,
    // SHAPE_INDEX 3 and an AMOUNT of 4000.
    return "<PARTICLE NAME=\"" + name + "\" BLENDMODE=\"4\" HANDLE_CENTERED=\"1\" UNIFORM=\"1\" ANGLE_TYPE=\""
           + (rotated ? "1" : "2") + "\" ANGLE_OFFSET=\"" + (rotated ? "360" : "0") + "\"><SHAPE_INDEX>" + std::to_string(shape) + "</SHAPE_INDEX>"
           "<AMOUNT FRAME=\"0\" VALUE=\"" + std::to_string(amount) + R"("/><AMOUNT_VARIATION FRAME="0" VALUE="10"/>
        <LIFE FRAME="0" VALUE="2000"/><LIFE_VARIATION FRAME="0" VALUE="300"/>
        <BASE_SIZE_X FRAME="0" VALUE="16"/><SIZE_X_VARIATION FRAME="0" VALUE="8"/><BASE_SIZE_Y FRAME="0" VALUE="16"/>
        <BASE_SPEED FRAME="0" VALUE="60"/><VELOCITY_VARIATION FRAME="0" VALUE="20"/>
        <BASE_WEIGHT FRAME="0" VALUE="10"/><WEIGHT_VARIATION FRAME="0" VALUE="5"/>
        )" + std::string(rotated ? R"(<BASE_SPIN FRAME="0" VALUE="30"/><SPIN_VARIATION FRAME="0" VALUE="60"/>)" : "") + R"(
        <DIRECTION_VARIATION FRAME="0" VALUE="1"/>
        <EMISSION_ANGLE FRAME="0" VALUE="0"/><EMISSION_RANGE FRAME="0" VALUE="180"/>
        <GLOBAL_VELOCITY FRAME="0" VALUE="1"/>
        <VELOCITY_OVERTIME FRAME="0" VALUE="1"/><VELOCITY_OVERTIME FRAME="1" VALUE="0.3"/>
        <WEIGHT_OVERTIME FRAME="0" VALUE="1"/><SPIN_OVERTIME FRAME="0" VALUE="1"/>
        <DIRECTION_VARIATIONOT FRAME="0" VALUE="1"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="0.2"/><SCALE_X_OVERTIME FRAME="0.3" VALUE="1"/><SCALE_X_OVERTIME FRAME="1" VALUE="0"/>
        <SCALE_Y_OVERTIME FRAME="0" VALUE="1"/>
        <ALPHA_OVERTIME FRAME="0" VALUE="0"/><ALPHA_OVERTIME FRAME="0.2" VALUE="1"><CURVE LEFT_CURVE_POINT_Y="1.2"/></ALPHA_OVERTIME><ALPHA_OVERTIME FRAME="1" VALUE="0"/>
        <RED_OVERTIME FRAME="0" VALUE="255"/><RED_OVERTIME FRAME="1" VALUE="200"/>
        <GREEN_OVERTIME FRAME="0" VALUE="230"/><GREEN_OVERTIME FRAME="1" VALUE="90"/>
        <BLUE_OVERTIME FRAME="0" VALUE="120"/><BLUE_OVERTIME FRAME="1" VALUE="20"/>
        </PARTICLE>)";
}

// The emitters go in unchanged before the closing tag, so they must be well-formed elements.
// Several can be joined into one string, and an empty string gives an effect without emitters. The
// name is not escaped here either.
inline std::string SwarmEffectXml(const std::string& name, const std::string& emitters)
{
    return "<EFFECT NAME=\"" + name + R"(" TYPE="1" HANDLE_CENTER="1">
        <LIFE FRAME="0" VALUE="1"/><AMOUNT FRAME="0" VALUE="1"/><SIZEX FRAME="0" VALUE="1"/><SIZEY FRAME="0" VALUE="1"/>
        <VELOCITY FRAME="0" VALUE="1"/><WEIGHT FRAME="0" VALUE="1"/><SPIN FRAME="0" VALUE="1"/><ALPHA FRAME="0" VALUE="1"/>
        <AREA_WIDTH FRAME="0" VALUE="300"/><AREA_HEIGHT FRAME="0" VALUE="200"/>)" + emitters + "</EFFECT>";
}

} // namespace bench
