#include "ModulatedAPF_For_Reverb.h"

#include <cmath>

#include "QxChunkedProcess.h"
#include "platform/QxMath.h"

ModulatedAPF_For_Reverb::ModulatedAPF_For_Reverb()
{
    using C = juce::MathConstants<float>;
    // Blackman-like window: 0 at both ends, 1 in the middle.
    window.initialise ([] (float x) { return 0.46f - 0.5f * std::cos (C::twoPi * x) + 0.04f * std::cos (2.0f * C::twoPi * x); }, 0.0f, 1.0f, 128);
    ring.allocate (length);
}

void ModulatedAPF_For_Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (! qx::approxEqual ((float) spec.sampleRate, sampleRate))
    {
        sampleRate = (float) spec.sampleRate;
        increment = 0.1f / sampleRate;
        makeDelayLine();
    }
    reset();
}

void ModulatedAPF_For_Reverb::makeDelayLine()
{
    const float rate = juce::jmax (sampleRate, 1000.0f);
    length = juce::jmax (17, (int) (delayTime * rate));
    ring.allocate (length + 1);
    excursion = 16.0f / rate;
    centreTime = delayTime - 16.0f / rate;
    reset();
}

void ModulatedAPF_For_Reverb::reset()
{
    ring.clear();
    phase = 0.0f;
}

void ModulatedAPF_For_Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processFirstChannel (context, [this] (float x) { return processSample (x); });
}

void ModulatedAPF_For_Reverb::processBlock (float* x, int n) noexcept
{
    constexpr int maxRun = 128;
    int whole[maxRun];
    float frac[maxRun], d[maxRun], v[maxRun];
    const float g = gain;
    while (n > 0)
    {
        const int run = juce::jmin (n, maxRun);
        bool readsBeforeRun = true;
        for (int i = 0; i < run; ++i)
        {
            // The phase stays in 0 .. 1 and grows by far less than 1 a sample, so taking away
            // its whole part is taking away 1 once it reaches 1 (exact): a rare branch in
            // place of two conversions on the phase's chain.
            phase += increment;
            if (phase >= 1.0f)
                phase -= 1.0f;
            if (countdown-- <= 1)
            {
                lastWindow = window.processSample (phase);
                countdown = 64;
                const float h = (lastWindow * excursion + centreTime) * sampleRate;
                const float held = juce::jlimit (1.0f, (float) length, h);
                wholeDelay = (int) held;
                fraction = juce::jmin (held - (float) wholeDelay, 1.0f);
            }
            whole[i] = wholeDelay;
            frac[i] = fraction;
            readsBeforeRun = readsBeforeRun && wholeDelay > i;
        }
        if (readsBeforeRun)
        {
            for (int i = 0; i < run; ++i)
            {
                const float a = ring.readAt (whole[i], i);
                const float b = ring.readAt (whole[i] + 1, i);
                d[i] = a + (b - a) * frac[i];
            }
            for (int i = 0; i < run; ++i)
                v[i] = x[i] + g * d[i];
            ring.writeBlock (v, run);
            for (int i = 0; i < run; ++i)
                x[i] = d[i] - g * v[i];
        }
        else
        {
            for (int i = 0; i < run; ++i)
            {
                const float a = ring.read (whole[i]);
                const float b = ring.read (whole[i] + 1);
                const float di = a + (b - a) * frac[i];
                const float vi = x[i] + g * di;
                ring.write (vi);
                x[i] = di - g * vi;
            }
        }
        x += run;
        n -= run;
    }
}
