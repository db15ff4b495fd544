#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gui/modulation/ModPanelTable.h"
#include "gui/modulation/Mod_UnitPanelBase.h"
#include "gui/rack/PanelCallLog.h"

// A modulation-unit panel for the tests of the editor around the rack: built in place of a
// type's panel (also for types whose panel class is not built yet), it records what the editor
// asks of it ("TestModPanel::presetChanged 19100", "... undoRedoTrigged ...", "... command
// 1000 ...") in the stand-in call log, with the number of add slots the rack had then.
namespace qxtest
{
class RecordingModPanel : public Mod_UnitPanelBase
{
public:
    using Mod_UnitPanelBase::Mod_UnitPanelBase;

    void resized() override { resizedGlobalItems(); }
    void presetChanged() override
    {
        qx::calllog::record ("TestModPanel::presetChanged " + juce::String (unitId));
        Mod_UnitPanelBase::presetChanged();
    }
    void undoRedoTrigged() override { qx::calllog::record ("TestModPanel::undoRedoTrigged " + juce::String (unitId)); }
    void handleCommandMessage (int commandId) override
    {
        if (commandId == 1000)
            qx::calllog::record ("TestModPanel::command 1000 " + juce::String (unitId));
        else
            Mod_UnitPanelBase::handleCommandMessage (commandId);
    }

    static std::unique_ptr<Mod_UnitPanelBase> make (const ModPanelRow& row, int id, juce::ValueTree tree, juce::UndoManager& um,
                                                    MasterData& md)
    {
        return std::make_unique<RecordingModPanel> (id, row.title, tree, um, md);
    }
};

/** Builds recording panels for the given types while it lives. */
class ScopedRecordingPanels
{
public:
    ScopedRecordingPanels (std::initializer_list<int> types)
    {
        for (int t : types)
            makers.push_back (std::make_unique<qx::modpanels::ScopedMaker> (t, RecordingModPanel::make));
    }

private:
    std::vector<std::unique_ptr<qx::modpanels::ScopedMaker>> makers;
};
} // namespace qxtest
