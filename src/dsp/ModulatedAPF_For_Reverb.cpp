/*
 * Runs an allpass whose delay is swept by a slow window-shaped LFO. processBlock cuts its input
 * into runs of at most maxRun samples; planRun advances the LFO and notes each stretch's delay,
 * and applyRun filters the run by that plan. makeDelayLine sets the ring size and delay range.
 */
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
    // The window adds 0 to 16 samples to this: a nominal 1000 samples sweeps 984 to 1000.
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

void ModulatedAPF_For_Reverb::applyRun (float* x, int run, const DelayPlan& plan) noexcept
{
    float d[maxRun], v[maxRun];
    const float g = gain;
    // A stretch may be read ahead only if its delay reaches back past the run's start even for its
    // last sample: for samples 64 to 127 that takes at least 128.
    bool readsBeforeRun = true;
    for (int s = 0; s < plan.count; ++s)
        readsBeforeRun = readsBeforeRun && plan.whole[s] >= plan.start[s + 1];
    if (readsBeforeRun)
    {
        // Nothing of the run is written yet, so the delay counts from the run's start: 200 at
        // sample 64 becomes 136.
        for (int s = 0; s < plan.count; ++s)
            ring.readInterpolatedBlock (plan.whole[s] - plan.start[s], plan.frac[s], d + plan.start[s], plan.start[s + 1] - plan.start[s]);
        for (int i = 0; i < run; ++i)
            v[i] = x[i] + g * d[i];
        ring.writeBlock (v, run);
        for (int i = 0; i < run; ++i)
            x[i] = d[i] - g * v[i];
        return;
    }
    // Short delays read samples written earlier in this run, so each write must precede the next
    // read.
    for (int s = 0; s < plan.count; ++s)
    {
        const int whole = plan.whole[s];
        const float frac = plan.frac[s];
        for (int i = plan.start[s]; i < plan.start[s + 1]; ++i)
        {
            const float a = ring.read (whole);
            const float b = ring.read (whole + 1);
            const float di = a + (b - a) * frac;
            const float vi = x[i] + g * di;
            ring.write (vi);
            x[i] = di - g * vi;
        }
    }
}

void ModulatedAPF_For_Reverb::processBlock (float* x, int n) noexcept
{
    ModulatedAPF_For_Reverb* const aps[1] = { this };
    DelayPlan plans[1];
    while (n > 0)
    {
        const int run = juce::jmin (n, maxRun);
        planRun (aps, plans, run, [] (int) {});
        applyRun (x, run, plans[0]);
        x += run;
        n -= run;
    }
}
