#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "PanelFixture.h"

// The lane strip: its value texts, its five bindings to the lane's host parameters (both ways,
// and nothing else), its titles and its looks.
using qxtest::PanelFixture;

namespace
{
struct TextCase
{
    double value;
    const char* gain;
    const char* mix;
};

class LaneStripTexts : public ::testing::TestWithParam<TextCase>
{
};

float paramValue (AudioPluginAudioProcessor& p, const juce::String& id) { return p.apvts.getParameter (id)->getValue(); }
} // namespace

// Gain: -12 .. +12 dB in floored hundredths, "+" only above the middle; mix: floored percent.
// The knobs show the same texts as the functions.
TEST_P (LaneStripTexts, GainAndMix)
{
    const auto& c = GetParam();
    EXPECT_EQ (FX_BandCtrlPanel::gainText (c.value), c.gain) << c.value;
    EXPECT_EQ (FX_BandCtrlPanel::mixText (c.value), c.mix) << c.value;

    AudioPluginAudioProcessor p;
    FX_BandCtrlPanel strip (1, p.apvts, p.masterTree, p.undoManager, p.masterData);
    EXPECT_EQ (strip.gainKnob.getTextFromValue (c.value), c.gain);
    EXPECT_EQ (strip.mixKnob.getTextFromValue (c.value), c.mix);
}

INSTANTIATE_TEST_SUITE_P (EffectArea, LaneStripTexts,
                          ::testing::Values (TextCase { 0.0, "-12 dB", "0 %" }, TextCase { 0.25, "-6 dB", "25 %" },
                                             TextCase { 0.5, "0 dB", "50 %" }, TextCase { 0.5 + 1.0e-7, "+0 dB", "50 %" },
                                             TextCase { 0.5 - 1.0e-7, "-0.01 dB", "49 %" }, TextCase { 0.75, "+6 dB", "75 %" },
                                             TextCase { 0.999, "+11.97 dB", "99 %" }, TextCase { 1.0, "+12 dB", "100 %" },
                                             TextCase { std::numeric_limits<double>::quiet_NaN(), "0 dB", "100 %" }));

class LaneStripBindings : public ::testing::TestWithParam<int>
{
};

// Each control drives its own host parameter of the lane and follows it back (host automation
// arrives through the attachments); no other parameter and nothing of the state tree changes.
TEST_P (LaneStripBindings, DriveOnlyTheLanesParameters)
{
    const int lane = GetParam();
    AudioPluginAudioProcessor p;
    FX_BandCtrlPanel strip (lane, p.apvts, p.masterTree, p.undoManager, p.masterData);
    strip.setBounds (0, 0, 76, 102);
    const auto ids = FX_BandCtrlPanel::parameterIds (lane);
    const auto tree = p.masterTree.createCopy();

    std::map<juce::String, float> before;
    for (auto* param : p.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param))
            before[withId->paramID] = param->getValue();

    for (size_t i = 0; i < 3; ++i)
        PanelFixture::click (strip.laneButtons[i]);
    strip.gainKnob.setValue (0.8, juce::sendNotificationSync);
    strip.mixKnob.setValue (0.3, juce::sendNotificationSync);

    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (paramValue (p, ids[i]), 1.0f) << ids[i];
    EXPECT_NEAR (paramValue (p, ids[3]), 0.8f, 1.0e-6f);
    EXPECT_NEAR (paramValue (p, ids[4]), 0.3f, 1.0e-6f);
    for (auto& [id, value] : before)
        if (std::find (ids.begin(), ids.end(), id) == ids.end())
            EXPECT_EQ (paramValue (p, id), value) << id;
    EXPECT_TRUE (p.masterTree.isEquivalentTo (tree));

    // The host moves the parameters: the controls follow on the message thread.
    p.apvts.getParameter (ids[0])->setValueNotifyingHost (0.0f);
    p.apvts.getParameter (ids[3])->setValueNotifyingHost (0.25f);
    p.apvts.getParameter (ids[4])->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return ! strip.laneButtons[0].getToggleState() && strip.mixKnob.getValue() == 1.0; }));
    EXPECT_NEAR (strip.gainKnob.getValue(), 0.25, 1.0e-6);

    // A double-click returns a knob to its parameter's default.
    EXPECT_TRUE (strip.gainKnob.isDoubleClickReturnEnabled());
    EXPECT_NEAR (strip.gainKnob.getDoubleClickReturnValue(), 0.5, 1.0e-6);
    EXPECT_NEAR (strip.mixKnob.getDoubleClickReturnValue(), 1.0, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (EffectArea, LaneStripBindings, ::testing::Values (0, 1, 2));

// Titles by lane, unchanged by the band mode; another index: untitled and unbound.
TEST (LaneStrip, TitlesAndUnboundStrips)
{
    AudioPluginAudioProcessor p;
    const char* titles[] = { "HIGH", "MID", "LOW" };
    for (int lane = 0; lane < 3; ++lane)
    {
        FX_BandCtrlPanel strip (lane, p.apvts, p.masterTree, p.undoManager, p.masterData);
        EXPECT_EQ (strip.getTitle(), titles[lane]);
        for (int mode = 0; mode < 3; ++mode)
        {
            p.masterTree.setProperty ("Z_a", mode, nullptr);
            strip.bndAndRouteChanged();
            EXPECT_EQ (strip.getTitle(), titles[lane]);
        }
    }

    FX_BandCtrlPanel odd (5, p.apvts, p.masterTree, p.undoManager, p.masterData);
    odd.setBounds (0, 0, 76, 102);
    EXPECT_EQ (odd.getTitle(), "");
    EXPECT_TRUE (odd.titleOutline.getDrawableBounds().isEmpty());
    const float mute = paramValue (p, "C_a");
    PanelFixture::click (odd.laneButtons[0]);
    EXPECT_EQ (paramValue (p, "C_a"), mute);
}

// Set-up the looks read: corner flags, font height and radius, hover colours, the gain knob's
// centred arc, tooltips; painted, a pressed button shows the on colour.
TEST (LaneStrip, LooksAndPaint)
{
    AudioPluginAudioProcessor p;
    FX_BandCtrlPanel strip (0, p.apvts, p.masterTree, p.undoManager, p.masterData);
    strip.setBounds (0, 0, 76, 102);
    const auto& c = strip.colorTheme->colours;
    const char* flags[] = { "1010", "0000", "0101" };
    const char* texts[] = { "M", "S", "B" };
    for (size_t i = 0; i < 3; ++i)
    {
        auto& b = strip.laneButtons[i];
        EXPECT_EQ (b.getButtonText(), texts[i]);
        EXPECT_EQ (b.getProperties()["cnrflg"].toString(), flags[i]);
        EXPECT_EQ ((double) b.getProperties()["fnth"], 12.0);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), c[13]);
        EXPECT_EQ (b.offColour, c[7].brighter (0.1f));
        EXPECT_TRUE (b.getClickingTogglesState());
        EXPECT_TRUE (b.getTooltip().startsWith ("Clicking on this button switches this FX lane to"));
    }
    EXPECT_EQ ((int) strip.gainKnob.getProperties()["center"], 1);
    EXPECT_FALSE (strip.mixKnob.getProperties().contains ("center"));
    EXPECT_EQ (strip.gainKnob.getTooltip(), "Sets the track gain.");
    EXPECT_EQ (strip.mixKnob.getTooltip(), "Adjusts the track mix.");
    EXPECT_EQ (strip.menuButton.getTooltip(), "Opens the FX lane menu");

    PanelFixture::click (strip.laneButtons[1]);
    for (float scale : { 1.0f, 2.0f })
    {
        auto image = PanelFixture::paint (strip, scale);
        const auto solo = strip.laneButtons[1].getBounds();
        // Near the solo button's left edge, in the middle of its height, away from the letter.
        const auto at = image.getPixelAt ((int) ((float) (solo.getX() + 2) * scale), (int) ((float) solo.getCentreY() * scale));
        EXPECT_EQ (at, c[13]) << scale;
        const auto mute = strip.laneButtons[0].getBounds();
        const auto off = image.getPixelAt ((int) ((float) (mute.getX() + 2) * scale), (int) ((float) mute.getCentreY() * scale));
        EXPECT_EQ (off, c[7].brighter (0.1f)) << scale;
        EXPECT_TRUE (PanelFixture::isDrawn (image));
    }
}
