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

template <int N>
void ModulatedAPF_For_Reverb::planRun (ModulatedAPF_For_Reverb* const (&aps)[N], DelayPlan (&plans)[N], int run) noexcept
{
    float phase[N], increment[N];
    int countdown[N];
    for (int k = 0; k < N; ++k)
    {
        phase[k] = aps[k]->phase;
        increment[k] = aps[k]->increment;
        countdown[k] = aps[k]->countdown;
        plans[k].count = 1;
        plans[k].start[0] = 0;
        plans[k].whole[0] = aps[k]->wholeDelay;
        plans[k].frac[0] = aps[k]->fraction;
    }
    for (int i = 0; i < run; ++i)
    {
        for (int k = 0; k < N; ++k)
        {
            // The phase stays in 0 .. 1 and grows by far less than 1 a sample, so taking away
            // its whole part is taking away 1 once it reaches 1 (exact): a rare branch in
            // place of two conversions on the phase's chain.
            phase[k] += increment[k];
            if (phase[k] >= 1.0f)
                phase[k] -= 1.0f;
            if (countdown[k]-- <= 1)
            {
                countdown[k] = 64;
                auto& ap = *aps[k];
                ap.updateDelay (phase[k]);
                auto& plan = plans[k];
                const int s = plan.start[plan.count - 1] == i ? plan.count - 1 : plan.count++;
                plan.start[s] = i;
                plan.whole[s] = ap.wholeDelay;
                plan.frac[s] = ap.fraction;
            }
        }
    }
    for (int k = 0; k < N; ++k)
    {
        aps[k]->phase = phase[k];
        aps[k]->countdown = countdown[k];
        plans[k].start[plans[k].count] = run;
    }
}

void ModulatedAPF_For_Reverb::applyRun (float* x, int run, const DelayPlan& plan) noexcept
{
    float d[maxRun], v[maxRun];
    const float g = gain;
    bool readsBeforeRun = true;
    for (int s = 0; s < plan.count; ++s)
        readsBeforeRun = readsBeforeRun && plan.whole[s] >= plan.start[s + 1];
    if (readsBeforeRun)
    {
        for (int s = 0; s < plan.count; ++s)
            ring.readInterpolatedBlock (plan.whole[s] - plan.start[s], plan.frac[s], d + plan.start[s], plan.start[s + 1] - plan.start[s]);
        for (int i = 0; i < run; ++i)
            v[i] = x[i] + g * d[i];
        ring.writeBlock (v, run);
        for (int i = 0; i < run; ++i)
            x[i] = d[i] - g * v[i];
        return;
    }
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
        planRun (aps, plans, run);
        applyRun (x, run, plans[0]);
        x += run;
        n -= run;
    }
}

void ModulatedAPF_For_Reverb::processBlockPair (ModulatedAPF_For_Reverb& a, float* xa, ModulatedAPF_For_Reverb& b, float* xb, int n) noexcept
{
    ModulatedAPF_For_Reverb* const aps[2] = { &a, &b };
    DelayPlan plans[2];
    while (n > 0)
    {
        const int run = juce::jmin (n, maxRun);
        planRun (aps, plans, run);
        a.applyRun (xa, run, plans[0]);
        b.applyRun (xb, run, plans[1]);
        xa += run;
        xb += run;
        n -= run;
    }
}
