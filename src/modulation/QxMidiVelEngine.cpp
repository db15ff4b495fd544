/*
 * Once per block the last velocity kept in the master data is limited to 0..1 and published for
 * modulation and display.
 */
#include "QxMidiVelEngine.h"

#include "core/MasterData.h"
#include "core/RecordDecoding.h"

QxMidiVelEngine::QxMidiVelEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md)
{
}

void QxMidiVelEngine::setParamVal (const juce::String& name, float value)
{
    if (std::isfinite (value) && qx::record::letterOf (name) == 'a')
        power = qx::record::isOn (value);
}

void QxMidiVelEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
}

void QxMidiVelEngine::reset() { resetSliders(); }

void QxMidiVelEngine::process (const juce::dsp::ProcessContextReplacing<float>&)
{
    // The value holds between notes, because nothing here lets it decay; switching the power off
    // publishes 0.
    const float v = power ? juce::jlimit (0.0f, 1.0f, master.lastVelo.load()) : 0.0f;
    publishValue (id, v);
    publishDisplay (50, v);
}
