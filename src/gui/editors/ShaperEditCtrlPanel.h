#pragma once

#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/RndButton.h"
#include "gui/widgets/SharedFuncs.h"

/** The control column of the curve editor: the dice. A click replaces the curve by a random one,
    a ctrl- or right-click puts the default triangle back; each is one undo step, after which the
    canvas rebuilds from the curve tree. Does nothing outside a curve editor window. Message thread
    only. */
class ShaperEditCtrlPanel : public QxGuiBase
{
public:
    ShaperEditCtrlPanel();
    ~ShaperEditCtrlPanel() override;

    /** 0 randomises the curve, 1 resets it; any other command does nothing. */
    void triggerCtrlCommand (int command);

    void resized() override;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;
    RndButton dice;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShaperEditCtrlPanel)
};
