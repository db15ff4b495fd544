// Drawing cost of the shape looks on the message thread, each painted into an image at scale 1:
// the shape selector's grid of the 24 wave shapes, a 16-step multi-slider, a row of step-shape
// and filter-type buttons, the master block's two gain sliders with a step-range slider, and a
// vertical label.

#include "BenchSupport.h"
#include "gui/lookandfeel/QxCLAF_ZELMAR.h"

namespace
{
/** The wave family's grid as the selector opens it in an editor of 1276 x 836: 242 x 200, four
    columns of 59 x 32 preview buttons, one of them lit. */
void BM_ShapeGrid24WavePreviews (benchmark::State& state)
{
    juce::SharedResourcePointer<QxCLAF_PlyFxButton> look;
    juce::Component grid;
    grid.setSize (242, 200);
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    for (int k = 0; k < 24; ++k)
    {
        auto button = std::make_unique<juce::TextButton>();
        button->setLookAndFeel (&look.get());
        button->setClickingTogglesState (true);
        button->getProperties().set (qx::props::typ, 0);
        button->getProperties().set (qx::props::wave, k);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd0d0d0));
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff212223).brighter (0.14f));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff888888));
        button->setBounds (2 + (k % 4) * 59, 3 + (k / 4) * 32, 59, 32);
        grid.addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
    buttons[5]->setToggleState (true, juce::dontSendNotification);

    juce::Image image (juce::Image::ARGB, 242, 200, true);
    juce::Graphics g (image);
    for (auto _ : state)
        grid.paintEntireComponent (g, false);
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}
BENCHMARK (BM_ShapeGrid24WavePreviews)->Unit (benchmark::kMicrosecond);

/** A step sequencer's multi-slider: 16 step sliders of 20 x 100 with varied shapes, gates and
    outputs, unipolar and bipolar. */
void BM_MultiSlider16Steps (benchmark::State& state)
{
    juce::SharedResourcePointer<QxCLAF_MSlider> look;
    juce::Component row;
    row.setSize (320, 100);
    std::vector<std::unique_ptr<juce::Slider>> steps;
    for (int i = 0; i < 16; ++i)
    {
        auto step = std::make_unique<juce::Slider> (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
        step->setLookAndFeel (&look.get());
        step->setRange (0.0, 1.0);
        step->setValue (0.15 + 0.05 * i, juce::dontSendNotification);
        step->setColour (juce::Slider::thumbColourId, juce::Colour (0xff915da3));
        step->getProperties().set (qx::props::gate, 0.25 * (i % 5));
        step->getProperties().set (qx::props::output, 1.0 - 0.1 * (i % 4));
        step->getProperties().set (qx::props::shape, i % 7);
        step->getProperties().set (qx::props::biflag, (int) state.range (0));
        step->setBounds (i * 20, 0, 20, 100);
        row.addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }

    juce::Image image (juce::Image::ARGB, 320, 100, true);
    juce::Graphics g (image);
    for (auto _ : state)
        row.paintEntireComponent (g, false);
    for (auto& step : steps)
        step->setLookAndFeel (nullptr);
}
BENCHMARK (BM_MultiSlider16Steps)->Arg (0)->Arg (1)->ArgName ("bipolar")->Unit (benchmark::kMicrosecond);

/** The seven step-shape choices and the seven filter-type buttons, 28 x 20 and 40 x 24, in one
    row; one of each toggled on. */
void BM_ShapeAndFilterButtonRow (benchmark::State& state)
{
    juce::SharedResourcePointer<QxCLAF_ShapeButton> shapeLook;
    juce::SharedResourcePointer<QxCLAF_FilterModeButton> filterLook;
    juce::Component row;
    row.setSize (520, 24);
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    int x = 0;
    const auto add = [&] (juce::LookAndFeel& look, const juce::String& text, int w, int h) {
        auto button = std::make_unique<juce::TextButton> (text);
        button->setLookAndFeel (&look);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff393838));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd0d0d0));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff949494));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff393838));
        button->setBounds (x, 0, w, h);
        x += w + 2;
        row.addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    };
    for (int i = 0; i < 7; ++i)
        add (*shapeLook, juce::String (i), 28, 20);
    for (const char* text : { "LP", "BP", "HP", "NOTCH", "LO", "BELL", "HI" })
        add (*filterLook, text, 40, 24);
    buttons[2]->setToggleState (true, juce::dontSendNotification);
    buttons[9]->setToggleState (true, juce::dontSendNotification);

    juce::Image image (juce::Image::ARGB, 520, 24, true);
    juce::Graphics g (image);
    for (auto _ : state)
        row.paintEntireComponent (g, false);
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}
BENCHMARK (BM_ShapeAndFilterButtonRow)->Unit (benchmark::kMicrosecond);

/** The input and output gain sliders (20 x 150) and a step-range slider of 224 x 20. */
void BM_GainAndRangeSliders (benchmark::State& state)
{
    juce::SharedResourcePointer<QxCLAF_VerSlider> gainLook;
    juce::SharedResourcePointer<QxCLAF_RangeSlider> rangeLook;
    juce::Component block;
    block.setSize (300, 150);
    juce::Slider input (juce::Slider::LinearVertical, juce::Slider::NoTextBox), output (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    juce::Slider range (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    for (auto* gain : { &input, &output })
    {
        gain->setLookAndFeel (&gainLook.get());
        gain->setRange (-24.0, 24.0);
        gain->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff191a1b));
        gain->setColour (juce::Slider::trackColourId, juce::Colour (0xff707070));
        gain->setColour (juce::Slider::thumbColourId, juce::Colour (0xffa0a0a0));
        gain->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff101010));
        block.addAndMakeVisible (*gain);
    }
    input.setBounds (0, 0, 20, 150);
    output.setBounds (30, 0, 20, 150);
    input.setValue (-6.0, juce::dontSendNotification);
    output.setValue (3.0, juce::dontSendNotification);
    range.setLookAndFeel (&rangeLook.get());
    range.setRange (0.0, 15.0, 1.0);
    range.setMinAndMaxValues (3.0, 12.0, juce::dontSendNotification);
    range.setColour (juce::Slider::thumbColourId, juce::Colour (0xffa26eb3));
    range.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff171819));
    range.setBounds (60, 0, 224, 20);
    block.addAndMakeVisible (range);

    juce::Image image (juce::Image::ARGB, 300, 150, true);
    juce::Graphics g (image);
    for (auto _ : state)
        block.paintEntireComponent (g, false);
    for (auto* slider : { &input, &output, &range })
        slider->setLookAndFeel (nullptr);
}
BENCHMARK (BM_GainAndRangeSliders)->Unit (benchmark::kMicrosecond);

/** A unit panel's vertical label, 20 x 120: the text is laid out and turned on every paint. */
void BM_VerticalLabel (benchmark::State& state)
{
    juce::SharedResourcePointer<QxCLAF_VerticalLabel> look;
    juce::Label label ({}, "FEEDBACK");
    label.setLookAndFeel (&look.get());
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
    label.setSize (20, 120);

    juce::Image image (juce::Image::ARGB, 20, 120, true);
    juce::Graphics g (image);
    for (auto _ : state)
        label.paintEntireComponent (g, false);
    label.setLookAndFeel (nullptr);
}
BENCHMARK (BM_VerticalLabel)->Unit (benchmark::kMicrosecond);
} // namespace
