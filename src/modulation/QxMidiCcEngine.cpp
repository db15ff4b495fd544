/*
 * Each block looks up the latest value of the selected controller in the master data and publishes
 * it, shifted down by half when bipolar. No audio is read or written, and the value is constant
 * over a block.
 */
#include "QxMidiCcEngine.h"

#include "core/MasterData.h"
#include "core/RecordDecoding.h"

QxMidiCcEngine::QxMidiCcEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md), rack (md.modSrcData)
{
}

void QxMidiCcEngine::setParamVal (const juce::String& name, float value)
{
    using namespace qx::record;
    // A NaN or infinite value is dropped and the setting keeps its previous state.
    if (! std::isfinite (value))
        return;
    switch (letterOf (name))
    {
        case 'a': power = isOn (value); break;
        case 'b': bipolar = isOn (value); rack.settingsChanged.raise(); break;
        case 'c': controller = toInt (value, 0, 127); break;
        default: break;
    }
}

void QxMidiCcEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
}

void QxMidiCcEngine::reset() { resetSliders(); }

void QxMidiCcEngine::process (const juce::dsp::ProcessContextReplacing<float>&)
{
    const bool isBipolar = bipolar;
    publishFlag (id, isBipolar ? 1 : 0);
    // A controller that has sent nothing yet publishes 0, in both modes.
    float v = 0.0f;
    if (power)
    {
        if (const auto received = master.findCcVal (controller))
        {
            // A stored 0.25 is published as 0.25, or as -0.25 when bipolar.
            v = juce::jlimit (0.0f, 1.0f, *received);
            if (isBipolar)
                v -= 0.5f;
        }
    }
    publishValue (id, v);
    publishDisplay (50, v);
}
