#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/lookandfeel/QxCLAF_FlatKnob.h"
#include "gui/lookandfeel/QxCLAF_MenuButton2.h"
#include "gui/lookandfeel/QxCLAF_TxtButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/AniSlider.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** The control strip of one effect lane: its title ("HIGH", "MID", "LOW"), the mute, solo and
    bypass buttons and the gain and mix knobs. The five controls are bound to the lane's host
    parameters through the framework's attachments, which also bring host automation back here
    on the message thread; the strip reads and writes nothing else. It paints nothing itself:
    the title is a glyph outline laid out once per layout.

    Lane 0 binds "C_a" to "C_d" and "C_m", lane 1 "C_e" to "C_h" and "C_n", lane 2 "C_i" to
    "C_l" and "C_o"; another lane index builds an untitled strip with unbound controls.
    Message thread only. */
class FX_BandCtrlPanel : public QxGuiBase,
                         public juce::MultiTimer
{
public:
    FX_BandCtrlPanel (int lane, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, juce::UndoManager& undoManager,
                      MasterData& masterData);
    ~FX_BandCtrlPanel() override;

    void resized() override;
    void timerCallback (int) override {}

    /** Sets the title from the lane index (another index keeps it) and lays it out again. The
        routing column calls it whenever its band count or routing changes; the title depends on
        neither. */
    void bndAndRouteChanged();

    /** Lays the title out in the title area as a glyph outline. */
    void updateDispTxt();

    juce::String getTitle() const { return title; }

    /** The value texts of the two knobs: gain 0..1 as -12 .. +12 dB in hundredths (floored),
        with a "+" above the middle; mix as a floored percentage. */
    static juce::String gainText (double value);
    static juce::String mixText (double value);

    /** The host parameter ids of a lane (empty for a lane outside 0..2): mute, solo, bypass,
        gain, mix. */
    static std::array<juce::String, 5> parameterIds (int lane);

    juce::SharedResourcePointer<QxCLAF_TxtButton> txtButtonLook;
    juce::SharedResourcePointer<QxCLAF_FlatKnob> flatKnobLook;
    juce::SharedResourcePointer<QxCLAF_MenuButton2> menuButtonLook;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    const int lane;
    juce::Rectangle<float> titleArea;
    AniSlider gainKnob;
    AniSlider mixKnob;
    std::array<AniButton, 3> laneButtons; // mute, solo, bypass
    QxStaticPath titleOutline;

    /** The lane menu button: built, never placed, and it does nothing. */
    juce::TextButton menuButton;

    /** Delay after construction before the knobs' value pop-ups are set up and the title is
        laid out again. */
    static constexpr int popupDelayMs = 500;

private:
    juce::String title;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 3> buttonAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> gainAttachment, mixAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BandCtrlPanel)
};
