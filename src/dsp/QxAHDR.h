#pragma once

#include "QxAhdrStages.h"

/** Attack-hold-decay-release volume envelope of the Env Trig unit. Attack and decay are
    exponential segments aimed past their ends (at 1 + ratio and at -ratio), so a small ratio
    bends them strongly and a large one makes them nearly straight; an attack started from 0
    reaches 1 after attack x rate samples, a decay from 1 reaches 0 after decay x rate samples.
    The release is linear. The owner sets the times, levels and hold count, calls
    recalculateRates() and then trigger(), and takes one value per sample with nextValue().
    A plain value type for the audio thread. */
struct QxAHDR : QxAhdrStages
{
    QxAHDR() noexcept { recalculateRates(); }

    /** Recomputes coefficients, bases and the release step from the times (seconds), the ratio and
        the sample rate, then moves past a stage that has become empty. */
    void recalculateRates() noexcept;

    /** Starts the envelope from its present value (a retrigger rises from where it stands). The
        owner has set holdSamples. */
    void trigger() noexcept { start(); }

    /** Advances one sample and returns the value (never below 0). */
    float nextValue() noexcept
    {
        if (! advance (1.0f, true))
            return 0.0f;
        return value > 0.0f ? value : 0.0f;
    }

    /** Fades out from the present value over releaseSeconds (0 or less: silent at once); an idle
        envelope stays idle. */
    void releaseFromCurrentValue (float releaseSeconds) noexcept;
};
