#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "MenuPanel.h"
#include "gui/routing/RoutingMainPanel.h"
#include "TooltipPanel.h"
#include "gui/lookandfeel/QxCLAF_SvgButton.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/rack/FX_MainPanel.h"
#include "gui/widgets/QxPathLayers.h"

class LevTracker;
class MasterData;

/** The root of the interface, always laid out at the base size 1276 x 836 (the editor scales
    it): the menu bar, the routing strip, the modulation section, the effect area and the tooltip
    bar; the product and maker letterings with the version text; the master power switch, which
    enables or disables the four sections above the tooltip bar; and the opening and closing of
    the two editor windows of the modulation rack. Message thread only. */
class Plugin_MainPanel : public QxGuiBase
{
public:
    Plugin_MainPanel (juce::AudioProcessorValueTreeState& apvts, MasterData& masterData, juce::ValueTree& stateTree,
                      juce::UndoManager& undoManager, juce::Value presetName, const LevTracker& in, const LevTracker& out);
    ~Plugin_MainPanel() override;

    void resized() override;

    /** Enables the routing strip, the modulation section, the effect area and the menu bar when
        the master power switch is on, disables them when it is off. */
    void mstrPwrChanged();

    /** Closes both kinds of open editor window, then lets the routing strip open the
        step-sequence editor of unitId. */
    void openStepSeqAdvPanel (int unitId, juce::Component& requester);

    /** Close the open editor window of that kind (if any) and post command 1000 to the
        modulation unit panels of unitId, which refresh themselves from the tree. */
    void closeStepSeqAdvPanel (int unitId);
    void closeShaperAdvPanel (int unitId);

    /** The menu that the modulation-assign knobs show (kept here by the modulation rack). */
    juce::PopupMenu assignMenu;

    juce::SharedResourcePointer<QxCLAF_SvgButton> svgButtonLook;
    RoutingMainPanel routingPanel;
    Mod_MainPanel modMainPanel;
    FX_MainPanel fxMainPanel;
    MenuPanel menuPanel;
    TooltipPanel tooltipPanel;
    juce::TextButton mstrPwrButton;
    QxStaticPath titlePath;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> mstrPwrAttachment;

    /** Delays after construction: the sections follow the restored master power, then the
        routing strip joins. */
    static constexpr int powerDelayMs = 650;
    static constexpr int routingDelayMs = 1000;

    /** The version text of the top bar. */
    static juce::String versionText();

private:
    void postRefreshToModUnit (int unitId);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_MainPanel)
};
