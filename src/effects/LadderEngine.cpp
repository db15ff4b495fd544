#include "LadderEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "dsp/QxBiquadDesign.h"
#include "platform/QxMath.h"

namespace
{
constexpr QxSetting kLadderSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                                // power
    { 'b', SettingKind::choice, 0.0f, 3 },                             // LP, BP, HP
    { 'c', SettingKind::modulatable, 0.7f, 0, 0.00001f, 0.999999f },  // cutoff
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // resonance
    { 'e', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // drive
    { 'f', SettingKind::value, 0.3f },                                 // glide: 0 fast .. 1 slow
};
} // namespace

LadderEngine::LadderEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kLadderSettings)
{
    cutoffTable.initialise ([] (float x) { return 20.0f * std::pow (1100.0f, x); }, 0.0f, 1.0f, 512);
}

void LadderEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    glideRate = (float) spec.sampleRate * (spec.sampleRate < 192000.0 ? 2.0f : 1.0f);

    // The oversampler's fractional delay is rounded up to whole samples, which the lane can match.
    path.prepare (juce::jmax ((juce::uint32) 1, spec.numChannels), spec.maximumBlockSize);

    // Poles against the base rate; the resonance ramps over 0.05 s of base-rate steps.
    filter.prepare (spec.sampleRate, (int) std::floor (0.05 * spec.sampleRate));

    // The wet path lags by the oversampler's latency: the dry path follows, so a crossfade
    // between them does not comb.
    blend.prepare (spec, dryBlk, getNumLatency());
    reset();
}

void LadderEngine::reset()
{
    filter.reset();
    // The oversampler's filters run on; only the rounding delay starts again.
    path.resetRounding();
    blend.reset();
    justReset = true;
}

void LadderEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (! path.isPrepared() || block.getNumSamples() == 0)
        return;

    float wet = 0.0f;
    if (beginBlock())
    {
        publish (51, settings.param ('c').base);
        cutoffPos = evalParam ('c');
        cutoffTarget = cutoffPos;

        publish (52, settings.param ('d').base);
        qPos = evalParam ('d');
        const float r = juce::jlimit (0.0000001f, 0.9999999f, scurve->smooth32.processSample (qPos));
        filter.setResonance (0.1f + 0.9f * r);

        filter.setDrive (1.0f + 9.0f * evalParam ('e'));

        displayResponse = choice ('b');
        filter.setMode (displayResponse);

        const float g = juce::jlimit (0.0000001f, 0.9999999f, value ('f'));
        const float glideSeconds = 0.000078f * (std::pow (g, 12.0f) - 1.0f) / (g - 1.0f) + 0.000002f;
        glideCoefficient = 0.6931472f / juce::jmax (glideSeconds * glideRate, 0.1f);
        wet = 1.0f;
    }

    blend.process (block, wet, [&]
    {
        auto up = path.processUp (block);
        const auto numUp = up.getNumSamples();
        for (size_t start = 0; start < numUp; start += subBlockLength)
        {
            auto sub = up.getSubBlock (start, juce::jmin ((size_t) subBlockLength, numUp - start));
            glideState += (cutoffTarget - glideState) * glideCoefficient;
            // Held below 0.49 x the rate the filter sounds at (the pole is computed against the
            // base rate, so the cutoff sounds an octave up at the doubled rate).
            filter.cutoffHz = qx::clampCutoffHz (cutoffTable.processSample (juce::jlimit (0.00001f, 1.0f, glideState)), spec.sampleRate);
            filter.spread = 0.0f;
            filter.updateCutoffFreq();
            filter.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
        path.processDown (block);
    });
    publishDisplay();
}

void LadderEngine::publishDisplay() noexcept
{
    if (qx::approxEqual (cutoffPos, publishedCutoffPos) && qx::approxEqual (qPos, publishedQPos)
        && displayResponse == publishedResponse && ! justReset && master.dispVals.get (dispKeyBase + 60) != 0.0f)
        return;

    justReset = false;
    publishedCutoffPos = cutoffPos;
    publishedQPos = qPos;
    publishedResponse = displayResponse;

    const double fd = std::exp (7.003065 * cutoffPos + 2.9957323);
    const double q = 0.1 + 9.9 * (std::exp (4.8520303 * qPos) - 1.0) / 127.0;
    qx::biquad::Coefficients c;
    if (! qx::biquad::design (displayResponse, 44100.0, fd, q, 0.0, c, false))
        return;
    const auto values = c.toFloats();
    master.fltDispVals.write (unitId, values.data(), (int) values.size());
    publish (50, 1.0f);
    publish (60, 1.0f);
}
