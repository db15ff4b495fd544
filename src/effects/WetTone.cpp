/*
 * Filters up to two channels in place with a high-pass followed by a low-pass. update moves the
 * cutoffs one step and stores their coefficients, which process then uses for the whole block.
 * Filter memory carries over between blocks until prepare or reset clears it.
 */
#include "WetTone.h"

#include <cmath>

#include "dsp/QxTptOnePole.h"

WetTone::WetTone()
{
    highPassG = coefficientFor (1000.0f);
    lowPassG = highPassG;
}

// At 44100 Hz, 1000 Hz gives g = tan (0.0712) = 0.0714 and a result of about 0.0666. The cutoff
// must stay below half the sample rate, where the tangent has its pole.
float WetTone::coefficientFor (float hz) const noexcept
{
    const auto g = (float) std::tan (juce::MathConstants<double>::pi * hz / sampleRate);
    return g / (1 + g);
}

void WetTone::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The cutoffs stay; their coefficients are worked out again for the new rate.
    sampleRate = spec.sampleRate;
    highPassG = coefficientFor (highPassHz);
    lowPassG = coefficientFor (lowPassHz);
    highPassState.fill (0.0f);
    lowPassState.fill (0.0f);
}

// The rate given here sizes the setting ramps; the coefficients keep using the rate from prepare,
// so both should match.
void WetTone::reset (double rate) noexcept
{
    highPassState.fill (0.0f);
    lowPassState.fill (0.0f);
    cutoffs.reset (rate);
}

void WetTone::update (float highPassSetting, float lowPassSetting, const Table& highPassCurve, const Table& lowPassCurve) noexcept
{
    const auto [hp, lp] = cutoffs.next (highPassSetting, lowPassSetting, highPassCurve, lowPassCurve);
    highPassHz = hp;
    lowPassHz = lp;
    highPassG = coefficientFor (hp);
    lowPassG = coefficientFor (lp);
}

void WetTone::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& block = context.getOutputBlock();
    // The state arrays hold two channels, so further channels pass unfiltered.
    const size_t channels = juce::jmin (block.getNumChannels(), (size_t) 2);
    if (channels > 0)
    {
        // Both channels' high- and low-pass recursions side by side in one loop, on short steps.
        float* data[2] = { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };
        QxTptOnePole::highThenLowPass<true> (data, channels, (int) block.getNumSamples(), highPassG, highPassState.data(), lowPassG, lowPassState.data());
    }
    // Clearing tiny leftovers once per block keeps a decaying tail from running on in slow
    // denormal numbers.
    for (auto* s : { &highPassState, &lowPassState })
        for (auto& v : *s)
            juce::dsp::util::snapToZero (v);
}
