#include <gtest/gtest.h>

#include "KnobPanelFixture.h"
#include "gui/PeerMouse.h"
#include "gui/lookandfeel/QxIcons.h"

using qxtest::KnobPanelFixture;

namespace
{
juce::Colour pixelAtCentre (DdItem& h)
{
    const auto image = h.createComponentSnapshot (h.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (h.getWidth() / 2, h.getHeight() / 2);
}

struct HoverCase
{
    juce::uint32 colour, hover;
};

const HoverCase hoverCases[] = {
    { 0xffb0b0b0, 0xffd7d7d7 }, { 0xff000000, 0xff7f7f7f }, { 0xffffffff, 0xffffffff }, { 0x80204060, 0x808f9faf },
};

using qxtest::PeerMouse;

bool displayAvailable()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** Puts the fixture's editor on the (virtual) display for the test's length. */
struct OnDesktop
{
    explicit OnDesktop (KnobPanelFixture& fixture) : f (fixture)
    {
        f.editor().addToDesktop (0);
        f.editor().setVisible (true);
    }
    ~OnDesktop()
    {
        qxtest::pumpUntil ([this] { return f.editor().getNumCurrentDrags() == 0; }, 1000);
        // A finished drag fades its image out through the desktop's animator, on a window of
        // its own; let it go while the display is still open, or the framework would free its
        // graphics context after closing the display at shutdown.
        auto& animator = juce::Desktop::getInstance().getAnimator();
        qxtest::pumpUntil ([&animator] { return ! animator.isAnimating(); }, 1000);
        animator.cancelAllAnimations (false);
        f.editor().removeFromDesktop();
    }
    KnobPanelFixture& f;
};

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
} // namespace

// The icon fills the handle less 2 px on each side, centred, in the icon colour; under the
// pointer it moves halfway to white; inside a disabled panel it disappears, and comes back in
// its colour when enabled again.
TEST (DdItem, IconColourFollowsHoverAndEnablement)
{
    juce::Component panel;
    DdItem h ("MA10100", juce::Colour (0xffb0b0b0), juce::Colour (0xff3c3c3c), false);
    panel.addAndMakeVisible (h);
    h.setBounds (0, 0, 48, 40);
    EXPECT_EQ (h.getTooltip(), "Drag and drop this modulator to a circle next to a parameter for assignment");
    const auto box = h.iconPath.getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (2.0f, 2.0f, 44.0f, 36.0f).expanded (0.01f).contains (box));
    EXPECT_NEAR (box.getCentreX(), 24.0f, 0.05f);
    EXPECT_NEAR (box.getCentreY(), 20.0f, 0.05f);
    EXPECT_TRUE (std::abs (box.getWidth() - 44.0f) < 0.05f || std::abs (box.getHeight() - 36.0f) < 0.05f) << "fills the smaller side";
    for (float dx : { -0.5f, 0.0f, 0.5f })
        for (float dy : { -0.5f, 0.0f, 0.5f })
            ASSERT_TRUE (h.iconPath.contains (24.5f + dx, 20.5f + dy)) << "the arrows cross in the middle";

    EXPECT_EQ (pixelAtCentre (h), juce::Colour (0xffb0b0b0));
    h.mouseEnter (qxtest::mouseEventOn (h));
    EXPECT_EQ (h.iconDrawable.getFill().colour, juce::Colour (0xffd7d7d7));
    EXPECT_EQ (pixelAtCentre (h), juce::Colour (0xffd7d7d7));
    h.mouseExit (qxtest::mouseEventOn (h));
    EXPECT_EQ (pixelAtCentre (h), juce::Colour (0xffb0b0b0));

    panel.setEnabled (false);
    EXPECT_TRUE (h.iconDrawable.getPath().isEmpty());
    EXPECT_EQ (pixelAtCentre (h).getAlpha(), 0);
    panel.setEnabled (true);
    EXPECT_EQ (pixelAtCentre (h), juce::Colour (0xffb0b0b0));

    h.setSize (0, 0); // nothing to fit into: no crash, nothing drawn outside
    h.setSize (3, 3);
}

TEST (DdItem, HoverColourIsHalfwayToWhite)
{
    for (const auto& c : hoverCases)
        EXPECT_EQ (DdItem::hoverColourFor (juce::Colour (c.colour)), juce::Colour (c.hover)) << juce::String::toHexString ((int) c.colour);
}

// Outside an editor the handle only follows the pointer with its icon; a drag movement without a
// drag-and-drop container does nothing.
TEST (DdItem, WithoutEditorOrContainerDoesNothingElse)
{
    juce::Component panel;
    DdItem h ("MA10100", juce::Colour (0xffb0b0b0), juce::Colour (0xff3c3c3c), true);
    panel.addAndMakeVisible (h);
    h.setBounds (0, 0, 20, 20);
    h.mouseEnter (qxtest::mouseEventOn (h));
    h.mouseDown (qxtest::mouseEventOn (h, leftButton));
    EXPECT_EQ (h.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));
    h.mouseDrag (qxtest::mouseEventOn (h, leftButton));
    h.mouseUp (qxtest::mouseEventOn (h));
    EXPECT_EQ (h.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    h.mouseExit (qxtest::mouseEventOn (h));
    EXPECT_TRUE (h.flag);
}

// Over the handle the editor's indicator names the source; leaving sets it to "-1", lowers the
// source-drag flag and, through the processor's drag-state timer, returns the knob panels to
// their idle layout. A handle without a description names nothing.
TEST (DdItem, PointerOverNamesTheSourceAndLeavingEndsTheDrag)
{
    KnobPanelFixture f;
    auto& h = f.source->handle;
    h.mouseEnter (qxtest::mouseEventOn (h));
    EXPECT_EQ (f.editor().dragIndicatorValue.toString(), "10100");

    f.data().isDragging = true;
    f.fx.processor->startTimer (AudioPluginAudioProcessor::dragStateTimerId, 10);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.panel->knobPanel.showsAssignLayout(); }));

    h.mouseExit (qxtest::mouseEventOn (h));
    EXPECT_EQ (f.editor().dragIndicatorValue.toString(), "-1");
    EXPECT_FALSE (f.data().isDragging);
    EXPECT_TRUE (f.fx.processor->isTimerRunning (AudioPluginAudioProcessor::dragStateTimerId));
    EXPECT_EQ (f.fx.processor->getTimerInterval (AudioPluginAudioProcessor::dragStateTimerId), 10);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return ! f.panel->knobPanel.showsAssignLayout(); }));
    EXPECT_EQ (f.panel->knobPanel.knob.getBounds(), juce::Rectangle<int> (5, 4, 49, 44));
    EXPECT_FALSE (f.panel->btnPanel.showsAssignLayout());

    h.description = {};
    f.editor().dragIndicatorValue = "13100";
    h.mouseEnter (qxtest::mouseEventOn (h));
    EXPECT_EQ (f.editor().dragIndicatorValue.toString(), "-1");
}

// A drag movement that no mouse source is really making starts no drag and marks nothing.
TEST (DdItem, NoDragWithoutARealMouseDrag)
{
    KnobPanelFixture f;
    auto& h = f.source->handle;
    h.mouseDown (qxtest::mouseEventOn (h, leftButton));
    h.mouseDrag (qxtest::mouseEventOn (h, leftButton));
    EXPECT_EQ (f.editor().getNumCurrentDrags(), 0);
    EXPECT_FALSE (f.data().isDragging);
    h.mouseUp (qxtest::mouseEventOn (h));
}

//==============================================================================
namespace
{
struct RefusedDragCase
{
    const char* label;
    juce::ModifierKeys mods;
};

const RefusedDragCase refusedDrags[] = {
    { "right button", juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) },
    { "ctrl left", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) },
};

class RefusedHandleDrag : public ::testing::TestWithParam<RefusedDragCase>
{
};
} // namespace

// A right-button or ctrl drag through the window starts nothing: no drag, no flag, and the
// knob panels stay idle.
TEST_P (RefusedHandleDrag, StartsNothing)
{
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    KnobPanelFixture f;
    OnDesktop desk (f);
    PeerMouse mouse (f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    auto& h = f.source->handle;
    const auto start = mouse.centreOf (h);
    mouse.at (start);
    mouse.at (start, GetParam().mods);
    mouse.glide (start, start + juce::Point<float> (30.0f, 40.0f), GetParam().mods);
    EXPECT_EQ (f.editor().getNumCurrentDrags(), 0);
    EXPECT_FALSE (f.data().isDragging);
    qxtest::pump (40);
    EXPECT_FALSE (f.panel->knobPanel.dragFlag);
    mouse.at (start + juce::Point<float> (30.0f, 40.0f));
}

INSTANTIATE_TEST_SUITE_P (DdItem, RefusedHandleDrag, ::testing::ValuesIn (refusedDrags),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// Many movements with the button held start exactly one drag, which raises the flag (every
// knob panel shows its assign column); releasing lowers it again.
TEST (DdItem, ManyMovesStartOneDrag)
{
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    KnobPanelFixture f;
    OnDesktop desk (f);
    PeerMouse mouse (f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    auto& h = f.source->handle;
    const auto start = mouse.centreOf (h);
    mouse.at (start);
    EXPECT_EQ (f.editor().dragIndicatorValue.toString(), "10100");
    mouse.at (start, leftButton);
    EXPECT_EQ (h.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));
    for (int i = 0; i < 5; ++i)
    {
        mouse.glide (start, start + juce::Point<float> (-20.0f, 15.0f), leftButton, 4);
        EXPECT_EQ (f.editor().getNumCurrentDrags(), 1);
    }
    EXPECT_TRUE (f.data().isDragging);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.panel->knobPanel.dragFlag && f.panel->btnPanel.dragFlag; }));
    EXPECT_TRUE (f.panel->knobPanel.showsAssignLayout());

    mouse.at (start + juce::Point<float> (-20.0f, 15.0f));
    EXPECT_FALSE (f.data().isDragging);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return ! f.panel->knobPanel.dragFlag; }));
    EXPECT_FALSE (f.panel->knobPanel.showsAssignLayout());
}

// End to end: the user drags an LFO's handle onto the first assign knob of a utility unit's
// gain. The drop writes the slot as one undo step, and once the engine runs, the offset it
// publishes for the gain reaches the knob's ring.
TEST (DdItem, DraggingAHandleOntoAnAssignKnobModulatesTheParameter)
{
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    KnobPanelFixture f;
    OnDesktop desk (f);
    PeerMouse mouse (f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    auto& h = f.source->handle;
    auto& knobs = f.panel->knobPanel;
    auto& slot = f.slot (0);

    const auto start = mouse.centreOf (h);
    mouse.at (start);
    mouse.at (start, leftButton);
    mouse.glide (start, start + juce::Point<float> (-5.0f, 5.0f), leftButton, 3);
    ASSERT_EQ (f.editor().getNumCurrentDrags(), 1);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return knobs.dragFlag; }));
    ASSERT_EQ (slot.getBounds(), juce::Rectangle<int> (41, 1, 16, 15));

    const auto target = mouse.centreOf (slot);
    mouse.glide (start + juce::Point<float> (-5.0f, 5.0f), target, leftButton, 12);
    EXPECT_TRUE (slot.highlightRing.isVisible()) << "the slot shows itself under the drag";
    mouse.at (target);
    EXPECT_FALSE (slot.highlightRing.isVisible());
    EXPECT_EQ (f.unit()["b1"], juce::var ("10100"));
    EXPECT_EQ (f.undoSteps(), 1);
    EXPECT_FALSE (f.data().isDragging);
    EXPECT_TRUE (slot.isModActive());

    // The user turns the depth up; the engine runs and publishes the gain's offset.
    slot.depthSlider.setValue (100.0, juce::sendNotificationSync);
    EXPECT_EQ ((double) f.unit()["b2"], 100.0);
    auto& p = *f.fx.processor;
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    juce::MidiBuffer midi;
    const bool reached = qxtest::pumpUntil (
        [&] {
            buffer.clear();
            p.processBlock (buffer, midi);
            return knobs.knob.showsRing();
        },
        20000);
    EXPECT_TRUE (reached) << "offset published: " << f.data().dispVals.get (qxtest::gainKey);
    EXPECT_NE (f.data().dispVals.get (qxtest::gainKey), 0.0f);
}
