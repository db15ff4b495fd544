/*
 * Decodes one property of a 2-D LFO by its first letter into a switch, the figure number or a
 * modulatable parameter.
 */
#include "TwodLfoData.h"

#include "RecordDecoding.h"

void TwodLfoData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    if (! std::isfinite (value))
        return;
    switch (letterOf (id))
    {
        case 'a': power = isOn (value); break;
        case 'b': sync = isOn (value); break;
        // Clamped, then truncated: 2.9 selects 2 and 9 selects 6.
        case 'c': figure = toInt (value, 0, maxFigure); break;
        case 'd': rate.handleParamVals (id, value); break;
        case 'e': shape.handleParamVals (id, value); break;
        case 'f': size.handleParamVals (id, value); break;
        default: break;
    }
}
