#pragma once

#include <array>
#include <memory>

#include "DelayCharButton.h"
#include "gui/rack/TimeData.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/QxPathLayers.h"

class FX_UnitPanelBase;

/** The controls every delay panel shares, and their set-up, binding, layout and power rules:
    the sync, ping-pong and reverse switches with the note-character selector between them, the
    eight delay knobs (Time, Offset, LR Ofst, FB, HP, LP, Gain, Mix on "e" to "l"), and the
    ducker box with its two number boxes ("m" sensitivity, "n" release) and their captions.

    A delay panel owns one, builds it into itself, binds it in its setAttaches and lays it out in
    its control area. The value texts state what the delay units play. Message thread only. */
class DelayControls
{
public:
    DelayControls (MasterData& masterData, juce::UndoManager& undoManager);
    ~DelayControls();

    /** Makes the controls children of the panel: the caption drawable, the selector, the three
        switches, the eight knobs and the two number boxes (with their construction tooltips). */
    void build (FX_UnitPanelBase& panel);

    /** Binds "o", "b", "c", "d", the eight knobs and "m", "n" (after the panel bound "a"); gives
        the sync switch its click action (the selector shows while sync is on); texts, tooltips,
        display keys and the number boxes' value pop-ups. */
    void attach (FX_UnitPanelBase& panel, juce::ValueTree& tree);

    /** Knobs back to their defaults with their slots cleared; sync on, ping-pong and reverse
        off (with notification). The ducker and the note character stay. */
    void initialize();

    /** Enables the controls exactly while on; shows the captions while on. */
    void applyPower (bool on);

    /** Hands the array to every assignment slot of the eight knobs. */
    void checkMacroAssignState (std::array<int, 8>& used) const;

    /** What layout() leaves to the panel: the ducker box's area at the top (T) and the
        selector's slot in the button row (x, row top + 1, width, button height). */
    struct Areas
    {
        juce::Rectangle<int> top, slot;
    };

    /** Lays the controls out in a control area L: knob rows of 52 and 54 from the bottom, a gap
        of 5, the button row of 23, and the ducker box in what is left at the top. Every strip is
        cut to what is left. */
    Areas layout (juce::Rectangle<int> area, int rowHeight);

    /** The deco shape under the ducker box and the button row: T with its top corners rounded,
        and the selector's slot. */
    static void addDecoShapes (juce::Path& path, const Areas& areas, float cornerSize);

    //==============================================================================
    // Value texts (v: the control's value 0..1).
    static juce::String timeText (double v, bool synced, const TimeData& names);
    static juce::String offsetText (double v);
    static juce::String lrOffsetText (double v);
    static juce::String feedbackText (double v);
    static juce::String hpText (double v);
    static juce::String lpText (double v);
    static juce::String gainText (double v);
    static juce::String percentText (double v);
    static juce::String sensitivityText (double v);
    static juce::String releaseText (double v);
    /** A frequency in Hz below 1 kHz as "x Hz" (one decimal cut), else "x kHz" (two cut). */
    static juce::String hzText (double hz);

    /** Letters, labels, defaults (as a new unit gets them), tooltips and centred arcs of the
        eight knobs, in their order. */
    struct KnobSpec
    {
        char letter;
        const char* label;
        float defaultValue;
        const char* tooltip;
        bool centred;
    };
    static const std::array<KnobSpec, 8> knobSpecs;

    static constexpr float sensDefault = 0.0f, releaseDefault = 0.5f;

    //==============================================================================
    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    juce::SharedResourcePointer<TimeData> timeData;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;

    DelayCharButton delayCharBtn;
    AniButton syncBtn, ppBtn, revBtn;
    std::array<std::unique_ptr<MKnobPanel>, 8> knobs;
    juce::Slider duckSensSlider, duckRelSlider;
    juce::Rectangle<float> duckArea;
    QxStaticPath labelPath;

    static constexpr juce::uint32 captionColour = 0xffeeeeee;

private:
    juce::UndoManager& undoManager;

    JUCE_DECLARE_NON_COPYABLE (DelayControls)
};
