/*
 * Once per block the stored mod-wheel value is halved and published as a bipolar value, or 0 while
 * the power is off.
 */
#include "QxMidiMwEngine.h"

#include "core/MasterData.h"
#include "core/RecordDecoding.h"

QxMidiMwEngine::QxMidiMwEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md)
{
}

void QxMidiMwEngine::setParamVal (const juce::String& name, float value)
{
    // Other setting names and non-finite values leave the power as it is.
    if (std::isfinite (value) && qx::record::letterOf (name) == 'a')
        power = qx::record::isOn (value);
}

void QxMidiMwEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
}

void QxMidiMwEngine::reset() { resetSliders(); }

void QxMidiMwEngine::process (const juce::dsp::ProcessContextReplacing<float>&)
{
    // Flagged as bipolar although the wheel only reaches the positive half: a stored 0.5 gives
    // 0.25.
    publishFlag (id, 1);
    // The capture stores the controller as value / 128 (0..0.9921875).
    const float v = power ? juce::jlimit (-0.5f, 0.5f, 0.5f * master.getCcVal (modWheelController)) : 0.0f;
    publishValue (id, v);
    publishDisplay (50, v);
}
