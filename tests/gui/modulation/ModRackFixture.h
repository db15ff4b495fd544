#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "../rack/PanelFixture.h"
#include "core/OrderStrings.h"
#include "gui/modulation/ModPanelKit.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/window/Plugin_MainPanel.h"

// The modulation section over the real, prepared processor, for the tests of the rack and of
// every modulation panel: at 1226 x 200 (its size at the editor's base size) on its own, or
// inside an open editor. Units are added through the rack or restored from the state, the
// message loop is pumped until the rack's delayed work is done and undo steps are counted.
namespace qxtest
{
class ModRackFixture
{
public:
    explicit ModRackFixture (bool insideEditor = false, const std::function<void (AudioPluginAudioProcessor&)>& before = {})
        : scope (0.02)
    {
        if (insideEditor)
        {
            editorFixture = std::make_unique<EditorFixture> (0.02, 0.6f, before);
            section = &editorFixture->waitForMainPanel().modMainPanel;
        }
        else
        {
            ownProcessor = std::make_unique<AudioPluginAudioProcessor>();
            ownProcessor->prepareToPlay (48000.0, 512);
            if (before)
                before (*ownProcessor);
            auto& p = *ownProcessor;
            ownSection = std::make_unique<Mod_MainPanel> (p.masterTree, p.undoManager, p.masterData);
            ownSection->setBounds (0, 0, 1226, 200);
            section = ownSection.get();
        }
        pumpUntil ([this] { return ! rack().addComps.empty(); }); // the rack's first recall
        settle();
        um().clearUndoHistory();
        um().beginNewTransaction();
    }

    ~ModRackFixture()
    {
        ownSection.reset();
        editorFixture.reset();
        if (ownProcessor != nullptr)
            ownProcessor->releaseResources();
    }

    AudioPluginAudioProcessor& processor() { return ownProcessor != nullptr ? *ownProcessor : *editorFixture->processor; }
    juce::ValueTree& tree() { return processor().masterTree; }
    juce::UndoManager& um() { return processor().undoManager; }
    MasterData& data() { return processor().masterData; }
    Mod_MainPanel& mainPanel() { return *section; }
    Mod_CenterContent& rack() { return section->content; }
    AudioPluginAudioProcessorEditor* editor() { return editorFixture != nullptr ? editorFixture->editor : nullptr; }

    juce::String order() { return tree()[qx::order::modOrderProperty()].toString(); }
    juce::ValueTree unit (int unitId) { return tree().getChildWithName ("M" + juce::String (unitId)); }
    Mod_UnitPanelBase* panel (int unitId) { return rack().findPanel (unitId); }
    std::vector<int> entryIds() { return rack().entryIds; }

    /** Adds a unit as the add slot's menu does and waits for the saved order; the new panel. */
    Mod_UnitPanelBase* add (int type, int position = -1)
    {
        const auto before = entryIds();
        rack().addModule ((ModId) type, position < 0 ? (int) before.size() : position, false);
        Mod_UnitPanelBase* added = nullptr;
        for (size_t i = 0; i < rack().entryIds.size(); ++i)
            if (std::find (before.begin(), before.end(), rack().entryIds[i]) == before.end())
                added = rack().modPanels[i].get();
        waitForSave();
        return added;
    }

    /** Puts a unit into the state as a host state would and lets the rack recall it. */
    Mod_UnitPanelBase* restore (int unitId, std::initializer_list<std::pair<const char*, juce::var>> props = {}, bool withChild = true)
    {
        if (withChild)
        {
            juce::ValueTree child ("M" + juce::String (unitId));
            for (const auto& [name, value] : props)
                child.setProperty (name, value, nullptr);
            tree().appendChild (child, nullptr);
        }
        auto ids = qx::order::parse (order(), qx::order::modPrefixLength);
        ids.push_back (unitId);
        tree().setProperty (qx::order::modOrderProperty(), qx::order::writeMod (ids), nullptr);
        rack().recallModuleState (false);
        return panel (unitId);
    }

    void restoreOrder (const juce::String& text)
    {
        tree().setProperty (qx::order::modOrderProperty(), text, nullptr);
        rack().recallModuleState (false);
    }

    void waitForSave() { pumpUntil ([this] { return ! rack().isTimerRunning (Mod_CenterContent::saveTimerId); }, 1000); }

    int undoSteps() { return um().getUndoDescriptions().size(); }

    /** Undo or redo one step and bring the rack in line, as the editor does. */
    void undo()
    {
        um().undo();
        refresh();
    }

    void redo()
    {
        um().redo();
        refresh();
    }

    void refresh()
    {
        rack().recallModuleState (false);
        for (auto& p : rack().modPanels)
            if (p != nullptr)
                p->undoRedoTrigged();
    }

    static void settle (int ms = 30) { pump (ms); }

private:
    qx::delayed::ScopedTimeScale scope;
    std::unique_ptr<EditorFixture> editorFixture;
    std::unique_ptr<AudioPluginAudioProcessor> ownProcessor;
    std::unique_ptr<Mod_MainPanel> ownSection;
    Mod_MainPanel* section = nullptr;
};
} // namespace qxtest
