/*
 * Plays a drawn curve as a cyclic modulation signal. On the message thread, changes of the curve's
 * child tree are read into a point list, stored in the master data under the source's id and
 * announced by the reloadPoints flag. On the audio thread, process picks up a flagged list at a
 * block's start, lets the clock write phases into the output block and has the curve turn them
 * into values in place. Jitter, smoothing, the bipolar shift, level and clipping follow in that
 * order.
 */
#include "QxShaperEngine.h"

#include <cmath>

#include "ModShaperHandler.h"
#include "core/MasterData.h"
#include "platform/QxVec.h"

QxShaperEngine::QxShaperEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md), data (md.modSrcData)
{
}

// A queued update would otherwise call back into a destroyed object.
QxShaperEngine::~QxShaperEngine() { cancelPendingUpdate(); }

void QxShaperEngine::setParamVal (const juce::String& name, float value) { data.setParamVal (name, value); }

//==============================================================================
bool QxShaperEngine::isCurveTree (const juce::ValueTree& tree) const
{
    // The listener also hears changes deeper in the tree, so both the type and the direct parent
    // have to match.
    return tree.hasType (ModShaperHandler::curveTreeType) && sourceTree.isValid() && tree.getParent() == sourceTree;
}

void QxShaperEngine::publishCurve (const juce::ValueTree& curveTree)
{
    auto points = ModShaperHandler::readPoints (curveTree);
    // No curve yet, or one with fewer than two readable points: the default triangle, as the
    // panel would write it.
    if (points.size() < 2)
        points = ModShaperHandler::defaultPoints();
    // The list is stored before the flag goes up, so that a block which sees the flag finds the
    // new points.
    master.setModShpList (points, id);
    data.reloadPoints.raise();
}

void QxShaperEngine::publishCurveFromTree()
{
    // The read below already covers the edits a queued update was waiting to collect.
    cancelPendingUpdate();
    publishCurve (sourceTree.getChildWithName (ModShaperHandler::curveTreeType));
}

void QxShaperEngine::loadChildStatesFromVt (const juce::ValueTree& tree)
{
    cancelPendingUpdate();
    // Reads the tree being loaded, not the bound one. An invalid tree has no curve child and so
    // ends in the default triangle.
    publishCurve (tree.getChildWithName (ModShaperHandler::curveTreeType));
}

void QxShaperEngine::handleAsyncUpdate() { publishCurveFromTree(); }

void QxShaperEngine::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (isCurveTree (tree))
    {
        const auto name = property.toString();
        if (name.startsWithChar ('Z'))
        {
            // The panel's signal that a curve is complete: take it at once.
            publishCurveFromTree();
            return;
        }
        // Single point edits (undo, redo, editing from outside) come in runs: read once after them.
        if (name.startsWithChar ('S'))
            triggerAsyncUpdate();
        // Curve properties stop here and never reach the base class as source settings.
        return;
    }
    QxModEngineBase::valueTreePropertyChanged (tree, property);
}

void QxShaperEngine::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (parent == sourceTree && child.hasType (ModShaperHandler::curveTreeType))
        publishCurveFromTree();
}

// The child is already gone when this is called, so the lookup finds no curve and the default
// triangle is published, unless another curve child remains.
void QxShaperEngine::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (parent == sourceTree && child.hasType (ModShaperHandler::curveTreeType))
        publishCurveFromTree();
}

void QxShaperEngine::valueTreeRedirected (juce::ValueTree&) { triggerAsyncUpdate(); }

//==============================================================================
void QxShaperEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
    clock.prepare (newSpec.sampleRate);
    outputSmoother.sampleRate = (float) newSpec.sampleRate;
    prepareBlk ((int) newSpec.maximumBlockSize, 1);
    // Comes after prepareBlk because reset clears the output block allocated there.
    reset();
}

void QxShaperEngine::reset()
{
    clock.reset();
    outputSmoother.state = 0.0f;
    resetSliders();
    outputBlock.clear();
}

// x may carry a modulation offset and leave 0..1, so it is held before either lookup.
float QxShaperEngine::rateHz (float x) const noexcept
{
    if (data.sync)
        return CalcUtils::getSyncedRateHz2 (juce::jlimit (0.0f, 1.0f, x), clock.getTempo());
    return juce::jlimit (0.01f, 10.0f, SharedTable::lookup (sharedTable->rateTo10, clampParam (x)));
}

void QxShaperEngine::updatePhasorRateWithoutMod (bool synced) noexcept
{
    const float base = data.rate.base;
    clock.setRateHz (synced ? CalcUtils::getSyncedRateHz2 (base, clock.getTempo()) : SharedTable::lookup (sharedTable->rateTo10, base));
}

void QxShaperEngine::syncToHost (float ppq, bool)
{
    const bool synced = data.sync;
    // On the first block the base rate replaces the target process has just set, so modulation
    // does not enter the first alignment.
    if (firstBlockPending)
        updatePhasorRateWithoutMod (synced);
    clock.alignToHost (ppq, synced, firstBlockPending);
    firstBlockPending = false;
}

void QxShaperEngine::copyPublishedPoints() noexcept
{
    // Lowered before reading, so that a list stored meanwhile raises it again for the next block.
    data.reloadPoints.take();
    // The stored length tells a truly empty list (0 stored, 0 read) from a read that failed during
    // a write (some stored, 0 read). In the second case the present curve stays in use.
    const int stored = master.shaperPts.length (id);
    const int n = master.getModShpList (id, transfer.data(), (int) transfer.size());
    if (n == 0 && stored > 0)
    {
        data.reloadPoints.raise(); // caught in the middle of a new list: try again next block
        return;
    }
    data.numPoints = n;
    for (int i = 0; i < n; ++i)
    {
        // data.points keeps the points as stored, while the repaired copy is the one that is
        // rendered.
        const auto [x, y, c] = transfer[(size_t) i];
        data.points[(size_t) i] = { x, y, c };
        repaired[(size_t) i] = { x, y, c };
    }
    // Lists stored by others are held to the same rules as the ones this source reads.
    QxShaperCurve::repair (repaired.data(), n);
    curve.setPoints (repaired.data(), n);
}

void QxShaperEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    const int n = juce::jmin ((int) ctx.getOutputBlock().getNumSamples(), (int) outputBlock.getNumSamples());
    if (n < 1)
        return;
    float* out = outputBlock.getChannelPointer (0);

    const bool bipolar = data.bipolar;
    // Published ahead of the power check, so the flag follows the setting even while the source is
    // off.
    publishFlag (id, bipolar ? 1 : 0);

    if (! data.power)
    {
        qx::vec::clear (out, n);
        publishValue (id, 0.0f);
        return;
    }

    const bool synced = data.sync;
    clock.setSync (synced);
    clock.setTempo (master.bpm);
    clock.setRateHz (rateHz (data.rate.base + publishedOffset (data.rate, 0)));

    const float jitterOffset = publishedOffset (data.jitter, 1);

    float a = 0.0f, b = 0.0f;
    const float smooth = juce::jlimit (0.0f, paramHi, data.smooth.base + publishedOffset (data.smooth, 2));
    if (smooth > 1.0e-5f)
    {
        const float seconds = SharedTable::lookup (sharedTable->smoothTime, smooth);
        if (seconds > 1.0e-6f)
        {
            // Here a weights the previous output and b the input, the reverse of the random
            // source. Both stay 0 when smoothing is off, which skips the filter below.
            a = std::exp (-juce::MathConstants<float>::twoPi / (seconds * outputSmoother.sampleRate));
            b = 1.0f - a;
        }
    }
    outputSmoother.a = a;
    outputSmoother.b = b;

    setLevelTarget (data.level.base + publishedOffset (data.level, 3));

    // Runs after tempo and rate are set, because the alignment uses them, and before the clock
    // renders from the new phase.
    if ((synced && ! data.rate.modulated && master.isPlaying) || firstBlockPending)
        syncToHost (master.ppqPos, false);

    clock.process (out, n);
    // Has to be saved now, since curve.render replaces the phases with curve values.
    lastPhase = out[n - 1];

    if (data.reloadPoints)
        copyPublishedPoints();
    curve.render (out, n);

    const float jitter = clampParam (data.jitter.base + jitterOffset);
    // One draw serves the whole block, in -0.5 up to just under 0.5. Jitter is squared: at 0.5 the
    // shift stays within 0.125 either way.
    const float r = juce::jmin (random.nextFloat(), 0.9999999f) - 0.5f;
    qx::vec::addScalar (out, jitter * jitter * r, n);

    if (a > 0.0f)
    {
        float y = outputSmoother.state;
        for (int i = 0; i < n; ++i)
            out[i] = y = out[i] * b + y * a;
        // A non-finite state would feed back into every later sample, so it restarts from 0, as
        // does a vanishingly small one.
        outputSmoother.state = (std::abs (y) <= 1.0e-8f || ! std::isfinite (y)) ? 0.0f : y;
    }

    // Shifting before the level makes it scale around the centre: 0.9 becomes 0.4, and level 0.5
    // gives 0.2.
    if (bipolar)
        qx::vec::addScalar (out, -0.5f, n);
    applyLevel (out, n);
    // Jitter can push a curve value past its range, for example 1.0 + 0.1, so the output is
    // clipped last.
    if (bipolar)
        qx::vec::clip (out, -0.5f, 0.5f, n);
    else
        qx::vec::clip (out, 0.0f, 1.0f, n);

    publishValue (id, out[publishIndex (n)]);
}

void QxShaperEngine::updateDispSig() { publishDisplay (50, lastPhase); }
