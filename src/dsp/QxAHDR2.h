#pragma once

#include "QxAhdrStages.h"

/** Attack-hold-decay-release envelope of the envelope-follower source: the twin of QxAHDR with
    a hold time in seconds (the trigger turns it into a sample count), an attack that ends at
    0.9999, a release of 1 / (release x rate) per sample whatever the level, and a sustain stage
    that passes straight on to the release. Attack and decay are exponential segments aimed at
    1 + ratio and -ratio. A plain value type for the audio thread. */
struct QxAHDR2 : QxAhdrStages
{
    QxAHDR2() noexcept { recalculateRates(); }

    /** Recomputes coefficients, bases and the release step from the times (seconds), the ratio and
        the sample rate, then moves past a stage that has become empty. */
    void recalculateRates() noexcept;

    /** Sets the hold count from the hold time and starts from the present value. */
    void trigger() noexcept;

    /** Advances one sample and returns the value. */
    float nextValue() noexcept { return advance (0.9999f, false) ? value : 0.0f; }

    /** Fades out from the present value over the release time (0 or less: silent at once); an idle
        envelope stays idle. */
    void releaseFromCurrentValue() noexcept
    {
        if (state != idle)
            fadeOut (release);
    }

    float hold = 0.0f; // seconds
};
