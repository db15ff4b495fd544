#include "HilbertProcessor.h"

#include <cmath>

namespace
{
// Prototype residues and poles of the twelve sections (re r, im r, re p, im p), for a frequency
// scale of 1; prepare scales them to the sample rate.
constexpr float prototype[HilbertProcessor::numSections][4] = {
    { -0.000224f, 0.005434f, -0.004953f, 0.009257f },
    { 0.01075f, -0.017389f, -0.017859f, 0.027349f },
    { -0.045679588f, 0.022916693f, -0.041371f, 0.074475f },
    { 0.112825f, 0.002784f, -0.088214f, 0.178349f },
    { -0.208067f, -0.104628f, -0.179229f, 0.396013f },
    { 0.287178f, 0.3361924f, -0.338261f, 0.829229f },
    { -0.2546753f, -0.683033f, -0.557688f, 1.612985f },
    { 0.048108f, 0.954061f, -0.735157f, 2.799873f },
    { 0.227861f, -0.891273f, -0.719057f, 4.163961f },
    { -0.365411f, 0.525088f, -0.517871f, 5.297248f },
    { 0.280729f, -0.155131f, -0.280197f, 5.995986f },
    { -0.093506f, 0.005122f, -0.085275f, 6.304849f },
};
} // namespace

void HilbertProcessor::prepare (const juce::dsp::ProcessSpec& spec, float gain) noexcept
{
    const float rate = (float) juce::jmax (1000.0, spec.sampleRate);
    const float scale = std::min (20000.0f / rate, 0.46f); // above ~43.5 kHz the band stays fixed in Hz
    direct = 0.000524f * gain * scale;
    for (int k = 0; k < numSections; ++k)
    {
        coefRe[k] = gain * scale * prototype[k][0];
        coefIm[k] = gain * scale * prototype[k][1];
        const float magnitude = std::exp (scale * prototype[k][2]);
        poleRe[k] = magnitude * std::cos (scale * prototype[k][3]);
        poleIm[k] = magnitude * std::sin (scale * prototype[k][3]);
    }
    reset();
}

void HilbertProcessor::reset() noexcept
{
    for (auto& s : states)
        s = {};
}

void HilbertProcessor::flushStates() noexcept
{
    for (auto& s : states)
        for (int k = 0; k < numSections; ++k)
        {
            if (! (std::abs (s.re[k]) > 1e-8f && std::isfinite (s.re[k])))
                s.re[k] = 0.0f;
            if (! (std::abs (s.im[k]) > 1e-8f && std::isfinite (s.im[k])))
                s.im[k] = 0.0f;
        }
}
