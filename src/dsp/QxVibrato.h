#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxModDelayLine.h"
#include "QxOnePassDryWetMixer.h"
#include "QxStereoPhasor.h"
#include "QxSweptDelay.h"
#include "QxTptOnePole.h"

/** Pitch vibrato: each channel is read from a delay line at a delay an LFO sweeps between 1 ms
    and 1 + 7 x depth ms, without feedback. Its mixer is fully wet; the owner may lower the wet
    proportion to let the dry signal through. The tone filters act on
    the input and stay below 0.49 x the sample rate. Audio thread only after prepare. */
class QxVibrato : public juce::dsp::ProcessorBase
{
public:
    QxVibrato();

    /** May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the delay line, the mixer and the filters, restarts the LFO, snaps the ramps. */
    void reset() override;
    /** Takes rate, depth and base delay into the phasor and the ramps. */
    void update() noexcept;

    /** LFO rate in Hz (magnitude used; ramped over 50 ms). */
    void setRateHz (float hz) noexcept { rateHz = hz; }
    /** Depth 0..1: the sweep covers depth x 7 ms above the 1 ms floor. */
    void setDepth (float newDepth) noexcept { depth = juce::jlimit (0.0f, 1.0f, newDepth); }
    /** LFO shape: 0 (0.5 + 0.5 sin)^0.7, 1 triangle^1.5. */
    void setShape (int newShape) noexcept { shape = juce::jlimit (0, 1, newShape); }
    /** Phase lead of the right channel's LFO in cycles (0..0.5), ramped over 10 ms. */
    void setStereoOffset (float cycles) noexcept { lfo.setStereoOffset (cycles); }
    /** Wet proportion 0..1 (1 while the vibrato runs). */
    void setWetProportion (float proportion) noexcept { mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, proportion)); }
    void setHighPassHz (float hz) noexcept { highPass.setCutoffHz (hz); }
    void setLowPassHz (float hz) noexcept { lowPass.setCutoffHz (hz); }
    float getHighPassHz() const noexcept { return highPass.getCutoffHz(); }
    float getLowPassHz() const noexcept { return lowPass.getCutoffHz(); }

    static constexpr float modulationRangeMs = 7.0f, minimumDelayMs = 1.0f;
    static constexpr QxSweptDelay sweep { modulationRangeMs, minimumDelayMs, 0.0f };

private:
    void processChunk (juce::dsp::AudioBlock<float> block) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::array<QxLookupTable, 2> shapes;
    QxModDelayLine delayLine;
    Ramp leftDelay, rightDelay, depthRamp { 0.25f };
    QxOnePassDryWetMixer mixer;
    juce::AudioBuffer<float> lfoBuffer;
    QxTptOnePole lowPass { QxTptOnePole::Type::lowpass, 20000.0f }, highPass { QxTptOnePole::Type::highpass, 20.0f };
    QxStereoPhasor lfo;
    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;
    int maxBlock = 0;

    float rateHz = 1.0f, depth = 0.25f, delayMs = 0.0f;
    int shape = 0;
};
