/*
 * Each block measures how far the last note lies from the root, limits that distance to the span
 * and publishes it as a fraction. The value therefore stays after the note ends, until lastNote or
 * a setting changes.
 */
#include "QxMidiNoteEngine.h"

#include "core/MasterData.h"
#include "core/RecordDecoding.h"

QxMidiNoteEngine::QxMidiNoteEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md), rack (md.modSrcData)
{
}

void QxMidiNoteEngine::setParamVal (const juce::String& name, float value)
{
    using namespace qx::record;
    if (! std::isfinite (value))
        return;
    switch (letterOf (name))
    {
        case 'a': power = isOn (value); break;
        case 'b': bipolar = isOn (value); rack.settingsChanged.raise(); break;
        case 'c': rootNote = toInt (value, 0, 127); break;
        // A range below 0 would make the span 0 or negative: it is held to 0 (one octave).
        case 'd': range = toInt (value, 0, maxRange); break;
        default: break;
    }
}

void QxMidiNoteEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
}

void QxMidiNoteEngine::reset() { resetSliders(); }

void QxMidiNoteEngine::process (const juce::dsp::ProcessContextReplacing<float>&)
{
    float v = 0.0f;
    if (power)
    {
        const bool isBipolar = bipolar;
        // The polarity flag is refreshed only while the power is on.
        publishFlag (id, isBipolar ? 1 : 0);
        const int distance = master.lastNote - rootNote;
        const int span = 12 * (juce::jlimit (0, maxRange, range.load()) + 1);
        // With root 60 and range 2 the span is 36, so note 72 gives (12 + 36) / 72 - 0.5 = 0.167
        // when bipolar and 12 / 36 = 0.333 otherwise. Notes below the root give 0 in the unipolar
        // case.
        if (isBipolar)
            v = (float) (juce::jlimit (-span, span, distance) + span) / (float) (2 * span) - 0.5f;
        else
            v = (float) juce::jlimit (0, span, distance) / (float) span;
    }
    publishValue (id, v);
    publishDisplay (50, v);
}
