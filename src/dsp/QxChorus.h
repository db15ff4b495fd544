#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxModDelayLine.h"
#include "QxOnePassDryWetMixer.h"
#include "QxStereoPhasor.h"
#include "QxSweptDelay.h"
#include "QxTptOnePole.h"

/** Stereo chorus: each channel is delayed by a short line whose delay an LFO sweeps, with
    negative feedback, a band-limited wet path and an internal dry/wet mixer (square-root law).

    The owner writes the settings through the setters, then calls update() to take them into
    the ramps and the mixer, then process(). The two tone filters act on the wet path's input;
    their cutoffs are held below 0.49 x the sample rate. One or two channels; audio thread only
    after prepare. */
class QxChorus : public juce::dsp::ProcessorBase
{
public:
    QxChorus();

    /** Sizes the delay line for the longest delay at this rate; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears delay line, feedback and filters, restarts the LFO at phase 0 and snaps the ramps. */
    void reset() override;
    /** Takes rate, depth, mix, delay and feedback into the ramps and the mixer. */
    void update() noexcept;

    /** LFO rate in Hz (its magnitude is used). */
    void setRateHz (float hz) noexcept { rateHz = hz; }
    /** Modulation depth 0..1 (ramped over 50 ms). */
    void setDepth (float newDepth) noexcept { depth = juce::jlimit (0.0f, 1.0f, newDepth); }
    /** Feedback 0..0.9 (subtracted at the delay input). */
    void setFeedback (float amount) noexcept { feedback = juce::jlimit (-0.95f, 0.95f, amount); }
    /** Wet proportion 0..1. */
    void setMix (float proportion) noexcept { mix = juce::jlimit (0.0f, 1.0f, proportion); }
    /** Base delay in ms, 0..maxDelayMs. */
    void setDelayMs (float ms) noexcept { delayMs = juce::jlimit (0.0f, maxDelayMs, ms); }
    /** LFO shape: 0 sine, 1 rounded peak (other values are held to that range). */
    void setShape (int newShape) noexcept { shape = juce::jlimit (0, 1, newShape); }
    /** Phase lead of the right channel's LFO in cycles (0..0.5), ramped over 10 ms. */
    void setStereoOffset (float cycles) noexcept { lfo.setStereoOffset (cycles); }
    /** Cutoffs of the wet path's tone filters, Hz. */
    void setHighPassHz (float hz) noexcept { highPass.setCutoffHz (hz); }
    void setLowPassHz (float hz) noexcept { lowPass.setCutoffHz (hz); }

    float getHighPassHz() const noexcept { return highPass.getCutoffHz(); }
    float getLowPassHz() const noexcept { return lowPass.getCutoffHz(); }

    static constexpr float maxDelayMs = 100.0f;
    static constexpr float modulationRangeMs = 5.0f;
    /** The LFO sweeps modulationRangeMs above the base delay; delays stay at 1 ms or more. */
    static constexpr QxSweptDelay sweep { modulationRangeMs, 1.0f, 0.0f };

private:
    void processChunk (juce::dsp::AudioBlock<float> block) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::array<QxLookupTable, 2> shapes;
    QxModDelayLine delayLine;
    Ramp leftDelay { 7.0f }, rightDelay { 7.0f }, depthRamp { 0.25f };
    std::array<Ramp, 2> feedbackRamps;
    QxOnePassDryWetMixer mixer;
    std::array<float, 2> feedbackState {};
    juce::AudioBuffer<float> lfoBuffer, amountBuffer;
    static constexpr int maxRun = 64;
    QxTptOnePole lowPass { QxTptOnePole::Type::lowpass, 20000.0f }, highPass { QxTptOnePole::Type::highpass, 20.0f };
    QxStereoPhasor lfo;
    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;
    int maxBlock = 0;

    float rateHz = 1.0f, depth = 0.25f, feedback = 0.0f, mix = 0.5f, delayMs = 7.0f;
    int shape = 0;
};
