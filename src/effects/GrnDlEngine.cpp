#include "GrnDlEngine.h"

#include <cmath>

namespace
{
constexpr QxSetting ownRows[] = {
    { GrnDlEngine::tune, SettingKind::modulatable, 0.0f, 0, 0.000001f, 0.9999999f },  // -24..+24 semitones
    { GrnDlEngine::fine, SettingKind::modulatable, 0.0f, 0, 0.000001f, 0.9999999f },  // -0.5..+0.5 semitone
    { GrnDlEngine::grain, SettingKind::modulatable, 0.0f, 0, 0.000001f, 0.9999999f }, // grain length 5..150 ms
    { GrnDlEngine::shiftTarget, SettingKind::toggle, 1.0f }                           // 0 "Pre", 1 "FDBK"
};
constexpr auto allRows = DelayDataBase::withRows (ownRows);

/** Shifts the value read from the line (FDBK mode): before the feedback filters in the standard
    step, after them in the ping-pong step. */
struct ShiftTaps
{
    QxGrainShifter5& shifter;
    float beforeFilters (float y, int ch, bool pingPong) noexcept { return pingPong ? y : shifter.processSample (y, (unsigned long) ch); }
    float afterFilters (float y, int ch, bool pingPong) noexcept { return pingPong ? shifter.processSample (y, (unsigned long) ch) : y; }
};
} // namespace

GrnDlEngine::GrnDlEngine (int id, juce::ValueTree& root, MasterData& data)
    : DlEngineBase (id, root, data, DelayDataBase::tableOf (allRows))
{
}

void GrnDlEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    prepareGlobalStuff (newSpec);
    shifter.prepare ({ newSpec.sampleRate, newSpec.maximumBlockSize, 2 });
    mixer.setDryStorage (dryBlk);
    reset();
}

void GrnDlEngine::reset()
{
    resetGlobalStuff();
    shifter.reset();
    justReset = true;
}

void GrnDlEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();

    // The pitch settings follow their parameters also while the unit is off.
    grainMode = isOn (shiftTarget) ? 1 : 0;
    const float semis = shiftSemitones (evalParam (tune), evalParam (fine));
    shifter.setShiftTarget (std::exp2 (0.083333f * semis) - 1.0f);
    shifter.setGrainSizeTarget (evalParam (grain));

    preProcess (context);
    const float fb = beginDelayLoop ((int) block.getNumSamples());
    if (grainMode == 0)
    {
        shifter.process (context);
        PlainTaps taps;
        runDelayLoop (block, fb, taps);
    }
    else
    {
        ShiftTaps taps { shifter };
        runDelayLoop (block, fb, taps);
    }
    finishBlock (context);
}
