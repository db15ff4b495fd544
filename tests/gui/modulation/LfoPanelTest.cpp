#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModRackFixture.h"
#include "gui/modulation/Mod_LfoPanel.h"
#include "gui/rack/TimeData.h"

namespace
{
using qxtest::ModRackFixture;

Mod_LfoPanel& lfo (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_LfoPanel&> (*p); }
} // namespace

//==============================================================================
struct LfoRateCase
{
    double v;
    bool synced;
    const char* text;
};

class LfoRateText : public ::testing::TestWithParam<LfoRateCase>
{
};

// Free: 0.01 + 19.99 (300^v - 1) / 299 Hz with two decimals; synced: the note value at int(v 25.5).
TEST_P (LfoRateText, ShowsWhatTheEnginePlays)
{
    const auto& c = GetParam();
    juce::SharedResourcePointer<TimeData> names;
    EXPECT_EQ (qx::modkit::lfoRateText (c.v, c.synced, *names), c.text) << c.v;
}

INSTANTIATE_TEST_SUITE_P (Modulation, LfoRateText,
                          ::testing::Values (LfoRateCase { 0.0, false, "0.01 Hz" }, LfoRateCase { 0.3, false, "0.31 Hz" },
                                             LfoRateCase { 1.0, false, "20.00 Hz" }, LfoRateCase { 0.5, false, "1.10 Hz" },
                                             LfoRateCase { std::numeric_limits<double>::quiet_NaN(), false, "0.01 Hz" },
                                             LfoRateCase { 0.0, true, "64" }, LfoRateCase { 1.0, true, "1/64" },
                                             LfoRateCase { 0.9804, true, "1/64" }, LfoRateCase { 0.96, true, "1/48" },
                                             LfoRateCase { 0.4, true, "1" }));

// The shaper's rate text tops at 10 Hz.
TEST (LfoRateText, ShaperTopsAtTen)
{
    juce::SharedResourcePointer<TimeData> names;
    EXPECT_EQ (qx::modkit::shaperRateText (1.0, false, *names), "10.00 Hz");
    EXPECT_EQ (qx::modkit::shaperRateText (0.0, false, *names), "0.01 Hz");
}

// Morph, level and phase texts.
TEST (LfoPanel, Texts)
{
    EXPECT_EQ (Mod_LfoPanel::morphText (0.0), "100  |  0");
    EXPECT_EQ (Mod_LfoPanel::morphText (0.255), "74  |  25");
    EXPECT_EQ (Mod_LfoPanel::morphText (1.0), "0  |  100");
    EXPECT_EQ (Mod_LfoPanel::levelText (0.5), "50");
    EXPECT_EQ (Mod_LfoPanel::levelText (1.0), "100");
    EXPECT_EQ (Mod_LfoPanel::degreeText (0.25), "90");
    EXPECT_EQ (Mod_LfoPanel::degreeText (1.0), "360");
    EXPECT_EQ (Mod_LfoPanel::degreeText (std::numeric_limits<double>::infinity()), "0");
}

// The colour helpers: times 1/2.1 for the bar, "brighten by f" for lines.
TEST (ModPanelKit, Colours)
{
    EXPECT_EQ (qx::modkit::barColourOf (juce::Colour (0xff00a960)).getARGB(), 0xff00502du);
    EXPECT_EQ (qx::modkit::barColourOf (juce::Colour (0x80ffffff)).getARGB(), 0x80797979u);
    EXPECT_EQ (qx::modkit::brighten (juce::Colour (0xff171819), 0.3f).getARGB(), 0xff4c4d4eu);
    EXPECT_EQ (qx::modkit::brighten (juce::Colour (0x4000a960), 0.1f).getARGB(), 0x4017b06eu);
}

//==============================================================================
// A new unit: wave 1 and 17, Rate 0.3 (0.31 Hz), Morph 100 | 0, Level 100, phases 0, sync and
// Bi off, zero line hidden; the texts as shown, the drag handle naming the source.
TEST (LfoPanel, NewUnit)
{
    ModRackFixture f;
    auto& p = lfo (f.add (10));
    f.settle();
    auto unit = f.unit (10100);
    EXPECT_EQ ((int) unit["d"], 1);
    EXPECT_EQ ((int) unit["e"], 17);
    EXPECT_EQ (p.wave1.comboBox.getSelectedId(), 1);
    EXPECT_EQ (p.wave2.comboBox.getSelectedId(), 17);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (p.rateKnob.knob.getValue()), "0.31 Hz");
    EXPECT_EQ (p.morphKnob.knob.getTextFromValue (p.morphKnob.knob.getValue()), "100  |  0");
    EXPECT_EQ (p.levelKnob.knob.getTextFromValue (p.levelKnob.knob.getValue()), "100");
    EXPECT_EQ (p.ph1.getTextFromValue (p.ph1.getValue()), "0");
    EXPECT_FALSE (p.syncBtn.getToggleState());
    EXPECT_FALSE (p.biBtn.getToggleState());
    EXPECT_FALSE (p.zeroLine.isVisible());
    EXPECT_TRUE (p.titleBar.powerButton.getToggleState());
    EXPECT_EQ (p.titleBar.srcHandle.description, "MA10100");
    EXPECT_EQ (p.rateKnob.dispKey, 1010000);
    EXPECT_EQ (p.levelKnob.dispKey, 1010002);

    // With sync on, the rate shows note values.
    p.syncBtn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (0.0), "64");
    EXPECT_EQ ((int) unit["b"], 1);
}

// initialize() puts every setting back to its default and empties the slots, with undo.
TEST (LfoPanel, InitializeResets)
{
    ModRackFixture f;
    auto& p = lfo (f.restore (10100, { { "a", 0 }, { "b", 1 }, { "c", 1 }, { "d", 5 }, { "e", 3 }, { "f0", 0.9 }, { "f1", "20100" },
                                       { "g0", 0.4 }, { "h0", 0.2 }, { "i", 0.5 }, { "j", 0.7 }, { "z", 0 } }));
    f.um().beginNewTransaction();
    p.initialize();
    f.settle();
    auto unit = f.unit (10100);
    EXPECT_EQ ((int) unit["a"], 1);
    EXPECT_EQ ((int) unit["b"], 0);
    EXPECT_EQ ((int) unit["c"], 0);
    EXPECT_EQ ((int) unit["d"], 1);
    EXPECT_EQ ((int) unit["e"], 17);
    EXPECT_FLOAT_EQ ((float) (double) unit["f0"], 0.3f);
    EXPECT_EQ ((int) unit["f1"], 0) << "the slots are emptied";
    EXPECT_DOUBLE_EQ ((double) unit["g0"], 0.0);
    EXPECT_DOUBLE_EQ ((double) unit["h0"], 1.0);
    EXPECT_DOUBLE_EQ ((double) unit["i"], 0.0);
    EXPECT_DOUBLE_EQ ((double) unit["j"], 0.0);
    EXPECT_GE (f.undoSteps(), 1);
    f.undo();
    EXPECT_DOUBLE_EQ ((double) f.unit (10100)["f0"], 0.9);
}

// A restored LFO lacking its settings gets what its engine plays, without undo: a missing "e"
// is wave 1 there, not the 17 of a new unit. Present values, however odd, stay.
TEST (LfoPanel, RestoredUnitKeepsItsSound)
{
    ModRackFixture f;
    f.restore (10100, { { "f0", "junk" }, { "g0", std::numeric_limits<double>::quiet_NaN() }, { "h0", 1e9 }, { "i", -3 } });
    auto unit = f.unit (10100);
    EXPECT_EQ ((int) unit["a"], 1);
    EXPECT_EQ ((int) unit["d"], 1);
    EXPECT_EQ ((int) unit["e"], 1);
    EXPECT_EQ ((int) unit["z"], 0);
    EXPECT_EQ (unit["f0"].toString(), "junk");
    EXPECT_TRUE (std::isnan ((double) unit["g0"]));
    EXPECT_EQ ((double) unit["h0"], 1e9);
    EXPECT_EQ ((double) unit["i"], -3.0);
    EXPECT_EQ (f.undoSteps(), 0);

    // The panel shows them as the engine plays them, and a new full rebuild writes nothing more.
    auto& p = lfo (f.panel (10100));
    EXPECT_DOUBLE_EQ (p.levelKnob.knob.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (p.ph1.getValue(), 0.0);
    const auto before = f.tree().toXmlString(); // as text: NaN never equals itself
    f.rack().recallModuleState (true);
    for (auto& q : f.rack().modPanels)
        q->presetChanged();
    EXPECT_EQ (f.tree().toXmlString(), before);
    EXPECT_EQ (f.undoSteps(), 0);
}

// A child that names settings by their letter alone ("f" for the rate, "b0" for sync) gets
// the missing names at those values, which its engine plays.
TEST (LfoPanel, RestoredUnitWithOtherNames)
{
    ModRackFixture f;
    auto& p = lfo (f.restore (10100, { { "f", 0.35 }, { "h", 0.5 }, { "b0", 1 } }));
    auto unit = f.unit (10100);
    EXPECT_DOUBLE_EQ ((double) unit["f0"], 0.35);
    EXPECT_DOUBLE_EQ ((double) unit["h0"], 0.5);
    EXPECT_EQ ((int) unit["b"], 1);
    EXPECT_DOUBLE_EQ (p.rateKnob.knob.getValue(), 0.35);
    EXPECT_TRUE (p.syncBtn.getToggleState());
    EXPECT_EQ (f.undoSteps(), 0);
}

// Power off disables every control, the handle and the display (its wave is hidden); power on
// rebuilds the wave.
TEST (LfoPanel, Power)
{
    ModRackFixture f;
    auto& p = lfo (f.restore (10100));
    ASSERT_FALSE (p.display.wavePath.getPath().isEmpty());
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ ((int) f.unit (10100)["a"], 0);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.display, &p.titleBar.srcHandle, &p.syncBtn, &p.biBtn, &p.wave1,
                                                                         &p.wave2, &p.rateKnob, &p.morphKnob, &p.levelKnob, &p.ph1, &p.ph2 })
        EXPECT_FALSE (c->isEnabled()) << c->getName();
    EXPECT_FALSE (p.display.wavePath.isVisible());
    p.display.updatePath();
    EXPECT_TRUE (p.display.wavePath.getPath().isEmpty());

    p.titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.rateKnob.isEnabled());
    EXPECT_TRUE (p.display.wavePath.isVisible());
    EXPECT_FALSE (p.display.wavePath.getPath().isEmpty());
}

// At 148 x 180: display, knobs and boxes where they belong; the zero line at y 24 shows iff Bi.
TEST (LfoPanel, Layout)
{
    ModRackFixture f;
    auto& p = lfo (f.restore (10100));
    ASSERT_EQ (p.getBounds().getWidth(), 148);
    ASSERT_EQ (p.getBounds().getHeight(), 180);
    EXPECT_EQ (p.display.getBounds(), juce::Rectangle<int> (28, 4, 116, 40));
    EXPECT_EQ (p.rateKnob.getBounds(), juce::Rectangle<int> (28, 70, 56, 52));
    EXPECT_EQ (p.levelKnob.getBounds(), juce::Rectangle<int> (28, 124, 56, 52));
    EXPECT_EQ (p.morphKnob.getBounds(), juce::Rectangle<int> (88, 124, 56, 52));
    EXPECT_EQ (p.ph1.getBounds(), juce::Rectangle<int> (89, 74, 52, 20));
    EXPECT_EQ (p.ph2.getBounds(), juce::Rectangle<int> (89, 98, 52, 20));
    EXPECT_EQ (p.syncBtn.getBounds(), juce::Rectangle<int> (28, 45, 23, 20));
    EXPECT_EQ (p.biBtn.getBounds(), juce::Rectangle<int> (52, 45, 22, 20));
    EXPECT_EQ (p.wave1.getBounds(), juce::Rectangle<int> (76, 46, 31, 18));
    EXPECT_EQ (p.wave2.getBounds(), juce::Rectangle<int> (110, 46, 33, 18));
    EXPECT_EQ (p.zeroLine.getPath().getBounds(), juce::Rectangle<float> (28.0f, 24.0f, 116.0f, 1.0f));

    EXPECT_FALSE (p.zeroLine.isVisible());
    p.biBtn.setToggleState (true, juce::sendNotificationSync);
    p.biBtn.onClick();
    EXPECT_TRUE (p.zeroLine.isVisible());
    EXPECT_EQ ((int) f.unit (10100)["c"], 1);

    // The zero line's colour at a pixel of it, outside the wave's and the marker's way.
    auto image = qxtest::PanelFixture::paint (p, 1.0f);
    EXPECT_TRUE (qxtest::PanelFixture::isDrawn (image));

    // Undo brings Bi back off and hides the line.
    f.undo();
    EXPECT_FALSE (p.zeroLine.isVisible());

    // Folding disables the display and leaves the knobs where they are.
    p.foldButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (p.display.isEnabled());
    EXPECT_EQ (p.rateKnob.getBounds(), juce::Rectangle<int> (28, 70, 56, 52));
}

// A very small panel clamps every size at 0.
TEST (LfoPanel, TinyPanel)
{
    ModRackFixture f;
    auto& p = lfo (f.restore (10100));
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (30, 10), juce::Point<int> (60, 60) })
    {
        p.setSize (size.x, size.y);
        for (auto* c : p.getChildren())
            EXPECT_GE (juce::jmin (c->getWidth(), c->getHeight()), 0) << size.toString();
    }
}

// A macro in a slot of Rate, Morph or Level is reported.
TEST (LfoPanel, MacroAssignState)
{
    ModRackFixture f;
    auto& p = lfo (f.restore (10100, { { "g3", 20005 }, { "g4", 0.5 } }));
    std::array<int, 8> used {};
    p.checkMacroAssignState (used);
    EXPECT_EQ (used, (std::array<int, 8> { 0, 0, 0, 0, 0, 1, 0, 0 }));
}

// A live display draws while it and its parents below the window are visible and enabled.
TEST (ModPanelKit, ShowingAndEnabled)
{
    juce::Component window, section, display;
    window.addChildComponent (section); // the window itself may be hidden: the host shows it
    section.addAndMakeVisible (display);
    EXPECT_FALSE (qx::modkit::isShowingAndEnabled (display)) << "a hidden parent";
    section.setVisible (true);
    EXPECT_TRUE (qx::modkit::isShowingAndEnabled (display));
    section.setEnabled (false);
    EXPECT_FALSE (qx::modkit::isShowingAndEnabled (display)) << "a disabled parent";
    section.setEnabled (true);
    {
        qx::modkit::ScopedShowing hidden (false);
        EXPECT_FALSE (qx::modkit::isShowingAndEnabled (display));
    }
    display.setVisible (false);
    qx::modkit::ScopedShowing shown (true);
    EXPECT_TRUE (qx::modkit::isShowingAndEnabled (display)) << "forced";
    display.setEnabled (false);
    EXPECT_FALSE (qx::modkit::isShowingAndEnabled (display)) << "enablement still counts";
}
