#pragma once

#include "ModPanelFrame.h"
#include "TwoChoiceButton.h"
#include "gui/rack/FxPanelTable.h"

/** What the three reverb panels share: the six reverb knobs "PreDelay", "HiDamp", "Decay"
    above "HP", "LP", "Mix" ("b" to "g"), the ducker's number boxes "Sens" and "Release" and the
    output "Gain" box (the next three letters), and their layout: the ducker box with its
    captions "Duck Sens" and "Release" at the top, the gain strip with its caption, and the two
    knob rows. The modverb and the tremverb add a right column 71 pixels wide, behind a separator
    line, with a position selector ("Pre" / "Post") and two more knobs. Message thread only. */
class ReverbPanelBase : public ModPanelFrame
{
public:
    /** firstBoxLetter: the letter of "Sens" ("h" for the reverb, "j" for the other two);
        "Release" and "Gain" take the next two. */
    ReverbPanelBase (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                     const char* extension, int width, char firstBoxLetter);
    ~ReverbPanelBase() override;

    juce::Slider& sensBox() const { return *boxes[0]; }
    juce::Slider& releaseBox() const { return *boxes[1]; }
    juce::Slider& gainBox() const { return *boxes[2]; }

    /** The inset content split into the left part and the right column (at most 71 wide; the
        first 9 pixels of it are the separator's, with its 1-pixel line 4 pixels in). */
    struct Columns
    {
        juce::Rectangle<int> left, separatorLine, right;
    };
    static Columns columns (juce::Rectangle<int> area, int rightWidth = 71);

    static constexpr int rightColumnWidth = 71, gainSegments = 25;

protected:
    /** The left part: the six reverb knobs in the two rows, the ducker box (its shape, captions
        and boxes), the gain strip (shape, caption, box). Rows are cut from `area`'s height;
        the left part is `left` wide. Replaces the label path with the three captions and adds
        the shapes to `shapes`. */
    Rows placeReverb (juce::Rectangle<int> area, int leftWidth, juce::Path& shapes);

    /** The two knobs of the right column, aligned with the knob rows. */
    void placeRightKnobs (MKnobPanel& upper, MKnobPanel& lower, juce::Rectangle<int> right, const Rows& rows);

    /** Adds a caption to the label path, in the regular face at a point height. */
    void addCaption (const juce::String& text, juce::Rectangle<float> box, float pointHeight, juce::Justification justification);

    /** Binds a position selector to "m" and lights what the unit plays; resets it to "Pre" (the
        buttons follow on the selector's delayed relight). */
    void bindPosition (TwoChoiceButton& selector, juce::ValueTree& tree);
    static void resetPosition (TwoChoiceButton& selector);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbPanelBase)
};
