#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox3.h"
#include "gui/lookandfeel/QxCLAF_RangeSlider.h"
#include "gui/lookandfeel/QxCLAF_WaveButton.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/TimeData.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"
#include "gui/widgets/QxPathLayers.h"

/** The frame the modulation, reverb, pitch and utility panels share. A panel describes its
    knobs and number boxes, adds its own selectors and switches, and lays itself out with the
    frame's row and cell rules; the frame does the rest:

    - construction: preset extension and width, the panel colour, the background drawable (the
      framed boxes, theme colour 7), the hidden divider path and the label path (the painted
      captions, 0xffeeeeee), the number-box set-up, the title-bar colours, and a power refresh
      300 ms after construction that is dropped when the panel is gone by then;
    - setAttaches: the unit key, "a", the panel's own bindings, the knobs (letter + "0" and the
      assign slots) and number boxes at their defaults (created without undo when missing), the
      value pop-ups inside an editor, tooltips, value texts and display keys;
    - initialize: power on, unfolded, knobs and boxes at their defaults with the slots cleared,
      then the panel's own reset;
    - pwrStateChanged: knobs and boxes enabled, the label path and the panel's selectors shown,
      and its switches enabled, exactly while the unit is on.

    Message thread only. */
class ModPanelFrame : public FX_UnitPanelBase, public juce::Value::Listener
{
public:
    /** A modulatable knob: its letter, label, default (the value initialize and a double-click
        restore), tooltip, centre mark and value text. */
    struct KnobSpec
    {
        char letter;
        const char* label;
        float defaultValue;
        const char* tooltip;
        bool centred;
        std::function<juce::String (double)> text;
        bool twoDecimals = false;
    };

    /** A plain number box: letter, name, tooltip at construction and after binding, default,
        value text (shown in the value pop-up). */
    struct BoxSpec
    {
        char letter;
        const char* name;
        const char* firstTooltip;
        const char* tooltip;
        float defaultValue;
        std::function<juce::String (double)> text;
    };

    ModPanelFrame (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                   const char* extension, int width);
    ~ModPanelFrame() override;

    void setAttaches (juce::ValueTree& tree) override;
    void initialize() override;
    void checkMacroAssignState (std::array<int, 8>& used) override;
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    /** Asks the enclosing modulation rack to lay itself out again; nothing outside one. */
    void valueChanged (juce::Value&) override;

    /** The base's items; while unfolded, the divider path cleared and layoutContent on the
        content area. */
    void resized() override;

    /** Places the panel's own controls in a content area (x, y, w, h as the base leaves it). */
    virtual void layoutContent (juce::Rectangle<int> content) = 0;

    /** The knob (or nullptr) and number box (or nullptr) of a letter. */
    MKnobPanel* knobFor (char letter) const;
    juce::Slider* boxFor (char letter) const;

    //==============================================================================
    // Layout rules (pure).

    /** The content area inset by the theme's margin on every side, never negative. */
    static juce::Rectangle<int> inset (juce::Rectangle<int> content, int margin);

    /** Rows cut from the bottom of an area, each taking at most what is left: the lower knob row
        (rowHeight), the upper one (rowHeight + 2, its knobs 2 less), a gap of 5, the strip (23),
        and the box at the top with the rest. */
    struct Rows
    {
        juce::Rectangle<int> lower, upper, strip, box;
    };
    static Rows cutRows (juce::Rectangle<int> area, int rowHeight);

    /** Cells of min(56, width left) with gaps of min(2, width left), from the left of a row. */
    static std::array<juce::Rectangle<int>, 3> knobCells (juce::Rectangle<int> row);

    /** Where the filter box of the modulation panels puts its two captions and number boxes: the
        inner area R (the box less 1 on every side), captions in the top 30 % of R less 4 at each
        side, one half each, and the number boxes below them, rounded, trimmed by a tenth of the
        first's width at each side and 5 at the top and bottom. */
    struct FilterBox
    {
        juce::Rectangle<float> area, firstCaption, secondCaption;
        juce::Rectangle<int> firstBox, secondBox;
    };
    static FilterBox filterBox (juce::Rectangle<int> box);

    /** A rounded rectangle with the named corners rounded (top-left, top-right, bottom-left,
        bottom-right); nothing for an empty one. */
    static void addBox (juce::Path& path, juce::Rectangle<int> r, float corner, bool tl, bool tr, bool bl, bool br);

    //==============================================================================
    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_RangeSlider> rangeSliderLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    juce::SharedResourcePointer<QxCLAF_WaveButton> waveBtnLaf;
    juce::SharedResourcePointer<TimeData> timeData;

    std::vector<std::unique_ptr<MKnobPanel>> knobs;
    std::vector<KnobSpec> knobSpecs;
    std::vector<std::unique_ptr<juce::Slider>> boxes;
    std::vector<BoxSpec> boxSpecs;

    QxStaticPath dividerPath, labelPath;
    juce::Rectangle<float> boxArea; // the filter (or display) box's inner area, from the last layout

    static constexpr int startupDelayMs = 300;
    static constexpr juce::uint32 captionColour = 0xffeeeeee;
    static constexpr int numLines = 24;

protected:
    /** Adds a knob (constructed, made a visible child) and returns it. */
    MKnobPanel& addKnob (KnobSpec spec);
    /** Adds a number box through the number-box set-up and returns it. */
    juce::Slider& addBox (BoxSpec spec);
    /** A switch of the panel's strip: toggling, "fnth" 12, corner "cnr", the theme's button
        colours, hover animation, corner flags. */
    void initSwitch (AniButton& button, const juce::String& text, const juce::String& tooltip, const char* corners, juce::LookAndFeel& look);
    /** The title-bar colours; call at the end of the panel's constructor. */
    void finishConstruction();

    /** Binds a tempo-sync switch to a property (created at defaultOn without undo when missing,
        shown as the unit decodes it) and keeps the text of the rate knob (rateLetter) in step
        with the property, however it changes (a click, undo, redo, a preset). */
    void attachSyncSwitch (AniButton& button, juce::ValueTree& tree, char letter, bool defaultOn, char rateLetter);
    /** Turns a sync switch off as one undoable write of its property, and shows the rate text. */
    void resetSyncSwitch (AniButton& button, char letter);
    /** Shows the value text of the knob of a letter anew. */
    void refreshKnobText (char letter);

    /** The panel's own bindings (selectors, switches), run right after "a". */
    virtual void attachOwn (juce::ValueTree&) {}
    /** The panel's own reset, run after the frame's in initialize. */
    virtual void initializeOwn() {}

    /** Knobs split into the two rows: the first half on the upper row, the rest on the lower. */
    void placeKnobs (const Rows& rows);
    /** Places two number boxes and their captions in a filter box; the captions become the
        label path. */
    void placeFilterBox (juce::Rectangle<int> box, juce::Slider& first, juce::Slider& second, const char* firstCaption,
                         const char* secondCaption);
    /** The hidden divider bar across the middle of a box. */
    void setDivider (juce::Rectangle<int> box);

    std::vector<juce::Component*> shownWhileOn, enabledWhileOn;

private:
    struct SyncListener : juce::Value::Listener
    {
        std::function<void()> fn;
        void valueChanged (juce::Value&) override
        {
            if (fn)
                fn();
        }
    };

    juce::Value syncValue;
    SyncListener syncListener;
    char syncRateLetter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModPanelFrame)
};
