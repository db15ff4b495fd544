/*
 * Filters the block in place through four sections and mixes it with a dry copy, so the power
 * switch acts through the mix proportion. The work runs at two rates: the high-pass and low-pass
 * are redesigned at most once per block, while updateShelf recomputes the shelves per sub-block,
 * and only in blocks where they move or after a reset. The designs array serves both the filters
 * and publishCurve. justReset forces the shelves to be recomputed and changed requests a new
 * display curve; publishCurve clears both.
 */
#include "TiltEqEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"

namespace
{
constexpr float lo = 0.00000001f, hi = 0.999999f;
constexpr QxSetting kTiltEqSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                  // power
    { 'b', SettingKind::modulatable, 0.5f, 0, lo, hi },  // centre frequency
    { 'c', SettingKind::modulatable, 0.5f, 0, lo, hi },  // tilt
    { 'd', SettingKind::modulatable, 0.5f, 0, lo, hi },  // Q
    { 'e', SettingKind::value, 0.0f },                   // high-pass (0: off)
    { 'f', SettingKind::value, 1.0f },                   // low-pass (1: off)
};
} // namespace

TiltEqEngine::TiltEqEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kTiltEqSettings)
{
    mixer.setMixingRule (5);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
    for (int i = 0; i < numDisplayPoints; ++i)
        displayHz[(size_t) i] = 20.0 * std::pow (1050.0, i / 79.0);
    // Fixed orders from the start (first, second, second, first), so updates never reallocate.
    qx::biquad::assignFirstOrder (*filters.get<0>().state, designs[0]);
    qx::biquad::assign (*filters.get<1>().state, designs[1]);
    qx::biquad::assign (*filters.get<2>().state, designs[2]);
    qx::biquad::assignFirstOrder (*filters.get<3>().state, designs[3]);
    for (int s = 0; s < 2; ++s)
    {
        tiltSmoothers[(size_t) s].setCurrentAndTargetValue (0.5f);
        freqSmoothers[(size_t) s].setCurrentAndTargetValue (0.5f);
        qSmoothers[(size_t) s].setCurrentAndTargetValue (0.5f);
    }
    highPassSmoother.setCurrentAndTargetValue (0.0f);
    lowPassSmoother.setCurrentAndTargetValue (1.0f);
}

void TiltEqEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    // Keeps the high shelf below half the rate. With a centre of up to 12 kHz it only takes effect
    // at rates under about 24.2 kHz.
    highShelfLimit = 0.495f * (float) spec.sampleRate;
    // The two counts tick at different speeds: shelf smoothers step once per sub-block, cut
    // smoothers once per process call. At 48 kHz that means 24 sub-blocks for a shelf glide but 19
    // whole blocks for a cut, whose duration therefore depends on the block size.
    const int shelfSteps = (int) std::floor (0.0005 * spec.sampleRate);
    const int cutSteps = (int) std::floor (0.0004 * spec.sampleRate);
    // A freshly loaded unit starts at its settings instead of gliding there.
    const float settingsOf[3] = { settings.param ('c').base, settings.param ('b').base, settings.param ('d').base };
    for (size_t s = 0; s < 2; ++s)
    {
        int i = 0;
        for (auto* sm : { &tiltSmoothers[s], &freqSmoothers[s], &qSmoothers[s] })
        {
            sm->reset (shelfSteps);
            sm->setCurrentAndTargetValue (juce::jlimit (lo, hi, settingsOf[i++]));
        }
    }
    highPassSmoother.reset (cutSteps);
    highPassSmoother.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, value ('e')));
    lowPassSmoother.reset (cutSteps);
    lowPassSmoother.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, value ('f')));
    filters.prepare (spec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void TiltEqEngine::reset()
{
    filters.reset();
    mixer.reset();
    // The next powered block then recomputes the shelves even if no smoother moves.
    justReset = true;
}

// Both shelves read the same tilt with opposite sign: t = 0.75 gives 12 - 18 = -6 dB low and 18 -
// 12 = +6 dB high, and t = 0.5 leaves both flat. Each shelf owns its smoothers because every
// getNextValue call advances one; a shared set would glide twice as fast and give the shelves
// different values.
void TiltEqEngine::updateShelf (int shelf) noexcept
{
    const float t = tiltSmoothers[(size_t) shelf].getNextValue();
    const float q = 0.38f + 0.52f * qSmoothers[(size_t) shelf].getNextValue();
    float fc = SharedTable::lookup (sharedTable->hz50To12000, freqSmoothers[(size_t) shelf].getNextValue());
    if (shelf == 1)
        fc = juce::jmin (fc, highShelfLimit);
    fc = qx::clampCutoffHz (fc, spec.sampleRate);
    const float gainDb = shelf == 0 ? 12.0f - 24.0f * t : 24.0f * t - 12.0f;
    const double g = juce::jmax (std::pow (10.0, gainDb / 20.0), 1e-15);
    auto& d = designs[(size_t) (shelf + 1)];
    // When design returns false the filter keeps its previous coefficients.
    if (qx::biquad::design (shelf == 0 ? qx::biquad::lowShelf : qx::biquad::highShelf, spec.sampleRate, fc, q, g, d))
    {
        if (shelf == 0)
            qx::biquad::assign (*filters.get<1>().state, d);
        else
            qx::biquad::assign (*filters.get<2>().state, d);
    }
}

void TiltEqEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // Decided anew for each block, so a unit at rest or switched off filters the whole block in
    // one call with fixed coefficients.
    updateMode = 0;
    const float highPassSetting = value ('e'), lowPassSetting = value ('f');

    if (! isOn ('a'))
    {
        // No reset when the power returns: only the mix fades.
        mixer.setWetMixProportion (0.0f);
        mixer.update();
        justReset = true;
    }
    else
    {
        // Read before the smoothers advance: on the last step of a glide isSmoothing is already
        // false after getNextValue, and the final cut position would not reach the display curve.
        const bool cutsWereMoving = highPassSmoother.isSmoothing() || lowPassSmoother.isSmoothing();

        qx::setTargetIfChanged (highPassSmoother, juce::jlimit (0.0f, 1.0f, highPassSetting));
        const float h = highPassSmoother.getNextValue();
        // The exact comparison works because a linear smoother lands precisely on its target when
        // its steps run out.
        if (h != 0.0f)
        {
            const float fh = qx::clampCutoffHz (SharedTable::lookup (sharedTable->hz20To1000, h), spec.sampleRate);
            designs[0] = qx::biquad::firstOrder (true, spec.sampleRate, fh);
            qx::biquad::assignFirstOrder (*filters.get<0>().state, designs[0]);
        }
        else
        {
            // Clears the idle section's memory, so a high-pass switched on later does not start
            // from old samples.
            filters.get<0>().reset();
        }

        qx::setTargetIfChanged (lowPassSmoother, juce::jlimit (0.0f, 1.0f, lowPassSetting));
        const float l = lowPassSmoother.getNextValue();
        // The low-pass mirrors the high-pass with its off position at the other end: 1 means off,
        // and lower values bring the cutoff down from 20 kHz.
        if (l != 1.0f)
        {
            const float fl = qx::clampCutoffHz (SharedTable::lookup (sharedTable->hz1000To20000, l), spec.sampleRate);
            designs[3] = qx::biquad::firstOrder (false, spec.sampleRate, fl);
            qx::biquad::assignFirstOrder (*filters.get<3>().state, designs[3]);
        }
        else
        {
            filters.get<3>().reset();
        }

        // The display receives the stored base value, while the smoothers below take what
        // evalParam returns. The same holds for the centre frequency under key 51.
        publish (52, settings.param ('c').base);
        const float tilt = evalParam ('c');
        publish (51, settings.param ('b').base);
        const float centre = evalParam ('b');
        const float q = evalParam ('d');
        for (int s = 0; s < 2; ++s)
        {
            qx::setTargetIfChanged (tiltSmoothers[(size_t) s], tilt);
            qx::setTargetIfChanged (freqSmoothers[(size_t) s], centre);
            qx::setTargetIfChanged (qSmoothers[(size_t) s], q);
        }

        bool moving = justReset;
        for (int s = 0; s < 2; ++s)
            moving = moving || tiltSmoothers[(size_t) s].isSmoothing() || freqSmoothers[(size_t) s].isSmoothing()
                     || qSmoothers[(size_t) s].isSmoothing();
        if (moving)
            updateMode = 1;
        // A moving cut needs a new curve but not the sub-block path, since its coefficients were
        // already set for the whole block above.
        if (moving || cutsWereMoving)
            changed = true;

        mixer.setWetMixProportion (1.0f);
        mixer.update();
    }

    // Bypass flags follow the stored values, not the smoothed ones.
    filters.setBypassed<0> (! (highPassSetting > 0.0f));
    filters.setBypassed<1> (false);
    filters.setBypassed<2> (false);
    filters.setBypassed<3> (! (lowPassSetting < 1.0f));

    mixer.pushDrySamples (block);
    if (updateMode == 0)
    {
        filters.process (context);
    }
    else
    {
        const auto numSamples = block.getNumSamples();
        for (size_t start = 0; start < numSamples; start += subBlockLength)
        {
            auto sub = block.getSubBlock (start, juce::jmin ((size_t) subBlockLength, numSamples - start));
            // Both shelves advance before the sub-block is filtered, so their gains stay opposite
            // within it. A shorter last piece still takes a full smoother step.
            updateShelf (0);
            updateShelf (1);
            filters.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
    }

    // A 0 under display key 60 asks for a curve even when nothing changed; publishCurve answers by
    // publishing 1 under 60.
    if (changed || master.dispVals.get (dispKeyBase + 60) == 0.0f)
        publishCurve();
    mixer.mixWetSamples (block);
}

void TiltEqEngine::publishCurve() noexcept
{
    // Tests the stored values just as the bypass flags do, so a cut counts in the curve exactly
    // when its section is in the signal path.
    const bool withHighPass = value ('e') > 0.0f, withLowPass = value ('f') < 1.0f;
    // Evaluated at a fixed 44.1 kHz, whatever the actual rate, as the panel's axis expects.
    for (size_t i = 0; i < (size_t) numDisplayPoints; ++i)
    {
        // The sections are in series, so their linear magnitudes multiply. Entries of curve beyond
        // the 80 display points stay 0.
        double m = qx::biquad::magnitudeAt (designs[1], displayHz[i], 44100.0)
                   * qx::biquad::magnitudeAt (designs[2], displayHz[i], 44100.0);
        if (withHighPass)
            m *= qx::biquad::magnitudeAt (designs[0], displayHz[i], 44100.0);
        if (withLowPass)
            m *= qx::biquad::magnitudeAt (designs[3], displayHz[i], 44100.0);
        curve[i] = m;
    }
    master.dispCurves.write (unitId, curve.data(), curveLength);
    publish (50, 1.0f);
    publish (60, 1.0f);
    changed = false;
    justReset = false;
}
