#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** N second-order sections in series for one or two channels, each computing what
    juce::dsp::IIR::Filter computes with second-order coefficients (transposed direct form II,
    the same products and sums in the same order, the states snapped to zero after each block),
    but with every section of both channels advancing side by side in one loop, so the
    recursions' latencies overlap instead of adding up section after section, channel after
    channel. A bypassed context leaves the block as it is while every section still runs on the
    input, as a chain of the framework's filters does. Audio thread only; nothing allocates. */
template <size_t N>
class QxBiquadCascade : public juce::dsp::ProcessorBase
{
public:
    QxBiquadCascade() noexcept
    {
        for (size_t s = 0; s < N; ++s)
            setCoefficients (s, { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f });
    }

    /** Section s takes unnormalised coefficients (b0, b1, b2, a0, a1, a2), divided through by
        a0 as the framework's coefficient assignment does (all 0 when a0 is 0). States stay. */
    void setCoefficients (size_t s, const std::array<float, 6>& c) noexcept
    {
        jassert (s < N);
        const float a0 = c[3];
        const float a0Inv = a0 != 0.0f ? 1.0f / a0 : 0.0f;
        sections[s] = { c[0] * a0Inv, c[1] * a0Inv, c[2] * a0Inv, c[4] * a0Inv, c[5] * a0Inv };
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        jassert (spec.numChannels <= 2);
        juce::ignoreUnused (spec);
        reset();
    }

    void reset() override
    {
        for (auto& ch : states)
            for (auto& s : ch)
                s = { 0.0f, 0.0f };
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        const auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        const size_t channels = juce::jmin (input.getNumChannels(), output.getNumChannels(), (size_t) 2);
        jassert (juce::jmin (input.getNumChannels(), output.getNumChannels()) <= 2);
        const size_t n = juce::jmin (input.getNumSamples(), output.getNumSamples());
        if (channels == 0)
            return;
        const float* in[2] = { input.getChannelPointer (0), input.getChannelPointer (channels - 1) };
        float* out[2] = { output.getChannelPointer (0), output.getChannelPointer (channels - 1) };
        if (context.isBypassed)
        {
            if (context.usesSeparateInputAndOutputBlocks())
                output.getSubsetChannelBlock (0, channels).copyFrom (input.getSubsetChannelBlock (0, channels));
            channels == 2 ? run<2, true> (in, out, n) : run<1, true> (in, out, n);
        }
        else
        {
            channels == 2 ? run<2, false> (in, out, n) : run<1, false> (in, out, n);
        }
        for (auto& ch : states)
            for (auto& s : ch)
            {
                juce::dsp::util::snapToZero (s.lv1);
                juce::dsp::util::snapToZero (s.lv2);
            }
    }

private:
    struct Section
    {
        float b0, b1, b2, a1, a2;
    };

    struct State
    {
        float lv1, lv2;
    };

    /** C channels through every section; a bypassed run feeds each section the input and
        writes nothing. */
    template <size_t C, bool bypassed>
    void run (const float* const* in, float* const* out, size_t n) noexcept
    {
        State s[C][N];
        for (size_t ch = 0; ch < C; ++ch)
            for (size_t k = 0; k < N; ++k)
                s[ch][k] = states[ch][k];
        const auto c = sections;
        for (size_t i = 0; i < n; ++i)
            for (size_t ch = 0; ch < C; ++ch)
            {
                const float x = in[ch][i];
                float y = x;
                for (size_t k = 0; k < N; ++k)
                {
                    const float input = bypassed ? x : y;
                    const float output = (input * c[k].b0) + s[ch][k].lv1;
                    s[ch][k].lv1 = (input * c[k].b1) - (output * c[k].a1) + s[ch][k].lv2;
                    s[ch][k].lv2 = (input * c[k].b2) - (output * c[k].a2);
                    y = output;
                }
                if (! bypassed)
                    out[ch][i] = y;
            }
        for (size_t ch = 0; ch < C; ++ch)
            for (size_t k = 0; k < N; ++k)
                states[ch][k] = s[ch][k];
    }

    std::array<Section, N> sections;
    std::array<std::array<State, N>, 2> states {};
};
