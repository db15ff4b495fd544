#pragma once

#include <vector>

#include <juce_data_structures/juce_data_structures.h>

#include "core/OrderStrings.h"

// A heavy rack: three bands, six units in each lane (four delays and the grain delay, chorus,
// overdrive, biquad, three reverbs, clipper, ladder, phaser, flanger, folder, formant, lo-fi),
// each type once, with their costlier paths switched on, and eight modulation sources each driving one of their parameters. The
// benchmarks time it; the reference-render test plays it, so both hear the same rack.
namespace qxrack
{
struct Prop
{
    const char* name;
    double value;
};

struct UnitSpec
{
    int id;
    std::vector<Prop> props;
};

/** The units of lanes 0 (high band), 1 (mid) and 2 (low), in rack order. Delays run on free
    times of 40 to 60 ms so that their repeats are heard within a short render. */
inline std::vector<std::vector<UnitSpec>> heavyLanes()
{
    return {
        { { 10100, { { "b", 0 }, { "e", 0.1 }, { "c", 1 }, { "h", 0.6 }, { "m", 0.5 } } }, // simple delay, ping-pong, ducking
          { 15100, { { "f", 0.7 } } },                                                     // chorus with feedback
          { 31100, { { "b", 0 }, { "c", 0.7 }, { "f", 0.7 } } },                           // overdrive
          { 24100, { { "b", 5 }, { "c", 0.5 }, { "d", 0.4 }, { "e", 0.8 } } },             // biquad bell
          { 41100, { { "h", 0.5 } } },                                                     // reverb with ducking
          { 30100, { { "b", 3 }, { "c", 1.0 } } } },                                       // sine clipper
        { { 25100, { { "c", 0.6 }, { "d", 0.7 }, { "e", 0.5 } } },                         // ladder
          { 20100, { { "i", 4 } } },                                                       // phaser, 12 stages
          { 18100, { { "g", 0.5 } } },                                                     // flanger
          { 32100, { { "b", 0.6 } } },                                                     // folder
          { 27100, { { "b", 1 }, { "c", 0.5 } } },                                         // formant
          { 14100, { { "b", 0 }, { "e", 0.15 }, { "m", 0.5 } } } },                        // tape delay
        { { 29100, { { "b", 1 }, { "c", 0.4 }, { "d", 0.4 } } },                           // lo-fi
          { 11100, { { "b", 0 }, { "e", 0.1 }, { "p", 0.75 }, { "s", 1 }, { "m", 0.5 } } }, // grain delay
          { 13100, { { "b", 0 }, { "e", 0.12 }, { "q", 0.7 }, { "r", 0.5 } } },             // modulated delay
          { 12100, { { "b", 0 }, { "e", 0.08 }, { "p", 0.5 }, { "m", 0.5 } } },             // filter delay
          { 42100, { { "j", 0.5 } } },                                                     // modverb
          { 43100, { { "j", 0.5 }, { "m", 1 } } } }                                        // tremverb
    };
}

/** One modulation source, the unit it drives, the parameter letter and the depth in percent. */
struct Assignment
{
    int sourceId;
    std::vector<Prop> sourceProps;
    int unitId;
    char letter;
    double depthPercent;
};

/** Five LFOs, a 2-D LFO, an envelope follower and a shaper (none of them random). */
inline std::vector<Assignment> heavyModulation()
{
    return {
        { 10100, { { "f0", 0.55 } }, 24100, 'c', 30 },
        { 10101, { { "f0", 0.45 } }, 25100, 'c', 25 },
        { 10102, { { "f0", 0.35 } }, 20100, 'd', 20 },
        { 10103, { { "f0", 0.6 } }, 18100, 'e', 20 },
        { 10104, { { "f0", 0.5 } }, 31100, 'c', 20 },
        { 11100, { { "c", 6 }, { "d0", 0.5 }, { "e0", 0.3 }, { "f0", 0.8 } }, 27100, 'c', 50 },
        { 14100, {}, 32100, 'b', 30 },
        { 19100, { { "d0", 0.6 } }, 29100, 'c', 20 },
    };
}

/** Writes the heavy rack into a "mastertree" root: the units' and sources' children, the
    modulation assignments, the three lane orders and the modulation order, in three bands. */
inline void addHeavyRack (juce::ValueTree& root)
{
    const auto lanes = heavyLanes();
    const auto modulation = heavyModulation();
    for (size_t lane = 0; lane < lanes.size(); ++lane)
    {
        std::vector<int> ids;
        for (const auto& unit : lanes[lane])
        {
            juce::ValueTree child ("F" + juce::String (unit.id));
            child.setProperty ("a", 1, nullptr);
            for (const auto& p : unit.props)
                child.setProperty (p.name, p.value, nullptr);
            for (const auto& m : modulation)
                if (m.unitId == unit.id)
                {
                    const juce::String letter = juce::String::charToString (m.letter);
                    child.setProperty (letter + "1", m.sourceId, nullptr);
                    child.setProperty (letter + "2", m.depthPercent, nullptr);
                }
            root.appendChild (child, nullptr);
            ids.push_back (unit.id);
        }
        root.setProperty (qx::order::laneOrderProperty ((int) lane), qx::order::writeFx (ids), nullptr);
    }

    std::vector<int> sources;
    for (const auto& m : modulation)
    {
        juce::ValueTree child ("M" + juce::String (m.sourceId));
        child.setProperty ("a", 1, nullptr);
        for (const auto& p : m.sourceProps)
            child.setProperty (p.name, p.value, nullptr);
        root.appendChild (child, nullptr);
        sources.push_back (m.sourceId);
    }
    root.setProperty (qx::order::modOrderProperty(), qx::order::writeMod (sources), nullptr);
    root.setProperty ("Z_a", 2, nullptr);
}
} // namespace qxrack
