/*
 * Runs the shared delay loop with a band-pass applied to the values read from the line. The
 * filter's controls are taken once per block, its centre and Q move one step, and the loop then
 * uses those coefficients for the whole block. The tap object links the two by passing each value
 * through the filter before the loop's other filters. After the audio, tiny filter states are
 * cleared and the panel's version of the curve is sent out if needed.
 */
#include "FltDlEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"

namespace
{
constexpr QxSetting ownRows[] = {
    { FltDlEngine::filterFreq, SettingKind::modulatable, 0.0f, 0, 0.000001f, 0.9999999f },  // centre 50 Hz .. 12 kHz
    { FltDlEngine::filterWidth, SettingKind::modulatable, 0.0f, 0, 0.000001f, 0.9999999f } // Q 1.6 .. 0.05
};
constexpr auto allRows = DelayDataBase::withRows (ownRows);

/** The band-pass on every value read from the line, before the feedback filters. */
struct BandTaps
{
    // Held by reference because a new tap object is built in each block, while the filter states
    // must carry over from one block to the next.
    DlEngineBase::FilterItem& filter;
    float beforeFilters (float y, int ch, bool) noexcept { return filter.processSample (y, ch); }
    float afterFilters (float y, int, bool) noexcept { return y; }
};
} // namespace

//==================================================================================================
DlEngineBase::FilterItem::FilterItem()
{
    // The power of 128 gives an exponential fall: 1.6 at x = 0, about 0.18 at 0.5 and 0.05 at 1,
    // so half the travel already covers most of the drop in Q.
    widthTable.initialise ([] (float x) { return (std::pow (128.0f, 1.0f - x) - 1.0f) / 127.0f * 1.55f + 0.05f; }, 0.0f, 1.0f, 128);
}

void DlEngineBase::FilterItem::prepare (double sampleRate) noexcept
{
    rate = juce::jmax (1000.0f, (float) sampleRate);
    // The ramp is stepped once per block, so this count is in blocks: 441 of them at 44100 Hz,
    // however long a block is.
    widthRamp.reset ((int) std::floor (rate * 0.01f));
    widthRamp.setCurrentAndTargetValue (widthRamp.getTargetValue());
    smoothedHz = 0.0f;
    smoothing = 0.01f;
}

void DlEngineBase::FilterItem::reset() noexcept
{
    widthRamp.setCurrentAndTargetValue (widthRamp.getTargetValue());
    smoothedHz = 0.0f;
    for (auto& s : states)
        s.fill (0.0f);
}

void DlEngineBase::FilterItem::setFrequencyControl (float v) noexcept
{
    freqControl = v;
    targetHz = centreHzOf (v);
}

void DlEngineBase::FilterItem::setWidthControl (float w) noexcept
{
    widthControl = w;
    widthRamp.setTargetValue (widthTable.processSample (w));
}

void DlEngineBase::FilterItem::updateCoefficients() noexcept
{
    // For a target of 1000 Hz after a reset, the first three blocks give 10, 19.9 and 29.7 Hz; the
    // 20 Hz floor below holds the first two. The floor affects the design but not the stored
    // value.
    smoothedHz += smoothing * (targetHz - smoothedHz);
    q = widthRamp.getNextValue();
    // The top of the range (12 kHz) lies above Nyquist at low sample rates.
    const float f = qx::clampCutoffHz (juce::jmax (smoothedHz, 20.0f), rate);
    design (f, q, rate, b0, b2, a1, a2);
}

void DlEngineBase::FilterItem::design (float centreHz, float quality, float sampleRate, float& b0, float& b2, float& a1, float& a2) noexcept
{
    // The cotangent needs a centre above 0 and below half the sample rate, so callers clamp it
    // first. With the centre at a quarter of the rate and Q = 1, c and k are 1, which gives b0 =
    // a2 = 1/3 and a1 = 0.
    const float c = 1.0f / std::tan (juce::MathConstants<float>::pi * centreHz / sampleRate);
    const float k = 1.0f / quality;
    const float a = 1.0f / (k * c + 1.0f + c * c);
    b0 = a * c * k;
    b2 = -b0;
    a1 = 2.0f * a * (1.0f - c * c);
    a2 = a * (1.0f - k * c + c * c);
}

void DlEngineBase::FilterItem::snapToZero() noexcept
{
    for (auto& s : states)
        for (auto& v : s)
            if (! (std::abs (v) > 1.0e-8f))
                v = 0.0f;
}

std::array<float, 6> DlEngineBase::FilterItem::displayCoefficients() const noexcept
{
    // The centre target and the Q the sound goes to, so that the drawn curve, the panel's handle
    // and the sound agree.
    constexpr float displayRate = 44100.0f;
    const float f = qx::clampCutoffHz (juce::jmax (centreHzOf (freqControl), 20.0f), displayRate);
    const float displayQ = widthTable.processSample (widthControl);
    float db0, db2, da1, da2;
    design (f, displayQ, displayRate, db0, db2, da1, da2);
    return { db0, 0.0f, db2, 1.0f, da1, da2 };
}

//==================================================================================================
FltDlEngine::FltDlEngine (int id, juce::ValueTree& root, MasterData& data)
    : DlEngineBase (id, root, data, DelayDataBase::tableOf (allRows))
{
}

void FltDlEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    prepareGlobalStuff (newSpec);
    filter.prepare (newSpec.sampleRate);
    mixer.setDryStorage (dryBlk);
    reset();
}

void FltDlEngine::reset()
{
    resetGlobalStuff();
    filter.reset();
    justReset = true;
}

void FltDlEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();

    // The filter controls follow their parameters also while the unit is off.
    publish (51, settings.param (filterFreq).base);
    filter.setFrequencyControl (evalParam (filterFreq));
    publish (52, settings.param (filterWidth).base);
    filter.setWidthControl (evalParam (filterWidth));

    preProcess (context);
    const float fb = beginDelayLoop ((int) block.getNumSamples());
    // Must come before the loop and be called once per block, since each call advances both the
    // centre glide and the Q ramp.
    filter.updateCoefficients();
    BandTaps taps { filter };
    runDelayLoop (block, fb, taps);
    finishBlock (context);
    filter.snapToZero();
    publishDisplayFilter();
}

void FltDlEngine::publishDisplayFilter() noexcept
{
    // A 0 under key 60 forces a fresh write even when nothing moved. Otherwise the coefficients go
    // out when a control differs from the last one sent; the sent values start at -1, outside
    // 0..1, so the first call goes through.
    const bool asked = master.dispVals.get (dispKeyBase + 60) == 0.0f;
    if (! asked && filter.freqControl == filter.publishedFreq && filter.widthControl == filter.publishedWidth)
        return;
    filter.publishedFreq = filter.freqControl;
    filter.publishedWidth = filter.widthControl;
    publish (50, 1.0f);
    publish (60, 1.0f);
    const auto coefficients = filter.displayCoefficients();
    master.fltDispVals.write (unitId, coefficients.data(), (int) coefficients.size());
}
