#pragma once

#include <cstring>
#include <memory>

#include "gui/EditorTestSupport.h"
#include "gui/routing/RoutingMainPanel.h"

// Helpers of the routing-strip tests: a processor whose parameters and tree the panels bind to
// (no editor), mouse events for dragging, a counter of parameter gestures and a fingerprint of
// everything the panels could write.
namespace qxtest
{
/** The bits of a float, to compare values exactly. */
inline juce::uint32 bitsOf (float v)
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

/** A processor, prepared at 48 kHz, with the panels' startup delays scaled. */
struct RoutingProcessor
{
    explicit RoutingProcessor (double timeScale = 0.02) : scope (timeScale)
    {
        processor.prepareToPlay (48000.0, 512);
    }
    ~RoutingProcessor() { processor.releaseResources(); }

    juce::AudioProcessorValueTreeState& apvts() { return processor.apvts; }
    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }

    /** The state tree, the host parameters' tree and every parameter value, as one text. */
    juce::String fingerprint()
    {
        juce::String s = processor.masterTree.toXmlString() + processor.apvts.copyState().toXmlString();
        for (auto* p : processor.getParameters())
            s << juce::String::toHexString ((juce::int64) bitsOf (p->getValue())) << " ";
        return s;
    }

    qx::delayed::ScopedTimeScale scope;
    AudioPluginAudioProcessor processor;
};

/** A left-button mouse event on target, given in the coordinates of frame: the pointer at
    `at`, the press at `downAt`. */
inline juce::MouseEvent pointerEvent (juce::Component& target, juce::Component& frame, juce::Point<float> at, juce::Point<float> downAt)
{
    const auto p = target.getLocalPoint (&frame, at), d = target.getLocalPoint (&frame, downAt);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, d, now, 1, at != downAt);
}

/** Presses target at `from` (frame coordinates), drags through `steps` to `to` and releases. */
inline void dragAlong (juce::Component& target, juce::Component& frame, juce::Point<float> from, juce::Point<float> to, int steps = 8)
{
    target.mouseDown (pointerEvent (target, frame, from, from));
    juce::Point<float> at = from;
    for (int i = 1; i <= steps; ++i)
    {
        at = from + (to - from) * ((float) i / (float) steps);
        target.mouseDrag (pointerEvent (target, frame, at, from));
    }
    target.mouseUp (pointerEvent (target, frame, at, from));
}

/** Counts the gestures and value changes of one parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~GestureCounter() override { param.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& param;
    int begins = 0, ends = 0, changes = 0;
};
} // namespace qxtest
