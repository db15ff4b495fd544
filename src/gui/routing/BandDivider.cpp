/*
 * Links one host parameter to a handle's position, its readout and its place on the panel.
 * Inwards, the attachment sets the hidden slider, whose callback takes over the position and asks
 * the owner to place the handle. Outwards, mouse events go to the owner, which moves the handle,
 * sets its position and calls writePosition to pass it through the same slider. The owner's
 * isDragging decides which direction leads, so the two do not chase each other.
 */
#include "BandDivider.h"

#include <cmath>

#include "AnalyzMainPanel.h"
#include "gui/widgets/QxDeviceCache.h"
#include "platform/QxFonts.h"

juce::String BandDivider::parameterIdFor (int index)
{
    return index == 0 ? "Z_d" : index == 1 ? "Z_e" : juce::String();
}

juce::String BandDivider::readoutText (float p)
{
    const float clamped = std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
    // 20 x 1000^p: the constants are ln 1000 and ln 20 in single precision.
    const float hz = std::exp (clamped * 6.907755f + 2.9957323f);
    // Position 0.5 gives an exponent of about 6.45 and 632.46 Hz, shown as "632".
    return juce::String ((long long) std::floor (hz));
}

BandDivider::BandDivider (juce::AudioProcessorValueTreeState& state, AnalyzMainPanel& ownerPanel, int handleIndex)
    : index (handleIndex), owner (ownerPanel), apvts (state)
{
    line.setFill (juce::Colour (handleColour));
    knob.setFill (juce::Colour (handleColour));
    readout.setFill (juce::Colour (readoutColour));
    // The order is the stacking order: the digits lie over the knob, and the knob over the line.
    for (auto* d : { &line, &knob, &readout })
        addAndMakeVisible (*d);
    // The handle changes only while it is dragged; the spectrum behind it repaints 30 times a
    // second, and each time the handle's picture is copied instead of filled again.
    setCachedComponentImage (new QxDeviceCache (*this));

    // The value slider is never shown; it carries the attachment, which keeps it current.
    valueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    valueSlider.setRange (0.0, 1.0, 0.0);
    const auto id = parameterIdFor (index);
    parameter = id.isEmpty() ? nullptr : apvts.getParameter (id);
    if (parameter != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, id, valueSlider);
    // The attachment gives the slider the parameter's own range, so its value has to be normalised
    // before it can serve as a position.
    position = parameter != nullptr ? parameter->convertTo0to1 ((float) valueSlider.getValue()) : 0.0f;
    // Tested separately because jlimit passes a NaN through: every comparison with it is false.
    if (! std::isfinite (position))
        position = 0.0f;
    position = juce::jlimit (0.0f, 1.0f, position);

    // Installed after the attachment has set the slider's first value, so that value does not call
    // into a panel still being constructed.
    valueSlider.onValueChange = [this] {
        // During a drag the handle leads and the slider only echoes it.
        if (! owner.isDragging (*this))
            followValueSlider();
    };
}

BandDivider::~BandDivider()
{
    // An open gesture is closed, so the host is not left with a begin that has no end.
    if (inGesture && parameter != nullptr)
        parameter->endChangeGesture();
    valueSlider.onValueChange = nullptr;
    attachment.reset();
}

void BandDivider::followValueSlider()
{
    if (parameter == nullptr)
        return;
    const float p = parameter->convertTo0to1 ((float) valueSlider.getValue());
    position = std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
    updateDisp();
    owner.placeHandle (*this);
}

void BandDivider::mouseEnter (const juce::MouseEvent&) { setMouseCursor (juce::MouseCursor::LeftRightResizeCursor); }
void BandDivider::mouseExit (const juce::MouseEvent&) { setMouseCursor (juce::MouseCursor::NormalCursor); }
// The coordinates become the panel's, while originalComponent remains the handle, which is how the
// panel tells what was pressed.
void BandDivider::mouseDown (const juce::MouseEvent& e) { owner.mouseDown (e.getEventRelativeTo (&owner)); }
void BandDivider::mouseDrag (const juce::MouseEvent& e) { owner.mouseDrag (e.getEventRelativeTo (&owner)); }
void BandDivider::mouseUp (const juce::MouseEvent& e) { owner.mouseUp (e.getEventRelativeTo (&owner)); }

void BandDivider::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // The knob takes 12% of the height: at h = 200, d is 24 and the knob runs from y 88 to 112.
    const float d = h - juce::jmin (h, 0.88f * h);
    knobArea = { 0.0f, 0.5f * h - 0.5f * d, w, d };

    juce::Path l;
    l.addRectangle (0.5f * w - 0.5f, juce::jmin (h, 1.0f), 1.0f, juce::jmax (0.0f, h - juce::jmin (h, 1.0f)));
    line.setPath (l);

    juce::Path k;
    if (w > 2.0f && d > 0.0f)
        k.addRoundedRectangle (1.0f, 0.5f * h - 0.5f * d, w - 2.0f, d, 2.0f);
    knob.setPath (k);

    updateDisp();
}

void BandDivider::updateDisp()
{
    readoutString = readoutText (position);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (qx::font (qx::FontWeight::semiBold, 12.0f), readoutString, knobArea.getX(), knobArea.getY(),
                          knobArea.getWidth(), knobArea.getHeight(), juce::Justification::centred, 1, 1.0f);
    juce::Path digits;
    glyphs.createPath (digits);

    // The digits keep 4.6 units clear above and below: a knob 24 high leaves 14.8. They are scaled
    // in proportion, so a long number in a narrow knob becomes smaller instead of being squeezed.
    const juce::Rectangle<float> box (knobArea.getX(), knobArea.getY() + 4.6f, juce::jmax (0.0f, knobArea.getWidth()),
                                      juce::jmax (0.0f, knobArea.getHeight() - 9.2f));
    if (! box.isEmpty() && ! digits.isEmpty())
        digits.applyTransform (digits.getTransformToScaleToFit (box, true, juce::Justification::centred));
    readout.setPath (digits);
}

void BandDivider::beginDragGesture()
{
    if (parameter == nullptr || inGesture)
        return;
    inGesture = true;
    // The drag is one undo step of its own, as the framework's own slider drags are.
    if (apvts.undoManager != nullptr)
        apvts.undoManager->beginNewTransaction();
    parameter->beginChangeGesture();
}

void BandDivider::writePosition()
{
    if (parameter == nullptr)
        return;
    // The attachment carries the slider's value on to the parameter but opens no gesture for it,
    // as no slider drag has started; beginDragGesture therefore comes first. The synchronous
    // notification runs onValueChange before this returns.
    valueSlider.setValue ((double) parameter->convertFrom0to1 (position), juce::sendNotificationSync);
}

void BandDivider::endDragGesture()
{
    if (parameter == nullptr || ! inGesture)
        return;
    inGesture = false;
    parameter->endChangeGesture();
}
