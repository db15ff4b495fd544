#include <limits>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "gui/rack/FX_UnFocusBndPnlView.h"

// The effect area laid out as bounds at scale 1: the lane rack view, the area around the focused
// lane, the lane strip, the collapsed list with its entries, and the restored scroll positions.
using qxtest::PanelFixture;

namespace
{
using R = juce::Rectangle<int>;
using Ids = std::vector<int>;

/** A processor (not prepared for a host) with an effect area of its own, outside any editor. */
struct StandaloneArea
{
    explicit StandaloneArea (const std::function<void (AudioPluginAudioProcessor&)>& before = {}) : scope (0.02)
    {
        processor.prepareToPlay (48000.0, 512);
        if (before)
            before (processor);
        area = std::make_unique<FX_MainPanel> (processor.apvts, processor.masterTree, processor.undoManager, processor.masterData);
        area->setBounds (0, 0, 1300, 320);
        qxtest::pumpUntil ([this] {
            for (auto& v : area->bandMainPanels)
                if (v.content.addComps.empty())
                    return false;
            return true;
        });
        qxtest::pump (30);
    }

    ~StandaloneArea()
    {
        area.reset();
        processor.releaseResources();
    }

    qx::delayed::ScopedTimeScale scope;
    AudioPluginAudioProcessor processor;
    std::unique_ptr<FX_MainPanel> area;
};

void putUnits (AudioPluginAudioProcessor& p, int lane, const Ids& ids)
{
    for (int id : ids)
        if (! p.masterTree.getChildWithName ("F" + juce::String (id)).isValid())
            p.masterTree.appendChild (juce::ValueTree ("F" + juce::String (id)), nullptr);
    p.masterTree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (ids), nullptr);
}
} // namespace

//==============================================================================
struct RackViewCase
{
    Ids units;
    std::vector<int> itemXs; // slot 0, panel 0, slot 1, ...
    R content;
};

class LaneRackViewLayout : public ::testing::TestWithParam<RackViewCase>
{
};

// A rack view of 1004 x 202: view area (2, 1, 1000, 200), gap 5, slots 8 wide (placed 36 lower
// and 110 high), panels 182 high; the content fills the view unless it is wider, then it
// leaves the scroll bar's 8 pixels below it.
TEST_P (LaneRackViewLayout, PlacesSlotsAndPanelsInARow)
{
    const auto& c = GetParam();
    PanelFixture f;
    f.restoreOrder (qx::order::writeFx (c.units));
    auto& rack = f.rack();
    ASSERT_EQ (rack.unitPanels.size(), c.units.size());
    EXPECT_EQ (f.laneView().viewport.getBounds(), R (2, 1, 1000, 200));
    EXPECT_EQ (f.laneView().viewArea, R (2, 1, 1000, 200));
    for (size_t i = 0; i < c.itemXs.size(); ++i)
    {
        if (i % 2 == 0)
            EXPECT_EQ (rack.addComps[i / 2]->getBounds(), R (c.itemXs[i], 41, 8, 110)) << i;
        else
            EXPECT_EQ (rack.unitPanels[i / 2]->getBounds(), R (c.itemXs[i], 5, rack.unitPanels[i / 2]->getPnlW(), 182)) << i;
    }
    EXPECT_EQ (rack.getBounds().withPosition (0, 0), c.content);
    EXPECT_EQ (rack.addSlotWidth, 8);
    EXPECT_EQ (f.laneView().viewport.getHorizontalScrollBar().isVisible(), true);
}

INSTANTIATE_TEST_SUITE_P (EffectArea, LaneRackViewLayout,
                          ::testing::Values (RackViewCase { {}, { 5 }, R (0, 0, 1000, 200) },
                                             RackViewCase { { 10100, 15100 }, { 5, 18, 285, 298, 503 }, R (0, 0, 1000, 200) },
                                             RackViewCase { { 11100, 11101, 11102 }, { 5, 18, 406, 419, 807, 820, 1208 }, R (0, 0, 1231, 192) }));

// A folded panel takes the title bar's 24 pixels; a rack 110 high (items 100 high) has a gap of
// 3, since 0.03 x 100 is exactly 3 in single precision.
TEST (LaneRackView, FoldedPanelsAndSmallHeights)
{
    PanelFixture f;
    f.restoreOrder ("FX:11100 10100");
    f.panel (11100)->foldButton.setToggleState (true, juce::dontSendNotification);
    f.laneView().resized();
    EXPECT_EQ (f.panel (11100)->getBounds(), R (18, 5, 24, 182));
    EXPECT_EQ (f.rack().addComps[1]->getX(), 47);

    f.laneView().setSize (1004, 110);
    EXPECT_EQ (f.rack().addComps[0]->getX(), 3);
    EXPECT_EQ (f.panel (11100)->getBounds(), R (14, 3, 24, 94));

    f.laneView().setSize (1004, 4);
    EXPECT_EQ (f.panel (10100)->getHeight(), 0);
    EXPECT_EQ (f.rack().addComps[0]->getBounds(), R (2, 2, 8, 0));
}

//==============================================================================
struct RatioCase
{
    juce::var stored;
    int position;
};

class LaneScrollRestore : public ::testing::TestWithParam<RatioCase>
{
};

// The stored ratio sets the view position on every layout (limited to the scrollable range);
// a missing, non-finite, negative or non-numeric ratio counts as 0. Nothing is written back:
// not on opening, not by the 1 s save, never through the undo manager.
TEST_P (LaneScrollRestore, RestoresWithoutWriting)
{
    const auto& c = GetParam();
    PanelFixture f (false, [&c] (AudioPluginAudioProcessor& p) {
        putUnits (p, 0, { 11100, 11101, 11102 });
        if (! c.stored.isVoid())
            p.masterTree.setProperty ("z_m", c.stored, nullptr);
    });
    EXPECT_EQ (f.rack().getWidth(), 1231);
    EXPECT_EQ (f.laneView().viewport.getViewPositionX(), c.position);
    const auto before = f.tree().toXmlString();
    f.laneView().timerCallback (FX_BandMainPanel::saveTimerId);
    f.laneView().resized();
    f.laneView().timerCallback (FX_BandMainPanel::saveTimerId);
    EXPECT_EQ (f.laneView().viewport.getViewPositionX(), c.position);
    EXPECT_EQ (f.tree().toXmlString(), before);
    EXPECT_EQ (f.undoSteps(), 0);
}

INSTANTIATE_TEST_SUITE_P (EffectArea, LaneScrollRestore,
                          ::testing::Values (RatioCase { juce::var(), 0 }, RatioCase { 0.1, 123 }, RatioCase { 0.5, 231 },
                                             RatioCase { std::numeric_limits<double>::quiet_NaN(), 0 },
                                             RatioCase { std::numeric_limits<double>::infinity(), 0 }, RatioCase { 1.0e9, 231 },
                                             RatioCase { -3.0, 0 }, RatioCase { "abc", 0 }));

// A scroll by the user is saved by the 1 s timer as the view position over the content width,
// without undo, into the lane's own property; a layout then keeps it.
TEST (LaneScrollSave, SavesTheRatioOfTheLane)
{
    for (int lane = 0; lane < 3; ++lane)
    {
        qx::delayed::ScopedTimeScale scope (0.02);
        AudioPluginAudioProcessor p;
        putUnits (p, lane, { 11100, 11101, 11102 });
        FX_BandMainPanel view (lane, p.apvts, p.masterTree, p.undoManager, p.masterData);
        view.setBounds (0, 0, 1004, 202);
        qxtest::pumpUntil ([&] { return view.content.unitPanels.size() == 3; });
        p.undoManager.clearUndoHistory();

        view.viewport.setViewPosition (200, 0);
        view.timerCallback (FX_BandMainPanel::saveTimerId);
        const char* names[] = { "z_m", "z_n", "z_o" };
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ (p.masterTree.hasProperty (names[other]), other == lane) << lane << other;
        EXPECT_DOUBLE_EQ ((double) p.masterTree[names[lane]], 200.0 / 1231.0);
        EXPECT_FALSE (p.undoManager.canUndo());

        // Scrolling and laying out before the next save keeps the new place.
        view.viewport.setViewPosition (77, 0);
        view.resized();
        EXPECT_EQ (view.viewport.getViewPositionX(), 77);
        EXPECT_DOUBLE_EQ ((double) p.masterTree[names[lane]], 77.0 / 1231.0);
    }
}

// The save timer starts 2 s after construction and then runs every second (timed as in use).
TEST (LaneScrollSave, TimerStartsAfterTwoSeconds)
{
    AudioPluginAudioProcessor p;
    FX_BandMainPanel view (1, p.apvts, p.masterTree, p.undoManager, p.masterData);
    qxtest::pump (1500);
    EXPECT_FALSE (view.isTimerRunning (FX_BandMainPanel::saveTimerId));
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return view.isTimerRunning (FX_BandMainPanel::saveTimerId); }, 1500));
    EXPECT_EQ (view.getTimerInterval (FX_BandMainPanel::saveTimerId), 1000);
}

//==============================================================================
struct FocusLayoutCase
{
    int focus;
    std::array<R, 3> racks;     // empty: hidden
    std::array<R, 3> collapsed; // empty: hidden
};

class EffectAreaLayout : public ::testing::TestWithParam<FocusLayoutCase>
{
};

// An area of 1300 x 320: strips at x 40, 76 wide, at y 2, 109 and 216, 102 high; racks from
// x 118, 1182 wide; the focused lane 200 (lane 0) or 202 high, collapsed lanes 58 high.
TEST_P (EffectAreaLayout, StacksTheLanesAroundTheFocus)
{
    const auto& c = GetParam();
    StandaloneArea a;
    a.area->setCurFocusedBandIdx (c.focus);
    auto& area = *a.area;
    for (int lane = 0; lane < 3; ++lane)
    {
        const auto l = (size_t) lane;
        EXPECT_EQ (area.bandCtrlPanels[l].getBounds(), (std::array<R, 3> { R (40, 2, 76, 102), R (40, 109, 76, 102), R (40, 216, 76, 102) })[l]);
        EXPECT_EQ (area.bandMainPanels[l].isVisible(), ! c.racks[l].isEmpty()) << lane;
        EXPECT_EQ (area.bandMainPanels[l].isEnabled(), ! c.racks[l].isEmpty()) << lane;
        EXPECT_EQ (area.unFocusViews[l].isVisible(), ! c.collapsed[l].isEmpty()) << lane;
        if (! c.racks[l].isEmpty())
            EXPECT_EQ (area.bandMainPanels[l].getBounds(), c.racks[l]) << lane;
        if (! c.collapsed[l].isEmpty())
            EXPECT_EQ (area.unFocusViews[l].getBounds(), c.collapsed[l]) << lane;
    }
    EXPECT_EQ ((int) a.processor.masterTree["Z_f"], c.focus);
    EXPECT_FALSE (a.processor.undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P (
    EffectArea, EffectAreaLayout,
    ::testing::Values (FocusLayoutCase { 0, { R (118, 0, 1182, 200), R(), R() }, { R(), R (118, 202, 1182, 58), R (118, 262, 1182, 58) } },
                       FocusLayoutCase { 1, { R(), R (118, 58, 1182, 202), R() }, { R (118, 0, 1182, 58), R(), R (118, 262, 1182, 58) } },
                       FocusLayoutCase { 2, { R(), R(), R (118, 118, 1182, 202) }, { R (118, 0, 1182, 58), R (118, 60, 1182, 58), R() } },
                       FocusLayoutCase { 3, { R(), R(), R() }, { R (118, 0, 1182, 58), R (118, 60, 1182, 58), R (118, 120, 1182, 58) } }));

// At a height of 250 with lane 0 focused, lane 1's collapsed view keeps 48 pixels and lane 2's
// none.
TEST (EffectArea, ShortAreaSqueezesTheLastLanes)
{
    StandaloneArea a;
    a.area->setCurFocusedBandIdx (0);
    a.area->setSize (1300, 250);
    EXPECT_EQ (a.area->bandMainPanels[0].getBounds(), R (118, 0, 1182, 200));
    EXPECT_EQ (a.area->unFocusViews[1].getBounds(), R (118, 202, 1182, 48));
    EXPECT_EQ (a.area->unFocusViews[2].getBounds(), R (118, 252, 1182, 0));
}

// A collapsed view of 500 x 60: viewport (2, 1, 496, 58) with a 6-pixel bar, the list at least
// as wide as the viewport and 68 pixels wider per unit beyond that.
TEST (EffectArea, CollapsedViewSizesItsList)
{
    for (const auto& [count, width] : std::vector<std::pair<int, int>> { { 0, 496 }, { 3, 496 }, { 10, 692 } })
    {
        AudioPluginAudioProcessor p;
        Ids ids;
        for (int i = 0; i < count; ++i)
            ids.push_back (10100 + i);
        putUnits (p, 1, ids);
        FX_UnFocusBndPnlView view (1, p.masterTree, p.undoManager);
        view.setBounds (0, 0, 500, 60);
        EXPECT_EQ (view.viewport.getBounds(), R (2, 1, 496, 58));
        EXPECT_EQ (view.viewport.getScrollBarThickness(), 6);
        EXPECT_EQ (view.list.getWidth(), width) << count;
        EXPECT_EQ (view.list.getHeight(), 52);
        EXPECT_EQ (view.list.getNumEntries(), count);
        EXPECT_EQ (view.dropHighlight.getDrawableBounds(), juce::Rectangle<float> (3.0f, 1.0f, 496.0f, 52.0f));
    }
}

//==============================================================================
// A strip of 200 x 102: title area (22.5, 0, 155, 25), buttons at y 27, 18 high, at x 4, 27
// and 50, knobs at y 55, 41 high, at x 2 and 102, 96 wide; the lane menu is never placed.
TEST (LaneStripLayout, PlacesTitleButtonsAndKnobs)
{
    AudioPluginAudioProcessor p;
    FX_BandCtrlPanel strip (0, p.apvts, p.masterTree, p.undoManager, p.masterData);
    strip.setBounds (0, 0, 200, 102);
    EXPECT_EQ (strip.titleArea, juce::Rectangle<float> (22.5f, 0.0f, 155.0f, 25.0f));
    EXPECT_EQ (strip.laneButtons[0].getBounds(), R (4, 27, 22, 18));
    EXPECT_EQ (strip.laneButtons[1].getBounds(), R (27, 27, 22, 18));
    EXPECT_EQ (strip.laneButtons[2].getBounds(), R (50, 27, 22, 18));
    EXPECT_EQ (strip.gainKnob.getBounds(), R (2, 55, 96, 41));
    EXPECT_EQ (strip.mixKnob.getBounds(), R (102, 55, 96, 41));
    EXPECT_TRUE (strip.menuButton.getBounds().isEmpty());
    EXPECT_FALSE (strip.menuButton.isVisible());

    // The title outline lies inside its area.
    const auto title = strip.titleOutline.getDrawableBounds();
    EXPECT_FALSE (title.isEmpty());
    EXPECT_TRUE (strip.titleArea.expanded (0.5f).contains (title));

    strip.setSize (8, 102);
    for (auto& b : strip.laneButtons)
        EXPECT_EQ (b.getWidth(), 0);
    strip.setSize (200, 25);
    for (auto& b : strip.laneButtons)
        EXPECT_EQ (b.getHeight(), 0);
    EXPECT_EQ (strip.gainKnob.getHeight(), 0);
    EXPECT_EQ (strip.mixKnob.getHeight(), 0);
}

//==============================================================================
// A list 60 high: entries 51 high at y 5, entry j at x 8 + 68 j, 64 wide; an entry 64 wide has
// a grip 14 wide and its background and name from x 15, 49 wide.
TEST (CollapsedListLayout, PlacesEntries)
{
    AudioPluginAudioProcessor p;
    putUnits (p, 2, { 10100, 15100, 99100, 31100 });
    FX_UnFocusBndPnl list (2, p.masterTree);
    list.setBounds (0, 0, 400, 60);
    ASSERT_EQ (list.getNumEntries(), 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ (list.getEntry (j)->getBounds(), R (8 + 68 * j, 5, 64, 51)) << j;

    auto& entry = *list.getEntry (0);
    EXPECT_EQ (entry.grip.getBounds(), R (0, 0, 14, 51));
    EXPECT_EQ (entry.background.getDrawableBounds(), juce::Rectangle<float> (15.0f, 0.0f, 49.0f, 51.0f));
    const auto name = entry.nameOutline.getDrawableBounds();
    EXPECT_FALSE (name.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (15.0f, 0.0f, 49.0f, 51.0f).contains (name));
    EXPECT_EQ (entry.name, "Simple\nDelay");
    EXPECT_EQ (list.getEntry (2)->name, FxNameData::fallbackName); // a type outside 10..51
    EXPECT_EQ (list.getEntry (3)->name, "OD/Dist");

    // The grip's dots fit inside (2, 12, 10, 27).
    EXPECT_TRUE (juce::Rectangle<float> (2.0f, 12.0f, 10.0f, 27.0f).expanded (0.01f).contains (entry.grip.icon.getDrawableBounds()));

    // Narrow entries: the grip never gets a negative width.
    entry.setSize (10, 51);
    EXPECT_EQ (entry.grip.getWidth(), 9);
    entry.setSize (0, 51);
    EXPECT_EQ (entry.grip.getWidth(), 0);
}

// With theme colour 6 of 0xff3c3c3c the grip's bar is 0xff363636, lightened 0xff797979.
TEST (CollapsedListLayout, GripColours)
{
    EXPECT_EQ (TitleBar2::barColourOf (juce::Colour (0xff3c3c3c)), juce::Colour (0xff363636));
    EXPECT_EQ (TitleBar2::lightenedBarColourOf (juce::Colour (0xff363636)), juce::Colour (0xff797979));
}

// Painted, an entry shows its background, its grip bar and (while a drag hovers) the drag-over
// outline; the list shows its hover outline while the mouse is over it.
TEST (CollapsedListLayout, PaintsEntriesAndOutlines)
{
    AudioPluginAudioProcessor p;
    putUnits (p, 0, { 10100 });
    FX_UnFocusBndPnl list (0, p.masterTree);
    list.setBounds (0, 0, 200, 60);
    auto& entry = *list.getEntry (0);
    const auto& theme = *entry.colorTheme;
    for (float scale : { 1.0f, 2.0f })
    {
        auto image = PanelFixture::paint (entry, scale);
        auto at = [&] (int x, int y) { return image.getPixelAt ((int) ((float) x * scale), (int) ((float) y * scale)); };
        EXPECT_EQ (at (20, 3), theme.colours[30]) << scale;
        EXPECT_EQ (at (5, 3), juce::Colour (0xff363636)) << scale;
        EXPECT_EQ (at (5, 48), juce::Colour (0xff363636)) << scale;
    }

    entry.itemDragEnter ({ juce::var(), nullptr, {} });
    auto hovered = PanelFixture::paint (entry, 1.0f);
    EXPECT_EQ (hovered.getPixelAt (5, 3), juce::Colour (0xff797979));
    EXPECT_EQ (hovered.getPixelAt (40, 50), juce::Colour (0xffc0c0c0));
    entry.itemDragExit ({ juce::var(), nullptr, {} });
    EXPECT_EQ (PanelFixture::paint (entry, 1.0f).getPixelAt (40, 50), theme.colours[30]);

    EXPECT_FALSE (list.hoverOutline.isVisible());
    list.mouseEnter (PanelFixture::event (list, { 100.0f, 30.0f }));
    EXPECT_TRUE (list.hoverOutline.isVisible());
    auto outlined = PanelFixture::paint (list, 1.0f);
    EXPECT_GT (outlined.getPixelAt (1, 30).getAlpha(), 100);
    EXPECT_GT (outlined.getPixelAt (1, 30).getRed(), outlined.getPixelAt (1, 30).getBlue());
    entry.mouseExit (PanelFixture::event (entry, { 30.0f, 30.0f }));
    EXPECT_FALSE (list.hoverOutline.isVisible());
}
