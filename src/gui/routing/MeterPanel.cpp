/*
 * Builds a block of two level meters, two gain sliders and a mix knob, and lays them out with
 * their lettering. The constructor styles the controls and then ties them to their parameters,
 * which from there on carry values both ways without further code here. The value pop-ups need the
 * enclosing editor, so a delayed call sets them up later. Each layout computes the bounds from the
 * size and the row height, then rebuilds the label and scale outlines from those same bounds.
 */
#include "MeterPanel.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxDeviceCache.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxFonts.h"

namespace
{
// Adds one line of text, squeezed to no less than 70 % of its width to fit the box. A box without
// area adds nothing, which lets a very small layout pass in zero sizes.
void addFittedLine (juce::GlyphArrangement& glyphs, const juce::String& text, float height, juce::Rectangle<float> box,
                    juce::Justification justification)
{
    if (box.getWidth() <= 0.0f || box.getHeight() <= 0.0f)
        return;
    glyphs.addFittedText (qx::font (qx::FontWeight::bold, height), text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                          justification, 1, 0.7f);
}
} // namespace

MeterPanel::MeterPanel (juce::AudioProcessorValueTreeState& apvts, const LevTracker& in, const LevTracker& out)
    : rowHeight (colorTheme->layout6), inMeter (in), outMeter (out)
{
    scalePath.setFill (juce::Colour (letteringColour));
    labelPath.setFill (juce::Colour (letteringColour));
    addAndMakeVisible (inMeter);
    addAndMakeVisible (outMeter);
    addAndMakeVisible (scalePath);
    addAndMakeVisible (labelPath);
    // The block's picture is kept at the window's resolution; the meters' bars are painted over it.
    setCachedComponentImage (new QxDeviceCache (*this));

    setUpGainSlider (inSlider, "In", "Adjusts the input gain");
    setUpGainSlider (outSlider, "Out", "Adjusts the output gain");

    addAndMakeVisible (mixSlider);
    mixSlider.setName ("Mix");
    mixSlider.setTooltip ("Adjusts the mix balance");
    mixSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // Angles run clockwise from the top, so the knob turns from 225 degrees at the lower left to
    // 495 at the lower right, a sweep of 270 degrees with the gap at the bottom.
    mixSlider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    mixSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    mixSlider.setLookAndFeel (&numboxLook.getObject());
    mixSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    mixSlider.getProperties().set (qx::props::outline, 1);
    mixSlider.getProperties().set (qx::props::fnth, 14.0);
    mixSlider.getProperties().set (qx::props::numlines, 42);
    mixSlider.setColour (juce::Slider::textBoxBackgroundColourId, colorTheme->colours[7]);
    mixSlider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff686868));
    mixSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00a0a0a0));
    mixSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0x00dddddd));
    mixSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    // The bubble of the shared number-box look, for every control that uses it.
    numboxLook->setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff101010));

    // An attachment sets its slider's range and value from the parameter as it is made, so the
    // slider has to be set up before and the ID has to exist in the state.
    inAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, "Z_i", inSlider);
    outAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, "Z_j", outSlider);
    mixAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, "Z_p", mixSlider);

    qx::delayed::call (*this, popupDelayMs, [this] { enablePopups(); });
}

MeterPanel::~MeterPanel()
{
    // The attachments listen to the sliders and go first; then the sliders let go of the shared
    // looks, which must not be destroyed while a component still uses them.
    inAttachment.reset();
    outAttachment.reset();
    mixAttachment.reset();
    for (auto* s : { &inSlider, &outSlider, &mixSlider })
        s->setLookAndFeel (nullptr);
}

void MeterPanel::setUpGainSlider (AniSlider& slider, const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setLookAndFeel (&verSliderLook.getObject());
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, colorTheme->colours[7]);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff303030));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00a0a0a0));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffa0a0a0));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff808080));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
}

void MeterPanel::enablePopups()
{
    // Looked up at the time of the call, since the block has no parent yet while it is being
    // constructed.
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // Pop-ups show on dragging and on hovering; the timeout of -1 means that no timer hides a
    // hovering one.
    for (auto* s : { &inSlider, &outSlider, &mixSlider })
        s->setPopupDisplayEnabled (true, true, editor, -1);
}

void MeterPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // The mix row gets its height first and the meters take the rest less 8: H = 200 and a row of
    // 24 give c = 168. In a low panel the row shrinks and c reaches 0 rather than going negative.
    const int r = juce::jmax (0, juce::jmin (H - 8, rowHeight));
    const int c = juce::jmax (0, H - 8 - r);

    // The two outer columns take 40 % each and the scale what is left: W = 150 gives 60, 30 and
    // 60.
    const int a = (int) std::floor (0.4 * (double) W);
    const int b = juce::jmax (0, juce::jmin (W - a, a));
    scaleArea = { (float) a, 4.0f, (float) juce::jmax (0, W - a - b), (float) c };

    // Splits the column into slider height s and label height q: c = 168 gives l = 174, s = 161
    // and q = 12. At c = 0 the label height is 0 and addFittedLine leaves "In" and "Out" out.
    const int l = c < 3 ? 8 : c + 6;
    const int s = juce::jmax (0, l - (int) std::floor (0.08 * (double) l));
    const int q = juce::jmax (0, (int) std::floor (0.08 * (double) l) - 1);

    // Each outer column is halved between slider and meter, mirrored about the scale. With W = 150
    // the sliders span 1 to 23 and 127 to 149, the meters 30 to 60 and 90 to 120.
    const int halfA = a / 2, halfB = b / 2;
    inSlider.setBounds (1, 1, juce::jmax (0, a - halfA - 8), s);
    inMeter.setBounds (a - halfA, 4, halfA, c);
    outMeter.setBounds (W - b, 4, halfB, c);
    outSlider.setBounds (W - b + halfB + 7, 1, juce::jmax (0, b - halfB - 8), s);

    const int inner = juce::jmax (0, W - 8);
    const int mixLabelW = (int) std::floor (0.23 * (double) inner);
    mixSlider.setBounds (4, c + 15, inner - mixLabelW, juce::jmax (0, r - 9));

    juce::GlyphArrangement labels;
    addFittedLine (labels, "In", 11.0f, { 1.0f, (float) (s + 2), (float) inSlider.getWidth(), (float) q }, juce::Justification::centred);
    addFittedLine (labels, "Out", 11.0f, { (float) outSlider.getX(), (float) (s + 2), (float) outSlider.getWidth(), (float) q },
                   juce::Justification::centred);
    addFittedLine (labels, "Mix", 12.0f, { (float) (W - mixLabelW), (float) (c + 15), (float) juce::jmax (0, mixLabelW - 4), (float) juce::jmax (0, r - 9) },
                   juce::Justification::centredRight);
    juce::Path labelOutline;
    labels.createPath (labelOutline);
    labelPath.setPath (labelOutline);

    juce::GlyphArrangement numbers;
    // Twelve equal rows carry 6, 0, -6 and so on down to -60. The texts are fixed here, so a
    // change of the meters' decibel range has to be made here too.
    const float step = (float) (H - r) / 12.0f;
    for (int i = 0; i < 12; ++i)
        addFittedLine (numbers, juce::String (6 - 6 * i), 10.0f, { scaleArea.getX(), (float) i * step, scaleArea.getWidth(), step },
                       juce::Justification::centredTop);
    juce::Path numberOutline;
    numbers.createPath (numberOutline);
    scalePath.setPath (numberOutline);
}
