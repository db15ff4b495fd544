// Drawing cost of the button and bar looks on the message thread: one whole paint of a button or
// label at the size the interface gives it, into an image at scale 1, as the framework paints it.

#include "BenchSupport.h"
#include "gui/lookandfeel/QxCLAF_ZELMAR.h"

namespace
{
// Owns what one button paint needs: the shared look, the button that uses it, an image and a
// Graphics drawing into that image. A benchmark builds one, sets any extra properties or state on
// the button, then hands its State to run(). Members are built in declaration order and destroyed
// in reverse, so the look outlives the button and the image outlives the Graphics.
template <typename Look>
struct PaintedButton
{
    juce::SharedResourcePointer<Look> look;
    juce::TextButton button;
    juce::Image image;
    juce::Graphics g;

    // The button starts toggled on unless the caller passes false, so a case that omits the last
    // argument is painted in its on state.
    PaintedButton (const juce::String& text, int w, int h, bool toggled = true)
        : button (text), image (juce::Image::ARGB, w, h, true), g (image)
    {
        // The component keeps no ownership of the look, which is why the shared pointer sits
        // beside it and the destructor detaches it.
        button.setLookAndFeel (&look.get());
        button.setBounds (0, 0, w, h);
        // Sets the state silently, so no click or state listener runs as part of the setup.
        button.setToggleState (toggled, juce::dontSendNotification);
        // Colours are set for both the off and the on state, so either value of toggled paints
        // with fixed colours instead of the look's defaults.
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff171819));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd0d0d0));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff949494));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff393838));
    }
    // Detaches the look while it still exists; releasing the last shared pointer may delete it,
    // and no component may still refer to it then.
    ~PaintedButton() { button.setLookAndFeel (nullptr); }

    void run (benchmark::State& state)
    {
        // The Graphics and image are reused without clearing, so each pass paints over the
        // previous one and the time holds no image setup. Passing false keeps the component's own
        // alpha in effect.
        for (auto _ : state)
            button.paintEntireComponent (g, false);
    }
};

// The label counterpart of PaintedButton, with the same member order for the same lifetime
// reasons. A label has no toggle state, so the text and size are the only things a case chooses.
template <typename Look>
struct PaintedLabel
{
    juce::SharedResourcePointer<Look> look;
    juce::Label label;
    juce::Image image;
    juce::Graphics g;

    // The "l" is just the component's name; the text that gets drawn is the second argument.
    PaintedLabel (const juce::String& text, int w, int h) : label ("l", text), image (juce::Image::ARGB, w, h, true), g (image)
    {
        label.setLookAndFeel (&look.get());
        label.setBounds (0, 0, w, h);
        label.setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303335));
        label.setJustificationType (juce::Justification::centredLeft);
    }
    ~PaintedLabel() { label.setLookAndFeel (nullptr); }

    void run (benchmark::State& state)
    {
        for (auto _ : state)
            label.paintEntireComponent (g, false);
    }
};

void BM_TxtButtonPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_TxtButton> p ("SOLO", 24, 18);
    // Properties go on after construction and before run(), so they are in place from the first
    // timed paint.
    p.button.getProperties().set (qx::props::cnr, 2.0);
    p.button.getProperties().set (qx::props::cnrflg, "1010");
    p.run (state);
}
BENCHMARK (BM_TxtButtonPaint);

void BM_StgButtonPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_StgButton> p ("12", 30, 18);
    p.run (state);
}
BENCHMARK (BM_StgButtonPaint);

void BM_ModeButtonPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_ModeButton> p ("HARD", 48, 18);
    // Forces the hover state without a mouse, so the button reports itself as highlighted when it
    // paints. It stays so for the whole run because no mouse event arrives to reset it.
    p.button.setState (juce::Button::buttonOver);
    p.run (state);
}
BENCHMARK (BM_ModeButtonPaint);

void BM_IconButtonPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_IconButton> p ("Sync", 24, 24);
    p.run (state);
}
BENCHMARK (BM_IconButtonPaint);

void BM_SvgButtonPowerPaint (benchmark::State& state)
{
    // The button has no text; the picture is named through the svgname property instead.
    PaintedButton<QxCLAF_SvgButton> p ({}, 24, 24);
    p.button.getProperties().set (qx::props::svgname, "power");
    p.button.getProperties().set (qx::props::scale, 0.8);
    p.run (state);
}
BENCHMARK (BM_SvgButtonPowerPaint);

void BM_PauseButtonPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_PauseButton> p ({}, 40, 40);
    p.button.getProperties().set (qx::props::svgname, "trig");
    p.run (state);
}
BENCHMARK (BM_PauseButtonPaint);

void BM_MenuButton2Paint (benchmark::State& state)
{
    PaintedButton<QxCLAF_MenuButton2> p ({}, 20, 16);
    p.button.getProperties().set (qx::props::svgname, "menu");
    p.run (state);
}
BENCHMARK (BM_MenuButton2Paint);

void BM_ArrowButtonPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_ArrowButton> p ("<", 24, 20);
    p.run (state);
}
BENCHMARK (BM_ArrowButtonPaint);

void BM_DirButtonSkipPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_DirButton> p ("<<", 30, 24);
    p.run (state);
}
BENCHMARK (BM_DirButtonSkipPaint);

void BM_DirButtonSwapPaint (benchmark::State& state)
{
    // Same look as the skip case, but with another caption and twice the width (60 against 30), so
    // the two results belong to different drawings.
    PaintedButton<QxCLAF_DirButton> p ("><1", 60, 24);
    p.run (state);
}
BENCHMARK (BM_DirButtonSwapPaint);

void BM_BndPathBtnPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_BndPathBtn> p ("1bnd4", 101, 79);
    // The idx value agrees with the 4 that ends the button's text; keep the two in step when
    // changing either.
    p.button.getProperties().set (qx::props::idx, 4);
    p.button.getProperties().set (qx::props::fade, 0.5);
    p.run (state);
}
BENCHMARK (BM_BndPathBtnPaint);

void BM_PresetButtonCaptionPaint (benchmark::State& state)
{
    // Passes false to paint the off state, so the off colours apply here.
    PaintedButton<QxCLAF_PresetButton> p ("Save as", 63, 19, false);
    // The flag alone tells the look that the left edge is joined to a neighbour; no second button
    // has to exist. The Undo case leaves it unset.
    p.button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    p.run (state);
}
BENCHMARK (BM_PresetButtonCaptionPaint);

void BM_PresetButtonUndoPaint (benchmark::State& state)
{
    PaintedButton<QxCLAF_PresetButton> p ("Undo", 42, 19, false);
    p.run (state);
}
BENCHMARK (BM_PresetButtonUndoPaint);

void BM_MenuLabelPaint (benchmark::State& state)
{
    PaintedLabel<QxCLAF_MenuLabel> p ("Init", 233, 19);
    p.run (state);
}
BENCHMARK (BM_MenuLabelPaint);

void BM_InfoSvgLabelPaint (benchmark::State& state)
{
    PaintedLabel<QxCLAF_InfoSvgLabel> p ({}, 17, 17);
    p.run (state);
}
BENCHMARK (BM_InfoSvgLabelPaint);

void BM_TooltipLabelPaint (benchmark::State& state)
{
    // The longest text and the largest label area in these cases: 1208 x 21 is 25368 pixels,
    // against 289 for the 17 x 17 info label.
    PaintedLabel<QxCLAF_TooltipLabel> p ("Drag this handle onto a parameter's assign slot to modulate it with this source.", 1208, 21);
    p.run (state);
}
BENCHMARK (BM_TooltipLabelPaint);

void BM_CornerLabelPaint (benchmark::State& state)
{
    PaintedLabel<QxCLAF_CornerLabel> p ({}, 19, 19);
    p.run (state);
}
BENCHMARK (BM_CornerLabelPaint);
} // namespace
