#pragma once

/** Attack-hold-decay-release envelope of the envelope-follower source: the twin of QxAHDR with
    a hold time in seconds (the trigger turns it into a sample count), an attack that ends at
    0.9999, a release of 1 / (release x rate) per sample whatever the level, and a sustain stage
    that passes straight on to the release. Attack and decay are exponential segments aimed at
    1 + ratio and -ratio. A plain value type for the audio thread. */
struct QxAHDR2
{
    enum State { idle = 0, attackState = 1, decayState = 2, holdState = 3, sustainState = 4, releaseState = 5 };

    QxAHDR2() noexcept { recalculateRates(); }

    /** Recomputes coefficients, bases and the release step from the times (seconds), the ratio and
        the sample rate, then moves past a stage that has become empty. */
    void recalculateRates() noexcept;

    /** Sets the hold count from the hold time and starts from the present value. */
    void trigger() noexcept;

    /** Advances one sample and returns the value. */
    float nextValue() noexcept;

    /** Fades out from the present value over the release time (0 or less: silent at once); an idle
        envelope stays idle. */
    void releaseFromCurrentValue() noexcept;

    int state = idle;
    float attack = 0.1f;   // seconds
    float decay = 0.1f;    // seconds
    float endLevel = 1.0f; // where the decay ends
    float release = 0.1f;  // seconds
    double sampleRate = 44100.0;
    float value = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f;
    float releaseStep = 0.0f; // subtracted per release sample; -1 without a release
    float attackBase = 0.0f, decayBase = 0.0f;
    float hold = 0.0f; // seconds
    int holdSamples = 0;
    float ratio = 1.0e-8f;

private:
    void moveOnFromAttack() noexcept;
};
