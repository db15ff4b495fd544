#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

/** The 40 shape icons of the wave and step selectors, as paths in a 100 x 100 frame (screen
    orientation: a shape value of 0 lies on the bottom edge, 1 on the top edge). A holder copies
    path i (0..39) and fits it into its own area by the path's bounds. Built once and shared
    through juce::SharedResourcePointer; holders never change the paths. */
class QxStepWaveData
{
public:
    QxStepWaveData();

    /** Sets the 100 x 100 frame and (re)builds the 40 paths. */
    void createWavePath();

    static constexpr int numPaths = 40;

    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    std::vector<juce::Path> paths;

    JUCE_DECLARE_NON_COPYABLE (QxStepWaveData)
};
