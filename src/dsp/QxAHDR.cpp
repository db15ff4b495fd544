#include "QxAHDR.h"

#include <cmath>

void QxAHDR::recalculateRates() noexcept
{
    const float r = ratio > 0.0f ? ratio : 1.0e-8f;
    const float lnOvershoot = std::log ((1.0f + r) / r);

    const double attackSamples = (double) attack * sampleRate;
    attackCoef = attackSamples > 0.0 ? std::exp (-lnOvershoot / (float) attackSamples) : 0.0f;
    attackBase = (1.0f - attackCoef) * (1.0f + r);

    const double decaySamples = (double) decay * sampleRate;
    decayCoef = decaySamples > 0.0 ? std::exp (-lnOvershoot / (float) decaySamples) : 0.0f;
    decayBase = (1.0f - decayCoef) * (0.0f - r);

    releaseStep = release > 0.0f ? (float) ((double) endLevel / (sampleRate * (double) release)) : -1.0f;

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

void QxAHDR::moveOnFromAttack() noexcept
{
    state = holdSamples > 0 ? holdState : (decayCoef > 0.0f ? decayState : releaseState);
}

void QxAHDR::trigger() noexcept
{
    if (attackCoef > 0.0f)
    {
        state = attackState;
        return;
    }
    value = 1.0f;
    moveOnFromAttack();
}

float QxAHDR::nextValue() noexcept
{
    switch (state)
    {
        case attackState:
            value = value * attackCoef + attackBase;
            if (value >= 1.0f)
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
            value = endLevel;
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
    return value > 0.0f ? value : 0.0f;
}

void QxAHDR::releaseFromCurrentValue (float releaseSeconds) noexcept
{
    if (state == idle)
        return;
    release = releaseSeconds;
    if (releaseSeconds > 0.0f)
    {
        releaseStep = (float) ((double) value / ((double) releaseSeconds * sampleRate));
        state = releaseState;
    }
    else
    {
        value = 0.0f;
        state = idle;
    }
}
