#include <gtest/gtest.h>

#include "ModRackFixture.h"
#include "gui/modulation/MacroPanel.h"
#include "gui/rack/FX_PlaceholderPnl.h"
#include "gui/rack/FxPanelTable.h"

namespace
{
using qxtest::ModRackFixture;

/** The macro panel alone over a prepared processor, at its size in the routing strip. */
struct MacroFixture
{
    explicit MacroFixture (const std::function<void (juce::ValueTree&)>& prepareState = {})
    {
        processor.prepareToPlay (48000.0, 512);
        if (prepareState)
            prepareState (processor.masterTree);
        processor.undoManager.clearUndoHistory();
        panel = std::make_unique<MacroPanel> (processor.apvts, processor.masterTree, processor.masterData, processor.undoManager);
        panel->setBounds (0, 0, 728, 64);
    }
    ~MacroFixture()
    {
        panel.reset();
        processor.releaseResources();
    }

    int undoSteps() { return processor.undoManager.getUndoDescriptions().size(); }

    AudioPluginAudioProcessor processor;
    std::unique_ptr<MacroPanel> panel;
};

/** An effect panel that reports macro 6 as assigned, for the lanes' part of the check. */
class MacroSixPanel : public FX_PlaceholderPnl
{
public:
    using FX_PlaceholderPnl::FX_PlaceholderPnl;
    void checkMacroAssignState (std::array<int, 8>& used) override { used[5] = 1; }

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int id, juce::ValueTree tree, juce::UndoManager& um,
                                                   MasterData& md, AudioBufferQueue<float>* queue)
    {
        return std::make_unique<MacroSixPanel> (row, id, tree, um, md, queue);
    }
};

juce::uint32 headerPixel (MacroUnit& unit)
{
    const auto image = unit.createComponentSnapshot (unit.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (1, 8).getARGB(); // left of the name label, inside the header band
}
} // namespace

// Names: a missing "D_c" shows and stores "Macro 3" without undo; a text shows as it stands; a
// number shows as its text and stays a number.
TEST (MacroPanel, NamesFromTheState)
{
    MacroFixture f ([] (juce::ValueTree& tree) {
        for (auto name : { "D_a", "D_b", "D_c" })
            tree.removeProperty (name, nullptr);
        tree.setProperty ("D_a", "Lead", nullptr);
        tree.setProperty ("D_b", 42, nullptr);
    });
    auto& tree = f.processor.masterTree;
    EXPECT_EQ (f.panel->units[2]->nameLabel.getText(), "Macro 3");
    EXPECT_EQ (tree["D_c"].toString(), "Macro 3");
    EXPECT_EQ (f.panel->units[0]->nameLabel.getText(), "Lead");
    EXPECT_EQ (f.panel->units[1]->nameLabel.getText(), "42");
    EXPECT_TRUE (tree["D_b"].isInt());
    EXPECT_EQ (f.undoSteps(), 0);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ (f.panel->units[(size_t) k]->dragHandle.description, "MA" + juce::String (20100 + k));
        EXPECT_EQ (MacroUnit::parameterId (20100 + k), juce::String ("A_") + (char) ('a' + k));
    }
    EXPECT_EQ (MacroUnit::defaultName (20107), "Macro 8");
}

// Renaming is one undo step; undo brings the old name back into the label.
TEST (MacroPanel, RenameAndUndo)
{
    MacroFixture f;
    auto& label = f.panel->units[0]->nameLabel;
    const auto old = label.getText();
    label.setText ("Bass", juce::sendNotificationSync);
    EXPECT_EQ (f.processor.masterTree["D_a"].toString(), "Bass");
    EXPECT_EQ (f.undoSteps(), 1);
    f.processor.undoManager.undo();
    EXPECT_EQ (f.processor.masterTree["D_a"].toString(), old);
    EXPECT_EQ (label.getText(), old);
    f.processor.undoManager.redo();
    EXPECT_EQ (label.getText(), "Bass");
}

// Layout: eight columns of trunc(w / 8); units 91 x 64 in the strip's 728 x 64 area; a panel
// narrower than 8 px gives columns of 0.
TEST (MacroPanel, Layout)
{
    MacroFixture f;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (f.panel->units[(size_t) k]->getBounds(), juce::Rectangle<int> (91 * k, 0, 91, 64)) << k;
    auto& u = *f.panel->units[0];
    EXPECT_EQ (u.nameLabel.getBounds(), juce::Rectangle<int> (2, 2, 87, 14));
    EXPECT_EQ (u.knob.getBounds(), juce::Rectangle<int> (3, 23, 54, 45));
    EXPECT_EQ (u.dragHandle.getBounds(), juce::Rectangle<int> (63, 22, 21, 38));
    f.panel->setSize (7, 64);
    for (auto& unit : f.panel->units)
        EXPECT_EQ (unit->getWidth(), 0);
}

// Active and inactive: the knob enabled or not, the header ff8a4716 or ff51290c.
TEST (MacroPanel, ActiveStateColours)
{
    MacroFixture f;
    auto& u = *f.panel->units[3];
    EXPECT_FALSE (u.isActive());
    EXPECT_FALSE (u.knob.isEnabled());
    EXPECT_EQ (headerPixel (u), 0xff51290cu);
    u.setActiveState (true);
    EXPECT_TRUE (u.knob.isEnabled());
    EXPECT_EQ (headerPixel (u), 0xff8a4716u);
    EXPECT_EQ (u.nameLabel.findColour (juce::Label::textColourId).getARGB(), 0xffddddddu);
    u.setActiveState (false);
    EXPECT_EQ (u.nameLabel.findColour (juce::Label::textColourId).getARGB(), 0xff828282u);

    // Outside an editor nothing is assigned.
    u.setActiveState (true);
    f.panel->checkActiveMacro();
    EXPECT_FALSE (u.isActive());
}

// The knob drives "A_a", and the processor turns it into source 20100.
TEST (MacroPanel, KnobDrivesTheSource)
{
    MacroFixture f;
    auto& knob = f.panel->units[0]->knob;
    knob.setValue (0.7, juce::sendNotificationSync);
    EXPECT_NEAR (f.processor.apvts.getRawParameterValue ("A_a")->load(), 0.7f, 1e-6f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    f.processor.processBlock (buffer, midi);
    EXPECT_NEAR (f.processor.masterData.modVals.get (20100), 0.7f, 1e-6f);

    // And the other way: a host change moves the knob.
    f.processor.apvts.getParameter ("A_b")->setValueNotifyingHost (0.25f);
    qxtest::pump (30);
    EXPECT_NEAR (f.panel->units[1]->knob.getValue(), 0.25, 1e-6);
}

// Inside the editor: a slot of a modulation panel holding a macro marks it (depth 0 counts), an
// effect lane's panel is asked too, and clearing the last slot dims the macro at the next check.
TEST (MacroPanel, CheckOverRackAndLanes)
{
    qx::fxpanels::ScopedMaker lanePanels (qx::fx::Clip, MacroSixPanel::make);
    ModRackFixture f (true);
    auto& macros = f.editor()->getMainPanel()->routingPanel.macros;
    auto* lfo = f.add (10);
    ASSERT_NE (lfo, nullptr);
    auto unit = f.unit (10100);
    unit.setProperty ("f1", 20102, nullptr);
    unit.setProperty ("f2", 0.0, nullptr);
    auto& lane = f.editor()->getMainPanel()->fxMainPanel.bandMainPanels[1].content;
    lane.addModule (qx::fx::Clip, 0, false);
    f.settle (60);

    macros.checkActiveMacro();
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (macros.units[(size_t) k]->isActive(), k == 2 || k == 5) << k;

    // The panel's own timer dims a macro whose last slot was cleared.
    unit.setProperty ("f1", 0, nullptr);
    EXPECT_TRUE (macros.isTimerRunning());
    EXPECT_LE (macros.getTimerInterval(), 500);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return ! macros.units[2]->isActive(); }, 2000));
    EXPECT_FALSE (macros.units[2]->knob.isEnabled());
    EXPECT_TRUE (macros.units[5]->isActive());
}
