/*
 * Delays its input by the latency registered for its unit type and, for the scope type, also hands
 * the output to a display queue in frames of 512 samples. The latencies sit in one table of
 * atomics shared by every instance, so a change made on another thread reaches the audio thread at
 * its next block without a lock.
 */
#include "QxPassThroughEngine.h"

#include "core/MasterData.h"
#include "engine/FxTypes.h"

namespace
{
constexpr QxSetting powerOnly[] = { { 'a', SettingKind::toggle, 1.0f } };

/** Latency per type; the oversampled types report the truncated latency of a 2x half-band
    IIR stage. */
struct TypeLatencies
{
    TypeLatencies()
    {
        for (auto& v : samples)
            v.store (0);
        for (int type : { qx::fx::Clip, qx::fx::OdDist, qx::fx::Fold, qx::fx::PlsMd, qx::fx::Ladder })
            samples[(size_t) type].store (2);
    }
    std::array<std::atomic<int>, 64> samples;
};

std::array<std::atomic<int>, 64>& typeLatencies()
{
    // Built on first use, so the defaults are in place whichever of the two accessors runs first.
    static TypeLatencies table;
    return table.samples;
}
} // namespace

QxPassThroughEngine::QxPassThroughEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, powerOnly)
{
}

void QxPassThroughEngine::setLatencyForType (int type, int samples) noexcept
{
    // Types outside 0..63 are ignored, and the latency is held to 0..1024 because the delay line
    // is allocated for no more than that.
    if (type >= 0 && type < 64)
        typeLatencies()[(size_t) type].store (juce::jlimit (0, maxLatency, samples));
}

int QxPassThroughEngine::latencyForType (int type) noexcept
{
    return (type >= 0 && type < 64) ? typeLatencies()[(size_t) type].load() : 0;
}

int QxPassThroughEngine::getNumLatency() { return latencyForType (getType()); }

void QxPassThroughEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    delay.prepare (newSpec);
    reset();
}

void QxPassThroughEngine::reset()
{
    delay.reset();
    scopeFill = 0;
    justReset = true;
}

void QxPassThroughEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    beginBlock();
    auto block = ctx.getOutputBlock();
    const int latency = getNumLatency();
    if (latency > 0)
    {
        delay.setDelay ((float) latency);
        for (size_t ch = 0; ch < juce::jmin (block.getNumChannels(), (size_t) 2); ++ch)
        {
            auto* x = block.getChannelPointer (ch);
            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                // Pushing before popping makes a delay of 2 return the sample written two steps
                // earlier; the write in place is harmless because x[i] is already stored.
                delay.pushSample ((int) ch, x[i]);
                x[i] = delay.popSample ((int) ch);
            }
        }
    }

    if (getType() == qx::fx::Scope && isOn ('a'))
    {
        auto& queue = master.scopeQueues[(size_t) qx::fx::scopeQueueIndex (unitId)];
        const auto* x = block.getChannelPointer (0);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // scopeFill outlives the block, so a frame can be assembled from several short blocks.
            scopeFrame[(size_t) scopeFill++] = x[i];
            if (scopeFill == (int) scopeFrame.size())
            {
                queue.push (scopeFrame.data(), scopeFrame.size());
                scopeFill = 0;
            }
        }
    }
    justReset = false;
}
