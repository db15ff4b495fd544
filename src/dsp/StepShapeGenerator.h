#pragma once

#include <juce_dsp/juce_dsp.h>

#include "engine/SharedTable.h"

/** Renders one step of the step sequencer: a one-shot phase that rises from 0 to 0.9999 over the
    gated part of the step (0.5 + 0.5 x gate of the step's length, ties included), read through one
    of seven shapes, scaled by the step value, shifted by the jitter offset and, for gates below 1,
    cut to 0 once the phase has ended.

    Shapes: 0 flat, 1 linear fall, 2 fast-then-slow fall, 3 slow-then-fast fall, 4 linear rise,
    5 slow-then-fast rise, 6 fast-then-slow rise; any other shape renders 0. Unipolar output is
    value x curve, bipolar (value - 0.5) x curve.

    The step's phase accumulates in double precision: the slowest steps (0.01 per second, tied up
    to 16 long) advance by a few 1e-9 per sample, which a float phase would lose. Audio thread
    only after prepare. */
class StepShapeGenerator
{
public:
    /** Sample rate in Hz (run as at least 1000 Hz); a new increment takes effect at once. */
    void prepare (double sampleRate) noexcept;

    /** Starts a step: phase 0, gate open. rate in steps per second, shape 0..6, value 0..1, gate
        0..1 (the shape spans 0.5 + 0.5 x gate of the step), offset added to every sample (-0.5..0.5),
        ties = how many following steps continue this one (0 or more). The last argument is unused. */
    void prepareNewStep (bool bipolar, float rate, int shape, float value, float gate, float offset, int ties, float unused = 0.0f) noexcept;

    /** Runs the step's phase over the phase block's samples (into its channel 0) and writes the
        step's curve into out (one channel of the same length). */
    void process (juce::dsp::AudioBlock<float>& phase, juce::dsp::AudioBlock<float>& out) noexcept;

    /** The same on plain arrays of n samples. */
    void process (float* phase, float* out, int n) noexcept;

    /** The curve of a shape (1..6) at phase x, read from the shared tables; 1 for shape 0. */
    float curveAt (int shape, float x) const noexcept;

    bool isGateClosed() const noexcept { return gateClosed; }
    bool isPhaseFinished() const noexcept { return finished; }

    /** Where the step's phase stops. */
    static constexpr float endPhase = 0.9999f;

private:
    const SharedTable::Table* tableFor (int shape) const noexcept;

    juce::SharedResourcePointer<SharedTable> tables;
    bool bipolar = false;
    int shape = 0;
    float rate = 0.0f;
    float level = 0.0f;
    float gate = 1.0f;
    bool gateClosed = false;
    int ties = 0;
    float offset = 0.0f;
    double sampleRate = 48000.0; // at least 1000 Hz
    double phase = 0.0, increment = 0.0;
    bool finished = false;
};
