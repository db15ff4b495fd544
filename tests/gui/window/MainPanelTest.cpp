#include <gtest/gtest.h>

#include "gui/EditorTestSupport.h"
#include "../modulation/ModTestPanels.h"
#include "gui/lookandfeel/QxLafProps.h"

namespace
{
using qxtest::EditorFixture;
using qxtest::pumpUntil;

// At the base size the six places add up: 32 + 248 + 208 + 320 + 28 = 836.
TEST (Plugin_MainPanel, SectionsAtTheBaseSize)
{
    EditorFixture fx;
    auto& main = fx.waitForMainPanel (true);
    EXPECT_EQ (main.menuPanel.getBounds(), juce::Rectangle<int> (329, 2, 618, 29));
    EXPECT_EQ (main.mstrPwrButton.getBounds(), juce::Rectangle<int> (8, 3, 27, 27));
    EXPECT_EQ (main.routingPanel.getBounds(), juce::Rectangle<int> (6, 32, 1264, 240));
    EXPECT_EQ (main.modMainPanel.getBounds(), juce::Rectangle<int> (44, 280, 1226, 200));
    EXPECT_EQ (main.fxMainPanel.getBounds(), juce::Rectangle<int> (6, 488, 1264, 320));
    EXPECT_EQ (main.tooltipPanel.getBounds(), juce::Rectangle<int> (1, 811, 1274, 21));
}

// Product lettering, version text and maker lettering form one path in theme colour 0, each
// inside its box of the top bar.
TEST (Plugin_MainPanel, LetteringsAndVersionInTheTopBar)
{
    EditorFixture fx;
    auto& main = fx.waitForMainPanel();
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    EXPECT_EQ (main.titlePath.getFill().colour, theme->colours[0]);
    EXPECT_EQ (main.getIndexOfChildComponent (&main.titlePath), 0);
    EXPECT_EQ (Plugin_MainPanel::versionText(), "v1.0.2");

    const auto bounds = main.titlePath.getPath().getBounds();
    const juce::Rectangle<float> product (44.0f, 2.0f, 91.0f, 15.95f), text (44.0f, 17.95f, 201.0f, 13.05f),
        maker (1198.0f, 10.0f, 69.0f, 21.0f);
    EXPECT_TRUE (product.getUnion (text).getUnion (maker).expanded (0.01f).contains (bounds)) << bounds.toString();
    EXPECT_NEAR (bounds.getX(), 44.0f, 1.0f);
    EXPECT_NEAR (bounds.getRight(), 1267.0f, 1.0f); // the maker lettering fills its box's width

    // Nothing of the path lies between the left block and the maker lettering.
    const auto image = qxtest::snapshotOf (main);
    for (int x = 250; x < 320; x += 7)
        EXPECT_EQ (image.getPixelAt (x, 16).getAlpha(), 0) << x;
}

// Master power off disables exactly the routing strip, the modulation section, the effect area
// and the menu bar; the power switch and the tooltip bar still respond.
TEST (Plugin_MainPanel, MasterPowerDisablesFourSections)
{
    EditorFixture fx;
    auto& main = fx.waitForMainPanel (true);
    auto* power = fx.processor->apvts.getParameter ("Z_q");
    ASSERT_NE (power, nullptr);

    power->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (main.mstrPwrButton.getToggleState());
    for (juce::Component* c : { (juce::Component*) &main.routingPanel, (juce::Component*) &main.modMainPanel,
                                (juce::Component*) &main.fxMainPanel, (juce::Component*) &main.menuPanel })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (main.tooltipPanel.isEnabled());
    EXPECT_TRUE (main.mstrPwrButton.isEnabled());

    main.mstrPwrButton.triggerClick();
    qxtest::pump (20);
    EXPECT_GT (power->getValue(), 0.5f);
    for (juce::Component* c : { (juce::Component*) &main.routingPanel, (juce::Component*) &main.modMainPanel,
                                (juce::Component*) &main.fxMainPanel, (juce::Component*) &main.menuPanel })
        EXPECT_TRUE (c->isEnabled());
}

// The sections follow a master power restored before the editor opened, once the panel has
// settled; the routing strip joins after the rest (delays at 0.3 of their length, long enough
// that a loaded machine still sees the panel before the strip).
TEST (Plugin_MainPanel, FollowsRestoredPowerAndShowsRoutingLater)
{
    EditorFixture fx (0.3, 0.6f, [] (AudioPluginAudioProcessor& p) { p.apvts.getParameter ("Z_q")->setValueNotifyingHost (0.0f); });
    auto& main = fx.waitForMainPanel();
    EXPECT_EQ (main.routingPanel.getParentComponent(), nullptr);
    EXPECT_EQ (main.mstrPwrButton.getProperties()[qx::props::svgname].toString(), "power2");
    ASSERT_TRUE (pumpUntil ([&] { return ! main.fxMainPanel.isEnabled(); }));
    EXPECT_FALSE (main.modMainPanel.isEnabled());
    ASSERT_TRUE (pumpUntil ([&] { return main.routingPanel.getParentComponent() == &main; }));
    EXPECT_FALSE (main.routingPanel.isEnabled());
    // Opening changed no parameter and left no undo step.
    EXPECT_LT (fx.processor->apvts.getParameter ("Z_q")->getValue(), 0.5f);
}

// Power switch pixels: the icon in the on colour when on, the off colour (black) when off.
TEST (Plugin_MainPanel, PowerSwitchDrawsItsStateColour)
{
    EditorFixture fx;
    auto& main = fx.waitForMainPanel();
    auto countLight = [&] {
        const auto image = qxtest::snapshotOf (main.mstrPwrButton);
        int light = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                    ++light;
        return light;
    };
    EXPECT_GT (countLight(), 20);
    fx.processor->apvts.getParameter ("Z_q")->setValueNotifyingHost (0.0f);
    EXPECT_EQ (countLight(), 0);
}

/** A modulation rack with a step sequencer and a shaper. */
void twoEditableUnits (AudioPluginAudioProcessor& p)
{
    p.masterTree.setProperty ("Z_b", "MOD:17100 19100", nullptr);
    p.masterTree.appendChild (juce::ValueTree ("M17100"), nullptr);
    p.masterTree.appendChild (juce::ValueTree ("M19100"), nullptr);
}

/** The rack's panel at entry i once the rack has built its entries (recording panels stand in
    for the step sequencer and the shaper, whose panels come later). */
Mod_UnitPanelBase& modUnit (Plugin_MainPanel& main, size_t i)
{
    auto& rack = main.modMainPanel.content;
    qxtest::pumpUntil ([&] { return rack.modPanels.size() > i && rack.modPanels[i] != nullptr; });
    return *rack.modPanels[i];
}

// Opening the step editor while the curve editor of another unit is open closes the curve
// editor first and refreshes that shaper's unit panel; the covered sections stay hidden until
// both are closed, and show 100 ms after the last one closes.
TEST (Plugin_MainPanel, OpeningOneEditorClosesTheOther)
{
    qxtest::ScopedRecordingPanels recording { 17, 19 };
    EditorFixture fx (0.02, 0.6f, twoEditableUnits);
    auto& main = fx.waitForMainPanel (true);
    auto& routing = main.routingPanel;
    auto& rack = main.modMainPanel.content;
    auto& stepSeqUnit = modUnit (main, 0);
    auto& shaperUnit = modUnit (main, 1);
    ASSERT_EQ (rack.modPanels.size(), 2u);

    routing.openShaperAdvPanel (19100, shaperUnit);
    ASSERT_TRUE (pumpUntil ([&] { return routing.getShaperAdvPanel() != nullptr; }));
    EXPECT_FALSE (routing.macros.isVisible());
    EXPECT_EQ (routing.getShaperAdvPanel()->getBounds(), routing.getOverlayArea());
    EXPECT_EQ (routing.getOverlayArea(), juce::Rectangle<int> (49, 11, 996, 218));

    qx::calllog::clear();
    main.openStepSeqAdvPanel (17100, stepSeqUnit);
    EXPECT_EQ (routing.getShaperAdvPanel(), nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return routing.getStepSeqAdvPanel() != nullptr; }));
    EXPECT_TRUE (qx::calllog::calls().contains ("TestModPanel::command 1000 19100"));
    EXPECT_FALSE (qx::calllog::calls().contains ("TestModPanel::command 1000 17100"));
    qxtest::pump (200);
    EXPECT_FALSE (routing.macros.isVisible());

    routing.getStepSeqAdvPanel()->closePanel();
    EXPECT_EQ (routing.getStepSeqAdvPanel(), nullptr);
    EXPECT_FALSE (routing.macros.isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return routing.macros.isVisible(); }));
    EXPECT_TRUE (pumpUntil ([&] { return qx::calllog::calls().contains ("TestModPanel::command 1000 17100"); }));
}

// A request whose unit panel is gone by the time the editor would open opens nothing.
TEST (Plugin_MainPanel, EditorForAVanishedRequesterIsNotOpened)
{
    qxtest::ScopedRecordingPanels recording { 17, 19 };
    EditorFixture fx (0.02, 0.6f, twoEditableUnits);
    auto& main = fx.waitForMainPanel (true);
    auto requester = std::make_unique<juce::Component>();
    main.openStepSeqAdvPanel (17100, *requester);
    requester.reset();
    qxtest::pump (200);
    EXPECT_EQ (main.routingPanel.getStepSeqAdvPanel(), nullptr);
    EXPECT_TRUE (main.routingPanel.macros.isVisible());
}

// The modulation rack keeps its assign menu, one item "Clear" with id 1, in the main panel.
TEST (Plugin_MainPanel, HoldsTheAssignMenu)
{
    EditorFixture fx;
    auto& main = fx.waitForMainPanel();
    juce::PopupMenu::MenuItemIterator it (main.assignMenu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 1);
    EXPECT_EQ (it.getItem().text, "Clear");
    EXPECT_TRUE (it.getItem().isEnabled);
    EXPECT_FALSE (it.next());
}

struct FocusCase
{
    juce::var stored;
    int shown;
    int expanded; // -1: every lane collapsed
};

class StoredFocus : public ::testing::TestWithParam<FocusCase>
{
};

// Whatever "Z_f" holds, the background frames a lane (held to 0..2), the effect area expands
// that lane or, for a value outside 0..2, none, and opening writes nothing.
TEST_P (StoredFocus, ShowsALaneAndWritesNothing)
{
    const auto& c = GetParam();
    EditorFixture fx (0.02, 0.6f, [&c] (AudioPluginAudioProcessor& p) {
        if (! c.stored.isVoid())
            p.masterTree.setProperty ("Z_f", c.stored, nullptr);
        // The macro names a saved state holds (the macro panel gives a state without them its
        // default names).
        for (int k = 0; k < 8; ++k)
            p.masterTree.setProperty (MacroUnit::nameProperty (20100 + k), MacroUnit::defaultName (20100 + k), nullptr);
    });
    const auto before = fx.processor->masterTree.toXmlString();
    auto& main = fx.waitForMainPanel (true);
    ASSERT_TRUE (pumpUntil ([&] { return qx::calllog::calls().contains ("FX_MainPanel::setCurFocusedBandIdx " + juce::String (main.fxMainPanel.getCurFocusedBandIdx())); }));
    qxtest::pump (50);
    EXPECT_EQ (fx.editor->background.curFocusedBandIdx, c.shown);
    for (int lane = 0; lane < 3; ++lane)
    {
        EXPECT_EQ (main.fxMainPanel.bandMainPanels[(size_t) lane].isVisible(), lane == c.expanded) << lane;
        EXPECT_EQ (main.fxMainPanel.unFocusViews[(size_t) lane].isVisible(), lane != c.expanded) << lane;
    }
    EXPECT_EQ (fx.processor->masterTree.toXmlString(), before);
    EXPECT_FALSE (fx.processor->undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P (Plugin_MainPanel, StoredFocus,
                          ::testing::Values (FocusCase { juce::var(), 0, 0 }, FocusCase { 1, 1, 1 }, FocusCase { 2, 2, 2 },
                                             FocusCase { 7, 2, -1 }, FocusCase { -1, 0, -1 }, FocusCase { "abc", 0, 0 },
                                             FocusCase { "1.7", 1, 1 }));

// A focus change is stored without undo and moves the background's lane frames.
TEST (Plugin_MainPanel, FocusChangeIsStoredWithoutUndo)
{
    EditorFixture fx;
    auto& main = fx.waitForMainPanel (true);
    qxtest::pump (50);
    main.fxMainPanel.setCurFocusedBandIdx (1);
    EXPECT_EQ ((int) fx.processor->masterTree["Z_f"], 1);
    EXPECT_FALSE (fx.processor->undoManager.canUndo());
    EXPECT_EQ (fx.editor->background.curFocusedBandIdx, 1);
    EXPECT_EQ (fx.editor->background.laneFrames[1].getHeight(), 200.0f);
    EXPECT_TRUE (main.fxMainPanel.bandMainPanels[1].isVisible());
    EXPECT_FALSE (main.fxMainPanel.bandMainPanels[0].isVisible());
}
} // namespace
