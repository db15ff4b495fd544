#pragma once

#include "ModPanelFrame.h"
#include "gui/lookandfeel/QxCLAF_TxtButton.h"

/** The panel of the dual comb (type 21, "DUAL COMB", 200 wide): the filter box ("k", "l"), the
    strip of switches "Long" ("b"), "Long" ("c") and "xfb" ("d"), and Delay1, Delay2 and FB above
    Tone, Gain and Mix ("e" to "j"). Each delay text follows its own "Long" switch; initialize
    leaves the three switches as they are. Message thread only. */
class FX_DualCombPnl : public ModPanelFrame
{
public:
    FX_DualCombPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_DualCombPnl() override;

    void layoutContent (juce::Rectangle<int> content) override;

    juce::SharedResourcePointer<QxCLAF_TxtButton> txtBtnLaf;
    AniButton long1Btn, long2Btn, xfbBtn;

protected:
    void attachOwn (juce::ValueTree& tree) override;

private:
    struct Refresh : juce::Value::Listener
    {
        std::function<void()> fn;
        void valueChanged (juce::Value&) override
        {
            if (fn)
                fn();
        }
    };
    std::array<juce::Value, 2> longValues;
    Refresh refresh;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_DualCombPnl)
};
