#include "HostStateHandover.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/QxMessageThreadLock.h"

struct HostStateHandover::Shared
{
    mutable std::mutex dataMutex; // guards the fields below
    juce::uint64 newestNumber = 0;
    juce::uint64 waitingNumber = 0;
    std::unique_ptr<juce::XmlElement> waiting;
    std::unique_ptr<juce::XmlElement> complete;

    std::mutex runMutex; // guards the two flags below
    std::condition_variable ended;
    bool alive = true;    // false once the owner is going: no load starts after that
    bool running = false; // a handed-over load runs on the message thread
};

HostStateHandover::HostStateHandover() : shared (std::make_shared<Shared>()) {}

HostStateHandover::~HostStateHandover() { detach(); }

juce::uint64 HostStateHandover::arrived()
{
    std::unique_ptr<juce::XmlElement> superseded;
    const std::lock_guard<std::mutex> guard (shared->dataMutex);
    superseded = std::move (shared->waiting);
    return ++shared->newestNumber;
}

void HostStateHandover::remember (std::unique_ptr<juce::XmlElement> state)
{
    if (state == nullptr)
        return;
    const std::lock_guard<std::mutex> guard (shared->dataMutex);
    std::swap (shared->complete, state); // the old one goes after the lock
}

void HostStateHandover::loadLater (std::unique_ptr<juce::XmlElement> state, juce::uint64 number,
                                   std::function<bool (juce::XmlElement&)> load)
{
    if (state == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> guard (shared->dataMutex);
        if (number != shared->newestNumber)
            return; // a newer state arrived meanwhile
        shared->waiting = std::move (state);
        shared->waitingNumber = number;
    }

    std::weak_ptr<Shared> weak = shared;
    juce::MessageManager::callAsync ([weak, number, load = std::move (load)] {
        auto s = weak.lock();
        if (s == nullptr)
            return;
        std::unique_ptr<juce::XmlElement> copy;
        {
            const std::lock_guard<std::mutex> guard (s->dataMutex);
            if (s->waiting == nullptr || s->waitingNumber != number || s->newestNumber != number)
                return; // superseded by a newer state
            copy = std::make_unique<juce::XmlElement> (*s->waiting);
        }
        {
            const std::lock_guard<std::mutex> guard (s->runMutex);
            if (! s->alive)
                return;
            s->running = true;
        }
        const bool loaded = load (*copy);
        {
            const std::lock_guard<std::mutex> guard (s->runMutex);
            s->running = false;
        }
        s->ended.notify_all();

        const std::lock_guard<std::mutex> guard (s->dataMutex);
        if (s->waitingNumber == number && s->waiting != nullptr)
        {
            if (loaded)
                std::swap (s->complete, s->waiting);
            s->waiting.reset();
        }
    });
}

std::unique_ptr<juce::XmlElement> HostStateHandover::newest (bool& isWaiting) const
{
    const std::lock_guard<std::mutex> guard (shared->dataMutex);
    isWaiting = shared->waiting != nullptr;
    if (const auto* state = isWaiting ? shared->waiting.get() : shared->complete.get())
        return std::make_unique<juce::XmlElement> (*state);
    return nullptr;
}

void HostStateHandover::detach()
{
    // A load already running on the message thread ends before the owner goes; a message thread
    // held up by the caller gets the same bounded wait as the lock.
    std::unique_lock<std::mutex> guard (shared->runMutex);
    shared->alive = false;
    shared->ended.wait_for (guard, std::chrono::milliseconds (qx::MessageThreadLock::defaultTimeoutMs),
                            [this] { return ! shared->running; });
}

void HostStateHandover::takeParameterValues (juce::XmlElement& state, juce::AudioProcessorValueTreeState& params)
{
    if (auto* list = state.getChildByName ("mainparams"))
        for (auto* param : list->getChildIterator())
            if (auto* p = params.getParameter (param->getStringAttribute ("id")))
                param->setAttribute ("value", (double) p->convertFrom0to1 (p->getValue()));
}
