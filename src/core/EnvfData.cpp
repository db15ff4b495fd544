/*
 * Routes one named value into an envelope follower's atomic fields, or hands it with its full id
 * to one of the modulatable parameters.
 */
#include "EnvfData.h"

#include "RecordDecoding.h"

void EnvfData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    // NaN and infinity stop here, before an integer conversion or a field the audio thread reads.
    if (! std::isfinite (value))
        return;
    switch (letterOf (id))
    {
        case 'a': power = isOn (value); break;
        case 'b': sideChain = isOn (value); break;
        case 'g': dynamic = isOn (value); break;
        case 'i': filterType = toInt (value, 0, maxFilterType); break;
        case 'c': inGain.handleParamVals (id, value); break;
        case 'e': rise.handleParamVals (id, value); break;
        case 'f': fall.handleParamVals (id, value); break;
        case 'd': freq.handleParamVals (id, value); break;
        case 'h': threshold.handleParamVals (id, value); break;
        default: break;
    }
}
