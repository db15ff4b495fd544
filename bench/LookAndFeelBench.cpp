// Drawing cost of the looks on the message thread: the text routine, a lane-strip knob and the
// segmented bar of the level meters, each painted into an image at scale 1.

#include "BenchSupport.h"
#include "gui/lookandfeel/QxCLAF_ZELMAR.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

void BM_DrawTxt30Characters (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 240, 20, true);
    juce::Graphics g (image);
    const juce::String text ("Feedback Delay 1: 250 ms  Sync"); // 30 characters
    // Text, font size and colour are built before the loop where possible, so that mostly drawTxt
    // itself is timed. The text has two spaces before "Sync"; both count towards the 30 characters
    // in the benchmark's name.
    for (auto _ : state)
        QxCLAF_Base::drawTxt (g, text, "Regular", { 2.0f, 1.0f, 236.0f, 18.0f }, 12.0f, juce::Colour (0xffdddddd),
                              juce::Justification::centredLeft, 0.9f);
}
BENCHMARK (BM_DrawTxt30Characters);

void BM_FlatKnobPaint (benchmark::State& state)
{
    // The look is fetched once outside the loop, and drawRotarySlider is called on it directly.
    // The slider is never given this look and never painted; it only hands over its size,
    // properties and colours.
    juce::SharedResourcePointer<QxCLAF_FlatKnob> look;
    juce::Slider slider ("Gain");
    slider.setBounds (0, 0, 60, 80);
    slider.getProperties().set (qx::props::center, 1);
    slider.getProperties().set (qx::props::fade, 0.4);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
    juce::Image image (juce::Image::ARGB, 60, 80, true);
    juce::Graphics g (image);
    // At position 0.8 between 1.25 pi and 2.75 pi, a linear sweep puts the knob at 1.25 + 0.8 *
    // 1.5 = 2.45 pi.
    for (auto _ : state)
        look->drawRotarySlider (g, 0, 0, 60, 80, 0.8f, 1.25f * pi, 2.75f * pi, slider);
}
BENCHMARK (BM_FlatKnobPaint);

void BM_Numbox3With42Cells (benchmark::State& state)
{
    juce::SharedResourcePointer<QxCLAF_Numbox3> look;
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    // Keep this equal to the 0.6 handed to drawRotarySlider below, so the slider's value and the
    // drawn position agree.
    slider.setValue (0.6);
    slider.setBounds (0, 0, 170, 14);
    slider.getProperties().set (qx::props::numlines, 42);
    juce::Image image (juce::Image::ARGB, 170, 14, true);
    juce::Graphics g (image);
    for (auto _ : state)
        look->drawRotarySlider (g, 0, 0, 170, 14, 0.6f, 0.0f, 1.0f, slider);
}
BENCHMARK (BM_Numbox3With42Cells);
} // namespace
