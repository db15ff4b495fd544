#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "FcractionalDelay.h"
#include "QxGain.h"
#include "QxOnePassDryWetMixer.h"
#include "QxTptOnePole.h"

/** Comb resonator from two fractional delay lines per channel: delay A closes a feedback loop
    through a tanh saturator and a high-pass/low-pass pair, delay B forms an allpass (diffusion)
    stage inside that loop. Delay times come from positions 0..1 within a short (1..35 ms) or long
    (1..300 ms) range and glide to new values through a self-accelerating two-pole smoother. In
    stereo mode the channels feed each other's loops and the right channel's delays are 1.1 (A)
    and 0.9 (B) times the left's. An output gain and a square-root-law mixer follow. After a reset
    the loop stays open for 2560 samples so that it builds up from silence.

    The owner writes positions, ranges, stereo mode, the feedback and diffusion targets, the two
    loop-filter cutoffs, the output gain and the wet proportion, then calls process(). Audio
    thread only after prepare. */
class QxDualComb : public juce::dsp::ProcessorBase
{
public:
    QxDualComb();

    /** May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears lines, filters and mixer, closes the loop for the warm-up, snaps the ramps. */
    void reset() override;

    /** Position 0..1 of delay A (comb 1) and delay B (comb 2) within their ranges. */
    void setTimePositions (float positionA, float positionB) noexcept;
    /** Long range (1..300 ms) instead of short (1..35 ms) for delay A and delay B. */
    void setLongRanges (bool longA, bool longB) noexcept { rangeA = longA ? 1 : 0; rangeB = longB ? 1 : 0; }
    /** Cross-fed channels with detuned right-channel delays. */
    void setStereoMode (bool on) noexcept { stereoMode = on; }
    /** Target of the feedback ramp, 0..1 (loop gain 0.3 + 0.699 f^0.3). */
    void setFeedbackTarget (float f) noexcept { qx::setTargetIfChanged (feedback, juce::jlimit (0.0f, 1.0f, f)); }
    /** Target of the diffusion (allpass coefficient) ramp, 0..0.9. */
    void setDiffusionTarget (float s) noexcept { qx::setTargetIfChanged (diffusion, juce::jlimit (0.0f, 0.9f, s)); }
    /** Target of the output gain (linear), ramped over 0.04 s. */
    void setOutputGain (float linearGain) noexcept { outputGain.setGainLinear (linearGain); }
    /** Wet proportion 0..1. */
    void setWetProportion (float proportion) noexcept { mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, proportion)); }
    /** Cutoffs of the loop's high-pass and low-pass, Hz. */
    void setHighPassHz (float hz) noexcept { highPass.setCutoffHz (hz); }
    void setLowPassHz (float hz) noexcept { lowPass.setCutoffHz (hz); }
    float getHighPassHz() const noexcept { return highPass.getCutoffHz(); }
    float getLowPassHz() const noexcept { return lowPass.getCutoffHz(); }

    /** Delay time in seconds of a position 0..1 within range 0 (1..35 ms) or 1 (1..300 ms). */
    static float timeForPosition (float position, int range) noexcept;

    static constexpr int warmUpSamples = 2560;

private:
    void processChunk (juce::dsp::AudioBlock<float> block) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float sampleRate = 44100.0f;
    int warmUp = warmUpSamples;
    std::array<float, 2> slotA {}, slotB {};
    float positionA = 0.0f, positionB = 0.0f;
    int rangeA = 0, rangeB = 0;
    bool stereoMode = false;
    Ramp feedback, diffusion;
    std::array<FcractionalDelay<float>, 2> delays;
    QxTptOnePole lowPass { QxTptOnePole::Type::lowpass, 13000.0f }, highPass { QxTptOnePole::Type::highpass, 120.0f };
    QxGain outputGain;
    QxOnePassDryWetMixer mixer;
    /** Two-pole time smoother per delay: s1, s2. */
    std::array<std::array<double, 2>, 2> timeSmoother {};
    double baseCoefficient = 0.0;
    juce::AudioBuffer<float> timeBuffer;
    int maxBlock = 0;
};
