#pragma once
#include <cstddef>
#include <vector>

namespace Pfx {

// Where one particle stands in its emitter's over-life tables: every
// over-life curve of an emitter is tabulated over the same longest life, so
// the table index is worked out once per particle and update and shared by
// all of them.
struct LifePlace {
    LifePlace(float f, int span, size_t size) : fraction(f), slot(0)
    {
        // The index rule of AttributeCurve::Lookup, applied once.
        const float index = f * static_cast<float>(span);
        if (size == 0 || !(index >= 1.0f))
            slot = 0;
        else if (index >= static_cast<float>(size))
            slot = size - 1;
        else
            slot = static_cast<size_t>(index);
    }

    float fraction;   // age / lifetime
    size_t slot;      // the entry an over-life lookup at fraction reads
};

// One key of an attribute curve. Only the y values of the control points
// take part in evaluation; the x values are kept as read.
struct AttributeNode {
    float frame = 0;  // ms of effect time, or fraction 0..1 of a particle's life
    float value = 0;
    bool curved = false;
    float leftCurveX = 0, leftCurveY = 0;
    float rightCurveX = 0, rightCurveY = 0;

    void SetCurvePoints(float lx, float ly, float rx, float ry);
};

// Bezier value between two keys at g (0..1), clamped to [lower, upper];
// 0 when neither key is curved (the caller then interpolates linearly).
float GetBezierValue(const AttributeNode* previous, const AttributeNode& next, float g,
                     float lower, float upper);

// A property that changes over time, as an ordered list of keys (never
// sorted), tabulated once after loading into a lookup table.
class AttributeCurve {
public:
    AttributeCurve() = default;
    AttributeCurve(float lower, float upper) : fLowerBound(lower), fUpperBound(upper) {}

    // Appends a straight key; the table must be compiled again.
    AttributeNode& AddNode(float frame, float value);

    // Direct evaluation of the keys at frame t.
    float GetValue(float t) const;

    // Tabulates an effect-time curve, one entry per lookup step.
    void Compile();
    // Tabulates an over-life curve, one entry per millisecond of the longest
    // life (in ms) a particle of its emitter can have.
    void CompileOverTime(float longestLife);

    // Value at a table index (the table's last entry past its end). The
    // index is range-checked before it is converted: negative and NaN
    // indices read the first entry.
    float Lookup(float index) const
    {
        if (!bCompiled)
            return GetValue(index);
        if (!(index >= 1.0f))
            return mTable[0];
        if (index >= static_cast<float>(mTable.size()))
            return mTable.back();
        return mTable[static_cast<size_t>(index)];
    }
    // Value at a particle's age of a lifetime (both ms).
    float LookupOverLife(float age, float lifetime) const
    {
        return LookupAtFraction(lifetime > 0.0f ? age / lifetime : 0.0f);
    }
    // Value at a fraction (age / lifetime) of a particle's life; one step of
    // the over-life table is kOverLifeStep (1 ms, so no division).
    float LookupAtFraction(float fraction) const
    {
        return Lookup(fraction * static_cast<float>(mLifeSpan));
    }
    // The table's first entry (or the value at frame 0 while uncompiled).
    float FirstValue() const { return Lookup(0.0f); }

    // Overwrites the first table entry of a compiled curve.
    void SetFirstEntry(float value)
    {
        if (!mTable.empty())
            mTable[0] = value;
    }

    // Largest key value, starting from 0.
    float MaxValue() const;

    const std::vector<AttributeNode>& Nodes() const { return mNodes; }
    const std::vector<float>& Table() const { return mTable; }
    bool IsCompiled() const { return bCompiled; }
    int LifeSpan() const { return mLifeSpan; }
    float LowerBound() const { return fLowerBound; }
    float UpperBound() const { return fUpperBound; }
    // One-entry table holding value (what the constancy analysis asks).
    bool IsConstant(float value) const { return mTable.size() == 1 && mTable[0] == value; }

    // Tables never grow past these many milliseconds of effect time or of
    // particle life: a longer curve keeps its shape at a coarser resolution
    // (over-life lookups scale the age onto the table), and a corrupt key
    // cannot ask for gigabytes.
    static constexpr float kMaxEffectLength = 600000.0f;
    static constexpr float kMaxLifeSpan = 30000.0f;

private:
    float ValueAt(float t, float frameScale) const;

    std::vector<AttributeNode> mNodes;
    std::vector<float> mTable;
    int mLifeSpan = 0;
    bool bCompiled = false;
    float fLowerBound = 0, fUpperBound = 0;
};

} // namespace Pfx
