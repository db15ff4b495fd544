#pragma once

/** A time constant and a sample rate from which a derived envelope computes its one-pole
    coefficient (setCoef runs after every change of either). */
class EnvDetectorForLimiter
{
public:
    virtual ~EnvDetectorForLimiter() = default;

    /** Time constant in seconds. */
    virtual void setTc (float seconds) noexcept { timeConstant = seconds; setCoef(); }
    virtual float getTc() const noexcept { return timeConstant; }
    /** Sample rate in Hz. */
    virtual void setSampleRate (float hz) noexcept { sampleRate = hz; setCoef(); }
    virtual float getSampleRate() const noexcept { return sampleRate; }
    virtual void setCoef() noexcept {}

protected:
    float sampleRate = 1000.0f, timeConstant = 0.001f;
};
