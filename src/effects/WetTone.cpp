#include "WetTone.h"

WetTone::WetTone()
{
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    highPass.setCutoffFrequency (1000.0f);
    lowPass.setCutoffFrequency (1000.0f);
}

void WetTone::prepare (const juce::dsp::ProcessSpec& spec)
{
    highPass.prepare (spec);
    lowPass.prepare (spec);
}

void WetTone::reset (double sampleRate) noexcept
{
    highPass.reset();
    lowPass.reset();
    cutoffs.reset (sampleRate);
}

void WetTone::update (float highPassSetting, float lowPassSetting, const Table& highPassCurve, const Table& lowPassCurve) noexcept
{
    const auto [highPassHz, lowPassHz] = cutoffs.next (highPassSetting, lowPassSetting, highPassCurve, lowPassCurve);
    highPass.setCutoffFrequency (highPassHz);
    lowPass.setCutoffFrequency (lowPassHz);
}

void WetTone::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    highPass.process (context);
    lowPass.process (context);
}
