/*
 * Turns a lane's order property into a list of unit ids, kept once for the message thread and
 * published once for the audio thread, then requests a rebuild.
 */
#include "FxData.h"

#include "OrderStrings.h"

FxData::FxData (juce::UndoManager& um, int laneIndex) : QxDataModelBase (um), laneIdx (laneIndex) {}

void FxData::setValueTreeToCashedVt (juce::ValueTree& tree) { treeHandle = tree; }

void FxData::updateFxOrder()
{
    const auto text = treeHandle.isValid() ? treeHandle.getProperty (qx::order::laneOrderProperty (laneIdx)).toString() : juce::String();
    fxOrder = qx::order::parse (text, qx::order::fxPrefixLength);
    // Published before the request goes out, so an engine reacting to it finds the new order.
    publishedOrder.write (fxOrder.data(), (int) fxOrder.size());
    requestRebuild (false);
}

void FxData::requestRebuild (bool reload)
{
    if (rebuildHold.absorb (reload))
        return;
    if (reload)
        reloadStates.raise();
    orderChanged.raise();
    if (onRebuildRequest)
        onRebuildRequest();
}

void FxData::holdRebuilds (bool hold)
{
    rebuildHold.set (hold, [this] (bool reload) { requestRebuild (reload); });
}
