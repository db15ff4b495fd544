/*
 * Drives the signal through a distortion core, an output gain and three tone bands in series, then
 * blends the result with the dry input. Each block first turns the settings into targets for the
 * chain and the mixer, then stores the dry signal, runs the chain in place and mixes. With the
 * power off only the wet proportion changes, to 0, and the chain still runs.
 */
#include "OdDistEngine.h"

#include <cmath>

namespace
{
constexpr QxSetting kOdDistSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                         // power
    { 'b', SettingKind::choice, 0.0f, 3 },                      // "OD", "Dist", "Satu"
    { 'c', SettingKind::modulatable, 0.0f, 0, 0.00001f, 1.0f }, // drive
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f }, // output
    { 'e', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },     // mix
    { 'f', SettingKind::value, 0.5f },                          // high band gain
    { 'g', SettingKind::value, 0.5f },                          // mid band gain
    { 'h', SettingKind::value, 0.5f }                           // low band gain
};

struct BandDesign
{
    float hz, q;
    bool isShelf;
};
constexpr BandDesign bands[] = { { 100.0f, 0.71f, false }, { 976.0f, 0.75f, false }, { 1380.0f, 0.65f, true } };

/** Band gain in dB of a setting 0..1: -10 .. +10. */
float bandGain (float setting) noexcept { return qx::unit::gainFromDb (20.0f * setting - 10.0f); }
} // namespace

OdDistEngine::OdDistEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (unitId, root, data, kOdDistSettings)
{
    // The gain stays at 0 until a block with the power on sets it from the output setting.
    chain.get<outputStage>().setGainLinear (0.0f);
    chain.get<outputStage>().setRampDurationSeconds (0.0);
    // The tone bands start flat (numerator equal to denominator) until first computed.
    mixer.setMixingRule ((int) juce::dsp::DryWetMixingRule::squareRoot3dB);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
}

std::array<float, 6> OdDistEngine::bandCoefficients (int band, float gain, double sampleRate) noexcept
{
    const auto& d = bands[juce::jlimit (0, 2, band)];
    // a is the square root of the gain because the peak reaches a / (1 / a) = a^2 at its centre,
    // and the shelf reaches a^2 at the top. A gain of 1 makes numerator and denominator equal, so
    // the band is flat. The floor keeps alpha / a finite when the gain is 0.
    const float a = std::sqrt (juce::jmax (gain, 1.0e-15f));
    const float w = juce::MathConstants<float>::twoPi * juce::jmin (d.hz, qx::maxCutoffHz (sampleRate)) / (float) sampleRate;
    const float c = std::cos (w);
    if (! d.isShelf)
    {
        const float alpha = std::sin (w) / (2.0f * d.q);
        return { 1.0f + alpha * a, -2.0f * c, 1.0f - alpha * a, 1.0f + alpha / a, -2.0f * c, 1.0f - alpha / a };
    }
    const float beta = std::sin (w) * std::sqrt (a) / d.q;
    return { a * ((a + 1.0f) + (a - 1.0f) * c + beta), -2.0f * a * ((a - 1.0f) + (a + 1.0f) * c),
             a * ((a + 1.0f) + (a - 1.0f) * c - beta), (a + 1.0f) - (a - 1.0f) * c + beta,
             2.0f * ((a - 1.0f) - (a + 1.0f) * c), (a + 1.0f) - (a - 1.0f) * c - beta };
}

void OdDistEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    chain.prepare (spec);
    // The latency is read from the core inside the chain, so this comes after the chain is
    // prepared.
    mixer.setWetLatency ((float) getNumLatency());
    reset();
}

void OdDistEngine::reset()
{
    chain.reset();
    mixer.reset();
    for (auto* ramp : { &lowRamp, &midRamp, &highRamp })
        qx::unit::resetRamp (*ramp, 0.0004, spec.sampleRate);
}

void OdDistEngine::updateBand (int band, Ramp& ramp, float setting) noexcept
{
    // The ramp moves one step per call, and process calls this once per block, so a glide is
    // counted in blocks and not in samples.
    qx::setTargetIfChanged (ramp, juce::jlimit (0.0f, 1.0f, setting));
    const float before = ramp.getCurrentValue();
    const float now = ramp.getNextValue();
    // A settled ramp returns the same value again, which spares the trigonometry in
    // bandCoefficients. justReset overrides this, since the coefficients also depend on the sample
    // rate.
    if (now == before && ! justReset)
        return;
    chain.get<toneStage>().setCoefficients ((size_t) band, bandCoefficients (band, bandGain (now), spec.sampleRate));
}

void OdDistEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (isOn ('a'))
    {
        // Letters and band indexes run in opposite directions: "h" is band 0 (low) and "f" is band
        // 2 (high shelf).
        updateBand (0, lowRamp, value ('h'));
        updateBand (1, midRamp, value ('g'));
        updateBand (2, highRamp, value ('f'));

        using namespace qx::unit;
        auto& core = chain.get<coreStage>();
        core.setMode (choice ('b'));
        core.setDrive (withOffsetAgain (evalParam ('c'), modulationOffset (settings.param ('c'))));
        const float output = withOffsetAgain (evalParam ('d'), modulationOffset (settings.param ('d')));
        // An output of 0.5 gives 0 dB, 0.75 gives +6 dB and 0 gives -12 dB.
        chain.get<outputStage>().setGainLinear (gainFromDb (24.0f * output - 12.0f));
        mixer.setWetMixProportion (wetProportion (evalParam ('e')));
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    // The dry signal must be stored before the chain runs, because the chain overwrites the same
    // block.
    mixer.pushDrySamples (block);
    chain.process (context);
    mixer.mixWetSamples (block);
    justReset = false;
}
