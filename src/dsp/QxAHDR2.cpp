/*
 * Derives the per-sample factors and release step from the times, and turns the hold time into a
 * sample count at each trigger.
 */
#include "QxAHDR2.h"

#include <cmath>

void QxAHDR2::recalculateRates() noexcept
{
    const float r = ratioInUse();
    const float lnOvershoot = std::log ((1.0f + r) / r);
    const float fs = (float) sampleRate;

    const float attackSamples = attack * fs;
    attackCoef = attackSamples > 0.0f ? std::exp (-lnOvershoot / attackSamples) : 0.0f;

    const float decaySamples = decay * fs;
    decayCoef = decaySamples > 0.0f ? std::exp (-lnOvershoot / decaySamples) : 0.0f;

    releaseStep = release > 0.0f ? (float) (1.0 / ((double) release * sampleRate)) : -1.0f;
    settleRates (r);
}

void QxAHDR2::trigger() noexcept
{
    const double count = (double) hold * sampleRate;
    // The cap keeps the cast within int range; a NaN count yields 0.
    holdSamples = count > 0.0 ? (int) std::fmin (count, 2.0e9) : 0;
    start();
}
