#pragma once

#include <array>
#include <functional>
#include <vector>

#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/MKnobPanel.h"

/** What the distortion panels (Clipper, Lo-fi, OD/Dist, Fold, Pulse Mod, Ring Mod) share: their
    value texts, which take their numbers from the units' own mappings, the set-up of their knobs
    and number boxes, and the pieces of their layouts. Message thread only. */
namespace qx::dist
{
//==============================================================================
// Value texts (v: the control's value 0..1; a value that is not finite prints as 0 would).

/** 100 v to the nearest integer (halves to even), no unit: drive, pulse width, train, amp. */
juce::String amountText (double v);
/** 100 v to the nearest integer, then " %". */
juce::String percentText (double v);
/** The output gain 24 v - 12 dB with one decimal, "+" above 0.5. */
juce::String gainText (double v);
/** A band gain 20 v - 10 dB: exactly 0.5 "0 dB", else one decimal with "+" above 0.5. */
juce::String toneText (double v);
/** A cutoff in Hz with one decimal and "Hz" right after it ("20.0Hz"). */
juce::String hzText (double hz);

/** The cutoffs the clipper, lo-fi and pulse units play: 20 .. 1500 Hz and 100 .. 21000 Hz. */
juce::String highPass1500Text (double v);
juce::String lowPass100Text (double v);
/** The cutoffs the fold unit plays: 20 .. 1000 Hz and 500 .. 21000 Hz. */
juce::String highPass1000Text (double v);
juce::String lowPass500Text (double v);

/** The lo-fi rate the unit targets (LofiEngine::targetRateFor): below 100 Hz two decimals cut,
    below 1 kHz one decimal cut, then kHz with two decimals cut ("44.1 kHz"). */
juce::String sampleRateText (double v);
/** The lo-fi bit depth floor (15.5 v + 1), then " Bit". */
juce::String bitText (double v);

/** The ring modulator's carrier in whole Hz: below 1 kHz "x Hz", else kHz cut to two decimals. */
juce::String ringFreqText (double v);
/** The ring's left/right offset: floor (200 v - 100), "+" above 0.5, no unit. */
juce::String ringOffsetText (double v);

//==============================================================================
/** One modulatable knob of a panel: its letter, label, the default a new unit gets, tooltip,
    centred arc and value text. */
struct KnobSpec
{
    char letter;
    const char* label;
    float defaultValue;
    const char* tooltip;
    bool centred;
    juce::String (*text) (double);
};

/** The knobs of a panel, built from their specs, in order. */
class Knobs
{
public:
    Knobs (MasterData& masterData, juce::UndoManager& undoManager, std::vector<KnobSpec> specs);

    /** Makes every knob a visible child of the panel. */
    void addTo (juce::Component& panel);
    /** Binds every knob (range 0..1), with its tooltip, centred arc, text and display key. */
    void attach (FX_UnitPanelBase& panel, juce::ValueTree& tree);
    /** Every knob back to its default (undoable) with its slots cleared. */
    void initialize (juce::ValueTree& tree, juce::UndoManager& undoManager);
    void setEnabled (bool on);
    void checkMacroAssignState (std::array<int, 8>& used) const;

    MKnobPanel& operator[] (size_t i) { return *knobs[i]; }
    size_t size() const noexcept { return knobs.size(); }

    const std::vector<KnobSpec> specs;
    std::vector<std::unique_ptr<MKnobPanel>> knobs;
};

/** A number box of a distortion panel: the kit's set-up with "numlines" (24, or 25 bipolar
    with "bi" 1) and the up-down cursor. */
void initBox (juce::Slider& slider, const juce::String& name, const juce::String& tooltip, juce::Component& parent, juce::LookAndFeel& look,
              const QxZELMAR_ColorTheme& theme, bool bipolar);

/** A plain value bound with undo, shown as the unit decodes it. */
void attachBox (juce::Slider& slider, juce::ValueTree& tree, juce::UndoManager& undoManager, char letter, float defaultValue,
                juce::String (*text) (double));

/** Lays knobs out left to right from x: each min (remaining, 56) wide, min (remaining, 2) apart. */
void layoutKnobRow (std::initializer_list<juce::Component*> knobs, int x, int y, int width, int height);

/** A rectangle with a chosen set of rounded corners. */
void addRounded (juce::Path& path, juce::Rectangle<float> r, float corner, bool tl, bool tr, bool bl, bool br);

/** Captions drawn as outlines in the face "Regular". */
juce::Path caption (const juce::String& text, juce::Rectangle<float> box, float pointHeight, juce::Justification justification);

/** The title-bar buttons on the panel colour, the background drawable on theme colour 7. */
void setUpBase (FX_UnitPanelBase& panel);

/** Whether a display may read what its unit publishes: the component and every parent below
    the top level visible, and enabled (with its ancestors). */
bool mayShowLiveData (const juce::Component& c);

/** Power on (undoable), unfolded: what every initialize starts with. */
void powerOnUnfolded (FX_UnitPanelBase& panel);

constexpr juce::uint32 captionColour = 0xffeeeeee, curveColour = 0xffc0c0c0, axesColour = 0xff505050;

//==============================================================================
/** The layout the clipper and lo-fi panels share, in a content area: a knob row of 52 at the
    bottom, a gap of up to 6, the filter band of up to 23, and the display box D to the right of
    the selector column of selectorShare x W. */
struct ClipLayout
{
    ClipLayout (juce::Rectangle<int> content, int margin, int knobRow, float selectorShare);

    int L, T, W, H, K, Hr, Hd, S, P;
    juce::Rectangle<int> display;  // D
    juce::Rectangle<int> selector; // (L + 2, T + 2, S - 5, D.h - 4)
    juce::Rectangle<int> hpBox, lpBox;
    juce::Rectangle<float> hpLabel, lpLabel;

    /** D (top right rounded), the selector column (top left) and the filter band (bottom). */
    juce::Path decoShapes (float corner) const;
};
} // namespace qx::dist
