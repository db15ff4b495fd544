#pragma once

#include "FX_UnFocusBndPnl.h"
#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/widgets/MyViewport.h"
#include "gui/widgets/QxPathLayers.h"

/** The holder of one lane's collapsed list: a horizontally scrolling viewport around the list,
    which grows by one entry width per unit, and the drop highlight the list shows while a unit
    from another lane hovers its free end. Message thread only. */
class FX_UnFocusBndPnlView : public QxGuiBase
{
public:
    FX_UnFocusBndPnlView (int lane, juce::ValueTree& stateTree, juce::UndoManager& undoManager);
    ~FX_UnFocusBndPnlView() override;

    void resized() override;

    /** Width of the list for a number of units: one entry pitch per unit and the margins. */
    static int listWidthFor (int units) noexcept { return FX_UnFocusBndPnl::entryPitch * units + 12; }

    juce::SharedResourcePointer<QxCLAF_Base> scrollBarLook;
    MyViewport viewport;
    QxStaticPath dropHighlight;
    FX_UnFocusBndPnl list;

    static constexpr int scrollBarThickness = 6;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UnFocusBndPnlView)
};
