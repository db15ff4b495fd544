#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LevMeter.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/lookandfeel/QxCLAF_VerSlider.h"
#include "gui/widgets/AniSlider.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

/** The master block at the right end of the routing strip: the input and output meters, each
    beside its gain slider ("Z_i", "Z_j"), a decibel scale between the meters and, below, the
    master mix ("Z_p") with its label. The sliders are bound through the framework's slider
    attachments; their value pop-ups work from two seconds after the block is built. Labels and
    scale numbers are glyph outlines made once per layout. Message thread only. */
class MeterPanel : public QxGuiBase
{
public:
    MeterPanel (juce::AudioProcessorValueTreeState& apvts, const LevTracker& in, const LevTracker& out);
    ~MeterPanel() override;

    void resized() override;

    /** Turns on the value pop-ups of the three controls, placed in the editor above (nothing
        without one). */
    void enablePopups();

    juce::SharedResourcePointer<QxCLAF_VerSlider> verSliderLook;
    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLook;

    int rowHeight = 24;
    juce::Rectangle<float> scaleArea;
    QxStaticPath scalePath, labelPath;
    AniSlider inSlider, outSlider, mixSlider;
    LevMeter inMeter, outMeter;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inAttachment, outAttachment, mixAttachment;

    static constexpr int popupDelayMs = 2000;
    static constexpr juce::uint32 letteringColour = 0xffa0a0a0;

private:
    void setUpGainSlider (AniSlider& slider, const juce::String& name, const juce::String& tooltip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterPanel)
};
