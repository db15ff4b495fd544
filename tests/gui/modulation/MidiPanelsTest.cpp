#include <gtest/gtest.h>

#include <limits>

#include "ModRackFixture.h"
#include "engine/SharedTable.h"
#include "gui/modulation/Mod_MidiCcPanel.h"
#include "gui/modulation/Mod_MidiNotePanel.h"
#include "gui/modulation/Mod_MidiVelPanel.h"

namespace
{
using qxtest::ModRackFixture;
using qxtest::PanelFixture;
} // namespace

// The box texts: range 0 is 1 octave and 9 is 10; the controller runs CC 0 to CC 120 and larger
// stored numbers show the nearest valid text; the root shows the note name.
TEST (MidiPanels, Texts)
{
    juce::SharedResourcePointer<SharedTable> table;
    struct Case
    {
        double v;
        const char* range;
        const char* cc;
    };
    for (const auto& c : { Case { 0.0, "1 oct", "CC 0" }, Case { 2.0, "3 oct", "CC 2" }, Case { 9.0, "10 oct", "CC 9" },
                           Case { 10.0, "10 oct", "CC 10" }, Case { 127.0, "10 oct", "CC 120" }, Case { -5.0, "1 oct", "CC 0" },
                           Case { std::numeric_limits<double>::quiet_NaN(), "3 oct", "CC 0" } })
    {
        EXPECT_EQ (Mod_MidiNotePanel::rangeText (c.v), c.range) << c.v;
        EXPECT_EQ (Mod_MidiCcPanel::ccText (c.v), c.cc) << c.v;
    }
    EXPECT_EQ (Mod_MidiNotePanel::rootText (60.0, *table), table->noteNames[60]);
    EXPECT_EQ (Mod_MidiNotePanel::rootText (127.0, *table), table->noteNames[127]);
    EXPECT_EQ (Mod_MidiNotePanel::rootText (500.0, *table), table->noteNames[127]);
    EXPECT_EQ (Mod_MidiNotePanel::rootText (-1.0, *table), table->noteNames[0]);
}

// Restored from a state (they are not in the add menu): the table's settings, the defaults the
// engines play filled in without undo, the boxes' ranges and texts.
TEST (MidiPanels, RestoredUnits)
{
    ModRackFixture f;
    auto* note = dynamic_cast<Mod_MidiNotePanel*> (f.restore (21100));
    auto* vel = dynamic_cast<Mod_MidiVelPanel*> (f.restore (22100));
    auto* cc = dynamic_cast<Mod_MidiCcPanel*> (f.restore (23100));
    ASSERT_TRUE (note != nullptr && vel != nullptr && cc != nullptr);
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_EQ (note->getTitle(), "MIDI NOTE1");
    EXPECT_EQ (vel->getTitle(), "MIDI VELO1");
    EXPECT_EQ (cc->getTitle(), "MIDI CC1");
    for (auto* p : std::initializer_list<Mod_MidiPanelBase*> { note, vel, cc })
    {
        EXPECT_EQ (p->getPnlW(), 89);
        EXPECT_EQ (p->getWidth(), 89);
        EXPECT_EQ (p->titleBar.srcHandle.description, "MA" + juce::String (p->unitId));
        EXPECT_EQ (p->monitor.unitId, p->unitId);
    }
    EXPECT_EQ ((int) f.unit (21100)["c"], 60);
    EXPECT_EQ ((int) f.unit (21100)["d"], 2);
    EXPECT_EQ ((int) f.unit (23100)["c"], 0);
    juce::SharedResourcePointer<SharedTable> table;
    EXPECT_EQ (note->rootBox.getTextFromValue (note->rootBox.getValue()), table->noteNames[60]);
    EXPECT_EQ (note->rangeBox.getTextFromValue (note->rangeBox.getValue()), "3 oct");
    EXPECT_EQ (cc->ccBox.getMaximum(), 120.0);
    EXPECT_EQ (cc->ccBox.getTextFromValue (cc->ccBox.getMaximum()), "CC 120");
    EXPECT_EQ (note->rangeBox.getTextFromValue (note->rangeBox.getMaximum()), "10 oct");
    EXPECT_EQ (note->rangeBox.getTextFromValue (note->rangeBox.getMinimum()), "1 oct");
}

// Layout in the rack's 180-px row: rows of 23 px from the bottom, the monitor above them.
TEST (MidiPanels, Layout)
{
    ModRackFixture f;
    auto& note = dynamic_cast<Mod_MidiNotePanel&> (*f.restore (21100));
    auto& vel = dynamic_cast<Mod_MidiVelPanel&> (*f.restore (22100));
    auto& cc = dynamic_cast<Mod_MidiCcPanel&> (*f.restore (23100));
    ASSERT_EQ (note.getHeight(), 180);
    EXPECT_EQ (note.monitor.getBounds(), juce::Rectangle<int> (28, 5, 57, 102));
    EXPECT_EQ (note.rootBox.getBounds(), juce::Rectangle<int> (28, 108, 57, 22));
    EXPECT_EQ (note.rangeBox.getBounds(), juce::Rectangle<int> (28, 131, 57, 22));
    EXPECT_EQ (note.biBtn.getBounds(), juce::Rectangle<int> (28, 154, 57, 22));
    EXPECT_EQ (cc.monitor.getBounds(), juce::Rectangle<int> (28, 5, 57, 125));
    EXPECT_EQ (cc.ccBox.getBounds(), juce::Rectangle<int> (28, 131, 57, 22));
    EXPECT_EQ (cc.biBtn.getBounds(), juce::Rectangle<int> (28, 154, 57, 22));
    EXPECT_EQ (vel.monitor.getBounds(), juce::Rectangle<int> (28, 5, 57, 171));
    EXPECT_FALSE (vel.biBtn.isVisible());

    // A short panel: the rows first, the monitor gets what is left, nothing negative.
    note.setSize (89, 60);
    EXPECT_GE (note.monitor.getHeight(), 0);
    for (auto* c : note.getChildren())
        EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0);
}

// Initialize turns the power on and Bi off but keeps root, range and controller number; power
// off disables the monitor, the boxes and the switch.
TEST (MidiPanels, InitializeAndPower)
{
    ModRackFixture f;
    auto& note = dynamic_cast<Mod_MidiNotePanel&> (*f.restore (21100, { { "a", 0 }, { "b", 1 }, { "c", 48 }, { "d", 5 } }));
    auto& cc = dynamic_cast<Mod_MidiCcPanel&> (*f.restore (23100, { { "b", 1 }, { "c", 74 } }));
    EXPECT_FALSE (note.monitor.isEnabled());
    EXPECT_FALSE (note.rootBox.isEnabled());
    EXPECT_FALSE (note.biBtn.isEnabled());
    EXPECT_TRUE (cc.ccBox.isEnabled());
    f.um().beginNewTransaction();
    note.initialize();
    cc.initialize();
    note.pwrStateChanged();
    EXPECT_EQ ((int) f.unit (21100)["a"], 1);
    EXPECT_EQ ((int) f.unit (21100)["b"], 0);
    EXPECT_EQ ((int) f.unit (21100)["c"], 48);
    EXPECT_EQ ((int) f.unit (21100)["d"], 5);
    EXPECT_EQ ((int) f.unit (23100)["b"], 0);
    EXPECT_EQ ((int) f.unit (23100)["c"], 74);
    EXPECT_TRUE (note.rootBox.isEnabled());
    EXPECT_GE (f.undoSteps(), 1);
    f.undo();
    EXPECT_EQ ((int) f.unit (23100)["b"], 1);
}

// Values of 127 (what the engines accept) show clamped texts and are not rewritten.
TEST (MidiPanels, EngineRangeValuesStay)
{
    ModRackFixture f;
    auto& note = dynamic_cast<Mod_MidiNotePanel&> (*f.restore (21100, { { "c", 127 }, { "d", 10 } }));
    auto& cc = dynamic_cast<Mod_MidiCcPanel&> (*f.restore (23100, { { "c", 127 } }));
    f.settle();
    EXPECT_EQ ((int) f.unit (21100)["c"], 127);
    EXPECT_EQ ((int) f.unit (21100)["d"], 10);
    EXPECT_EQ ((int) f.unit (23100)["c"], 127);
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_EQ (cc.ccBox.getTextFromValue (cc.ccBox.getValue()), "CC 120");
    EXPECT_EQ (note.rangeBox.getTextFromValue (note.rangeBox.getValue()), "10 oct");
    EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (note, 1.0f)));
}

// The factory: both MIDI NOTE and MIDI CC save as ".mmidin".
TEST (MidiPanels, SharedPresetExtension)
{
    ModRackFixture f;
    auto* note = f.restore (21100);
    auto* cc = f.restore (23100);
    auto* vel = f.restore (22100);
    EXPECT_EQ (note->presetExt, ".mmidin");
    EXPECT_EQ (cc->presetExt, ".mmidin");
    EXPECT_EQ (vel->presetExt, ".mmidiv");
}
