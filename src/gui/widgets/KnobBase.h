#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/SharedTable.h"
#include "gui/widgets/QxPathLayers.h"

/** The parameter knob of a knob panel: a slider that draws its face and inner disc, and holds
    three drawables on top of the look's pointer: the label (its component name) in the strip at
    the bottom, the track arc and the live modulation ring. Everything but the ring is rebuilt on
    layout and on command 1000 (sent after a rename); the ring only when the knob's position or
    the modulation offset changes. Message thread only. */
class KnobBase : public juce::Slider
{
public:
    KnobBase();
    ~KnobBase() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    /** Shows the live modulation offset as a ring from the knob's position to the modulated
        position; an offset that leaves the position unchanged, or that is not a finite number,
        shows no ring. */
    void setModVal (float offset);

    /** The modulated position for a knob position v (0 to 1) and an offset: v plus the offset
        through the shared response curve (sign(x) |x|^0.95, offset clamped to -1 .. 1), held to
        0 .. 1. A non-finite offset counts as 0. */
    static float modulatedPosition (float v, float offset, const SharedTable& table) noexcept;

    /** The knob positions the ring runs between now (equal: no ring). */
    float getRingStart() const noexcept { return ringFrom; }
    float getRingEnd() const noexcept { return ringTo; }
    bool showsRing() const noexcept { return ringFrom != ringTo; }

    /** Angle of a knob position on the arc, clockwise from 12 o'clock. */
    static float angleOf (float position) noexcept;

    juce::SharedResourcePointer<SharedTable> sharedTable;
    QxStaticPath labelDrawable, trackDrawable;
    QxLivePath ringDrawable;
    juce::Path ringScratch, arcScratch; // reused: a moving ring allocates nothing of ours
    juce::Path facePath, innerPath;
    juce::ColourGradient innerGradient;
    float labelPointHeight = 10.5f;
    float centreX = 0.0f, centreY = 0.0f, radius = 0.0f;

    static constexpr float arcStart = juce::MathConstants<float>::pi * 1.25f;
    static constexpr float arcLength = juce::MathConstants<float>::pi * 1.5f;
    static constexpr float labelStripHeight = 12.0f;

    static inline const juce::Colour faceColour { 0xff252525 };
    static inline const juce::Colour trackColour { 0xff2a2a2a };
    static inline const juce::Colour ringColour { 0xffc0c0c0 };
    static inline const juce::Colour innerTopColour { 0xff7d7d7d };
    static inline const juce::Colour innerBottomColour { 0xff484848 };

private:
    void rebuild();
    void buildRing (float from, float to);

    // What the ring shows now (from == to: no ring), so that an unchanged poll rebuilds nothing.
    float ringFrom = 0.0f, ringTo = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobBase)
};
