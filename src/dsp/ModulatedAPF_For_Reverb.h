#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxSampleRing.h"

/** Allpass of the plate reverb's tank whose delay wanders between N - 16 and N samples on a
    0.1 Hz window-shaped LFO, recomputed every 64 samples and read with linear interpolation:
    v = x + g d is stored and d - g v comes out. One channel. */
class ModulatedAPF_For_Reverb : public juce::dsp::ProcessorBase
{
public:
    ModulatedAPF_For_Reverb();

    /** Rebuilds the ring when the rate changed (and sets the 0.1 Hz LFO), then clears it. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Channel 0 of the block in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Zeroes the ring and the LFO phase (the update countdown keeps running). */
    void reset() override;

    /** N = (int) (time x rate), excursion 16 samples; allocates and clears the ring. */
    void makeDelayLine();

    /** Nominal delay in seconds (takes effect at the next makeDelayLine). */
    void setDelayTime (float seconds) noexcept { delayTime = seconds; }
    void setGain (float newGain) noexcept { gain = newGain; }
    int getLength() const noexcept { return length; }
    /** The delay in samples now in use (whole and fraction). */
    float getCurrentDelay() const noexcept { return (float) wholeDelay + fraction; }

    float processSample (float x) noexcept
    {
        phase += increment;
        phase -= (float) (int) phase;
        if (countdown-- <= 1)
        {
            countdown = 64;
            updateDelay (phase);
        }
        const float a = ring.read (wholeDelay);
        const float b = ring.read (wholeDelay + 1);
        const float d = a + (b - a) * fraction;
        const float v = x + gain * d;
        ring.write (v);
        return d - gain * v;
    }

    /** n samples in place, exactly as n processSample calls. The LFO is advanced over a run
        first, noting where the delay changes (every 64 samples); a run whose reads all reach back
        before it then reads each stretch of one delay as a block, computes and writes its samples
        in passes of their own. */
    void processBlock (float* x, int n) noexcept;

    /** a.processBlock (xa, n) and b.processBlock (xb, n), with the two LFOs advanced side by side
        in one loop, so that their phase recursions overlap. */
    static void processBlockPair (ModulatedAPF_For_Reverb& a, float* xa, ModulatedAPF_For_Reverb& b, float* xb, int n) noexcept
    {
        processBlockPair (a, xa, b, xb, n, [] (int) {});
    }

    /** The same, with alongside (i) called for each sample i of the n, in order, inside that
        loop: an owner's recursion that is independent of the two allpasses (and touches neither)
        then overlaps with their phases. */
    template <typename Alongside>
    static void processBlockPair (ModulatedAPF_For_Reverb& a, float* xa, ModulatedAPF_For_Reverb& b, float* xb, int n, Alongside&& alongside) noexcept
    {
        ModulatedAPF_For_Reverb* const aps[2] = { &a, &b };
        DelayPlan plans[2];
        for (int start = 0; start < n; start += maxRun)
        {
            const int run = juce::jmin (n - start, maxRun);
            planRun (aps, plans, run, [&alongside, start] (int i) { alongside (start + i); });
            a.applyRun (xa + start, run, plans[0]);
            b.applyRun (xb + start, run, plans[1]);
        }
    }

private:
    static constexpr int maxRun = 128;

    /** The delays one run reads: stretch s covers samples start[s] .. start[s + 1] - 1. */
    struct DelayPlan
    {
        static constexpr int maxStretches = maxRun / 64 + 2;
        int count = 0;
        int start[maxStretches + 1] {};
        int whole[maxStretches] {};
        float frac[maxStretches] {};
    };

    /** The delay from the window at phase p, as processSample computes it every 64 samples. */
    void updateDelay (float p) noexcept
    {
        lastWindow = window.processSample (p);
        const float h = (lastWindow * excursion + centreTime) * sampleRate;
        // Never past the ring's end: a delay of N reads the oldest sample and N + 1 its neighbour.
        const float held = juce::jlimit (1.0f, (float) length, h);
        wholeDelay = (int) held;
        fraction = juce::jmin (held - (float) wholeDelay, 1.0f);
    }

    /** Advances the LFOs of N allpasses over run samples as processSample does, each noting its
        delays in its plan, and calls alongside (i) at each sample; one loop, so that the phase
        recursions overlap. */
    template <int N, typename Alongside>
    static void planRun (ModulatedAPF_For_Reverb* const (&aps)[N], DelayPlan (&plans)[N], int run, Alongside&& alongside) noexcept;

    /** The samples of one planned run in place. */
    void applyRun (float* x, int run, const DelayPlan& plan) noexcept;

    float sampleRate = 1000.0f, delayTime = 0.0f, gain = 0.5f, centreTime = 0.0f;
    int length = 1024;
    QxSampleRing ring;
    int wholeDelay = 0;
    float fraction = 0.0f, lastWindow = 0.0f, excursion = 0.0f;
    int countdown = 0;
    float phase = 0.0f, increment = 0.0001f;
    juce::dsp::LookupTableTransform<float> window;
};

template <int N, typename Alongside>
inline void ModulatedAPF_For_Reverb::planRun (ModulatedAPF_For_Reverb* const (&aps)[N], DelayPlan (&plans)[N], int run, Alongside&& alongside) noexcept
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
        alongside (i);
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
