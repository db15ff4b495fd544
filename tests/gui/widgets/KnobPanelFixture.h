#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "WidgetTestSupport.h"
#include "core/OrderStrings.h"
#include "gui/EditorTestSupport.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/rack/PanelFixture.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/widgets/DdItem.h"
#include "gui/widgets/MBtnPanel.h"
#include "gui/widgets/MKnobPanel.h"

// The editor with a test unit panel in it: an effect-unit panel of a utility unit in lane 0,
// holding a knob panel (the utility's gain "b") and a button panel (property "t"), both bound to
// the unit's child of the real processor's tree; and a source panel with a drag handle. The
// modulation rack holds enough sources to be wider than its view.
namespace qxtest
{
constexpr int utilityId = 48100;
constexpr int gainKey = utilityId * 100;    // the utility's first modulatable parameter
constexpr int triggerKey = utilityId * 100 + 9; // a key nothing else writes

/** The ids of the modulation rack the fixture starts with. */
inline const std::vector<int>& rackIds()
{
    // Sources of several kinds; the LFOs (with panels) make the rack wider than its view.
    static const std::vector<int> ids { 10100, 11100, 13100, 15100, 17100, 18100, 19100, 10101, 10102, 13101,
                                        10103, 10104, 10105, 10106, 10107, 10108, 10109, 10110 };
    return ids;
}

inline void addChild (juce::ValueTree& root, const juce::String& type, std::initializer_list<std::pair<const char*, juce::var>> props)
{
    juce::ValueTree child (type);
    for (const auto& [name, value] : props)
        child.setProperty (name, value, nullptr);
    root.appendChild (child, nullptr);
}

/** Lane 0 holds the utility, the modulation rack the sources above. */
inline void putUnitsIntoState (AudioPluginAudioProcessor& p)
{
    auto& tree = p.masterTree;
    addChild (tree, "F" + juce::String (utilityId), { { "a", 1 } });
    tree.setProperty (qx::order::laneOrderProperty (0), qx::order::writeFx ({ utilityId }), nullptr);
    for (int id : rackIds())
        addChild (tree, "M" + juce::String (id), { { "a", 1 } });
    tree.setProperty (qx::order::modOrderProperty(), qx::order::writeMod (rackIds()), nullptr);
}

/** A stand-in effect-unit panel with the two controls under test. */
class TestUnitPanel : public FX_UnitPanelBase
{
public:
    TestUnitPanel (juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
        : FX_UnitPanelBase (utilityId, "Utility", tree, um, md), knobPanel (md, um, "Gain", 0), btnPanel (md, um, "Trig", 0)
    {
        addAndMakeVisible (knobPanel);
        addAndMakeVisible (btnPanel);
        knobPanel.setAttaches (unitTree, um, "b", 0.5f, juce::NormalisableRange<double> (0.0, 1.0), false);
        knobPanel.dispKey = gainKey;
        knobPanel.knob.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
        btnPanel.setAttaches (unitTree, um, "t", false, false);
        btnPanel.dispKey = triggerKey;
        setSize (200, 80);
        knobPanel.setBounds (10, 10, 60, 52);
        btnPanel.setBounds (100, 10, 60, 52);
    }

    /** The six slots: the knob's three, then the button's three. */
    AsgmKnob& slot (int i) { return i < 3 ? *knobPanel.asgmKnobs[(size_t) i] : *btnPanel.asgmKnobs[(size_t) (i - 3)]; }

    MKnobPanel knobPanel;
    MBtnPanel btnPanel;
};

/** A source's panel: its drag handle, as a modulation unit panel carries it. */
class TestSourcePanel : public juce::Component
{
public:
    explicit TestSourcePanel (int sourceId) : handle ("MA" + juce::String (sourceId), juce::Colour (0xffb0b0b0), juce::Colour (0xff3c3c3c), false)
    {
        addAndMakeVisible (handle);
        setSize (40, 40);
        handle.setBounds (10, 10, 20, 20);
    }

    DdItem handle;
};

class KnobPanelFixture
{
public:
    explicit KnobPanelFixture (const std::function<void (AudioPluginAudioProcessor&)>& prepare = {})
        : fx (0.02, 0.6f, [&prepare] (AudioPluginAudioProcessor& p) {
              putUnitsIntoState (p);
              if (prepare)
                  prepare (p);
          })
    {
        fx.waitForMainPanel();
        panel = std::make_unique<TestUnitPanel> (unit(), um(), fx.processor->masterData);
        source = std::make_unique<TestSourcePanel> (10100);
        fx.editor->addAndMakeVisible (*panel);
        fx.editor->addAndMakeVisible (*source);
        panel->setTopLeftPosition (40, 300);
        source->setTopLeftPosition (300, 300);
        bound = pumpUntil ([this] {
            for (int i = 0; i < 6; ++i)
                if (! panel->slot (i).bound)
                    return false;
            return panel->knobPanel.bound && panel->btnPanel.bound;
        });
        // Past the editor's own start-up: its history clearing and the panels' first display.
        pump (50);
        um().clearUndoHistory();
    }

    ~KnobPanelFixture()
    {
        if (fx.editor != nullptr)
        {
            fx.editor->removeChildComponent (panel.get());
            fx.editor->removeChildComponent (source.get());
        }
        panel.reset();
        source.reset();
    }

    AudioPluginAudioProcessorEditor& editor() { return *fx.editor; }
    juce::ValueTree unit() { return fx.processor->masterTree.getChildWithName ("F" + juce::String (utilityId)); }
    juce::UndoManager& um() { return fx.processor->undoManager; }
    MasterData& data() { return fx.processor->masterData; }
    int undoSteps() { return um().getUndoDescriptions().size(); }
    AsgmKnob& slot (int i) { return panel->slot (i); }

    /** The whole state tree as text, to compare before and after. */
    juce::String treeText() { return fx.processor->masterTree.toXmlString(); }

    /** Lets the asynchronous Value listeners and posted commands run. */
    static void settle() { pump (30); }

    /** Toggles the rack-list signal, as the processor does after the rack's list changed. */
    void signalRackList()
    {
        editor().rackListValue = 1 - editor().rackListValue.toString().getIntValue();
        settle();
    }

    // The lane's utility is only a carrier for the test panel's properties: it gets the plain
    // panel, so that its own panel's controls (bound to the same slots) stay out of the counts.
    qx::fxpanels::ScopedMaker plainUtility { utilityId / 1000, qxtest::standInPanel };
    EditorFixture fx;
    std::unique_ptr<TestUnitPanel> panel;
    std::unique_ptr<TestSourcePanel> source;
    bool bound = false;
};

/** A drop of a description onto a target, as the framework delivers it. */
inline void dropOnto (AsgmKnob& target, const juce::String& description)
{
    const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { 2, 2 });
    if (target.isInterestedInDragSource (details))
    {
        target.itemDragEnter (details);
        target.itemDropped (details);
    }
}
} // namespace qxtest
