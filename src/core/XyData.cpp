/*
 * Screens out non-finite values, then stores power as a flag and hands either axis its value with
 * the whole id.
 */
#include "XyData.h"

#include "RecordDecoding.h"

void XyData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    if (! std::isfinite (value))
        return;
    switch (letterOf (id))
    {
        case 'a': power = isOn (value); break;
        case 'b': x.handleParamVals (id, value); break;
        case 'c': y.handleParamVals (id, value); break;
        default: break;
    }
}
