#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxModDelayLine.h"
#include "QxOnePassDryWetMixer.h"
#include "QxSimdPhasor.h"
#include "QxTptOnePole.h"

/** Three-voice chorus for a stereo signal: a centre voice fed with the mono sum and two side
    voices fed with the left and right channels, each read from its own channel of one delay line
    at a delay swept by its own LFO shape. One phase drives all three shapes, so the voices move in
    a fixed relation. No feedback. The wet proportion is half the mix.

    The owner writes the settings, calls update(), then process(). The tone filters act on the
    input of the wet path; their cutoffs stay below 0.49 x the sample rate. Audio thread only
    after prepare. */
class QxTriChorus : public juce::dsp::ProcessorBase
{
public:
    QxTriChorus();

    /** May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the delay line, the mixer and the filters, restarts the LFO and snaps the ramps. */
    void reset() override;
    /** Takes rate, voice depths, base delay and mix into the phasor, the ramps and the mixer. */
    void update() noexcept;

    /** LFO rate in Hz (magnitude used). */
    void setRateHz (float hz) noexcept { rateHz = hz; }
    /** Mix 0..1; the wet proportion is half of it. */
    void setMix (float newMix) noexcept { mix = juce::jlimit (0.0f, 1.0f, newMix); }
    /** Depth 0..1 of voice 0 (centre), 1 (left) or 2 (right). */
    void setVoiceDepth (int voice, float newDepth) noexcept { voiceDepth[(size_t) juce::jlimit (0, 2, voice)] = juce::jlimit (0.0f, 1.0f, newDepth); }
    /** Stereo amount 0..1: kept as the target of its ramp; the voices' fixed relation already
        spreads them, so the amount does not enter the sound. */
    void setStereoAmount (float amount) noexcept { qx::setTargetIfChanged (stereoRamp, juce::jlimit (0.0f, 1.0f, amount)); }
    float getStereoAmount() const noexcept { return stereoRamp.getTargetValue(); }
    /** LFO shape choice, kept for the owner's panel; each voice has its own fixed shape. */
    void setShape (int newShape) noexcept { shape = juce::jlimit (0, 1, newShape); }
    void setHighPassHz (float hz) noexcept { highPass.setCutoffHz (hz); }
    void setLowPassHz (float hz) noexcept { lowPass.setCutoffHz (hz); }
    float getHighPassHz() const noexcept { return highPass.getCutoffHz(); }
    float getLowPassHz() const noexcept { return lowPass.getCutoffHz(); }

    static constexpr float baseDelayMs = 6.5f, modulationRangeMs = 3.5f;
    /** Fixed offsets of the side voices, in samples: left reads earlier, right later. */
    static constexpr float leftOffsetSamples = -23.0f, rightOffsetSamples = 37.0f;

private:
    void processChunk (juce::dsp::AudioBlock<float> block) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::array<juce::dsp::LookupTableTransform<float>, 3> voiceShapes;
    QxModDelayLine delayLine;
    std::array<Ramp, 3> voiceDelays, voiceDepths;
    Ramp stereoRamp { 1.0f };
    QxOnePassDryWetMixer mixer;
    juce::AudioBuffer<float> lfoBuffer, monoBuffer;
    QxTptOnePole highPass { QxTptOnePole::Type::highpass, 20.0f }, lowPass { QxTptOnePole::Type::lowpass, 20000.0f };
    QxSimdPhasor lfo;
    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;
    int maxBlock = 0;

    float rateHz = 1.0f, mix = 0.5f;
    std::array<float, 3> voiceDepth {};
    int shape = 0;
};
