#pragma once

#include "DistPanelKit.h"
#include "dsp/QxWavefolder.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Fold unit (type 32, "FOLD DIST", 200 wide): a display of the folded output
    of a sine segment (-3 to 3 radians) at the drive the unit plays, with centre axes, the "HP"
    and "LP" number boxes in the band below, and the "Drive", "Gain" and "Mix" knobs.

    The curve goes through the unit's own fold function. While the panel is showing, enabled and
    unfolded, a poll every 60 ms reads the drive the unit publishes (unit id x 100 + 50) and
    rebuilds the curve when it is not approximately the one drawn; a check every 800 ms starts
    and stops that poll. The curve is also rebuilt on every layout and enablement change.
    Message thread only. */
class FX_FoldPnl final : public FX_UnitPanelBase,
                         public juce::MultiTimer
{
public:
    FX_FoldPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_FoldPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;
    void enablementChanged() override;

    /** Power on, unfolded, knobs at their defaults with their slots cleared, "HP" 0, "LP" 1. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** Enables the controls while on; the curve and the captions show while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    void timerCallback (int timerId) override;

    /** Reads the published drive (the knob's value while the unit has published none); rebuilds
        the curve when it is not approximately the cached one (a value that is not finite reads
        as 0). Returns whether it rebuilt. */
    bool pollDrive();

    /** Rebuilds the curve for the cached drive; returns whether it did (not while disabled or
        without room; the old curve stays). */
    bool createShapePath();

    /** Whether the poll may run: visible below the top level, enabled, unfolded. */
    bool mayPoll() const;

    static constexpr int numPoints = 128;

    /** The gain the unit's folder applies to its input at a drive 0..1 (its drive curve, the
        unit's fold range 0.025 .. 1.02, and the folder's input scale). */
    float inputGain (float drive) const noexcept;

    /** The folded output at point k (0 .. 127) for an input gain: the input sweeps
        sin ((k / 127 - 0.5) x 6). */
    static float foldedAt (int k, float gain) noexcept;

    /** The curve on a display rectangle for a drive, stroked (empty without room). */
    juce::Path curvePath (juce::Rectangle<float> displayRect, float drive) const;

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300, pollTimerId = 0, checkTimerId = 1, pollIntervalMs = 60, checkIntervalMs = 800;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    qx::dist::Knobs knobs;
    juce::Slider hpBox, lpBox;
    juce::Rectangle<float> displayRect;
    QxLivePath curveDrawable;
    QxStaticPath axesDrawable, labelDrawable;
    /** The drive the curve was last built for; -1 until the first reading. */
    float cachedDrive = -1.0f;
    int rebuilds = 0;

private:
    QxWavefolder folder; // never prepared: only its curves are read

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_FoldPnl)
};
