/*
 * Sorts one gate sequencer value by the letter of its id into an atomic field, a modulatable
 * parameter or a step switch.
 */
#include "GateSeqData.h"

#include "RecordDecoding.h"

void GateSeqData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    if (! std::isfinite (value))
        return;
    switch (letterOf (id))
    {
        case 'a': power = isOn (value); break;
        case 'b': sync = isOn (value); break;
        case 'd': playOrder = toInt (value, 0, maxPlayOrder); break;
        case 'c': reverse = isOn (value); break;
        case 'h': size = toInt (value, minSize, maxSize); break;
        case 'e': rate.handleParamVals (id, value); break;
        case 'f': probability.handleParamVals (id, value); break;
        case 'g':
            // A negative index means the id names no grid step; without the test, the cast to
            // size_t would turn it into a huge index.
            if (const int s = stepIndex (id); s >= 0)
                stepOn[(size_t) s] = isOn (value);
            break;
        default: break;
    }
}
