/*
 * Readies and clears the oversampler and its latency rounder; a reset before prepare leaves the
 * unbuilt oversampler alone and clears only the rounder.
 */
#include "QxOversampledPath.h"

#include "QxOversampling.h"

void QxOversampledPath::prepare (size_t numChannels, size_t maximumBlockSize)
{
    oversampler.prepare (numChannels, maximumBlockSize);
    latencyRounder.setLatencyToRound (QxHalfBandOversampler::getLatencyInSamples());
}

void QxOversampledPath::reset() noexcept
{
    if (oversampler.isPrepared())
        oversampler.reset();
    latencyRounder.reset();
}
