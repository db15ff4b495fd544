/*
 * Decodes one property of a step sequencer by its first letter, into a switch, a modulatable
 * parameter, a loop bound or one entry of the per-step arrays. The two loop bounds correct each
 * other, so they may arrive in either order.
 */
#include "StepSeqData.h"

#include "ModSrcData.h"
#include "RecordDecoding.h"

StepSeqData::StepSeqData (ModSrcData& ownerModel) : owner (ownerModel) {}

void StepSeqData::setParamVal (const juce::String& id, float value) noexcept
{
    using namespace qx::record;
    if (! std::isfinite (value))
        return;
    switch (letterOf (id))
    {
        case 'a': power = isOn (value); break;
        case 'c': bipolar = isOn (value); owner.settingsChanged.raise(); break;
        case 'b': sync = isOn (value); break;
        case 'd': rate.handleParamVals (id, value); break;
        case 'f': gate.handleParamVals (id, value); break;
        case 'e': jitter.handleParamVals (id, value); break;
        case 'g': level.handleParamVals (id, value); break;
        case 'k':
        {
            const int first = toInt (value, 0, numSteps - 1);
            firstStep = first;
            // Pushes the end along: a first step of 10 with the last at 5 gives the one-step loop
            // 10..10.
            if (lastStep < first)
                lastStep = first;
            break;
        }
        case 'l':
        {
            const int last = toInt (value, 0, numSteps - 1);
            lastStep = last;
            // The mirror case: a last step of 3 pulls a first step of 10 down to 3.
            if (firstStep > last)
                firstStep = last;
            break;
        }
        case 'h':
            // "h10" writes entry 0 and "h25" entry 15; the value is stored unclamped.
            if (const int s = stepIndex (id); s >= 0)
                stepValues[(size_t) s] = value;
            break;
        case 'i':
            // Fractions are cut and the range is held, so 2.9 gives shape 2 and 9 gives 6.
            if (const int s = stepIndex (id); s >= 0)
                stepShapes[(size_t) s] = toInt (value, 0, maxShape);
            break;
        case 'j':
            if (const int s = stepIndex (id); s >= 0)
                ties[(size_t) s] = isOn (value);
            break;
        default: break;
    }
}
