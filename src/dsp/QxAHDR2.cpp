#include "QxAHDR2.h"

#include <cmath>

void QxAHDR2::recalculateRates() noexcept
{
    const float r = ratio > 0.0f ? ratio : 1.0e-8f;
    const float lnOvershoot = std::log ((1.0f + r) / r);
    const float fs = (float) sampleRate;

    const float attackSamples = attack * fs;
    attackCoef = attackSamples > 0.0f ? std::exp (-lnOvershoot / attackSamples) : 0.0f;
    attackBase = (1.0f - attackCoef) * (1.0f + r);

    const float decaySamples = decay * fs;
    decayCoef = decaySamples > 0.0f ? std::exp (-lnOvershoot / decaySamples) : 0.0f;
    decayBase = (1.0f - decayCoef) * (0.0f - r);

    releaseStep = release > 0.0f ? (float) (1.0 / ((double) release * sampleRate)) : -1.0f;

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

void QxAHDR2::moveOnFromAttack() noexcept
{
    state = holdSamples > 0 ? holdState : (decayCoef > 0.0f ? decayState : releaseState);
}

void QxAHDR2::trigger() noexcept
{
    const double count = (double) hold * sampleRate;
    holdSamples = count > 0.0 ? (int) std::fmin (count, 2.0e9) : 0;
    if (attackCoef > 0.0f)
    {
        state = attackState;
        return;
    }
    value = 1.0f;
    moveOnFromAttack();
}

float QxAHDR2::nextValue() noexcept
{
    switch (state)
    {
        case attackState:
            value = value * attackCoef + attackBase;
            if (value >= 0.9999f)
            {
                value = 1.0f;
                moveOnFromAttack();
            }
            break;
        case holdState:
            if (holdSamples-- <= 1)
                state = decayState;
            break;
        case decayState:
            value = value * decayCoef + decayBase;
            if (value - 0.00011f <= 0.0f)
            {
                value = endLevel;
                state = releaseState;
            }
            break;
        case sustainState:
            state = releaseState;
            break;
        case releaseState:
            value -= releaseStep;
            if (value <= 0.0f || releaseStep <= 0.0f) // without a release step it ends at once
            {
                value = 0.0f;
                state = idle;
            }
            break;
        default:
            return 0.0f;
    }
    return value;
}

void QxAHDR2::releaseFromCurrentValue() noexcept
{
    if (state == idle)
        return;
    if (release > 0.0f)
    {
        releaseStep = (float) ((double) value / ((double) release * sampleRate));
        state = releaseState;
    }
    else
    {
        value = 0.0f;
        state = idle;
    }
}
