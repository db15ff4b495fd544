#include "RoutingTestSupport.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/PanelCallLog.h"

using qxtest::pumpUntil;
using qxtest::RoutingProcessor;

namespace
{
/** The whole strip, standing alone (no editor), at its base size. */
struct Strip
{
    explicit Strip (double timeScale = 0.02, const std::function<void (AudioPluginAudioProcessor&)>& prepare = {}) : rp (timeScale)
    {
        if (prepare)
            prepare (rp.processor);
        routing = std::make_unique<RoutingMainPanel> (rp.apvts(), rp.processor.masterData, rp.processor.masterTree, rp.processor.undoManager,
                                                      rp.processor.inLevTracker, rp.processor.outLevTracker);
        routing->setBounds (0, 0, 1264, 240);
    }

    BandSelnPanel& band() { return routing->bandSelnPanel; }
    AnalyzMainPanel& analyser() { return routing->analyzPanel; }

    /** What the band panel shows: tabs, diagram, selectors, handles, selected band count. */
    juce::String presentation()
    {
        juce::String s;
        for (auto& t : band().tabs)
            s << (int) t.isVisible();
        s << (int) band().routingPath.isVisible() << (int) band().oneBandSelector.isVisible() << (int) band().twoBandSelector.isVisible();
        for (auto& h : analyser().handles)
            s << (int) h->isVisible();
        s << " " << band().bandSelector.getSelectedIndex();
        return s;
    }

    RoutingProcessor rp;
    std::unique_ptr<RoutingMainPanel> routing;
};
} // namespace

// Built: every selector shows and no tab; 300 ms later only tab 3, the diagram and handles 0
// and 1 show. The framework's timers may fire up to a few hundred milliseconds early, so the
// delay is stretched fourfold here: at 600 ms the panel must still wait.
TEST (BandSelnPanel, ShowsTheThreeBandPresentation300MsAfterItIsBuilt)
{
    EXPECT_EQ (BandSelnPanel::presentDelayMs, 300);
    Strip strip (4.0);
    EXPECT_EQ (strip.presentation(), "000111111 2");
    qxtest::pump (600);
    EXPECT_EQ (strip.presentation(), "000111111 2");
    ASSERT_TRUE (pumpUntil ([&] { return strip.band().tabs[2].isVisible(); }, 4000));
    EXPECT_EQ (strip.presentation(), "001100110 2");
}

// The same presentation whatever band mode, two-band placement and routing the state holds;
// a later change of them leaves the panel as it is.
TEST (BandSelnPanel, ABandModeInTheStateChangesNothing)
{
    const auto withModes = [] (int bandMode, int placement, int routing) {
        return [=] (AudioPluginAudioProcessor& p) {
            p.masterTree.setProperty ("Z_a", bandMode, nullptr);
            p.masterTree.setProperty ("Z_g", placement, nullptr);
            p.masterTree.setProperty ("Z_h", routing, nullptr);
        };
    };
    for (const auto& modes : { std::make_tuple (0, 0, 0), std::make_tuple (1, 1, 3), std::make_tuple (2, 0, 0), std::make_tuple (-4, 9, 77) })
    {
        Strip strip (0.02, withModes (std::get<0> (modes), std::get<1> (modes), std::get<2> (modes)));
        ASSERT_TRUE (pumpUntil ([&] { return strip.band().tabs[2].isVisible(); }));
        EXPECT_EQ (strip.presentation(), "001100110 2") << std::get<0> (modes);
        strip.rp.processor.masterTree.setProperty ("Z_a", 1, nullptr);
        qxtest::pump (30);
        EXPECT_EQ (strip.presentation(), "001100110 2");
    }
}

// Clicking any button of the three selectors only selects it (radio): no tree property and no
// parameter changes.
TEST (BandSelnPanel, ButtonClicksWriteNothing)
{
    Strip strip;
    ASSERT_TRUE (pumpUntil ([&] { return strip.band().tabs[2].isVisible(); }));
    qxtest::pump (50);
    const auto before = strip.rp.fingerprint();
    for (BndButtonRow* row : { (BndButtonRow*) &strip.band().bandSelector, (BndButtonRow*) &strip.band().oneBandSelector,
                               (BndButtonRow*) &strip.band().twoBandSelector })
        for (size_t i = 0; i < row->buttons.size(); ++i)
        {
            row->buttons[i]->triggerClick();
            qxtest::pump (10);
            EXPECT_EQ (row->getSelectedIndex(), (int) i);
            EXPECT_EQ (strip.rp.fingerprint(), before) << i;
        }
    // Clicking the selected one keeps it selected.
    strip.band().bandSelector.buttons[0]->triggerClick();
    qxtest::pump (10);
    EXPECT_EQ (strip.band().bandSelector.getSelectedIndex(), 0);
    EXPECT_EQ (strip.presentation(), "001100110 0");
    EXPECT_EQ (strip.rp.fingerprint(), before);
}

// The selectors' buttons: band counts in the direction-button look, routing pictures by "idx"
// in the routing-path look, all in radio group 1000 with their tooltips and colours.
TEST (BandSelnPanel, SelectorButtonsCarryTheirLooksAndSettings)
{
    Strip strip;
    auto& band = strip.band();
    ASSERT_EQ (band.bandSelector.buttons.size(), 3u);
    ASSERT_EQ (band.oneBandSelector.buttons.size(), 4u);
    ASSERT_EQ (band.twoBandSelector.buttons.size(), 2u);
    EXPECT_EQ (band.bandSelector.buttons[2]->getButtonText(), "3BAND");
    EXPECT_EQ (band.bandSelector.buttons[1]->getTooltip(), "Selects the two band mode.");
    for (auto& b : band.bandSelector.buttons)
    {
        EXPECT_NE (dynamic_cast<QxCLAF_DirButton*> (&b->getLookAndFeel()), nullptr);
        EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x00ffffff));
        EXPECT_EQ (b->getProperties()[qx::props::fontface].toString(), "SemiBold");
        EXPECT_EQ ((double) b->getProperties()[qx::props::fnth], 13.0);
        EXPECT_EQ (b->getRadioGroupId(), 1000);
    }
    for (size_t i = 0; i < 4; ++i)
    {
        auto& b = *band.oneBandSelector.buttons[i];
        EXPECT_NE (dynamic_cast<QxCLAF_BndPathBtn*> (&b.getLookAndFeel()), nullptr);
        EXPECT_EQ ((int) b.getProperties()[qx::props::idx], (int) i + 2);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff303030));
        EXPECT_EQ (b.getTooltip(), "Selects the routing path.");
    }
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ ((int) band.twoBandSelector.buttons[i]->getProperties()[qx::props::idx], (int) i);

    // Layout: the band-count buttons floor(0.333333 w) = 77 apart, the one-band grid 2 x 2.
    EXPECT_EQ (band.bandSelector.getBounds(), juce::Rectangle<int> (4, 4, 234, 32));
    EXPECT_EQ (band.bandSelector.buttons[2]->getBounds(), juce::Rectangle<int> (155, 1, 75, 30));
    EXPECT_EQ (band.routingPath.getBounds(), juce::Rectangle<int> (16, 64, 210, 122));
    EXPECT_EQ (band.oneBandSelector.getBounds(), juce::Rectangle<int> (16, 42, 210, 166));
    EXPECT_EQ (band.oneBandSelector.buttons[3]->getBounds(), juce::Rectangle<int> (107, 85, 101, 79));
    EXPECT_EQ (band.twoBandSelector.buttons[1]->getBounds(), juce::Rectangle<int> (1, 93, 208, 63));
}

// Painted: the body with the tab under "3BAND", the diagram's lines and boxes in light grey.
TEST (BandSelnPanel, PaintsTheBodyTabAndDiagram)
{
    Strip strip;
    ASSERT_TRUE (pumpUntil ([&] { return strip.band().tabs[2].isVisible(); }));
    const auto image = qxtest::snapshotOf (strip.band());
    const juce::Colour body (BandSelnPanel::bodyColour), lines (RoutingPath::linesColour);
    EXPECT_EQ (image.getPixelAt (8, 200), body);  // the body
    EXPECT_EQ (image.getPixelAt (200, 8), body);  // the third tab
    EXPECT_EQ (image.getPixelAt (40, 8).getAlpha(), 0);  // no tab under the first button
    EXPECT_EQ (image.getPixelAt (120, 8).getAlpha(), 0); // nor the second
    // The through line (at the middle of the diagram), the left branch and a box beside its caption.
    EXPECT_EQ (image.getPixelAt (16 + 5, 64 + 61), lines);
    EXPECT_EQ (image.getPixelAt (16 + 33, 64 + 40), lines);
    EXPECT_EQ (image.getPixelAt (16 + 70, 64 + 10), lines);
    EXPECT_EQ (image.getPixelAt (16 + 50, 64 + 40), body); // between the branch and the boxes
    EXPECT_EQ (strip.band().routingPath.captions.getFill().colour, juce::Colour (RoutingPath::captionColour));
    const auto captions = strip.band().routingPath.captions.getPath().getBounds();
    EXPECT_GT (captions.getX(), 67.0f);  // inside the middle column
    EXPECT_LT (captions.getRight(), 143.0f);
}

// In the editor, the presentation retitles the three lane strips, lane 0 first.
TEST (BandSelnPanel, RetitlesTheLaneStripsInsideTheEditor)
{
    qxtest::EditorFixture fx;
    auto& routing = fx.waitForMainPanel (true).routingPanel;
    qx::calllog::clear();
    routing.bandSelnPanel.bandChanged();
    juce::StringArray titles;
    for (auto& call : qx::calllog::calls())
        if (call.startsWith ("FX_BandCtrlPanel::bndAndRouteChanged"))
            titles.add (call);
    EXPECT_EQ (titles.joinIntoString (","), "FX_BandCtrlPanel::bndAndRouteChanged 0,FX_BandCtrlPanel::bndAndRouteChanged 1,"
                                            "FX_BandCtrlPanel::bndAndRouteChanged 2");
}

// A panel gone within its 300 ms never runs its presentation.
TEST (BandSelnPanel, APanelGoneBeforeItsDelayIsLeftAlone)
{
    RoutingProcessor rp (0.02);
    const int dropped = qx::delayed::numDropped();
    {
        BandSelnPanel band (rp.apvts());
    }
    EXPECT_TRUE (pumpUntil ([&] { return qx::delayed::numDropped() > dropped; }));
}

// Very small sizes clamp every bound at zero; the tabs stay finite.
TEST (BandSelnPanel, ZeroSizesLayOutAtZero)
{
    RoutingProcessor rp;
    BandSelnPanel band (rp.apvts());
    for (const auto size : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 9, 5), juce::Rectangle<int> (0, 0, 30, 40) })
    {
        band.setBounds (size);
        std::function<void (juce::Component&)> check = [&] (juce::Component& c) {
            EXPECT_GE (c.getWidth(), 0);
            EXPECT_GE (c.getHeight(), 0);
            for (auto* child : c.getChildren())
                check (*child);
        };
        check (band);
        for (auto& tab : band.tabs)
            EXPECT_TRUE (tab.getPath().getBounds().isFinite());
    }
}
