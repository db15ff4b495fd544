#pragma once

/** Attack-hold-decay-release volume envelope of the Env Trig unit. Attack and decay are
    exponential segments aimed past their ends (at 1 + ratio and at -ratio), so a small ratio
    bends them strongly and a large one makes them nearly straight; an attack started from 0
    reaches 1 after attack x rate samples, a decay from 1 reaches 0 after decay x rate samples.
    The release is linear. The owner sets the times, levels and hold count, calls
    recalculateRates() and then trigger(), and takes one value per sample with nextValue().
    A plain value type for the audio thread. */
struct QxAHDR
{
    enum State { idle = 0, attackState = 1, decayState = 2, holdState = 3, sustainState = 4, releaseState = 5 };

    QxAHDR() noexcept { recalculateRates(); }

    /** Recomputes coefficients, bases and the release step from the times (seconds), the ratio and
        the sample rate, then moves past a stage that has become empty. */
    void recalculateRates() noexcept;

    /** Starts the envelope from its present value (a retrigger rises from where it stands). The
        owner has set holdSamples. */
    void trigger() noexcept;

    /** Advances one sample and returns the value (never below 0). */
    float nextValue() noexcept;

    /** Fades out from the present value over releaseSeconds (0 or less: silent at once); an idle
        envelope stays idle. */
    void releaseFromCurrentValue (float releaseSeconds) noexcept;

    int state = idle;
    float attack = 0.1f;   // seconds
    float decay = 0.1f;    // seconds
    float endLevel = 1.0f; // where the decay ends and the release starts
    float release = 0.1f;  // seconds
    double sampleRate = 44100.0;
    float value = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f;
    float releaseStep = 0.0f; // subtracted per release sample; -1 without a release
    float attackBase = 0.0f, decayBase = 0.0f;
    int holdSamples = 0;
    float ratio = 1.0e-8f;

private:
    void moveOnFromAttack() noexcept;
};
