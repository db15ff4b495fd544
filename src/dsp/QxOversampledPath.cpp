#include "QxOversampledPath.h"

#include "QxOversampling.h"

void QxOversampledPath::prepare (size_t numChannels, size_t maximumBlockSize)
{
    oversampler = qx::makeHalfBandOversampler (numChannels);
    oversampler->initProcessing (maximumBlockSize);
    latencyRounder.setLatencyToRound (oversampler->getLatencyInSamples());
}

void QxOversampledPath::reset() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();
    latencyRounder.reset();
}
