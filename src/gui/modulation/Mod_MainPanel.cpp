#include "Mod_MainPanel.h"

#include <cmath>

#include "gui/widgets/QxParamAttacher2.h"

Mod_MainPanel::Mod_MainPanel (juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : content (*this, tree, um, md), stateTree (tree)
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, true);
    viewport.setScrollBarThickness (6);
    addAndMakeVisible (viewport);
}

Mod_MainPanel::~Mod_MainPanel() = default;

void Mod_MainPanel::resized()
{
    viewport.setBounds (2, 1, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 2));
    content.setSize (content.getWidth(), juce::jmax (0, viewport.getHeight() - viewport.getScrollBarThickness()));
    content.layoutUnits();

    const double fraction = QxParamAttacher2::numberToShow (stateTree[viewPositionProperty], 0.0);
    const double x = juce::jlimit (0.0, (double) juce::jmax (0, content.getWidth() - viewport.getWidth()), fraction * content.getWidth());
    viewport.setViewPosition ((int) x, 0);
}

void Mod_MainPanel::parentHierarchyChanged()
{
    content.updateAssignMenu();
}
