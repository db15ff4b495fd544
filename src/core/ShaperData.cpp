/*
 * Applies one property of a curve shaper by the first letter of its name, either storing a setting
 * or flagging that the curve points must be copied again.
 */
#include "ShaperData.h"

#include "ModSrcData.h"
#include "RecordDecoding.h"

ShaperData::ShaperData (ModSrcData& ownerModel) : owner (ownerModel) {}

void ShaperData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    const auto letter = letterOf (id);
    // Comes before the finite check because only the name matters here: a NaN must still trigger
    // the reload.
    if (letter == 'Z')
    {
        reloadPoints.raise();
        return;
    }
    if (! std::isfinite (value))
        return;
    switch (letter)
    {
        case 'a': power = isOn (value); break;
        case 'c': bipolar = isOn (value); owner.settingsChanged.raise(); break;
        case 'b': sync = isOn (value); break;
        case 'd': rate.handleParamVals (id, value); break;
        case 'e': jitter.handleParamVals (id, value); break;
        case 'f': smooth.handleParamVals (id, value); break;
        case 'g': level.handleParamVals (id, value); break;
        default: break;
    }
}
