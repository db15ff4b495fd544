#include "QxMorphSvf.h"

#include <cmath>

#include <juce_core/juce_core.h>

#include "platform/QxMath.h"

void QxMorphSvf::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // Half the sample rate would make tan (pi fc / fs) infinite: the cutoff stays below 0.49 fs.
    cutoffLimitHz = juce::jmin (22000.0f, qx::maxCutoffHz (sampleRate));
    updateCoefficients();
    reset();
}

void QxMorphSvf::setCutoffHz (float hz) noexcept
{
    cutoffHz = juce::jmin (qx::clampCutoffHz (hz, sampleRate), cutoffLimitHz);
    updateCoefficients();
}

void QxMorphSvf::updateCoefficients() noexcept
{
    const double rate = juce::jmax (sampleRate, 1000.0);
    g = (float) std::tan (juce::MathConstants<double>::pi * (double) cutoffHz / rate);
    h = 1.0f / (g * g + k * g + 1.0f);
}

void QxMorphSvf::process (float* x, int n) noexcept
{
    float a = s1, b = s2;
    for (int i = 0; i < n; ++i)
    {
        const float hp = (x[i] - (k + g) * a - b) * h;
        const float p = g * hp;
        const float bp = std::tanh (a + p);
        a = p + bp;
        const float qv = g * bp;
        const float lp = b + qv;
        b = qv + lp;
        x[i] = weightHp * hp + weightLp * lp + weightBp * bp;
    }
    // Flushed near zero so silence decays to exact zeros; a state that is not finite starts over.
    s1 = (std::abs (a) <= 1.0e-8f || ! std::isfinite (a)) ? 0.0f : a;
    s2 = (std::abs (b) <= 1.0e-8f || ! std::isfinite (b)) ? 0.0f : b;
}
