/*
 * Evaluates keyed curves and samples them into tables, so that a lookup costs an index instead of
 * a walk over the keys. Keys are added first, then one of the two compile methods fills the table
 * through ValueAt, which tries the Bezier form and falls back to a straight line. Adding a key
 * marks the table as stale.
 */
#include "particles/AttributeCurve.h"
#include "particles/Clock.h"

#include <cmath>

namespace Pfx {

void AttributeNode::SetCurvePoints(float lx, float ly, float rx, float ry)
{
    leftCurveX = lx;
    leftCurveY = ly;
    rightCurveX = rx;
    rightCurveY = ry;
    curved = true;
}

float GetBezierValue(const AttributeNode* previous, const AttributeNode& next, float g,
                     float lower, float upper)
{
    // Before the first key there is no previous key: the curve then starts
    // from a straight key of value 0 at frame 0.
    bool previousCurved = previous && previous->curved;
    float previousValue = previous ? previous->value : 0.0f;
    float h = 1.0f - g;
    float v;
    // Two curved keys give a cubic with a control point from each; one curved key gives a
    // quadratic with its single control point. The clamp below applies to these forms, not to
    // straight segments.
    if (previousCurved && next.curved)
        v = h * h * h * previousValue + 3.0f * g * h * h * previous->rightCurveY
            + 3.0f * g * g * h * next.leftCurveY + g * g * g * next.value;
    else if (next.curved)
        v = h * h * previousValue + 2.0f * g * h * next.leftCurveY + g * g * next.value;
    else if (previousCurved)
        v = h * h * previousValue + 2.0f * g * h * previous->rightCurveY + g * g * next.value;
    else
        return 0.0f;
    if (v < lower)
        v = lower;
    if (v > upper)
        v = upper;
    return v;
}

AttributeNode& AttributeCurve::AddNode(float frame, float value)
{
    AttributeNode node;
    node.frame = frame;
    node.value = value;
    mNodes.push_back(node);
    // Until the next compile, Lookup evaluates the keys directly. The returned reference points
    // into the vector and may dangle after another AddNode.
    bCompiled = false;
    return mNodes.back();
}

float AttributeCurve::ValueAt(float t, float frameScale) const
{
    if (mNodes.empty())
        return 0.0f;
    float previousFrame = 0.0f;
    float previousValue = 0.0f;
    const AttributeNode* previous = nullptr;
    for (const AttributeNode& node : mNodes) {
        // Over-life keys are fractions, so the scale is the life in ms: a key at 0.5 of a 2000 ms
        // life lies at 1000. Effect-time keys use scale 1.
        float frame = node.frame * frameScale;
        if (frame <= t) {
            previous = &node;
            previousFrame = frame;
            previousValue = node.value;
            continue;
        }
        float g = (t - previousFrame) / (frame - previousFrame);
        float v = GetBezierValue(previous, node, g, fLowerBound, fUpperBound);
        // 0 is the sign for a straight segment: keys (0, 0) and (100, 10) at t = 25 give g = 0.25
        // and the value 2.5.
        if (v == 0.0f)
            return previousValue - g * (previousValue - node.value);
        return v;
    }
    return mNodes.back().value;
}

float AttributeCurve::GetValue(float t) const { return ValueAt(t, 1.0f); }

namespace {
// Number of table steps for a span, 0 for a span that is not positive.
size_t StepsFor(float span, float step, float cap)
{
    // Written as a negation so that NaN also gives 0 steps.
    if (!(span > 0.0f))
        return 0;
    if (span > cap)
        span = cap;
    return static_cast<size_t>(std::ceil(span / step));
}
} // namespace

void AttributeCurve::Compile()
{
    mTable.clear();
    if (mNodes.empty()) {
        mTable.push_back(0.0f);
        bCompiled = true;
        return;
    }
    float length = mNodes.back().frame;
    size_t steps = StepsFor(length, kLookupStep, kMaxEffectLength);
    // One entry more than the steps leaves room for the last key. A length of 110 ms gives 4 steps
    // and 5 entries: four samples at 0 to 100 ms, then the last key's value. A single key at frame
    // 0 gives a one-entry table.
    mTable.assign(steps + 1, 0.0f);
    size_t i = 0;
    if (length > 0.0f) {
        float t = 0.0f;
        do {
            if (i < mTable.size())
                mTable[i] = GetValue(t);
            ++i;
            t = static_cast<float>(i) * kLookupStep;
        } while (length > t && i < mTable.size());
    }
    if (i < mTable.size())
        mTable[i] = mNodes.back().value;
    else if (length > kMaxEffectLength)
        mTable.push_back(mNodes.back().value); // past the cut: the last key holds
    bCompiled = true;
}

void AttributeCurve::CompileOverTime(float longestLife)
{
    mTable.clear();
    mLifeSpan = 0;
    if (mNodes.empty()) {
        mTable.push_back(0.0f);
        bCompiled = true;
        return;
    }
    float life = longestLife > 0.0f ? longestLife : 0.0f; // NaN becomes 0 too
    if (life > kMaxLifeSpan)
        life = kMaxLifeSpan;
    size_t steps = StepsFor(life, kOverLifeStep, kMaxLifeSpan);
    mTable.assign(steps + 1, 0.0f);
    size_t b = 0;
    // A life of 1000 ms fills entries 0 to 999 here, and entry 1000 takes the last key's value.
    for (; static_cast<float>(b) < life && b < mTable.size(); ++b)
        mTable[b] = ValueAt(static_cast<float>(b), life);
    if (b < mTable.size())
        mTable[b] = mNodes.back().value;
    // LookupAtFraction multiplies by this span, so it must match the table: with 1000, fraction
    // 0.5 reads entry 500.
    mLifeSpan = static_cast<int>(life);
    bCompiled = true;
}

// Looks at the keys alone, so a curved segment may rise above the result; if no key is positive
// the result is 0.
float AttributeCurve::MaxValue() const
{
    float best = 0.0f;
    for (const AttributeNode& node : mNodes)
        if (node.value > best)
            best = node.value;
    return best;
}

} // namespace Pfx
