#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "KnobPanelFixture.h"
#include "gui/lookandfeel/QxLafProps.h"

using qxtest::KnobPanelFixture;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** A knob 60 x 56 at value v: its knob area is 44 high, centre (30, 22), radius 0.47 x 44. */
struct KnobRig
{
    explicit KnobRig (double v)
    {
        // Set up as a knob panel sets up its knob.
        funcs->initKnob (knob, "Gain", juce::Colours::white, juce::Colours::white, juce::Colours::white, 12.0f, nullptr);
        knob.setLookAndFeel (&knobLook.getObject());
        knob.setRange (0.0, 1.0);
        knob.setValue (v, juce::dontSendNotification);
        knob.setSize (60, 56);
    }

    /** The snapshot at scale 2, sampled at a point given in knob units. */
    juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p) const
    {
        return image.getPixelAt ((int) std::floor (2.0f * p.x), (int) std::floor (2.0f * p.y));
    }

    /** A point at a knob position's angle, at a fraction of the radius. */
    juce::Point<float> onArc (float position, float radiusFraction = 1.0f) const
    {
        const float a = KnobBase::angleOf (position), r = radiusFraction * knob.radius;
        return { knob.centreX + r * std::sin (a), knob.centreY - r * std::cos (a) };
    }

    juce::Image paint() { return knob.createComponentSnapshot (knob.getLocalBounds(), true, 2.0f); }

    ~KnobRig() { knob.setLookAndFeel (nullptr); }

    QxCLAF_Base::DefaultScope look;
    juce::SharedResourcePointer<QxCLAF_Knob> knobLook;
    juce::SharedResourcePointer<SharedFuncs> funcs;
    KnobBase knob;
};

bool interceptsClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace

// The knob's layout: the label strip is the bottom 12 px, the centre in the knob area above it
// and the radius 0.47 of its smaller side; a knob 12 high or lower keeps only its label.
TEST (KnobBase, LaysOutFaceTrackAndLabel)
{
    KnobRig rig (0.5);
    auto& k = rig.knob;
    EXPECT_FLOAT_EQ (k.centreX, 30.0f);
    EXPECT_FLOAT_EQ (k.centreY, 22.0f);
    EXPECT_FLOAT_EQ (k.radius, 0.47f * 44.0f);
    EXPECT_NEAR (k.facePath.getBounds().getWidth(), 1.5f * k.radius, 0.05f);
    EXPECT_TRUE (k.facePath.contains (k.centreX, k.centreY + 0.7f * k.radius)) << "a filled disc, not only its points";
    EXPECT_NEAR (k.innerPath.getBounds().getWidth(), 1.35f * k.radius, 0.05f);
    const auto label = k.labelDrawable.getDrawableBounds();
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 44.0f, 60.0f, 12.0f).expanded (0.5f).contains (label) || label.isEmpty());
    EXPECT_EQ (k.labelDrawable.getFill().colour, juce::Colours::white) << "the knob's text colour";
    EXPECT_NEAR (k.trackDrawable.getDrawableBounds().getCentreX(), 30.0f, 0.1f);

    k.setSize (60, 12);
    EXPECT_TRUE (k.facePath.isEmpty());
    EXPECT_TRUE (k.innerPath.isEmpty());
    EXPECT_TRUE (k.trackDrawable.getPath().isEmpty());
    k.setSize (0, 0);
    EXPECT_TRUE (k.trackDrawable.getPath().isEmpty());
}

// Painted: the face ring in 0xff252525, the inner disc's vertical gradient from 0xff7d7d7d to
// 0xff484848 (midway at the centre), the track in 0xff2a2a2a along the arc and nothing at the
// arc's gap at the bottom.
TEST (KnobBase, PaintsFaceGradientAndTrack)
{
    KnobRig rig (0.5);
    const auto image = rig.paint();
    auto& k = rig.knob;
    const juce::Point<float> centre (k.centreX, k.centreY);
    EXPECT_EQ (rig.pixelAt (image, centre.translated (0.0f, 0.7125f * k.radius)), KnobBase::faceColour) << "face ring at 6 o'clock";
    EXPECT_TRUE (near (rig.pixelAt (image, centre), juce::Colour (0xff626262), 3)) << rig.pixelAt (image, centre).toDisplayString (true);
    const auto top = rig.pixelAt (image, { k.centreX + 0.2f * k.radius, k.centreY - 0.5f * k.radius });
    const auto bottom = rig.pixelAt (image, { k.centreX + 0.2f * k.radius, k.centreY + 0.5f * k.radius });
    EXPECT_GT (top.getRed(), bottom.getRed()) << "lighter at the top";
    for (float position : { 0.05f, 0.5f, 0.95f })
        EXPECT_EQ (rig.pixelAt (image, rig.onArc (position)), KnobBase::trackColour) << position;
    const juce::Point<float> gap (k.centreX, k.centreY + k.radius);
    EXPECT_EQ (rig.pixelAt (image, gap).getAlpha(), 0) << "no track across the bottom";
}

namespace
{
struct RingCase
{
    const char* label;
    double value;
    float offset;
    float expectedEnd; // == value: no ring
};

const float nanOffset = std::numeric_limits<float>::quiet_NaN();
const float infOffset = std::numeric_limits<float>::infinity();

const RingCase ringCases[] = {
    { "positive", 0.2, 0.5f, 0.2f + std::pow (0.5f, 0.95f) },
    { "negative runs backwards", 0.8, -0.5f, 0.8f - std::pow (0.5f, 0.95f) },
    { "zero", 0.4, 0.0f, 0.4f },
    { "positive at the top", 1.0, 0.3f, 1.0f },
    { "negative at the bottom", 0.0, -0.3f, 0.0f },
    { "held to 1", 0.7, 0.9f, 1.0f },
    { "offset beyond 1 is clamped", 0.1, 5.0f, 1.0f },
    { "not a number", 0.3, nanOffset, 0.3f },
    { "infinite", 0.3, infOffset, 0.3f },
    { "minus infinite", 0.3, -infOffset, 0.3f },
};

class ModRing : public ::testing::TestWithParam<RingCase>
{
};
} // namespace

// The ring runs from the knob's position to the position moved by the curved offset: it shows
// in 0xffc0c0c0 over the track between the two, the track alone elsewhere, and not at all when
// the offset leaves the position unchanged or is not finite.
TEST_P (ModRing, RunsFromThePositionToTheModulatedOne)
{
    const auto& c = GetParam();
    KnobRig rig (c.value);
    auto& k = rig.knob;
    k.setModVal (c.offset);
    const float v = (float) c.value;
    EXPECT_NEAR (KnobBase::modulatedPosition (v, c.offset, *k.sharedTable), c.expectedEnd, 2e-3f);
    const bool ring = std::abs (c.expectedEnd - v) > 1e-6f;
    EXPECT_EQ (k.showsRing(), ring);
    EXPECT_EQ (k.ringDrawable.getPath().isEmpty(), ! ring);
    EXPECT_EQ (k.ringDrawable.getFill().colour, KnobBase::ringColour);

    const auto image = rig.paint();
    if (ring)
    {
        EXPECT_NEAR (k.getRingStart(), v, 1e-6f);
        EXPECT_NEAR (k.getRingEnd(), c.expectedEnd, 2e-3f);
        const float mid = 0.5f * (v + c.expectedEnd);
        EXPECT_EQ (rig.pixelAt (image, rig.onArc (mid)), KnobBase::ringColour);
        // Beyond the modulated end, on the far side from the position, only the track.
        const float beyond = c.expectedEnd + (c.expectedEnd > v ? 0.04f : -0.04f);
        if (beyond > 0.0f && beyond < 1.0f)
            EXPECT_EQ (rig.pixelAt (image, rig.onArc (beyond)), KnobBase::trackColour);
        const float behind = v + (c.expectedEnd > v ? -0.04f : 0.04f);
        if (behind > 0.0f && behind < 1.0f)
            EXPECT_EQ (rig.pixelAt (image, rig.onArc (behind)), KnobBase::trackColour);
    }
    else
    {
        for (float position : { 0.1f, 0.5f, 0.9f })
            EXPECT_EQ (rig.pixelAt (image, rig.onArc (position)), KnobBase::trackColour);
    }
}

INSTANTIATE_TEST_SUITE_P (KnobBase, ModRing, ::testing::ValuesIn (ringCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// The worked value: a knob at 0.2 with offset 0.5 reaches m = 0.2 + 0.5^0.95, about 0.7176.
TEST (KnobBase, WorkedRingValue)
{
    KnobRig rig (0.2);
    EXPECT_NEAR (KnobBase::modulatedPosition (0.2f, 0.5f, *rig.knob.sharedTable), 0.7176f, 5e-4f);
}

// The ring follows a new layout of the knob, and a knob moved under a steady offset moves it.
TEST (KnobBase, RingFollowsLayoutAndPosition)
{
    KnobRig rig (0.2);
    auto& k = rig.knob;
    k.setModVal (0.5f);
    const float mid = 0.5f * (0.2f + k.getRingEnd());
    EXPECT_TRUE (k.ringDrawable.getPath().contains (rig.onArc (mid)));
    k.setSize (120, 112);
    EXPECT_FLOAT_EQ (k.radius, 47.0f);
    EXPECT_TRUE (k.showsRing());
    EXPECT_TRUE (k.ringDrawable.getPath().contains (rig.onArc (mid))) << "on the new arc";
    EXPECT_FALSE (k.ringDrawable.getPath().contains (rig.onArc (mid, 20.68f / 47.0f))) << "not on the old one";

    k.setValue (0.6, juce::dontSendNotification);
    k.setModVal (0.5f);
    EXPECT_FLOAT_EQ (k.getRingStart(), 0.6f);
    EXPECT_FLOAT_EQ (k.getRingEnd(), 1.0f);
}

//==============================================================================
// Layout at 60 x 52: idle, the knob sits between the side marks; with a slot active (or while
// a source is dragged) the assign column takes the right 20 px.
TEST (MKnobPanel, LayoutAt60By52)
{
    KnobPanelFixture f;
    auto& p = f.panel->knobPanel;
    ASSERT_EQ (p.getBounds().getWidth(), 60);
    ASSERT_EQ (p.getBounds().getHeight(), 52);
    EXPECT_FALSE (p.showsAssignLayout());
    EXPECT_EQ (p.knob.getBounds(), juce::Rectangle<int> (5, 4, 49, 44));
    const auto marks = p.sideMarks.getPath().getBounds();
    EXPECT_EQ (marks, juce::Rectangle<float> (4.0f, 3.0f, 51.0f, 38.0f)) << "strips 4..5 and 54..55, 3 to 41 high";
    EXPECT_TRUE (p.sideMarks.getPath().contains (4.5f, 20.0f));
    EXPECT_TRUE (p.sideMarks.getPath().contains (54.5f, 20.0f));
    EXPECT_FALSE (p.sideMarks.getPath().contains (30.0f, 20.0f));
    EXPECT_EQ (p.sideMarks.getFill().colour, juce::Colour (0xff323131));
    for (auto& a : p.asgmKnobs)
        EXPECT_FALSE (interceptsClicks (*a)) << "idle: the slots take no clicks meant for the knob";

    f.unit().setProperty ("b3", "10100", nullptr);
    f.settle();
    ASSERT_TRUE (p.showsAssignLayout());
    EXPECT_EQ (p.knob.getBounds(), juce::Rectangle<int> (0, 4, 39, 44));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (p.asgmKnobs[(size_t) i]->getBounds(), juce::Rectangle<int> (41, 1 + 17 * i, 16, 15)) << i;
    EXPECT_TRUE (p.sideMarks.getPath().isEmpty());
    EXPECT_EQ (p.asgmKnobs[0]->depthSlider.getBounds(), juce::Rectangle<int> (0, 0, 16, 15));
    EXPECT_EQ (p.asgmKnobs[0]->highlightRing.getPath().getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 15.0f, 14.0f));

    // Back to idle, the assign knobs keep their place but take no clicks.
    f.slot (1).menuResult (1);
    f.settle();
    EXPECT_EQ (p.knob.getBounds(), juce::Rectangle<int> (5, 4, 49, 44));
    EXPECT_EQ (p.asgmKnobs[1]->getBounds(), juce::Rectangle<int> (41, 18, 16, 15));
    EXPECT_EQ (p.getComponentAt (48, 25), &p.knob);
}

namespace
{
struct SizeCase
{
    int w, h;
    juce::Rectangle<int> idleKnob, assignKnob;
};

const SizeCase sizeCases[] = {
    { 60, 52, { 5, 4, 49, 44 }, { 0, 4, 39, 44 } },
    { 80, 30, { 5, 0, 69, 30 }, { 0, 0, 59, 30 } },
    { 10, 10, { 5, 0, 0, 10 }, { 0, 0, 0, 10 } },
    { 1, 1, { 0, 0, 0, 1 }, { 0, 0, 0, 1 } },
    { 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
};
} // namespace

// Tiny and odd sizes lay out without negative sizes.
TEST (MKnobPanel, LayoutAtOddSizes)
{
    KnobPanelFixture f;
    auto& p = f.panel->knobPanel;
    for (const auto& c : sizeCases)
    {
        f.unit().setProperty ("b1", 0, nullptr);
        f.settle();
        p.setSize (c.w, c.h);
        EXPECT_EQ (p.knob.getBounds(), c.idleKnob) << c.w << " x " << c.h;
        f.unit().setProperty ("b1", "10100", nullptr);
        f.settle();
        EXPECT_EQ (p.knob.getBounds(), c.assignKnob) << c.w << " x " << c.h;
        for (auto& a : p.asgmKnobs)
            EXPECT_TRUE (a->getWidth() >= 0 && a->getHeight() >= 0);
    }
}

// The poll reads the source engines' map on a source panel and the effect engines' map on an
// effect-unit panel; a missing key reads 0 and clears the ring.
TEST (MKnobPanel, PollReadsTheMapOfItsKind)
{
    KnobPanelFixture f;
    auto& p = f.panel->knobPanel;
    f.unit().setProperty ("b0", 0.5, nullptr);
    f.unit().setProperty ("b1", "10100", nullptr);
    f.settle();
    ASSERT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), 60);

    f.data().dispVals.set (qxtest::gainKey, 0.3f);
    f.data().srcDispVals.set (qxtest::gainKey, -0.3f);
    p.isSourcePanel = false;
    p.timerCallback();
    EXPECT_GT (p.knob.getRingEnd(), 0.5f);
    p.isSourcePanel = true;
    p.timerCallback();
    EXPECT_LT (p.knob.getRingEnd(), 0.5f);

    p.dispKey = 123456; // never written
    p.timerCallback();
    EXPECT_FALSE (p.knob.showsRing());
}

// Disabling stops the poll and clears the ring; enabling restarts it while a slot is active.
// Without an active slot nothing polls.
TEST (MKnobPanel, DisablingStopsThePollAndClearsTheRing)
{
    KnobPanelFixture f;
    auto& p = f.panel->knobPanel;
    f.unit().setProperty ("b0", 0.5, nullptr);
    f.unit().setProperty ("b1", "10100", nullptr);
    f.settle();
    f.data().dispVals.set (qxtest::gainKey, 0.4f);
    p.timerCallback();
    ASSERT_TRUE (p.knob.showsRing());

    f.panel->setEnabled (false);
    EXPECT_FALSE (p.isTimerRunning());
    EXPECT_FALSE (p.knob.showsRing());
    EXPECT_EQ (p.knob.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    f.panel->setEnabled (true);
    EXPECT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.knob.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));

    f.slot (0).menuResult (1);
    f.settle();
    EXPECT_FALSE (p.isTimerRunning());
    EXPECT_FALSE (p.knob.showsRing());
    f.panel->setEnabled (false);
    f.panel->setEnabled (true);
    EXPECT_FALSE (p.isTimerRunning()) << "nothing to poll";
}

// While a source is dragged anywhere, every panel shows its assign column with its slots
// outlined in 0x99ffffff; when the drag ends, panels without an active slot return to idle.
TEST (MKnobPanel, FollowsTheSourceDragFlag)
{
    KnobPanelFixture f;
    auto& knobs = f.panel->knobPanel;
    auto& buttons = f.panel->btnPanel;
    f.unit().setProperty ("t1", "10100", nullptr);
    f.settle();

    f.data().isDragging = true;
    f.fx.processor->startTimer (AudioPluginAudioProcessor::dragStateTimerId, 10);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return knobs.dragFlag; }));
    EXPECT_TRUE (buttons.dragFlag);
    EXPECT_EQ (knobs.knob.getBounds(), juce::Rectangle<int> (0, 4, 39, 44));
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (f.slot (i).depthSlider.findColour (juce::Slider::textBoxOutlineColourId), AsgmKnob::draggingOutline) << i;
        EXPECT_TRUE (interceptsClicks (f.slot (i))) << i;
    }

    f.data().isDragging = false;
    f.fx.processor->startTimer (AudioPluginAudioProcessor::dragStateTimerId, 10);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return ! knobs.dragFlag; }));
    EXPECT_EQ (knobs.knob.getBounds(), juce::Rectangle<int> (5, 4, 49, 44));
    EXPECT_TRUE (buttons.showsAssignLayout()) << "its slot holds a source";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (f.slot (i).depthSlider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00000000)) << i;
}

// Outside an editor a panel binds nothing, sets no popup, and works otherwise.
TEST (MKnobPanel, WithoutAnEditorBindsNothing)
{
    qx::delayed::ScopedTimeScale fast (0.02);
    juce::UndoManager um;
    MasterData data (um);
    juce::ValueTree unit ("F48100");
    MKnobPanel p (data, um, "Gain", 0);
    p.setAttaches (unit, um, "b", 0.5f, juce::NormalisableRange<double> (0.0, 1.0), false);
    p.setSize (60, 52);
    qxtest::pump (80);
    EXPECT_FALSE (p.bound);
    EXPECT_FALSE (p.asgmKnobs[0]->bound);
    EXPECT_TRUE (unit.hasProperty ("b0"));
    const juce::DragAndDropTarget::SourceDetails details ("MA10100", nullptr, {});
    p.asgmKnobs[0]->itemDropped (details);
    EXPECT_EQ (unit["b1"], juce::var ("10100")) << "drops still write";
    EXPECT_TRUE (p.asgmKnobs[0]->isModActive());
    EXPECT_FALSE (p.asgmKnobs[0]->depthSlider.isColourSpecified (juce::Slider::trackColourId)) << "no colours without an editor";
}

// Renaming a knob and sending it command 1000 rebuilds its label.
TEST (MKnobPanel, Command1000RebuildsTheLabel)
{
    KnobRig rig (0.5);
    rig.knob.setName ("Gain");
    rig.knob.handleCommandMessage (1000);
    const auto one = rig.knob.labelDrawable.getDrawableBounds();
    rig.knob.setName ("Much longer name");
    rig.knob.handleCommandMessage (1000);
    const auto two = rig.knob.labelDrawable.getDrawableBounds();
    EXPECT_GT (two.getWidth(), one.getWidth());
    EXPECT_LE (two.getRight(), 60.5f);
}
