#pragma once

#include "ModPanelFrame.h"
#include "SinTriBtn.h"

/** The modulation panels with an LFO wave selector ("b") and, for some, a tempo-sync switch:
    chorus, tri chorus, vibrato, flanger, BBP flanger and phaser. Their layout, from the top: a
    framed box (the filter box with "HP" and "LP" here; the phaser puts its stage selector
    there), the strip with the sync switch on the left (when there is one) and the wave selector,
    a gap, and the two knob rows.

    The rate text of a synced panel reads the switch at every evaluation, and the rate knob
    shows it anew whenever the sync property changes, however it changed. Message thread only. */
class ModWavePanel : public ModPanelFrame
{
public:
    /** syncLetter: the sync switch's property, 0 for a panel without one. */
    ModWavePanel (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                  const char* extension, int width, char syncLetter);
    ~ModWavePanel() override;

    /** The filter box, the strip and the knob rows. */
    void layoutContent (juce::Rectangle<int> content) override;

    bool hasSync() const noexcept { return syncLetter != 0; }

    /** Whether the rate text names a note value now. */
    bool isSynced() const { return hasSync() && syncBtn.getToggleState(); }

    /** The synced rate text of this panel's unit for a value (free curve: span and minimum). */
    juce::String rateText (double v, double spanHz, double minimumHz) const;

    AniButton syncBtn;
    SinTriBtn sinTri;

    /** Width of the sync switch in the strip. */
    static constexpr int syncWidth = 83;

protected:
    void attachOwn (juce::ValueTree& tree) override;
    void initializeOwn() override;

    /** The strip of a wave panel: with a sync switch on its left (its own rounded corner), the
        rest with its bottom-right corner rounded; else the whole strip with both bottom corners
        rounded. Adds the strip's shape to path and places the switch and the selector. */
    void placeStrip (juce::Rectangle<int> strip, juce::Path& path);

    /** Refreshes the rate knob's text (the knob of rateLetter). */
    void refreshRateText();

    char rateLetter = 'c';

private:
    const char syncLetter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModWavePanel)
};
