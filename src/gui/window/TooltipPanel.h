#pragma once

#include "gui/widgets/QxGuiBase.h"

/** The tooltip bar along the bottom of the interface. For now it is an empty strip that stays
    enabled when the master power switch disables the rest; it draws nothing. */
class TooltipPanel : public QxGuiBase
{
public:
    TooltipPanel();
    ~TooltipPanel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipPanel)
};
