#pragma once

#include <memory>

#include "core/PluginProcessor.h"
#include "engine/FxTypes.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/QxDelayedCall.h"

namespace qxbench
{
/** One unit of a type in a prepared processor, and its panel built by the factory, bound and
    laid out at the rack's height, as the rack does. */
struct PanelUnit
{
    explicit PanelUnit (int t) : type (t)
    {
        processor.prepareToPlay (48000.0, 512);
        unit = juce::ValueTree ("F" + juce::String (id()));
        processor.masterTree.appendChild (unit, nullptr);
    }

    ~PanelUnit() { processor.releaseResources(); }

    int id() const { return type * 1000 + 100; }

    std::unique_ptr<FX_UnitPanelBase> build()
    {
        const auto* row = qx::fxpanels::rowOf (type);
        // A Scope gets the queue its engine fills, as inside an editor; other types none.
        auto* queue = type == qx::fx::Scope ? &processor.masterData.scopeQueues[(size_t) qx::fx::scopeQueueIndex (id())] : nullptr;
        auto panel = qx::fxpanels::makerOf (*row) (*row, id(), unit, processor.undoManager, processor.masterData, queue);
        panel->fillMissingSettings();
        panel->setAttaches (panel->unitTree);
        panel->setBounds (0, 0, panel->getPnlW(), 202);
        return panel;
    }

    const int type;
    qx::delayed::ScopedTimeScale noDelayedCalls { 1000.0 }; // nothing scheduled runs during a measurement
    AudioPluginAudioProcessor processor;
    juce::ValueTree unit;
};
} // namespace qxbench
