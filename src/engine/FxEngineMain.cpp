#include "FxEngineMain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FxTypes.h"
#include "FxUnitFactory.h"
#include "QxTreeBinding.h"
#include "core/MasterData.h"
#include "platform/QxMath.h"

namespace
{
bool blockIsFinite (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // A float is NaN or infinite when its exponent bits are all set: adding one to the exponent
    // field then carries into the sign bit. Integer operations on the bits vectorise, a float sum
    // of the samples could not (its order may not change).
    std::uint32_t carry = 0;
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto* x = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, x + i, sizeof (bits));
            carry |= (bits & 0x7f800000u) + 0x00800000u;
        }
    }
    return (carry & 0x80000000u) == 0;
}

void applyRamp (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp, juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! ramp.isSmoothing())
    {
        const float g = ramp.getTargetValue();
        if (g != 1.0f)
            block.multiplyBy (g);
        return;
    }
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const float g = ramp.getNextValue();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            block.getChannelPointer (ch)[i] *= g;
    }
}
} // namespace

FxEngineMain::FxEngineMain (int laneIndex, juce::ValueTree& root, MasterData& data)
    : laneIdx (laneIndex), master (data), model (data.fxData[(size_t) juce::jlimit (0, 2, laneIndex)]), rootTree (root)
{
    laneMixer.setMixingRule (0);
    laneMixer.setWetMixProportion (1.0f);
    laneMixer.update();
    laneGain.setGainLinear (1.0f);
    muteRamp.setCurrentAndTargetValue (0.0f);
    fade.setCurrentAndTargetValue (0.0f);
}

FxEngineMain::~FxEngineMain()
{
    // Teardown runs with the audio stopped: every chain and unit can go.
    chains.clear();
}

//==============================================================================
void FxEngineMain::prepare (const juce::dsp::ProcessSpec& spec)
{
    const juce::ScopedLock sl (builderLock);
    laneSpec = spec;
    // Room for the alignment this rate can need. A delay set before this (a state loaded before
    // the host activated the plug-in) is applied to the new line, whatever the rate.
    latencyCapacityNow = latencyCapacity (spec.sampleRate);
    latencyDelay.prepare (latencyCapacityNow);
    pendingDelaySamples = juce::jmin (pendingDelaySamples, latencyCapacityNow);
    latencyDelaySamples = juce::jmin (latencyDelaySamples, latencyCapacityNow);
    latencyDelay.setDelay (latencyDelaySamples);
    laneMixer.setMaximumWetLatency (juce::jmax (minDryLatencyCapacity, latencyCapacityNow));
    chains.forEachUnit ([&spec] (QxFxEngineBase& unit) { unit.prepare (spec); });
    laneMixer.prepare (spec);
    laneMixer.setDryStorage (master.workBlks[6]);
    laneGain.prepare (spec);
    laneGain.setRampDurationSeconds ((double) 0.04f);
    muteRamp.reset (spec.sampleRate, (double) 0.03f);
    fade.reset (spec.sampleRate, (double) 0.03f);
    applyWaitingChanges();
    reset();
}

void FxEngineMain::applyWaitingChanges() noexcept
{
    // The audio is stopped: what would otherwise wait for the fade is put in place at once, so the
    // first block after a prepare (an offline bounce right after a project opens) already runs it.
    bool changed = false;
    if (Chain* incoming = chains.takePending())
    {
        chains.install (incoming);
        master.checkLatency.raise();
        changed = true;
    }
    if (pendingDelaySamples != latencyDelaySamples)
    {
        latencyDelaySamples = pendingDelaySamples;
        latencyDelay.setDelay (latencyDelaySamples);
        changed = true;
    }
    if (changed)
        laneMixer.setWetLatency ((float) juce::jmin (laneMixer.getMaximumWetLatency(), latencyDelaySamples + getUnitLatency()));
    fadingForChange = false;
    silentHoldSamples = 0;
}

void FxEngineMain::reset()
{
    const auto& active = chains.running();
    for (int i = 0; i < active.size; ++i)
        active.units[(size_t) i]->reset();
    muteRamp.setCurrentAndTargetValue (1.0f);
    fade.setCurrentAndTargetValue (1.0f);
    fadingForChange = false; // a change still waiting starts a new fade next block
    silentHoldSamples = 0;
    latencyDelay.reset();
}

int FxEngineMain::getUnitLatency() noexcept
{
    const auto& active = chains.running();
    int sum = 0;
    for (int i = 0; i < active.size; ++i)
        sum += juce::jmax (0, active.units[(size_t) i]->getNumLatency());
    return sum;
}

void FxEngineMain::setLatencyDelay (int samples) noexcept
{
    pendingDelaySamples = juce::jlimit (0, latencyCapacityNow, samples);
}

void FxEngineMain::computeLaneState (bool& muted, bool& bypassed) const noexcept
{
    const auto& lanes = master.fxData;
    bool otherSolo = false;
    for (int k = 0; k < 3; ++k)
        if (k != laneIdx && lanes[(size_t) k].solo)
            otherSolo = true;
    const bool ownSolo = model.solo;
    const bool ownMute = model.mute;
    muted = (otherSolo && ! ownSolo) ? true : ownMute;
    bypassed = model.bypass;

    if (! muted)
        return;
    const bool allMuted = lanes[0].mute && lanes[1].mute && lanes[2].mute;
    const int bandMode = master.bandMode;
    bool rescue = false;
    if (bandMode == 1)
    {
        if (laneIdx == 0)
            rescue = lanes[1].solo && ! lanes[2].solo;
        else if (laneIdx == 1)
            rescue = ! allMuted;
        else
            rescue = lanes[1].solo && ! lanes[0].solo;
    }
    else if (bandMode == 0)
    {
        const int route = master.oneBandRoute;
        rescue = (route >= 1 && route <= 3) && ! allMuted;
    }
    if (rescue)
    {
        muted = false;
        bypassed = true;
    }
}

void FxEngineMain::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    auto block = ctx.getOutputBlock();
    const auto n = block.getNumSamples();
    if (n == 0)
        return;

    bool muted = false, bypassed = false;
    computeLaneState (muted, bypassed);
    laneMixer.setWetMixProportion (bypassed ? 0.0f : juce::jlimit (0.0f, 1.0f, model.mix.load()));
    laneMixer.update();
    const float g = juce::jlimit (0.0f, 1.0f, model.gain.load());
    laneGain.setGainLinear (std::pow (10.0f, (24.0f * g - 12.0f) / 20.0f));
    qx::setTargetIfChanged (muteRamp, muted ? 0.0f : 1.0f);

    chains.retryDeferred();

    // Structural changes (a newly posted chain, a new alignment delay, a load that is building
    // one) fade the lane out and are applied in the first block that starts with the lane silent.
    // The flag is read before the mailbox: a rebuild posts its chain before it lowers the flag.
    const auto expected = changesExpected.load (std::memory_order_acquire);
    const bool expecting = expected != changesServed.load (std::memory_order_acquire) && expected != changeGivenUpOn;
    const bool chainWaiting = chains.hasPending();
    const bool delayWaiting = pendingDelaySamples != latencyDelaySamples;
    if ((chainWaiting || delayWaiting || expecting) && ! fadingForChange)
    {
        fadingForChange = true;
        everRebuilt = true;
        expectedSilentSamples = 0;
        qx::setTargetIfChanged (fade, 0.0f);
    }
    else if (fadingForChange && fade.getCurrentValue() < silentFade)
    {
        bool changed = false;
        if (Chain* incoming = chains.takePending())
        {
            chains.install (incoming);
            master.checkLatency.raise();
            changed = true;
        }
        if (delayWaiting)
        {
            if (latencyDelaySamples == 0)
                latencyDelay.reset(); // unused until now: start from silence, not from old input
            latencyDelaySamples = pendingDelaySamples;
            latencyDelay.setDelay (latencyDelaySamples);
            changed = true;
        }
        if (changed)
        {
            // The lane's dry path waits as long as its wet path, so a mix below 1 does not comb.
            const int laneLatency = juce::jmin (laneMixer.getMaximumWetLatency(), latencyDelaySamples + getUnitLatency());
            laneMixer.setWetLatency ((float) laneLatency);
            // Units and delay lines that just came in hold no signal for their latency yet:
            // fading in before they have filled would let that gap be heard.
            silentHoldSamples = laneLatency;
        }
        // Silent while a load still builds the chain, but never for long should it not come.
        bool stillExpecting = expecting && ! changed;
        if (stillExpecting && (expectedSilentSamples += (int) n) >= (int) (laneSpec.sampleRate * maxExpectSeconds))
        {
            changeGivenUpOn = expected;
            stillExpecting = false;
        }
        if (changed || (! chainWaiting && ! stillExpecting))
            fadingForChange = false; // applied, or the request went away meanwhile
    }

    if (! fadingForChange && fade.getTargetValue() < 1.0f)
    {
        if (silentHoldSamples > 0)
            silentHoldSamples -= (int) n;
        else
            fade.setTargetValue (1.0f);
    }

    laneMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (block));

    if (latencyDelaySamples > 0)
    {
        float* x[2] = { block.getChannelPointer (0), block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr };
        latencyDelay.process (x, x, juce::jmin (block.getNumChannels(), (size_t) 2), n);
    }

    const auto& active = chains.running();
    for (int i = 0; i < active.size; ++i)
    {
        auto* unit = active.units[(size_t) i];
        unit->process (ctx);
        if (! blockIsFinite (block))
        {
            // A unit that blew up starts again from silence instead of silencing the plug-in.
            block.clear();
            unit->reset();
        }
    }

    laneMixer.mixWetSamples (block);
    laneGain.process (ctx);
    if (muted || muteRamp.isSmoothing())
        applyRamp (muteRamp, block);
    if (everRebuilt || fade.isSmoothing())
        applyRamp (fade, block);

    for (int i = 0; i < active.size; ++i)
        active.units[(size_t) i]->updateDispSig();
}

//==============================================================================
QxFxEngineBase* FxEngineMain::findUnit (int unitId) const
{
    return chains.findHeld ([unitId] (const QxFxEngineBase& unit) { return unit.getUnitId() == unitId; });
}

void FxEngineMain::collectGarbage()
{
    const juce::ScopedLock sl (builderLock);
    chains.collectGarbage();
}

QxFxEngineBase* FxEngineMain::createUnit (int unitId)
{
    auto created = createFxEngine (unitId, rootTree, master);
    if (created == nullptr)
        return nullptr;
    if (created->getType() != qx::fx::Scope)
        created->loadUnitStateFromVt (created->getUnitTree());
    created->prepare (laneSpec);
    return chains.adopt (std::move (created));
}

void FxEngineMain::rebuildFromModel()
{
    const juce::ScopedLock sl (builderLock);
    model.orderChanged.take();
    const bool reload = model.reloadStates.take();

    chains.drainRetired();

    std::vector<QxFxEngineBase*> next;
    for (const int id : model.getFxOrder())
    {
        if ((int) next.size() >= FxData::maxUnitsPerLane)
            break;
        if (! qx::fx::isValidType (qx::fx::typeOf (id)))
            continue;
        if (std::any_of (next.begin(), next.end(), [id] (auto* u) { return u->getUnitId() == id; }))
            continue;

        QxFxEngineBase* unit = findUnit (id);
        if (unit != nullptr && reload)
        {
            // Every unit plays its own child's settings: one still bound to another state's child
            // is re-bound, or replaced when that state's settings differ from the loaded ones.
            if (! qx::rebindToCurrentChild (*unit, rootTree, QxFxEngineBase::childTypeFor (id), [] (auto& u) { return u.getUnitTree(); }))
                unit = nullptr;
        }
        if (unit == nullptr)
            unit = createUnit (id);
        if (unit != nullptr)
            next.push_back (unit);
    }

    chains.postIfChanged (next);
    changesServed.store (changesExpected.load (std::memory_order_relaxed), std::memory_order_release);
}

std::vector<int> FxEngineMain::activeUnitIds() const
{
    const auto& active = chains.running();
    std::vector<int> ids;
    for (int i = 0; i < active.size; ++i)
        ids.push_back (active.units[(size_t) i]->getUnitId());
    return ids;
}

int FxEngineMain::numUnitsAlive() const
{
    const juce::ScopedLock sl (builderLock);
    return chains.numAlive();
}
