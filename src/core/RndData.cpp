/*
 * Decodes one property of a random source by the first letter of its name, storing switches
 * directly and passing rate, smoothing and level on to their parameter objects with the full name.
 */
#include "RndData.h"

#include "ModSrcData.h"
#include "RecordDecoding.h"

RndData::RndData (ModSrcData& ownerModel) : owner (ownerModel) {}

void RndData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    if (! std::isfinite (value))
        return;
    switch (letterOf (id))
    {
        case 'a': power = isOn (value); break;
        case 'b': sync = isOn (value); break;
        // The new value is stored before the owner is signalled.
        case 'c': bipolar = isOn (value); owner.settingsChanged.raise(); break;
        case 'd': linear = isOn (value); break;
        case 'e': rate.handleParamVals (id, value); break;
        case 'f': smooth.handleParamVals (id, value); break;
        case 'g': level.handleParamVals (id, value); break;
        default: break;
    }
}
