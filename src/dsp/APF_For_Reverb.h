#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxSampleRing.h"

/** Schroeder allpass of the plate reverb, (g + z^-N) / (1 + g z^-N): per sample d is the sample
    stored N samples ago, v = x - g d is stored, and g v + d comes out. The owner sets the delay
    time (seconds) and gain, then calls makeDelayLine(); N = (int) (rate x time). One channel. */
class APF_For_Reverb : public juce::dsp::ProcessorBase
{
public:
    /** Rebuilds the ring when the rate changed, then clears it; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Channel 0 of the block in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Zeroes the ring. */
    void reset() override { ring.clear(); }

    /** N = (int) (sample rate x delay time) in single precision; allocates and clears the ring. */
    void makeDelayLine();

    /** Delay time in seconds (takes effect at the next makeDelayLine). */
    void setDelayTime (float seconds) noexcept { delayTime = seconds; }
    /** Allpass gain g, |g| < 1. */
    void setGain (float newGain) noexcept { gain = newGain; }
    void setSampleRate (float newSampleRate) noexcept { sampleRate = newSampleRate; }
    int getLength() const noexcept { return length; }

    float processSample (float x) noexcept
    {
        const float d = ring.read (length);
        const float v = x - gain * d;
        ring.write (v);
        return gain * v + d;
    }

    /** n samples in place, exactly as n processSample calls: in runs of at most N samples, whose
        reads all reach back before the run, so that each run reads, computes and writes its
        samples in passes of their own (away from the ring's end, straight through the ring). */
    void processBlock (float* x, int n) noexcept
    {
        constexpr int maxRun = 128;
        float d[maxRun], v[maxRun];
        const float g = gain;
        while (n > 0)
        {
            const int run = juce::jmin (n, length, maxRun);
            const float* older = ring.readStretch (length, run);
            float* stored = ring.writeStretch (run);
            if (older != nullptr && stored != nullptr)
            {
                // Away from the ring's end: straight through the ring, sample by sample in order
                // (each sample reads before any later sample of the run writes where it reads).
                for (int i = 0; i < run; ++i)
                {
                    const float di = older[i];
                    const float vi = x[i] - g * di;
                    stored[i] = vi;
                    x[i] = g * vi + di;
                }
                ring.advance (run);
                x += run;
                n -= run;
                continue;
            }
            ring.readBlock (length, d, run);
            for (int i = 0; i < run; ++i)
                v[i] = x[i] - g * d[i];
            ring.writeBlock (v, run);
            for (int i = 0; i < run; ++i)
                x[i] = g * v[i] + d[i];
            x += run;
            n -= run;
        }
    }

private:
    float sampleRate = 44100.0f, delayTime = 0.001f;
    int length = 44;
    QxSampleRing ring;
    float gain = 0.5f;
};
