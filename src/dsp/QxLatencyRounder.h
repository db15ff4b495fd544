#pragma once

#include <array>
#include <cmath>

#include <juce_dsp/juce_dsp.h>

/** Rounds a fractional latency up to whole samples with a first-order allpass fractional delay,
    so that a unit reports exactly the latency its wet path has.

    The 2x half-band IIR oversampler delays by about 2.34 samples at low frequencies and by more
    toward the top (2.50 at 10 kHz at 48 kHz). A plain truncated report (2) leaves the dry paths
    that lanes and mixers delay by whole samples 0.34 samples or more behind, which at a 50 % mix
    costs about 0.5 dB at 10 kHz and notches the top octave. Delaying by a further 1 + (1 - frac)
    samples makes the total an exact whole number at low frequencies, and the allpass's own
    falling phase delay (its coefficient is negative) offsets most of the oversampler's rise:
    the total stays within 0.12 samples of the whole number up to 15 kHz at 48 kHz. */
class QxLatencyRounder
{
public:
    /** The fractional latency to round (samples); call before reset. */
    void setLatencyToRound (double fractionalLatency) noexcept
    {
        const double whole = std::floor (fractionalLatency) + 2.0;
        const double extra = whole - fractionalLatency; // 1 .. 2 samples
        coefficient = (float) ((1.0 - extra) / (1.0 + extra));
        totalLatency = (int) whole;
    }

    /** The whole-sample latency of the rounded path. */
    int getLatencySamples() const noexcept { return totalLatency; }

    void reset() noexcept { state.fill ({}); }

    /** Delays up to two channels in place (two channels side by side, so that their
        recursions overlap). */
    void process (juce::dsp::AudioBlock<float> block) noexcept
    {
        const size_t channels = juce::jmin (block.getNumChannels(), state.size());
        const size_t n = block.getNumSamples();
        const float a = coefficient;
        if (channels == 2)
        {
            auto* x = block.getChannelPointer (0);
            auto* z = block.getChannelPointer (1);
            auto [x1, y1] = state[0];
            auto [z1, w1] = state[1];
            for (size_t i = 0; i < n; ++i)
            {
                const float y = a * (x[i] - y1) + x1;
                const float w = a * (z[i] - w1) + z1;
                x1 = x[i];
                z1 = z[i];
                y1 = y;
                w1 = w;
                x[i] = y;
                z[i] = w;
            }
            state[0] = { x1, std::abs (y1) > 1.0e-15f ? y1 : 0.0f };
            state[1] = { z1, std::abs (w1) > 1.0e-15f ? w1 : 0.0f };
            return;
        }
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* x = block.getChannelPointer (ch);
            auto [x1, y1] = state[ch];
            for (size_t i = 0; i < n; ++i)
            {
                const float y = a * (x[i] - y1) + x1;
                x1 = x[i];
                y1 = y;
                x[i] = y;
            }
            state[ch] = { x1, std::abs (y1) > 1.0e-15f ? y1 : 0.0f };
        }
    }

private:
    struct State
    {
        float x1 = 0.0f, y1 = 0.0f;
    };
    std::array<State, 2> state {};
    float coefficient = 0.0f;
    int totalLatency = 0;
};
