/*
 * Prepares what advance() later runs sample by sample: the segment offsets, the starting stage and
 * the fade-out step.
 */
#include "QxAhdrStages.h"

void QxAhdrStages::settleRates (float r) noexcept
{
    // A recursion v = v * c + (1 - c) * T settles at T, which is 1 + r here and -r for the decay.
    attackBase = (1.0f - attackCoef) * (1.0f + r);
    decayBase = (1.0f - decayCoef) * (0.0f - r);

    switch (state)
    {
        case attackState:
            if (attackCoef <= 0.0f)
                moveOnFromAttack();
            break;
        case decayState:
            if (decayCoef <= 0.0f || endLevel >= value)
                state = releaseState;
            break;
        case holdState:
            if (holdSamples <= 0)
                state = decayState;
            break;
        case releaseState:
            if (releaseStep <= 0.0f)
            {
                value = 0.0f;
                state = idle;
            }
            break;
        default:
            break;
    }
}

void QxAhdrStages::start() noexcept
{
    if (attackCoef > 0.0f)
    {
        state = attackState;
        return;
    }
    value = 1.0f;
    moveOnFromAttack();
}

void QxAhdrStages::fadeOut (float seconds) noexcept
{
    if (seconds > 0.0f)
    {
        // From 1.0 over 0.01 s at 44100 Hz the step is 1/441, reaching silence after about 441
        // samples.
        releaseStep = (float) ((double) value / ((double) seconds * sampleRate));
        state = releaseState;
    }
    else
    {
        value = 0.0f;
        state = idle;
    }
}
