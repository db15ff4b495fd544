#include "FX_CenterContent.h"

#include <algorithm>

#include "StandInCalls.h"
#include "core/OrderStrings.h"

FX_CenterContent::FX_CenterContent (int l, juce::Component& o, juce::AudioProcessorValueTreeState&, juce::ValueTree& tree,
                                    juce::UndoManager& um, MasterData& md)
    : lane (l), owner (o), stateTree (tree), undoManager (um), masterData (md)
{
    rebuildFromOrder();
}

FX_CenterContent::~FX_CenterContent() = default;

void FX_CenterContent::addModule (qx::fx::FxId type, int position, bool flag)
{
    qx::standin::record ("FX_CenterContent::addModule " + juce::String (lane) + " " + juce::String ((int) type) + " "
                         + juce::String (position) + " " + juce::String ((int) flag));
}

void FX_CenterContent::recallModuleState()
{
    qx::standin::record ("FX_CenterContent::recallModuleState " + juce::String (lane));
    rebuildFromOrder();
}

void FX_CenterContent::rebuildFromOrder()
{
    const auto text = stateTree.getProperty (qx::order::laneOrderProperty (juce::jlimit (0, 2, lane))).toString();
    const auto ids = qx::order::parse (text, qx::order::fxPrefixLength);

    std::vector<std::unique_ptr<FX_UnitPanelBase>> kept;
    for (int id : ids)
    {
        if (! qx::fx::isValidType (qx::fx::typeOf (id)))
            continue;
        auto existing = std::find_if (unitPanels.begin(), unitPanels.end(), [id] (auto& p) { return p != nullptr && p->unitId == id; });
        if (existing != unitPanels.end())
        {
            kept.push_back (std::move (*existing));
            continue;
        }
        if (std::any_of (kept.begin(), kept.end(), [id] (auto& p) { return p->unitId == id; }))
            continue; // an id listed twice gets one panel
        auto unitTree = stateTree.getChildWithName ("F" + juce::String (id));
        kept.push_back (std::make_unique<FX_UnitPanelBase> (id, "FX " + juce::String (id), unitTree, undoManager, masterData));
    }
    unitPanels = std::move (kept);
    for (auto& p : unitPanels)
        addAndMakeVisible (*p);
    resized();
}

void FX_CenterContent::resized()
{
    int x = unitGap;
    for (auto& p : unitPanels)
    {
        p->setBounds (x, 0, p->getPnlW(), getHeight());
        x += p->getPnlW() + unitGap;
    }
}
