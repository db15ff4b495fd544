#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxGain.h"
#include "QxModDelayLine.h"
#include "QxOnePassDryWetMixer.h"
#include "QxStereoPhasor.h"
#include "QxTptOnePole.h"

/** Barber-pole flanger: three voices delay the input by an amount that ramps linearly over one
    LFO cycle (up to 6 ms at full depth) and jumps back at its end. The ramps sit a third of a
    cycle apart and each voice is faded by a triangular window that is zero exactly where its ramp
    jumps, so the sweep seems endless. Each voice has its own tanh-limited feedback loop. The
    summed wet signal is band-limited (high-pass, then low-pass, held below 0.49 x the sample
    rate), given an output gain and blended with the dry signal by a square-root-law mixer.
    Audio thread only after prepare. */
class QxBbpFlanger : public juce::dsp::ProcessorBase
{
public:
    /** One voice: its delay line, feedback states, window and delay buffers and depth ramp. */
    struct Unit
    {
        QxModDelayLine delayLine;
        std::array<float, 2> feedbackState {};
        juce::AudioBuffer<float> windowBuffer, delayBuffer;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depth { 0.25f };
    };

    QxBbpFlanger();

    /** May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the voices, the mixer and the filters and snaps the ramps; the LFO keeps running. */
    void reset() override;
    /** Takes depth, mix, rate, one step of the stereo offset and feedback into the ramps. */
    void update() noexcept;

    void setRateHz (float hz) noexcept { rateHz = hz; }
    /** Sweep depth 0..1 (1 covers 6 ms). */
    void setDepth (float newDepth) noexcept { depth = juce::jlimit (0.0f, 1.0f, newDepth); }
    /** Signed feedback of every voice, -0.95..0.95. */
    void setFeedback (float amount) noexcept { feedback = juce::jlimit (-0.95f, 0.95f, amount); }
    void setMix (float proportion) noexcept { mix = juce::jlimit (0.0f, 1.0f, proportion); }
    /** LFO shape choice; the voices always ramp linearly, so it does not change the sweep. */
    void setShape (int newShape) noexcept { shape = juce::jlimit (0, 1, newShape); }
    /** 0: the delays ramp down over a cycle (the pitch of the comb rises); other: up. */
    void setDirection (int newDirection) noexcept { direction = newDirection; }
    void setStereoOffsetTarget (float cycles) noexcept { qx::setTargetIfChanged (stereoOffset, cycles); }
    /** Target of the output gain (linear), ramped over 0.04 s. */
    void setOutputGain (float linearGain) noexcept { outputGain.setGainLinear (linearGain); }
    void setHighPassHz (float hz) noexcept { highPass.setCutoffHz (hz); }
    void setLowPassHz (float hz) noexcept { lowPass.setCutoffHz (hz); }
    float getHighPassHz() const noexcept { return highPass.getCutoffHz(); }
    float getLowPassHz() const noexcept { return lowPass.getCutoffHz(); }

    /** Feedback curve over 0..1: sign (2x - 1) x (0.85 |2x - 1|^0.6 + 0.1), +0.1 at 0.5. */
    const juce::dsp::LookupTableTransform<float>& getFeedbackTable() const noexcept { return feedbackCurve; }
    QxStereoPhasor& getLfo() noexcept { return lfo; }
    float getLfoSampleRate() const noexcept { return juce::jmax (1000.0f, (float) sampleRate); }

    static constexpr float sweepMs = 6.0f;

private:
    void processChunk (juce::dsp::AudioBlock<float> block) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::dsp::LookupTableTransform<float> window, feedbackCurve;
    std::array<Ramp, 2> feedbackRamps;
    Ramp stereoOffset;
    QxOnePassDryWetMixer mixer;
    QxTptOnePole highPass { QxTptOnePole::Type::highpass, 180.0f }, lowPass { QxTptOnePole::Type::lowpass, 12000.0f };
    QxGain outputGain;
    QxStereoPhasor lfo;
    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;
    int maxBlock = 0;

    float rateHz = 1.0f, depth = 0.25f, feedback = 0.0f, mix = 0.5f;
    int shape = 0, direction = 0;
    std::array<Unit, 3> voices;
};
