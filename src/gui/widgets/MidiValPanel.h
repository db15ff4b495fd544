#pragma once

#include "QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** The value monitor of a MIDI note, velocity or controller unit: a vertical level bar with a
    one-pixel level line that shows the value the unit's source engine publishes in the source
    display map under unit id x 100 + 50: unipolar (0 to 1) from the bottom, bipolar (-0.5 to
    0.5, when the unit's polarity entry is positive) from the middle.

    It polls every 55 ms (timer 0) only while it is showing and enabled; timer 1 checks that once
    a second, and shows the bar only then. A value the same as the one drawn (and a missing key)
    changes nothing. Reading the maps never inserts a key; a value that is no finite number draws
    as 0 and one out of range at the nearer end. Message thread only. */
class MidiValPanel : public QxGuiBase,
                     public juce::MultiTimer
{
public:
    MidiValPanel (int unitId, MasterData& data);
    ~MidiValPanel() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerID) override;

    enum TimerIds
    {
        pollTimer = 0,
        activityTimer = 1
    };

    static constexpr int pollIntervalMs = 55;
    static constexpr int activityIntervalMs = 1000;

    /** The bar and the level line for value v (held as the class comment says) in area. */
    static juce::Rectangle<float> barFor (juce::Rectangle<float> area, float v, bool bipolar) noexcept;
    static juce::Rectangle<float> lineFor (juce::Rectangle<float> area, float v, bool bipolar) noexcept;

    /** v as drawn: not finite 0, then held to 0..1 (unipolar) or -0.5..0.5 (bipolar). */
    static float heldValue (float v, bool bipolar) noexcept;

    bool isActive() const noexcept { return active; }

    const int unitId;
    const int valueKey;
    QxLivePath bar, levelLine;
    juce::Path barScratch, lineScratch; // reused: a new value allocates nothing

private:
    void updateActivity();
    bool computeActive() const;

    MasterData& masterData;
    juce::Rectangle<float> area;
    bool active = false;
    bool drawn = false; // false until the first value is drawn and after each resize
    float lastValue = 0.0f;
    bool lastBipolar = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiValPanel)
};
