#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "QxGuiBase.h"
#include "SharedFuncs.h"
#include "gui/lookandfeel/QxCLAF_ModKnob.h"
#include "gui/widgets/QxPathLayers.h"

class AudioPluginAudioProcessorEditor;

/** One modulation slot of a modulatable parameter: a source id and a depth (-100 to 100) in the
    unit's tree, shown as a small rotary slider coloured after the source's type.

    - Dropping a source's drag handle ("MA" followed by the id) writes the id into the slot as one
      undo step; the depth slider edits the depth; the one-item menu ("Clear") empties the slot,
      source and depth in one undo step.
    - The slot blinks while the editor's drag indicator names its source, and empties itself when
      its source leaves the modulation rack (macros never do).
    - Turning the depth of a slot on an effect-unit panel scrolls the modulation rack to the
      source's panel, once per hover.

    Showing a slot never writes: an empty slot shows depth 0 whatever its tree holds, and depth 0
    is written only together with a cleared source. The slot reaches the editor's Values,
    processor data and panels through its ancestors: it binds the editor's Values two seconds
    after it is built, or later once it is attached and inside an editor (a slot on a panel that
    is hidden then binds all the same, so that it follows the rack while out of sight). Without
    an editor it binds nothing; drops still write then. Message thread only. */
class AsgmKnob : public QxGuiBase,
                 public juce::DragAndDropTarget,
                 public juce::MultiTimer,
                 public juce::Value::Listener,
                 public juce::ValueTree::Listener
{
public:
    /** The depth slider: a popup click opens the slot's menu, any other press drags the depth.
        An empty slot has no depth to edit: it ignores presses, drags, double-clicks and the
        wheel (which goes on to the parent). */
    class PopupSlider : public juce::Slider
    {
    public:
        explicit PopupSlider (AsgmKnob& owner);
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    private:
        AsgmKnob& asgm;
        bool editing = false; // the current press edits the depth
        JUCE_DECLARE_NON_COPYABLE (PopupSlider)
    };

    AsgmKnob (juce::Component& owner, juce::UndoManager& undoManager);
    ~AsgmKnob() override;

    /** Binds the slot to the unit tree: listens to it, keeps the source property and binds the
        depth slider to the depth property (range -100 to 100 in steps of 1, default 0, created
        without undo when missing), then updates the display. */
    void setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String sourceProperty,
                        juce::String depthProperty);

    /** Empties the slot: source 0 and depth 0, undoable (a unit's initialisation). */
    void init();

    /** True while the slot holds a source (id above 0); the depth does not count. */
    bool isModActive() const;

    /** Marks in used the macro (0 to 7) that the slot holds, if it holds one (20000 to 20999 with
        the last digit 0 to 7). */
    void checkMacroAssignState (std::array<int, 8>& used) const;

    /** Brings the display in line with the slot, then posts command 1000 to the owner. */
    void updateModTargetDisp();

    /** The slot's source id: the stored value as a number (a text by its leading number),
        truncated and held to the int range; 0 when missing or not a number. */
    int getSourceId() const;

    /** The popup text for a depth: source name and number, the depth, and on a parameter knob
        the range the modulation spans ("LFO1: +50 ( 20% > 70% )"). */
    juce::String sourceLabel (double depth) const;

    /** The answer of the slot's menu: any item clears the slot in one undo step; 0 (dismissed)
        changes nothing. */
    void menuResult (int result);

    /** Scrolls the modulation rack to the slot's source when the depth was changed under the
        pointer on an effect-unit panel; once per hover. */
    void revealSource();

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;

    void valueChanged (juce::Value&) override;
    void timerCallback (int timerID) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void parentHierarchyChanged() override;

    //==============================================================================
    /** Source names and theme colour numbers by source type (id / 1000); an unknown type has an
        empty name and colour 17. */
    static juce::String sourceName (int type);
    static int sourceColourIndex (int type);

    /** Each of red, green and blue c becomes 255 - 0.8333333 x (255 - c), truncated; alpha kept. */
    static juce::Colour lightened (juce::Colour colour) noexcept;

    /** A stored source as an id (see getSourceId). */
    static int readSourceId (const juce::var& stored);

    juce::Component& owner;
    juce::UndoManager* undoManager;
    juce::ValueTree unitTree;
    juce::Identifier sourceProperty, depthProperty;

    // First, so that it outlives the slider that draws with it.
    juce::SharedResourcePointer<QxCLAF_ModKnob> lookAndFeel;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    PopupSlider depthSlider;
    QxStaticPath highlightRing;
    juce::Value refreshValue, indicatorValue, rackListValue;
    bool bound = false, attached = false, hovered = false;

    /** Set once the binding delay has passed: from then on the slot binds as soon as it is
        attached and inside an editor. */
    bool bindDue = false;

    static constexpr int blinkTimer = 1;
    static constexpr int blinkFirstMs = 10;
    static constexpr int blinkPeriodMs = 350;
    static constexpr int bindDelayMs = 2000;

    static inline const juce::Colour draggingOutline { 0x99ffffff };

private:
    AudioPluginAudioProcessorEditor* findEditor() const;
    void tryToBind();
    void showDepth();
    void showEmptyDepth();
    void stopBlinking();
    void clearSlot (bool asOwnUndoStep);
    void dropVanishedSource();

    /** Writes a property through the undo manager, or directly while the undo manager is
        undoing or redoing (it would drop the write then). */
    void write (const juce::Identifier& property, const juce::var& value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsgmKnob)
};
