#pragma once

/** The stages QxAHDR and QxAHDR2 step through alike: exponential attack and decay segments
    aimed past their ends (at 1 + ratio and at -ratio), a hold counted in samples, a linear
    release, and the moves past a stage that has become empty. The two envelopes differ in how
    they compute their times, where the attack ends and what the sustain does; they set the
    coefficients and release step, then call the pieces here. A plain value type for the audio
    thread. */
struct QxAhdrStages
{
    enum State { idle = 0, attackState = 1, decayState = 2, holdState = 3, sustainState = 4, releaseState = 5 };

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

protected:
    /** The ratio in use: 1e-8 when it is not positive. */
    float ratioInUse() const noexcept { return ratio > 0.0f ? ratio : 1.0e-8f; }

    /** With the coefficients and release step set: the segments' bases for the ratio r in use,
        then a move past a stage that has become empty. */
    void settleRates (float r) noexcept;

    /** Starts the attack from the present value, or jumps to 1 without one. */
    void start() noexcept;

    /** Fades out from the present value over seconds (0 or less: silent at once). */
    void fadeOut (float seconds) noexcept;

    /** Advances one sample; the attack ends on reaching attackTop, and the sustain either holds
        the end level (sustainHolds) or passes straight on to the release. False while idle. */
    bool advance (float attackTop, bool sustainHolds) noexcept
    {
        switch (state)
        {
            case attackState:
                value = value * attackCoef + attackBase;
                if (value >= attackTop)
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
                if (sustainHolds)
                    value = endLevel;
                else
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
                return false;
        }
        return true;
    }

private:
    void moveOnFromAttack() noexcept { state = holdSamples > 0 ? holdState : (decayCoef > 0.0f ? decayState : releaseState); }
};
