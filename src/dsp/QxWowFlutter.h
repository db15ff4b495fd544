#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxLinearDelayLine.h"
#include "QxSimdPhasor.h"

/** Tape speed wobble: the signal is read from a short delay line whose delay follows a slow
    "wow" sine, with a faster "flutter" sine bending the wow's phase (phase modulation of index up
    to 0.9 rad). The delay moves between 0 and 5 ms x the wow depth, smoothed over about 500
    samples; every channel uses the same delay curve. There is no dry path.
    Audio thread only; nothing allocates after prepare. */
class QxWowFlutter : public juce::dsp::ProcessorBase
{
public:
    QxWowFlutter();
    ~QxWowFlutter() override = default;

    /** Prepares the line and the phasors; both depths start at 0 and ramp to the owner's next
        setDepth over 50 ms. May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Phases to 0, slew state to 0, ramps at their targets, the line emptied. */
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Rates of the wow and flutter oscillators in Hz (magnitudes used), ramped over 5 ms. */
    void setRate (float wowHz, float flutterHz) noexcept;
    /** Depths 0..1 of wow (delay swing) and flutter (phase-modulation index / 0.9), ramped over 50 ms. */
    void setDepth (float wow, float flutter) noexcept;

    /** The wow phase (0..1) at the last sample of the last block. */
    float getLastWowPhase() const noexcept { return lastWowPhase; }

    /** Longest delay the stage reaches at full wow depth, in samples. */
    float getDepthScaleSamples() const noexcept { return depthScale; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    QxLinearDelayLine line { 10000 };
    juce::AudioBuffer<float> work;
    QxSimdPhasor wowPhasor, flutterPhasor;
    Ramp wowDepth { 0.0f }, flutterIndex { 0.0f };
    float slew = 0.0f, slewCoef = 1.0f / 500.0f;
    float depthScale = 220.5f, lineTop = 10000.0f;
    float lastWowPhase = 0.0f;
    float phasorRate = 44100.0f;

    JUCE_DECLARE_NON_COPYABLE (QxWowFlutter)
};
