#pragma once

#include <juce_dsp/juce_dsp.h>

/** Shared 128-point shaping curves over 0..1, each running from 0 to 1. One instance per process,
    held through juce::SharedResourcePointer; immutable once built. */
class Scurve
{
public:
    Scurve();

    juce::dsp::LookupTableTransform<float> smooth23, cube, quart, smooth16, smooth32, exp256;
    juce::dsp::LookupTableTransform<double> smooth23d;

    JUCE_DECLARE_NON_COPYABLE (Scurve)
};
