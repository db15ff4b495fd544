#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "MyConstrainer2.h"

class AnalyzMainPanel;

/** One crossover handle over the analyser: a vertical line with a knob in the middle that reads
    the crossover frequency in hertz. Its centre over the display width is the normalised value
    of a host parameter ("Z_d" for handle 0, "Z_e" for handle 1; handle 2 has none and is kept
    hidden).

    The handle follows its parameter: an invisible slider carries the parameter attachment, and
    whenever that slider changes while no drag is in progress the handle moves there and redraws
    its readout. Showing or laying out the handle never writes; only a drag does, as one gesture
    (begin at its first movement, end on release) and one undo step. A press without movement
    writes nothing. The mouse events go to the owning panel, which does the dragging. Message
    thread only. */
class BandDivider : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    BandDivider (juce::AudioProcessorValueTreeState& apvts, AnalyzMainPanel& owner, int index);
    ~BandDivider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    /** Redraws the readout for the current position. */
    void updateDisp();

    /** Takes the position from the value slider (the parameter's value as the attachment last
        set it), redraws the readout and has the owner place the handle. */
    void followValueSlider();

    /** Drag support for the owner: the gesture starts at the first movement; each movement
        writes the position; the end closes the gesture. Handle 2 writes nothing. */
    void beginDragGesture();
    void writePosition();
    void endDragGesture();
    bool isInDragGesture() const noexcept { return inGesture; }

    /** The parameter this handle sets, or nullptr (handle 2). */
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    /** The readout of a position: 20 x 1000^position Hz rounded down, the position held to 0..1
        (not a number: 0). */
    static juce::String readoutText (float position);

    /** The parameter id of a handle index, empty for none. */
    static juce::String parameterIdFor (int index);

    const int index;
    float position = 0.0f;
    juce::DrawablePath line, knob, readout;
    juce::Rectangle<float> knobArea;
    juce::String readoutString; // the text the readout shows
    MyConstrainer2 constrainer;
    juce::Slider valueSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    AnalyzMainPanel& owner;

    static constexpr juce::uint32 handleColour = 0xfffafdff;
    static constexpr juce::uint32 readoutColour = 0xff000000;

private:
    juce::AudioProcessorValueTreeState& apvts;
    juce::RangedAudioParameter* parameter = nullptr;
    bool inGesture = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandDivider)
};
