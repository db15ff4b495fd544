#pragma once

#include <cmath>
#include <utility>

#include <juce_dsp/juce_dsp.h>

#include "platform/QxMath.h"

// Mappings shared by the distortion, lo-fi and dynamics units.
namespace qx::unit
{
/** 10^(dB / 20); -100 dB or less gives 0. */
inline float gainFromDb (float db) noexcept { return juce::Decibels::decibelsToGain (db, -100.0f); }

/** A parameter whose modulation offset m enters twice: the evaluated value v (base + m, already
    clamped) plus m again, held to 1e-8 .. 1. */
inline float withOffsetAgain (float v, float m) noexcept { return juce::jlimit (1.0e-8f, 1.0f, v + m); }

/** Wet proportion of a mix control: the control (0..1) to the power 1.5. */
inline float wetProportion (float mix) noexcept { return std::pow (juce::jlimit (0.0f, 1.0f, mix), 1.5f); }

/** A ramp of floor (seconds x rate) steps with its value snapped to its target. */
template <typename Smoother>
inline void resetRamp (Smoother& ramp, double seconds, double sampleRate) noexcept
{
    const auto target = ramp.getTargetValue();
    ramp.reset ((int) std::floor (seconds * sampleRate));
    ramp.setCurrentAndTargetValue (target);
}

/** The high-pass and low-pass settings of a distortion unit's wet path: two normalised settings
    (0..1) that move one ramp step per block, over floor (0.0004 x rate) blocks, and map through
    their curves to cutoffs in Hz held below 0.49 x the sample rate. */
class ToneCutoffs
{
public:
    using Table = juce::dsp::LookupTableTransform<float>;

    /** The settings the ramps start from before a unit's first block. */
    ToneCutoffs (float initialHighPass = 0.1f, float initialLowPass = 0.99f)
    {
        highPass.setCurrentAndTargetValue (initialHighPass);
        lowPass.setCurrentAndTargetValue (initialLowPass);
    }

    /** Ramp lengths for the sample rate, values snapped to their targets. */
    void reset (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        resetRamp (highPass, 0.0004, sampleRate);
        resetRamp (lowPass, 0.0004, sampleRate);
    }

    /** One block: both settings step toward their targets; returns the (high-pass, low-pass)
        cutoffs in Hz. */
    std::pair<float, float> next (float highPassSetting, float lowPassSetting, const Table& highPassCurve,
                                  const Table& lowPassCurve) noexcept
    {
        setTargetIfChanged (highPass, juce::jlimit (0.0f, 1.0f, highPassSetting));
        setTargetIfChanged (lowPass, juce::jlimit (0.0f, 1.0f, lowPassSetting));
        const float hp = highPassCurve.processSample (highPass.getNextValue());
        const float lp = lowPassCurve.processSample (lowPass.getNextValue());
        return { clampCutoffHz (hp, sampleRate), clampCutoffHz (lp, sampleRate) };
    }

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> highPass, lowPass;
    double sampleRate = 44100.0;
};
} // namespace qx::unit
