#pragma once

#include <functional>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

/** What the processor's state calls fall back on when they come from a host thread and the
    message thread cannot be had in time (see qx::MessageThreadLock):

    - a state the host sets then is loaded later, on the message thread, unless a newer state
      arrived first or the processor is going;
    - a state the host asks for then is the newest complete one known: the state still waiting to
      be loaded if there is one (exactly what the host set last), else the state last loaded or
      saved with the message thread serialized. A half-read tree is never returned.

    Host and message threads; never the audio thread. */
class HostStateHandover
{
public:
    HostStateHandover();
    ~HostStateHandover();

    /** Numbers a state the host sets. A newer one supersedes a state still waiting to be loaded. */
    juce::uint64 arrived();

    /** A state was loaded or saved with the message thread serialized: the newest complete state. */
    void remember (std::unique_ptr<juce::XmlElement> state);

    /** Hands a state that could not be loaded now to the message thread: load runs there with it
        later, unless a newer state arrived or detach() was called first. Until then it is the state
        newest() returns. */
    void loadLater (std::unique_ptr<juce::XmlElement> state, juce::uint64 number, std::function<bool (juce::XmlElement&)> load);

    /** A copy of the state waiting to be loaded (waiting = true), else of the newest complete
        state; nullptr when there is neither. */
    std::unique_ptr<juce::XmlElement> newest (bool& waiting) const;

    /** No handed-over load starts after this returns; one running meanwhile is waited for, at most
        for MessageThreadLock's timeout. Called first when the owner goes. */
    void detach();

    /** Writes the parameters' present values into a state's "mainparams" (their values are
        atomics, readable from any thread). */
    static void takeParameterValues (juce::XmlElement& state, juce::AudioProcessorValueTreeState& params);

private:
    struct Shared;
    std::shared_ptr<Shared> shared;

    JUCE_DECLARE_NON_COPYABLE (HostStateHandover)
};
