/*
 * Decodes one LFO property into the fields the audio thread reads, and signals the owning rack
 * model when the polarity is set.
 */
#include "LfoData.h"

#include "ModSrcData.h"
#include "RecordDecoding.h"

LfoData::LfoData (ModSrcData& ownerModel) : owner (ownerModel) {}

void LfoData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    if (! std::isfinite (value))
        return;
    switch (letterOf (id))
    {
        case 'a': power = isOn (value); break;
        case 'b': sync = isOn (value); break;
        case 'c': bipolar = isOn (value); owner.settingsChanged.raise(); break;
        case 'd': shape1 = toInt (value, 0, maxShape); break;
        case 'e': shape2 = toInt (value, 0, maxShape); break;
        case 'f': rate.handleParamVals (id, value); break;
        case 'g': morph.handleParamVals (id, value); break;
        case 'h': level.handleParamVals (id, value); break;
        // Both phase offsets are stored as given, without clamping, so 1.25 or -0.5 cycles reaches
        // the reader unchanged.
        case 'i': phaseOffset1 = value; break;
        case 'j': phaseOffset2 = value; break;
        default: break;
    }
}
