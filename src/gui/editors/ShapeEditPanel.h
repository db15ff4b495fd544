#pragma once

#include "gui/widgets/QxGuiBase.h"

/** Stand-in of the curve editor's canvas: it records when it is asked to reload its points from
    its unit's editor tree and draws nothing. */
class ShapeEditPanel : public QxGuiBase
{
public:
    ShapeEditPanel (int unitId, juce::ValueTree unitTree);
    ~ShapeEditPanel() override;

    /** Reloads the points from the unit's editor tree (recorded). */
    void loadStateFromVt();

    const int unitId;

private:
    juce::ValueTree unitTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeEditPanel)
};
