#include "FX_UnFocusBndPnlView.h"

FX_UnFocusBndPnlView::FX_UnFocusBndPnlView (int lane, juce::ValueTree& tree, juce::UndoManager&) : list (lane, tree)
{
    addAndMakeVisible (list);
}

FX_UnFocusBndPnlView::~FX_UnFocusBndPnlView() = default;

void FX_UnFocusBndPnlView::resized()
{
    list.setBounds (getLocalBounds());
}
