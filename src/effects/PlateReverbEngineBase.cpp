/*
 * Implements the stages of a plate reverb as separate steps that a derived unit calls in order, so
 * that it can insert processing of its own between them. Within a block the settings come first,
 * then the input is stored for the mixer and the ducker, then filters, diffuser, tank and gain
 * rewrite the block in place, and finally the tail is ducked and mixed with the dry signal. The
 * steps share the filter positions, the mixer and the ducker.
 */
#include "PlateReverbEngineBase.h"

#include <cmath>

#include "ModUnitCurves.h"

PlateReverbEngineBase::PlateReverbEngineBase (int unitId, juce::ValueTree& root, MasterData& data, QxSettingsTable table,
                                              PlainLetters letters, bool exactMixCurve)
    : QxFxEngineBase (unitId, root, data, table), plain (letters), exactMix (exactMixCurve)
{
    mixer.setMixingRule (5);
    mixer.update();
}

void PlateReverbEngineBase::prepareReverb (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    maxCutoffHz = juce::jmin (qx::maxCutoffHz (newSpec.sampleRate), 20000.0f);
    highPass.prepare (newSpec.sampleRate);
    lowPass.prepare (newSpec.sampleRate);
    diffuser.prepare (newSpec);
    tank.prepare (newSpec);
    outputGain.prepare (newSpec);
    outputGain.setRampDurationSeconds (gainRampSeconds);
    mixer.prepare (newSpec);
    mixer.setDryStorage (dryBlk);
    ducker.prepare (newSpec);
    highPass.setType (QxTptOnePole::Type::highpass);
    lowPass.setType (QxTptOnePole::Type::lowpass);
}

void PlateReverbEngineBase::resetReverb() noexcept
{
    // Each block takes one step of these ramps, so the count is in blocks: at 48 kHz, 0.0004 x
    // 48000 = 19.2 gives a glide of 19 blocks. A reset jumps to the target instead of finishing
    // the glide.
    const int steps = (int) std::floor (0.0004 * spec.sampleRate);
    for (auto* r : { &highPassPosition, &lowPassPosition })
    {
        const float target = r->getTargetValue();
        r->reset (steps);
        r->setCurrentAndTargetValue (target);
    }
    highPass.reset();
    lowPass.reset();
    diffuser.reset();
    tank.reset();
    outputGain.reset();
    mixer.reset();
    ducker.reset();
}

bool PlateReverbEngineBase::reverbPowerOn() noexcept
{
    if (isOn ('a'))
        return true;
    // Unlike most units the reverb is not reset when it comes back on: only its wet part is muted.
    resetRequested = true;
    mixer.setWetMixProportion (0.0f);
    mixer.update();
    return false;
}

void PlateReverbEngineBase::evaluateReverbSettings() noexcept
{
    using namespace qx::modcurves;

    const float preDelay = evalParam ('b');
    // The stored value starts at -1, outside the 0..1 range, so the first evaluation sets the
    // delay.
    if (preDelay != lastPreDelay)
    {
        lastPreDelay = preDelay;
        // A setting of 0.5 gives (20^0.5 - 1) / 19 = 0.183, halved to about 91 ms, or some 4386
        // samples at 48 kHz.
        diffuser.setPreDelaySamples (0.5f * padeCurve (preDelay, 20.0f) * diffuser.getSampleRate());
    }

    // The control is inverted: "c" at 0.5 passes (8^0.5 - 1) / 7 = 0.261, and a higher "c" passes
    // a lower value.
    tank.setDamping (padeCurve (1.0f - juce::jmax (evalParam ('c'), 0.00001f), 8.0f));
    // Runs from 0.11 to 0.9995, staying short of 1; a "d" of 0.35 gives 0.11 + 0.8895 x 0.657 =
    // about 0.69.
    tank.setDecay (0.11f + 0.8895f * std::pow (evalParam ('d'), 0.4f));

    // The ramp glides the 0..1 position and the table turns it into Hz afterwards, so a sweep
    // follows the table's curve.
    qx::setTargetIfChanged (highPassPosition, evalParam ('e'));
    highPass.setCutoffHz (juce::jmin (maxCutoffHz, SharedTable::lookup (sharedTable->hz20To1300, highPassPosition.getNextValue())));
    qx::setTargetIfChanged (lowPassPosition, evalParam ('f'));
    lowPass.setCutoffHz (juce::jmin (maxCutoffHz, SharedTable::lookup (sharedTable->hz300To20000, lowPassPosition.getNextValue())));

    const float w = evalParam ('g');
    // A mix of 0.3 gives 0.3^2.1 = about 0.08 wet. The computed curve is held just inside 0 and 1,
    // while the table's result may reach both ends.
    const float wet = exactMix ? juce::jlimit (0.0000001f, 0.9999999f, std::pow (w, 2.1f))
                               : juce::jlimit (0.0f, 1.0f, SharedTable::lookup (sharedTable->pow21, w));
    mixer.setWetMixProportion (wet);
    mixer.update();

    outputGain.setGainLinear (gainFromControl (juce::jlimit (0.0f, 1.0f, value (plain.gain))));
    justReset = false;
}

void PlateReverbEngineBase::pushInput (juce::dsp::AudioBlock<float> block) noexcept
{
    if (value (plain.duck) > 0.0f)
        ducker.pushSourceSamples (block);
    mixer.pushDrySamples (block);
}

void PlateReverbEngineBase::runFiltersAndDiffuser (juce::dsp::AudioBlock<float> block) noexcept
{
    if (block.getNumChannels() == 2)
    {
        // High-pass then low-pass, the two channels side by side, inside the diffuser's own
        // per-sample loop (pre-delay and input low-pass), so that the five one-pole recursions
        // overlap (each filter's arithmetic and end-of-block flush as in its own pass).
        float* x = block.getChannelPointer (0);
        float* y = block.getChannelPointer (1);
        const QxTptOnePole::ShortStep gh (highPass.getCoefficient()), gl (lowPass.getCoefficient());
        // The filter states live in locals during the loop and must be written back after it, or
        // the next block would start from old states.
        float h0 = highPass.getState (0), h1 = highPass.getState (1);
        float l0 = lowPass.getState (0), l1 = lowPass.getState (1);
        // The lambda reads x[i] and y[i] itself, so the diffuser has to ask for sample i before it
        // writes its output there.
        diffuser.processStereo (x, y, (int) block.getNumSamples(), [&] (int i, float& left, float& right)
                                {
                                    // The one-pole step yields the low-passed signal, and
                                    // subtracting that from the input leaves the high-pass.
                                    const float a = x[i] - QxTptOnePole::shortStep (h0, gh, x[i]);
                                    const float b = y[i] - QxTptOnePole::shortStep (h1, gh, y[i]);
                                    left = QxTptOnePole::shortStep (l0, gl, a);
                                    right = QxTptOnePole::shortStep (l1, gl, b);
                                });
        highPass.setState (0, QxTptOnePole::flushed (h0));
        highPass.setState (1, QxTptOnePole::flushed (h1));
        lowPass.setState (0, QxTptOnePole::flushed (l0));
        lowPass.setState (1, QxTptOnePole::flushed (l1));
        return;
    }
    highPass.process (block);
    lowPass.process (block);
    diffuser.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void PlateReverbEngineBase::runTankAndGain (juce::dsp::AudioBlock<float> block) noexcept
{
    tank.process (juce::dsp::ProcessContextReplacing<float> (block));
    outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void PlateReverbEngineBase::duckAndMix (juce::dsp::AudioBlock<float> block) noexcept
{
    const float amount = value (plain.duck);
    if (amount > 0.0f)
    {
        // These take effect in the next block's push; this block's gain was computed already.
        ducker.setSensitivity (10.0f * ducker.getSensitivityCurve().processSample (amount));
        const float r = juce::jlimit (0.0f, 1.0f, value (plain.release));
        // A release setting of 0.5 gives 124^0.5 = 11.14, so 20.1 + 1479.9 x 10.14 / 123 = about
        // 142 ms.
        ducker.setReleaseMs (20.1f + 1479.9f * (std::pow (124.0f, r) - 1.0f) / 123.0f);
        // The gain is applied before mixing, so only the tail is lowered and the dry signal keeps
        // its level.
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), ducker.getGain(), (int) block.getNumSamples());
        duckingActive = true;
    }
    else if (duckingActive)
    {
        // duckingActive limits this reset to the first block after the amount falls to 0.
        ducker.reset();
        duckingActive = false;
    }
    mixer.mixWetSamples (block);
}
