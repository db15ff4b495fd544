#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxModDelayLine.h"
#include "QxOnePassDryWetMixer.h"
#include "QxStereoPhasor.h"
#include "QxSweptDelay.h"
#include "QxTptOnePole.h"

/** Stereo flanger: a short delay per channel swept by an LFO (up to 5.5 ms above the base delay,
    plus a fixed 31 samples), band-limited inside the loop and fed back through a tanh saturator,
    so the loop stays bounded at any feedback. An internal mixer (square-root law) blends wet and
    dry. The owner writes the settings, calls update(), then process(); a tempo-synced owner sets
    the LFO's tempo and phase through getLfo(). Audio thread only after prepare. */
class QxFlanger : public juce::dsp::ProcessorBase
{
public:
    QxFlanger();

    /** Sizes the line for 300 ms at this rate; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears line, feedback, mixer and filters, restarts the LFO and snaps the ramps. */
    void reset() override;
    /** Takes rate, stereo offset (one ramp step), depth, mix, delay and feedback. */
    void update() noexcept;

    void setRateHz (float hz) noexcept { rateHz = hz; }
    /** Depth 0..1 of the 5.5 ms sweep. */
    void setDepth (float newDepth) noexcept { depth = juce::jlimit (0.0f, 1.0f, newDepth); }
    /** Signed feedback, -0.95..0.95. */
    void setFeedback (float amount) noexcept { feedback = juce::jlimit (-0.95f, 0.95f, amount); }
    void setMix (float proportion) noexcept { mix = juce::jlimit (0.0f, 1.0f, proportion); }
    /** Base delay in ms, 0..maxDelayMs. */
    void setDelayMs (float ms) noexcept { delayMs = juce::jlimit (0.0f, maxDelayMs, ms); }
    /** LFO shape: 0 sine from its minimum, 1 rounded triangle. */
    void setShape (int newShape) noexcept { shape = juce::jlimit (0, 1, newShape); }
    /** Target of the stereo-offset ramp in cycles (0..0.5). */
    void setStereoOffsetTarget (float cycles) noexcept { qx::setTargetIfChanged (stereoOffset, cycles); }
    void setHighPassHz (float hz) noexcept { highPass.setCutoffHz (hz); }
    void setLowPassHz (float hz) noexcept { lowPass.setCutoffHz (hz); }
    float getHighPassHz() const noexcept { return highPass.getCutoffHz(); }
    float getLowPassHz() const noexcept { return lowPass.getCutoffHz(); }

    /** The feedback curve over 0..1: sign (2x - 1) x 0.95 |2x - 1|^0.7. */
    const QxLookupTable& getFeedbackTable() const noexcept { return shapes[2]; }
    QxStereoPhasor& getLfo() noexcept { return lfo; }
    float getLfoSampleRate() const noexcept { return juce::jmax (1000.0f, (float) sampleRate); }

    static constexpr float maxDelayMs = 100.0f, sweepMs = 5.5f, fixedDelaySamples = 31.0f;
    /** The sweep above the base delay; delays stay at 1 ms or more before the fixed samples. */
    static constexpr QxSweptDelay sweep { sweepMs, 1.0f, fixedDelaySamples };

private:
    void processChunk (juce::dsp::AudioBlock<float> block) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::array<QxLookupTable, 3> shapes;
    QxModDelayLine delayLine;
    Ramp leftDelay { 7.0f }, rightDelay { 7.0f }, depthRamp { 0.25f }, stereoOffset;
    std::array<Ramp, 2> feedbackRamps;
    QxOnePassDryWetMixer mixer;
    std::array<float, 2> feedbackState {};
    juce::AudioBuffer<float> lfoBuffer, amountBuffer;
    static constexpr int maxRun = 64;
    QxTptOnePole highPass { QxTptOnePole::Type::highpass, 100.0f }, lowPass { QxTptOnePole::Type::lowpass, 14000.0f };
    QxStereoPhasor lfo;
    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;
    int maxBlock = 0;

    float rateHz = 1.0f, depth = 0.25f, feedback = 0.0f, mix = 0.5f, delayMs = 7.0f;
    int shape = 0;
};
