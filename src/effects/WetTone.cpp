#include "WetTone.h"

#include <cmath>

WetTone::WetTone()
{
    highPassG = coefficientFor (1000.0f);
    lowPassG = highPassG;
}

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
    const size_t n = block.getNumSamples();
    const float gh = highPassG, gl = lowPassG;
    for (size_t ch = 0; ch < juce::jmin (block.getNumChannels(), (size_t) 2); ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        float sh = highPassState[ch], sl = lowPassState[ch];
        for (size_t i = 0; i < n; ++i)
        {
            const float in = x[i];
            const float vh = gh * (in - sh);
            const float yh = vh + sh;
            sh = yh + vh;
            const float high = in - yh;
            const float vl = gl * (high - sl);
            const float yl = vl + sl;
            sl = yl + vl;
            x[i] = yl;
        }
        highPassState[ch] = sh;
        lowPassState[ch] = sl;
    }
    for (auto* s : { &highPassState, &lowPassState })
        for (auto& v : *s)
            juce::dsp::util::snapToZero (v);
}
