/*
 * Converts the envelope's times into per-sample factors and a linear release step, and starts a
 * fade from the present value.
 */
#include "QxAHDR.h"

#include <cmath>

void QxAHDR::recalculateRates() noexcept
{
    const float r = ratioInUse();
    // Over a full attack the distance to 1 + r must shrink from 1 + r to r, hence this logarithm.
    const float lnOvershoot = std::log ((1.0f + r) / r);

    const double attackSamples = (double) attack * sampleRate;
    attackCoef = attackSamples > 0.0 ? std::exp (-lnOvershoot / (float) attackSamples) : 0.0f;

    const double decaySamples = (double) decay * sampleRate;
    decayCoef = decaySamples > 0.0 ? std::exp (-lnOvershoot / (float) decaySamples) : 0.0f;

    releaseStep = release > 0.0f ? (float) ((double) endLevel / (sampleRate * (double) release)) : -1.0f;
    settleRates (r);
}

void QxAHDR::releaseFromCurrentValue (float releaseSeconds) noexcept
{
    if (state == idle)
        return;
    release = releaseSeconds;
    fadeOut (releaseSeconds);
}
