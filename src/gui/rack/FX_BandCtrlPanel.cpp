/*
 * Builds and lays out a lane's title, three toggle buttons and two knobs, and ties the controls to
 * host parameters. The lane index picks the title and the five parameter ids; the attachments then
 * carry values both ways, so no listener code is needed here. Layout runs from top to bottom
 * (title, buttons, knobs) and ends by redoing the title outline, which depends on the area just
 * computed. Work that needs the enclosing editor waits for a delayed call, since the strip has no
 * parent during construction.
 */
#include "FX_BandCtrlPanel.h"

#include <cmath>

#include "QxCaption.h"
#include "PanelCallLog.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxText.h"

namespace
{
const char* const titles[] = { "HIGH", "MID", "LOW" };

struct ButtonSetUp
{
    const char* text;
    const char* corners;
    const char* tooltip;
};

// The order must match the first three ids of parameterIds, as one index picks the button, its
// set-up and its parameter.
const ButtonSetUp buttonSetUps[] = {
    { "M", "1010", "Clicking on this button switches this FX lane to mute mode." },
    { "S", "0000", "Clicking on this button switches this FX lane to solo mode." },
    { "B", "0101", "Clicking on this button switches this FX lane to bypass mode." },
};
} // namespace

// The constructor relies on these positions: 0 to 2 go to the buttons, 3 to the gain knob and 4 to
// the mix knob.
std::array<juce::String, 5> FX_BandCtrlPanel::parameterIds (int lane)
{
    switch (lane)
    {
        case 0: return { "C_a", "C_b", "C_c", "C_d", "C_m" };
        case 1: return { "C_e", "C_f", "C_g", "C_h", "C_n" };
        case 2: return { "C_i", "C_j", "C_k", "C_l", "C_o" };
        default: return {};
    }
}

juce::String FX_BandCtrlPanel::gainText (double v)
{
    if (! std::isfinite (v))
        v = 0.5;
    // 0.75 gives 600 hundredths, shown as +6 dB. Flooring goes downwards on both sides of the
    // middle: 0.4999 gives -0.24 hundredths and so -0.01 dB, while 0.5001 gives 0 with a plus
    // sign.
    return juce::String (v > 0.5 ? "+" : "") + qx::text::general (std::floor (v * 2400.0 - 1200.0) * 0.01) + " dB";
}

juce::String FX_BandCtrlPanel::mixText (double v)
{
    if (! std::isfinite (v))
        v = 1.0;
    // Flooring means 0.999 shows 99, and 100 appears only once the value reaches 1.
    return qx::text::general (std::floor (v * 100.0)) + " %";
}

FX_BandCtrlPanel::FX_BandCtrlPanel (int l, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree&, juce::UndoManager&, MasterData&)
    : lane (l)
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;

    addAndMakeVisible (titleOutline);
    titleOutline.setFill (juce::Colour (0xffeeeeee));
    titleOutline.setInterceptsMouseClicks (false, false);
    if (lane >= 0 && lane <= 2)
        title = titles[lane];

    const auto buttonColour = c[7].brighter (0.1f);
    for (size_t i = 0; i < laneButtons.size(); ++i)
    {
        auto& b = laneButtons[i];
        sharedFuncs->initButton (b, buttonSetUps[i].text, true, 12.0f, theme.layout19, 0, c[13], buttonColour, c[15], c[16], {}, this);
        b.setLookAndFeel (&txtButtonLook.get());
        b.onColour = c[13];
        b.offColour = buttonColour;
        b.onBrightening = hoverAmount1;
        b.offBrightening = hoverAmount2;
        b.getProperties().set (qx::props::cnrflg, buttonSetUps[i].corners);
        b.setTooltip (buttonSetUps[i].tooltip);
    }

    const auto ids = parameterIds (lane);
    // The ids of a lane are either all filled or all empty, so the first one answers for all five.
    const bool bound = ids[0].isNotEmpty();
    if (bound)
        for (size_t i = 0; i < laneButtons.size(); ++i)
            buttonAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, ids[i], laneButtons[i]);

    auto setUpKnob = [&] (AniSlider& knob, const char* name, const char* tooltip, int idIndex, auto text,
                          std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment) {
        sharedFuncs->initKnob (knob, name, juce::Colour (0xffd0d0d0), juce::Colour (0xff909090), juce::Colour (0xff707070), 0.8f, this);
        knob.setLookAndFeel (&flatKnobLook.get());
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 20, 10);
        knob.setTooltip (tooltip);
        // Must come before the text function is set: the attachment's constructor installs its own
        // text function on the slider and would overwrite ours.
        if (bound)
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, ids[(size_t) idIndex], knob);
        knob.textFromValueFunction = text; // replaces the attachment's text
    };
    setUpKnob (gainKnob, "Gain", "Sets the track gain.", 3, [] (double v) { return gainText (v); }, gainAttachment);
    gainKnob.getProperties().set (qx::props::center, 1);
    setUpKnob (mixKnob, "Mix", "Adjusts the track mix.", 4, [] (double v) { return mixText (v); }, mixAttachment);

    // The lane menu: built with its looks, never placed, so it can be neither seen nor clicked.
    addChildComponent (menuButton);
    menuButton.getProperties().set (qx::props::svgname, "menu");
    menuButton.getProperties().set (qx::props::scale, 0.9);
    menuButton.setLookAndFeel (&menuButtonLook.get());
    menuButton.setTooltip ("Opens the FX lane menu");
    menuButton.setColour (juce::TextButton::buttonColourId, c[7].brighter (0.4f));
    menuButton.setColour (juce::TextButton::textColourOffId, c[7].brighter (0.4f));
    menuButton.setColour (juce::TextButton::buttonOnColourId, c[13]);
    menuButton.setColour (juce::TextButton::textColourOnId, c[13]);

    // By the time this runs the strip normally sits in an editor, which the pop-ups need as their
    // parent. Without one the pop-ups stay off, but the title is still laid out.
    qx::delayed::call (*this, popupDelayMs, [this] {
        if (auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>())
            for (auto* knob : { &gainKnob, &mixKnob })
                knob->setPopupDisplayEnabled (true, true, editor, -1);
        bndAndRouteChanged();
    });
}

FX_BandCtrlPanel::~FX_BandCtrlPanel()
{
    // The attachments refer to the controls, so they go first, while the controls still exist.
    gainAttachment.reset();
    mixAttachment.reset();
    for (auto& a : buttonAttachments)
        a.reset();
    // The looks are shared objects; each control lets go of its look before this strip gives up
    // its share in them.
    for (auto& b : laneButtons)
        b.setLookAndFeel (nullptr);
    gainKnob.setLookAndFeel (nullptr);
    mixKnob.setLookAndFeel (nullptr);
    menuButton.setLookAndFeel (nullptr);
}

void FX_BandCtrlPanel::bndAndRouteChanged()
{
    qx::calllog::record ("FX_BandCtrlPanel::bndAndRouteChanged " + juce::String (lane));
    if (lane >= 0 && lane <= 2)
        title = titles[lane];
    updateDispTxt();
}

void FX_BandCtrlPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = juce::jmin (h, 25);
    // For a strip of 120 x 100, t is 25 and m is 22.5, which leaves a title 75 wide between equal
    // margins.
    const float m = juce::jmin ((float) w, 0.9f * (float) t);
    titleArea = { m, 0.0f, juce::jmax ((float) w - 2.0f * m, 0.0f), (float) t };

    const int r = juce::jmin (h - t, 28);
    const int by = t + 2, bh = juce::jmax (r - 10, 0);
    // The width still free is handed out from left to right, so a narrow strip shrinks the later
    // buttons first. At w = 40 there are 32 to share: the buttons get 22, 9 and 0, with one gap of
    // 1.
    int free = juce::jmax (w - 8, 0), x = 4;
    for (size_t i = 0; i < laneButtons.size(); ++i)
    {
        const int bw = juce::jmin (free, 22);
        laneButtons[i].setBounds (x, by, bw, bh);
        free -= bw;
        x += bw;
        if (i + 1 < laneButtons.size())
        {
            const int gap = juce::jmin (free, 1);
            free -= gap;
            x += gap;
        }
    }

    // At 120 x 100, r is 28, so the knobs start at y = 55 and are 39 high. An odd width gives its
    // spare pixel to the mix knob: at 121 the widths are 56 and 57.
    const int ky = t + r + 2, kh = juce::jmax (h - t - r - 8, 0);
    const int half = (int) ((double) w * 0.5);
    gainKnob.setBounds (2, ky, juce::jmax (half - 4, 0), kh);
    mixKnob.setBounds (half + 2, ky, juce::jmax (w - half - 4, 0), kh);
    updateDispTxt();
}

// The outline is fixed once built, so this must run after a change of either the title or
// titleArea.
void FX_BandCtrlPanel::updateDispTxt()
{
    qx::caption::Style style;
    style.weight = qx::FontWeight::medium;
    style.pointHeight = 11.0f;
    style.minHorizontalScale = 0.9f;
    qx::caption::setFitted (titleOutline, title, titleArea, style);
}
