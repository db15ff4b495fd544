/*
 * Runs one audio block through the whole engine in place. A block first updates the transport
 * state in MasterData, then lets the modulation engine render, then passes through the three lanes
 * in the arrangement that the band mode and route select, and last through the output fade. Lanes
 * in parallel work on scratch blocks owned by MasterData and are summed back into the host's
 * block; lanes in series work on that block directly. The latency calculation mirrors the same
 * arrangements, so a change to the routing in one has to be made in the other. A timer on the
 * message thread frees what the lanes and the modulation engine have let go of.
 */
#include "EngineMain.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"
#include "platform/QxVec.h"

EngineMain::EngineMain (juce::ValueTree& tree, MasterData& data)
    : master (data), modEngine (tree, data)
{
    // Starting from zero makes the first processed block turn the fade round towards 1, so the
    // engine's output begins with a fade-in.
    fadeGain.setGainLinear (0.0f);
    for (int k = 0; k < 3; ++k)
    {
        lanes[(size_t) k] = std::make_unique<FxEngineMain> (k, tree, data);
        auto* lane = lanes[(size_t) k].get();
        data.fxData[(size_t) k].onRebuildRequest = [lane] { lane->rebuildFromModel(); };
    }
    // The constants are ln 1000 and ln 20: v = 0 gives 20 Hz, v = 0.5 about 632 Hz and v = 1 about
    // 20 kHz. The table spares the audio thread an exp per lookup.
    cutoffCurve.initialise ([] (float v) { return std::exp (v * 6.907755f + 2.9957323f); }, 0.0f, 1.0f, 256);
    startTimer (100);
}

EngineMain::~EngineMain()
{
    // The timer callback dereferences every lane, so it has to stop before the lanes are
    // destroyed.
    stopTimer();
    // The data model may already be gone: the lanes' teardown does not touch it.
    for (int k = 2; k >= 0; --k)
        lanes[(size_t) k].reset();
}

void EngineMain::collectGarbage()
{
    for (auto& lane : lanes)
        lane->collectGarbage();
    modEngine.collectGarbage();
}

float EngineMain::cutoffHz (float v) const noexcept
{
    // NaN is unequal to itself and is replaced by 0, which gives 20 Hz; it would otherwise slip
    // through the table's range clamp.
    return cutoffCurve.processSample (v == v ? v : 0.0f);
}

void EngineMain::prepare (const juce::dsp::ProcessSpec& spec)
{
    engineSpec = spec;
    splitter.prepare (spec);
    modEngine.prepare (spec);
    for (auto& lane : lanes)
        lane->prepare (engineSpec);
    // Needs all three lanes prepared, because each lane's alignment delay depends on the latencies
    // of the others.
    applyWaitingChanges();
    fadeGain.prepare (spec);
    fadeGain.setRampDurationSeconds ((double) 0.04f);
    reset();
}

// Takes two passes over the lanes. The first installs waiting chains, getLatency then measures
// them and merely records the delays it wants, and the second pass puts those delays in force.
// With three bands and lane latencies of 0, 64 and 0, lanes 0 and 2 get a delay of 64 and the
// result is 64.
int EngineMain::applyWaitingChanges() noexcept
{
    modEngine.applyWaitingChanges();
    for (auto& lane : lanes)
        lane->applyWaitingChanges();
    // The lanes now run the chains that were waiting: align them before the next block too.
    const int latency = getLatency();
    for (auto& lane : lanes)
        lane->applyWaitingChanges();
    return latency;
}

void EngineMain::reset()
{
    modEngine.reset();
    for (auto& lane : lanes)
        lane->reset();
    master.zeroCcVals();
    master.lastNote = 0;
    master.lastVelo = 0.0f;
    jumpedBack = false;
    resetPending = false;
}

void EngineMain::syncToHost (juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    const bool playing = position.hasValue() && position->getIsPlaying();
    if (playing)
    {
        const double ppq = position->getPpqPosition().orFallback (0.0);
        master.ppqPos = (float) ppq;
        if (auto tempo = position->getBpm())
        {
            // No tempo, zero or a non-finite one: 120 bpm stands in.
            const float bpm = qx::sanitiseBpm (*tempo);
            if (! qx::approxEqual (bpm, lastTempo))
            {
                lastTempo = bpm;
                master.bpm = bpm;
                master.bpmInv = 1.0f / bpm;
            }
        }
        // The reset happens once, in the first playing block after a stop. It has to precede the
        // loop check, since reset() clears jumpedBack and would discard a jump found in this
        // block.
        if (resetPending)
            reset();
        if (position->getIsLooping())
        {
            if (auto loop = position->getLoopPoints())
            {
                if (loop->ppqStart <= ppq && ppq <= loop->ppqEnd)
                {
                    // Within a loop from 4 to 8, a position of 7.9 followed by 4.1 counts as a
                    // jump back.
                    if (lastLoopPos > ppq)
                        jumpedBack = true;
                    lastLoopPos = ppq;
                }
            }
        }
    }
    else
    {
        resetPending = true;
    }

    if (jumpedBack)
    {
        modEngine.loopBackToStart();
        jumpedBack = false;
    }
    master.isPlaying = playing;
}

// Lanes have to run one after another: each lane's mixer is given the same work block for its dry
// signal.
void EngineMain::runLane (int lane, juce::dsp::AudioBlock<float>& block) noexcept
{
    juce::dsp::ProcessContextReplacing<float> ctx (block);
    lanes[(size_t) lane]->process (ctx);
}

void EngineMain::process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                          BnadSplitter2::DryAllpasses* dry) noexcept
{
    syncToHost (position);

    // A request sends the gain towards 0; the isSmoothing test below holds that target until the
    // ramp has ended, then the gain heads back to 1.
    if (fadeRequested.take())
        if (! qx::approxEqual (fadeGain.getGainLinear(), 0.0f))
            fadeGain.setGainLinear (0.0f);
    if (! fadeGain.isSmoothing() && fadeGain.getGainLinear() <= 0.001f)
        fadeGain.setGainLinear (1.0f);

    modEngine.process (ctx);

    auto x = ctx.getOutputBlock();
    const auto n = x.getNumSamples();
    const int samples = (int) n;
    auto A = master.workBlks[7].getSubBlock (0, n);
    auto B = master.workBlks[8].getSubBlock (0, n);
    auto C = master.workBlks[9].getSubBlock (0, n);
    const auto numChannels = juce::jmin (x.getNumChannels(), A.getNumChannels());

    auto copyTo = [&] (juce::dsp::AudioBlock<float>& dest) {
        for (size_t ch = 0; ch < numChannels; ++ch)
            qx::vec::copy (dest.getChannelPointer (ch), x.getChannelPointer (ch), samples);
    };
    auto sumInto = [&] (juce::dsp::AudioBlock<float>& p, juce::dsp::AudioBlock<float>& q) {
        for (size_t ch = 0; ch < numChannels; ++ch)
            qx::vec::add (x.getChannelPointer (ch), p.getChannelPointer (ch), q.getChannelPointer (ch), samples);
    };
    // (p + q + r) x k in one pass, summed in that order.
    auto sumScaled = [&] (juce::dsp::AudioBlock<float>& p, juce::dsp::AudioBlock<float>& q, juce::dsp::AudioBlock<float>& r, float k) {
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* y = x.getChannelPointer (ch);
            const auto* a = p.getChannelPointer (ch);
            const auto* b = q.getChannelPointer (ch);
            const auto* c = r.getChannelPointer (ch);
            for (int i = 0; i < samples; ++i)
                y[i] = ((a[i] + b[i]) + c[i]) * k;
        }
        // Channels the scratch blocks lack bypass the lanes, but still get the same scale.
        for (size_t ch = numChannels; ch < x.getNumChannels(); ++ch)
            qx::vec::scale (x.getChannelPointer (ch), k, samples);
    };
    auto scale = [&] (float k) {
        for (size_t ch = 0; ch < x.getNumChannels(); ++ch)
            qx::vec::scale (x.getChannelPointer (ch), k, samples);
    };

    switch (master.bandMode.load())
    {
        case 2:
        {
            splitter.process (ctx, C, B, A, cutoffHz (master.xover1), cutoffHz (master.xover2), samples, dry);
            runLane (0, A);
            runLane (1, B);
            runLane (2, C);
            sumScaled (A, B, C, bandSumScale);
            break;
        }
        case 1:
        {
            // Read once, so that a change from another thread cannot run lane 1 both before the
            // split and after the sum in one block.
            const int route = master.twoBandRoute;
            if (route == 0)
                runLane (1, x);
            splitter.getHiSplit().processBlock (x, C, A, cutoffHz (master.split2), samples);
            runLane (0, A);
            runLane (2, C);
            sumInto (A, C);
            if (route == 1)
                runLane (1, x);
            scale (bandSumScale);
            break;
        }
        case 0:
        {
            switch (master.oneBandRoute.load())
            {
                case 0:
                    copyTo (A);
                    runLane (0, A);
                    copyTo (B);
                    runLane (1, B);
                    copyTo (C);
                    runLane (2, C);
                    // Three lanes that pass their input unchanged would add up to 3 times the
                    // input; the scale brings that to about 1.04. For two lanes, 0.5 gives exactly
                    // 1.
                    sumScaled (A, B, C, threeParallelScale);
                    break;
                case 1:
                    runLane (0, x);
                    runLane (1, x);
                    runLane (2, x);
                    break;
                case 2:
                    runLane (1, x);
                    copyTo (A);
                    runLane (0, A);
                    copyTo (B);
                    runLane (2, B);
                    sumInto (A, B);
                    scale (twoParallelScale);
                    break;
                case 3:
                    // Lane 1 comes after the scaling here, so its effects see the sum at normal
                    // level.
                    copyTo (A);
                    runLane (0, A);
                    copyTo (B);
                    runLane (2, B);
                    sumInto (A, B);
                    scale (twoParallelScale);
                    runLane (1, x);
                    break;
                default: break;
            }
            break;
        }
        default: break;
    }

    if (fadeGain.isSmoothing() || fadeGain.getGainLinear() < 1.0f)
        fadeGain.process (ctx);
}

// Lanes in parallel cost the largest of their latencies, stages in series add up. For latencies of
// 100, 40 and 0, two bands give 100 + 40 = 140 with lane 2 delayed by 100, while three bands give
// 100 with delays of 0, 60 and 100.
int EngineMain::getLatency() noexcept
{
    for (int k = 0; k < 3; ++k)
        laneLatency[(size_t) k] = lanes[(size_t) k]->getUnitLatency();
    const auto L = laneLatency;
    const int bandMode = master.bandMode;
    const int route = master.oneBandRoute;

    auto align = [&] (std::initializer_list<int> stage) {
        int stageLatency = 0;
        for (int k : stage)
            stageLatency = juce::jmax (stageLatency, L[(size_t) k]);
        for (int k : stage)
            lanes[(size_t) k]->setLatencyDelay (stageLatency - L[(size_t) k]); // held to the lane's capacity
        return stageLatency;
    };

    if (bandMode == 2 || (bandMode == 0 && route == 0) || (bandMode != 0 && bandMode != 1))
        return align ({ 0, 1, 2 });
    // Aligning lane 1 alone adds its latency and also sets its delay to 0, clearing what a
    // parallel arrangement had asked for.
    if (bandMode == 1 || (bandMode == 0 && (route == 2 || route == 3)))
        return align ({ 0, 2 }) + align ({ 1 });
    if (bandMode == 0 && route == 1)
        return align ({ 0 }) + align ({ 1 }) + align ({ 2 });
    return 0;
}
