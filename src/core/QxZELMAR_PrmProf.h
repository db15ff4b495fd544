#pragma once

#include <functional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

/** The fixed description of the 29 host parameters: per index its id, name, unit label, range,
    default and value-to-text function, plus the indices flagged discrete or not automatable. */
struct QxZELMAR_PrmProf
{
    static constexpr int numParams = 29;
    using TextFunc = std::function<juce::String (float, int)>;

    std::vector<juce::String> paramIds;
    std::vector<juce::String> paramNames;
    std::vector<juce::String> paramLabels;
    std::vector<juce::NormalisableRange<float>> paramRanges;
    std::vector<float> paramDefaults;
    std::vector<TextFunc> paramTextFuncs;
    std::vector<int> nonAutomatableIndices;
    std::vector<int> discreteIndices;

    /** Index of a parameter id, -1 when there is none. */
    int indexOf (const juce::String& id) const
    {
        for (size_t i = 0; i < paramIds.size(); ++i)
            if (paramIds[i] == id)
                return (int) i;
        return -1;
    }

    /** Fills every table (calling it again yields the same record). */
    void makeMyParamProfiles();

    // The value-to-text functions of the table.
    static juce::String frequencyText (float v, int = 0);
    static juce::String switchText (float v, int = 0);
    static juce::String laneGainText (float v, int = 0);
    static juce::String decibelText (float v, int = 0);
    static juce::String percentText (float v, int = 0);
    static juce::String numberText (float v, int = 0);
};
