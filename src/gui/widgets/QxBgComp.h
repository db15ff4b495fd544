#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "SharedFuncs.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

/** The layer at the back of the editor: the background colour, the dark frames of the four
    sections (routing, master, modulation, effect) with their vertical titles, the frames of the
    three effect lanes sized by which lane has the focus, two separators in the column of lane
    controls and a thin black line along the top and bottom edges.

    The editor gives it the base size and scales it like the main panel; every number is in base
    pixels. The shapes are built in resized(), so painting only fills paths. Reacts to no mouse.
    Message thread only. */
class QxBgComp : public juce::Component
{
public:
    QxBgComp();
    ~QxBgComp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The lane (0, 1, 2) that has the focus in the effect section; any other value draws no
        lane frames. Written by the effect area, which then calls resized(). */
    int curFocusedBandIdx = 0;

    /** The layer drawn over this one with the same bounds and transform (the editor's main
        panel): where its opaque parts cover this one, this one is not copied to the screen.
        Nothing when null. */
    void setFrontLayer (juce::Component* layer) noexcept { frontLayer = layer; }

    /** The shapes, as last laid out (tests read them). */
    const juce::Path& getFramesPath() const noexcept { return framesPath; }
    const juce::Path& getTitlesPath() const noexcept { return titlesPath; }
    const juce::Path& getSeparatorsPath() const noexcept { return separatorsPath; }

    /** The frame of each section as last laid out: routing, master, modulation, effect (title
        strip and content together). */
    std::array<juce::Rectangle<float>, 4> sectionFrames;

    /** The lane frames as last laid out (empty when no lane is focused). */
    std::array<juce::Rectangle<float>, 3> laneFrames;

private:
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Component::SafePointer<juce::Component> frontLayer;
    juce::DrawablePath frames, edges, titles, separators;
    juce::Path framesPath, titlesPath, separatorsPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxBgComp)
};
