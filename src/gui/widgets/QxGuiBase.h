#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

/** Base of the interface's panels, rack and unit panels, knob and button groups and most
    displays: a plain component that holds the shared colour theme and two hooks that panels
    override. Message thread only. */
class QxGuiBase : public juce::Component
{
public:
    QxGuiBase();
    ~QxGuiBase() override;

    /** Told the index of the answer the user chose in a question this panel put up (overwrite a
        preset, save it under a new name ...). Does nothing here. */
    virtual void calloutBoxButtonIsClicked (int index);

    /** Called on a unit panel right after one of its unit presets was loaded from its panel menu.
        Does nothing here. */
    virtual void localPresetIsChanged();

    /** Copies a tree into another: every property of source is set in destination (without undo;
        destination's listeners hear of each value that changes), and every child of source is
        copied the same way into destination's first child of its type, which is appended empty
        when missing. What destination holds beyond source stays. Copying a tree into itself or
        into one of its own descendants does nothing. */
    static void syncValueTreeNotifyListeners (const juce::ValueTree& source, juce::ValueTree& destination);

    /** The shared colour and layout theme (created on first use, lives while anyone holds it). */
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;

    /** Hover brightening amounts that derived panels hand to the animated widgets they build. */
    float hoverAmount1 = 0.2f;
    float hoverAmount2 = 0.09f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxGuiBase)
};
