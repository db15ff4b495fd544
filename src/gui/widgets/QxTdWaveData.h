#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

/** The six curves of the two-dimensional LFO's shape choices, as previews in a 100 x 100 box (y
    grows downwards, the curve's Y upwards): figure eight, astroid, three-cusped hypocycloid,
    limacon with an inner loop, circle and three-cusped epicycloid. Each curve is sampled at 101
    points over one turn, closed, and kept as its stroke outline 1 unit wide, so that a look can
    stroke it again at any thickness.

    Built once and shared (juce::SharedResourcePointer<QxTdWaveData>); read-only afterwards. */
class QxTdWaveData
{
public:
    QxTdWaveData();

    static constexpr int numPaths = 6;

    /** Curve index (held to 0..5), outlined. */
    const juce::Path& getPath (int index) const noexcept;

    /** The point (X, Y) of curve index (0..5) at angle t, each coordinate within -1..1. */
    static juce::Point<float> curvePoint (int index, float t) noexcept;

    /** Curve index (0..5) as the closed polyline through its 101 samples, mapped into the box,
        before outlining. */
    static juce::Path createCurve (int index);

private:
    std::array<juce::Path, numPaths> paths;

    JUCE_DECLARE_NON_COPYABLE (QxTdWaveData)
};
