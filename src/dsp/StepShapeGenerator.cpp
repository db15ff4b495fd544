/*
 * Renders one modulation step at a time as a one-shot curve. prepareNewStep() stores the step's
 * settings and turns rate, ties and gate into a phase increment; process() then advances the phase
 * to its end, looks the curve up, scales it, adds the offset and applies the gate. Phase and the
 * two end flags carry over between blocks until the next step clears them. prepare() must precede
 * prepareNewStep(), because the increment is computed from the sample rate.
 */
#include "StepShapeGenerator.h"

#include <cmath>

#include "platform/QxVec.h"

void StepShapeGenerator::prepare (double newSampleRate) noexcept
{
    sampleRate = juce::jmax (1000.0, newSampleRate);
    phase = 0.0;
    finished = false;
    gateClosed = false;
}

void StepShapeGenerator::prepareNewStep (bool isBipolar, float newRate, int newShape, float value, float newGate, float newOffset,
                                         int numTies, float) noexcept
{
    phase = 0.0;
    finished = false;
    bipolar = isBipolar;
    rate = std::isfinite (newRate) ? newRate : 0.0f;
    shape = newShape;
    level = std::isfinite (value) ? value : 0.0f;
    gate = std::isfinite (newGate) ? newGate : 1.0f;
    offset = std::isfinite (newOffset) ? newOffset : 0.0f;
    ties = juce::jmax (0, numTies);
    gateClosed = false;

    // Each step's increment applies from its first sample.
    const double span = ((double) ties + 1.0) * (0.5 + 0.5 * (double) gate);
    // One tie and a gate of 0.5 give a span of 2 x 0.75 = 1.5, so a rate of 3 Hz advances the
    // phase by 2 per second. A span of zero or less freezes the phase, and a negative rate runs
    // like a positive one.
    const double inc = span > 0.0 ? std::abs ((double) rate / span) / sampleRate : 0.0;
    increment = std::isfinite (inc) ? inc : 0.0;
}

// Shape 0 also yields null, so callers must handle that constant shape before they treat null as
// an unknown one.
const SharedTable::Table* StepShapeGenerator::tableFor (int s) const noexcept
{
    switch (s)
    {
        case 1: return &tables->linDown;
        case 2: return &tables->expDownFast;
        case 3: return &tables->expDownSlow;
        case 4: return &tables->linUp;
        case 5: return &tables->expUpSlow;
        case 6: return &tables->expUpFast;
        default: return nullptr;
    }
}

// Gives the bare curve, without level, offset or gate; an unknown shape reads as 0.
float StepShapeGenerator::curveAt (int s, float x) const noexcept
{
    if (s == 0)
        return 1.0f;
    const auto* table = tableFor (s);
    return table != nullptr ? SharedTable::lookup (*table, x) : 0.0f;
}

void StepShapeGenerator::process (juce::dsp::AudioBlock<float>& phase, juce::dsp::AudioBlock<float>& out) noexcept
{
    jassert (phase.getNumSamples() == out.getNumSamples());
    const int n = (int) juce::jmin (phase.getNumSamples(), out.getNumSamples());
    if (n < 1 || phase.getNumChannels() < 1 || out.getNumChannels() < 1)
        return;
    process (phase.getChannelPointer (0), out.getChannelPointer (0), n);
}

void StepShapeGenerator::process (float* p, float* out, int n) noexcept
{
    if (n < 1)
        return;
    // One-shot: the phase rises to its end and stays there.
    double ph = phase;
    for (int i = 0; i < n; ++i)
    {
        // The increment is added before the phase is stored, so a step's first sample already lies
        // one increment in.
        ph = juce::jmin (ph + increment, (double) endPhase);
        p[i] = (float) ph;
    }
    phase = ph;
    if (ph >= (double) endPhase)
        finished = true;

    const auto* table = tableFor (shape);
    if (shape == 0)
    {
        qx::vec::fill (out, bipolar ? level - 0.5f : level, n);
    }
    else if (table == nullptr)
    {
        qx::vec::clear (out, n);
    }
    else if (! bipolar)
    {
        for (int i = 0; i < n; ++i)
            out[i] = SharedTable::lookup (*table, p[i]);
        qx::vec::scale (out, level, n);
    }
    else
    {
        // (level - 0.5) x curve: a level of exactly 0.5 renders 0 whatever the shape.
        const float a = 2.0f * (level - 0.5f);
        if (a != 0.0f)
        {
            for (int i = 0; i < n; ++i)
                out[i] = SharedTable::lookup (*table, p[i]);
            qx::vec::scale (out, 0.5f * a, n);
        }
        else
        {
            qx::vec::clear (out, n);
        }
    }

    // Clipping happens only along with an offset: in unipolar mode 0.9 + 0.3 is held to 1, while
    // without an offset the level passes as given.
    if (offset != 0.0f)
    {
        qx::vec::addScalar (out, offset, n);
        if (bipolar)
            qx::vec::clip (out, -0.5f, 0.5f, n);
        else
            qx::vec::clip (out, 0.0f, 1.0f, n);
    }

    // This comes after the offset, so a closed gate gives true zero rather than the offset. With a
    // gate of 1 or more the curve's end value is held instead.
    if (gate < 1.0f)
    {
        if (gateClosed)
        {
            qx::vec::clear (out, n);
        }
        else if (finished)
        {
            gateClosed = true;
            // Silence from the first sample at the end phase (never the block's first sample).
            int k = 0;
            // Counts back over the samples at the end phase, stopping short of the first. If 8
            // samples reach the end at index 5, k becomes 3 and samples 5 to 7 are cleared. A
            // one-sample block keeps its value, and the next block is silent.
            if (n >= 2)
                while (k < n - 1 && p[n - 1 - k] >= endPhase)
                    ++k;
            qx::vec::clear (out + (n - k), k);
        }
    }
}
