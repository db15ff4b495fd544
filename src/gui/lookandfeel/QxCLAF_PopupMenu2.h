#pragma once

#include "QxCLAF_Base.h"

/** A dark framed menu background (0xff202020, outline 0.8 thick in 0xffcccccc). The add slots
    hold this look; their insert menus open without a look of their own and show the base
    background. Shared instance: juce::SharedResourcePointer<QxCLAF_PopupMenu2>. */
class QxCLAF_PopupMenu2 : public QxCLAF_Base
{
public:
    QxCLAF_PopupMenu2() = default;
    ~QxCLAF_PopupMenu2() override = default;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_PopupMenu2)
};
