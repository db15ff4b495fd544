#pragma once

#include <type_traits>

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxDucker_Engine.h"
#include "dsp/QxEchoLine.h"
#include "dsp/QxGain.h"
#include "dsp/QxOnePoleTpt.h"
#include "dsp/QxPade.h"
#include "dsp/QxReverse.h"
#include "engine/QxFxEngineBase.h"

/** The settings every delay unit shares (letters "a" to "o", the same defaults in all five), and
    the helpers that put a delay's own rows after them. Modulatable rows publish their offsets at
    display keys 0 ("e") to 7 ("l"); a delay's own modulatable letters follow from key 8. */
struct DelayDataBase
{
    static constexpr char power = 'a', sync = 'b', pingPong = 'c', reverse = 'd';
    static constexpr char time = 'e', timeOfst = 'f', lrOfst = 'g', feedback = 'h', hpFreq = 'i', lpFreq = 'j', gain = 'k', mix = 'l';
    static constexpr char duckSens = 'm', duckRelease = 'n', noteMod = 'o';

    static constexpr int numRows = 15;
    static constexpr QxSetting rows[numRows] = {
        { power, SettingKind::toggle, 1.0f },
        { sync, SettingKind::toggle, 1.0f },
        { pingPong, SettingKind::toggle, 0.0f },
        { reverse, SettingKind::toggle, 0.0f },
        { time, SettingKind::modulatable, 0.3f, 0, 0.00001f, 0.999999f },     // note value or free time
        { timeOfst, SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }, // time factor 0.667..1.333
        { lrOfst, SettingKind::modulatable, 0.5f, 0, 0.0f, 1.0f },            // right/left ratio 0.67..1.333
        { feedback, SettingKind::modulatable, 0.3f, 0, 0.00001f, 1.0f },
        { hpFreq, SettingKind::modulatable, 0.0f, 0, 0.00001f, 0.999999f },   // 20..1200 Hz
        { lpFreq, SettingKind::modulatable, 0.8f, 0, 0.00001f, 0.999999f },   // 500..20000 Hz
        { gain, SettingKind::modulatable, 0.5f, 0, 0.000001f, 1.0f },         // -12..+12 dB
        { mix, SettingKind::modulatable, 0.3f, 0, 0.000001f, 0.9999999f },
        { duckSens, SettingKind::value, 0.0f },                               // 0 turns ducking off
        { duckRelease, SettingKind::value, 0.5f },                            // 20.1..1500 ms
        { noteMod, SettingKind::value, 0.0f }                                 // 1 triplet, 2 dotted, else straight
    };

    /** The free delay time in seconds of a Time value: 30 ms .. 1 s. */
    static float freeTimeSec (float v) noexcept { return qx::pade::exp (3.506558f * (v - 1.0f)); }

    /** The time factor of an Offset value: 0.667 .. 1.333. */
    static float timeFactor (float u) noexcept { return 0.666667f * u + 0.666666f; }

    /** The right/left ratio of an LR Ofst base and its modulation: 0.67 .. 1.333, exactly 1 at
        the centre without modulation. */
    static float lrRatio (float base, float offset) noexcept
    {
        if (base == 0.5f && offset == 0.0f)
            return 1.0f;
        const float s = base + offset;
        return s < 0.00000001f ? 0.67f : 0.67f + 0.66333336f * (s < 1.0f ? s : 1.0f);
    }

    /** The shared rows followed by a delay's own. */
    template <size_t N>
    static constexpr std::array<QxSetting, numRows + N> withRows (const QxSetting (&own)[N])
    {
        std::array<QxSetting, numRows + N> all {};
        for (size_t i = 0; i < (size_t) numRows; ++i)
            all[i] = rows[i];
        for (size_t i = 0; i < N; ++i)
            all[(size_t) numRows + i] = own[i];
        return all;
    }

    /** A settings table over an array with static storage. */
    template <size_t N>
    static QxSettingsTable tableOf (const std::array<QxSetting, N>& all) noexcept
    {
        QxSettingsTable table;
        table.rows = all.data();
        table.size = (int) N;
        return table;
    }
};

/** Common engine of the five delay units. It owns a stereo line with linear interpolation, derives
    a left and a right delay time from a note value of the host tempo or a free time, a time factor
    and a left/right ratio, smooths the per-sample delay time (0.6 Hz), runs a saturating feedback
    loop with a high-pass and a low-pass in the delayed path, applies a wet gain and ducking by the
    unit's own input, can reverse the input in half-second chunks, can route the repeats ping-pong,
    and mixes wet and dry in its own mixer.

    A delay's process evaluates its own parameters, calls preProcess, beginDelayLoop, runDelayLoop
    (with its own taps on the value read from the line) and finishBlock.

    The line holds longestDelaySec whatever the tempo, so a tempo change never needs a new line;
    the longest delay in use, maxDelaySec = 540 / tempo (one and a half dotted whole notes) within
    1.5 s .. longestDelaySec, is re-derived at every prepare and reset. */
class DlEngineBase : public QxFxEngineBase
{
public:
    class FilterItem;
    class ModItem;

    /** Makes the block the dry storage of the unit's mixer. */
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** The present left and right delay times in seconds (the right one after the ratio). */
    float getDelayTimeL() const noexcept { return delayTimeL; }
    float getDelayTimeR() const noexcept { return delayTimeR; }
    /** The longest delay in use at the present tempo, in seconds. */
    float getMaxDelaySec() const noexcept { return maxDelaySec; }

    /** 12 s: the longest note value (a dotted whole note) at 30 beats per minute. Below 45 beats
        per minute the longest settings are held at this length. */
    static constexpr float longestDelaySec = 12.0f;
    static constexpr float minDelaySec = 0.03f;

protected:
    DlEngineBase (int unitId, juce::ValueTree& root, MasterData& data, QxSettingsTable settings);

    /** Everything the delays share; every delay's prepare calls it after prepareSliders(). May allocate. */
    void prepareGlobalStuff (const juce::dsp::ProcessSpec& spec);
    /** Clears the line, filters, mixer, ducker, reverse ring and feedback; re-derives the longest
        delay from the tempo; marks the unit fresh. Never allocates. */
    void resetGlobalStuff() noexcept;

    /** Computes the left and right delay times (seconds) and fills the delay-time block (samples). */
    void updateDelayTime (int numSamples) noexcept;

    /** Per block, before the delay loop: ducking, delay time, power and reset, feedback and filter
        controls, mix and gain, the dry copy, and the reverser on the wet input. */
    void preProcess (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    /** Advances the feedback ramp (returned: the feedback of this block) and smooths or snaps the
        delay-time signal. */
    float beginDelayLoop (int numSamples) noexcept;

    /** The present per-sample delay of a channel (0 or 1), in samples. */
    float* delaySignal (int channel) noexcept { return workBlk3.getChannelPointer ((size_t) (channel & 1)); }

    /** No taps: the plain delay. A delay passes its own taps to runDelayLoop to treat the value
        read from the line before the feedback filters (`beforeFilters`) or after them
        (`afterFilters`); `pingPong` tells which step calls. */
    struct PlainTaps
    {
        float beforeFilters (float y, int, bool) noexcept { return y; }
        float afterFilters (float y, int, bool) noexcept { return y; }
    };

    /** The delay loop over the block: the standard step per channel, or the ping-pong step when
        ping-pong is on and the block has two channels. Leaves the wet signal in the block. */
    template <typename Taps>
    void runDelayLoop (juce::dsp::AudioBlock<float> block, float fb, Taps& taps) noexcept
    {
        const int n = (int) juce::jmin (block.getNumSamples(), workBlk3.getNumSamples());
        const int numChannels = (int) juce::jmin (block.getNumChannels(), (size_t) 2);
        const float top = maxDelaySamples;

        if (pingPongOn && numChannels == 2)
        {
            auto* left = block.getChannelPointer (0);
            auto* right = block.getChannelPointer (1);
            const auto* dL = delaySignal (0);
            const auto* dR = delaySignal (1);
            if constexpr (std::is_same_v<Taps, PlainTaps>)
                if (runPlainPingPongAhead (left, right, dL, dR, n, fb))
                    return;
            for (int i = 0; i < n; ++i)
            {
                delayLine.pushSample (0, (left[i] + right[i]) * 0.707f + fbState[1]);
                float yL = delayLine.read (0, juce::jmin (dL[i], top));
                yL = taps.beforeFilters (yL, 0, true);
                yL = fbLowpass.processSample (0, fbHighpass.processSample (0, yL));
                yL = taps.afterFilters (yL, 0, true);
                fbState[0] = yL;

                delayLine.pushSample (1, yL);
                float yR = delayLine.read (1, juce::jmin (dR[i], top));
                yR = taps.beforeFilters (yR, 1, true);
                yR = fbLowpass.processSample (1, fbHighpass.processSample (1, yR));
                yR = taps.afterFilters (yR, 1, true);
                fbState[1] = qx::pade::tanh (fb * yR);

                left[i] = yL;
                right[i] = yR;
            }
            return;
        }

        // Sample by sample, channel 0 before channel 1, so that a tap that advances its own state
        // on channel 0 (the grain shifter) sees both channels of a frame with the same state.
        float* x[2] = { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
        const float* d[2] = { delaySignal (0), delaySignal (1) };
        if constexpr (std::is_same_v<Taps, PlainTaps>)
        {
            if (runPlainDelayLoopAhead (x, d, numChannels, n, fb))
                return;
        }
        else
        {
            // The taps keep their own state and never read the line: a run's reads can still
            // come first, then the taps and the filters sample by sample in the order below.
            const auto tapsAndFilters = [this, &taps, numChannels] (float* y0, float* y1, int len) noexcept
            {
                if (numChannels == 2)
                {
                    auto hp = fbHighpass.runner(), lp = fbLowpass.runner();
                    for (int k = 0; k < len; ++k)
                    {
                        y0[k] = taps.afterFilters (lp.step0 (hp.step0 (taps.beforeFilters (y0[k], 0, false))), 0, false);
                        y1[k] = taps.afterFilters (lp.step1 (hp.step1 (taps.beforeFilters (y1[k], 1, false))), 1, false);
                    }
                    fbHighpass.store (hp);
                    fbLowpass.store (lp);
                    return;
                }
                for (int k = 0; k < len; ++k)
                {
                    float y = taps.beforeFilters (y0[k], 0, false);
                    y = fbLowpass.processSample (0, fbHighpass.processSample (0, y));
                    y0[k] = taps.afterFilters (y, 0, false);
                }
            };
            if (runDelayLoopAhead (x, d, numChannels, n, fb, tapsAndFilters))
                return;
        }
        float state[2] = { fbState[0], fbState[1] };
        if (numChannels == 2)
        {
            // The same steps with the feedback filters' states held in registers.
            auto hp = fbHighpass.runner(), lp = fbLowpass.runner();
            float s0 = state[0], s1 = state[1];
            for (int i = 0; i < n; ++i)
            {
                delayLine.pushSample (0, x[0][i] + s0);
                float y0 = delayLine.read (0, juce::jmin (d[0][i], top));
                y0 = taps.afterFilters (lp.step0 (hp.step0 (taps.beforeFilters (y0, 0, false))), 0, false);
                x[0][i] = y0;
                s0 = qx::pade::tanh (fb * y0);

                delayLine.pushSample (1, x[1][i] + s1);
                float y1 = delayLine.read (1, juce::jmin (d[1][i], top));
                y1 = taps.afterFilters (lp.step1 (hp.step1 (taps.beforeFilters (y1, 1, false))), 1, false);
                x[1][i] = y1;
                s1 = qx::pade::tanh (fb * y1);
            }
            fbHighpass.store (hp);
            fbLowpass.store (lp);
            fbState[0] = s0;
            fbState[1] = s1;
            return;
        }
        for (int i = 0; i < n; ++i)
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                delayLine.pushSample (ch, x[ch][i] + state[ch]);
                float y = delayLine.read (ch, juce::jmin (d[ch][i], top));
                y = taps.beforeFilters (y, ch, false);
                y = fbLowpass.processSample (ch, fbHighpass.processSample (ch, y));
                y = taps.afterFilters (y, ch, false);
                x[ch][i] = y;
                state[ch] = qx::pade::tanh (fb * y);
            }
        }
        fbState[0] = state[0];
        fbState[1] = state[1];
    }

    /** The plain delay loop (no taps) run a run of samples at a time when every delay of the
        block reaches back at least two samples: the run's reads come first (they reach back past
        the run), then both channels' feedback filters side by side and the saturation, then the
        pushes. Computes what the sample loop computes; returns false, having done nothing, when
        some delay is shorter. */
    bool runPlainDelayLoopAhead (float* const* x, const float* const* d, int numChannels, int n, float fb) noexcept;

    /** readAhead (ch, min (dd[k], maximum), k + 1) for k = 0 .. len - 1 into y; a settled delay
        time holds one delay over the run, which is read as one (readRunAhead). */
    void readRunAheadOf (int ch, const float* dd, float* y, int len) const noexcept
    {
        const float top = maxDelaySamples;
        int steady = 1;
        for (int k = 1; k < len; ++k)
            steady &= dd[k] == dd[0] ? 1 : 0;
        if (steady != 0)
            delayLine.readRunAhead (ch, juce::jmin (dd[0], top), y, len);
        else
            for (int k = 0; k < len; ++k)
                y[k] = delayLine.readAhead (ch, juce::jmin (dd[k], top), k + 1);
    }

    /** The read-ahead loop behind runPlainDelayLoopAhead with the filter step given:
        filterRun (y0, y1, len) turns a run of values read from the line (y1 unused with one
        channel) into the wet signal in place, as the sample loop's filters and taps would. */
    template <typename FilterRun>
    bool runDelayLoopAhead (float* const* x, const float* const* d, int numChannels, int n, float fb, FilterRun&& filterRun) noexcept
    {
        constexpr int maxRun = 64;
        const int run = shortestRun (d, numChannels, n, maxRun);
        if (run < 2)
            return false;

        float y[2][maxRun], sat[2][maxRun];
        float state[2] = { fbState[0], fbState[1] };
        for (int start = 0; start < n; start += run)
        {
            const int len = juce::jmin (run, n - start);
            for (int ch = 0; ch < numChannels; ++ch)
                readRunAheadOf (ch, d[ch] + start, y[ch], len);
            filterRun (y[0], y[1], len);
            for (int ch = 0; ch < numChannels; ++ch)
            {
                for (int k = 0; k < len; ++k)
                    sat[ch][k] = qx::pade::tanh (fb * y[ch][k]);
                float* in = x[ch] + start;
                float pushed[maxRun];
                pushed[0] = in[0] + state[ch];
                for (int k = 1; k < len; ++k)
                    pushed[k] = in[k] + sat[ch][k - 1];
                state[ch] = sat[ch][len - 1];
                delayLine.pushRun (ch, pushed, len);
                std::copy (y[ch], y[ch] + len, in);
            }
        }
        fbState[0] = state[0];
        fbState[1] = state[1];
        return true;
    }

    /** The longest run the read-ahead loops can take: the shortest whole delay of the block's
        delays (held as reads hold them) up to maxRun. */
    int shortestRun (const float* const* d, int numChannels, int n, int maxRun) const noexcept;

    /** The same for the plain ping-pong loop (both channels; the right line is fed the left
        output of the same sample, and both lines' reads reach back past the run). */
    bool runPlainPingPongAhead (float* left, float* right, const float* dL, const float* dR, int n, float fb) noexcept;

    /** After the loop: wet gain, ducking, the mix with the dry copy. */
    void finishBlock (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    /** The host tempo in beats per minute (120 when it is not a positive finite number). */
    float tempoBpm() const noexcept;

    bool snapDelayTime = true;
    float maxDelaySec = 4.5f;
    float maxDelaySamples = 2048.0f;
    float delayTimeL = 0.0625f, delayTimeR = 0.0625f;
    QxOnePoleTpt delayTimeSmoother;
    bool pingPongOn = false, duckingOn = false;
    int grainMode = 1;

    QxEchoLine delayLine;
    QxOnePoleTpt fbHighpass, fbLowpass;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> feedbackRamp { 0.0f }, hpRamp { 0.0f }, lpRamp { 0.0f };
    QxDryWetMixer<float> mixer { 512 };
    QxDucker_Engine ducker;
    QxGain wetGain;
    float fbState[2] {};
    QxReverse reverser;

private:
    void updateMaxDelay() noexcept;
    void runReverser (juce::dsp::AudioBlock<float> block) noexcept;

    JUCE_DECLARE_NON_COPYABLE (DlEngineBase)
};
