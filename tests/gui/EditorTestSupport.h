#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "core/PluginProcessor.h"
#include "gui/rack/PanelCallLog.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"

// Helpers of the editor tests: a processor with its editor opened as a host opens it, the
// message loop run until a condition holds, and pixels of a component painted at scale 1.
namespace qxtest
{
/** Runs the message loop until pred() holds or maxMs have passed; returns pred(). */
inline bool pumpUntil (const std::function<bool()>& pred, int maxMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
    while (! pred())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return pred();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** A processor (prepared at 48 kHz) with an open editor. The panels' one-shot startup delays
    run at timeScale of their length (1: as in use). */
class EditorFixture
{
public:
    explicit EditorFixture (double timeScale = 0.02, float storedScale = 0.6f,
                            const std::function<void (AudioPluginAudioProcessor&)>& beforeOpening = {})
        : scope (timeScale)
    {
        processor = std::make_unique<AudioPluginAudioProcessor>();
        processor->prepareToPlay (48000.0, 512);
        processor->windowScale = storedScale;
        if (beforeOpening)
            beforeOpening (*processor);
        open();
    }

    ~EditorFixture()
    {
        close();
        processor->releaseResources();
    }

    void open()
    {
        editorHolder.reset (processor->createEditorIfNeeded());
        editor = dynamic_cast<AudioPluginAudioProcessorEditor*> (editorHolder.get());
    }

    void close()
    {
        if (editorHolder != nullptr)
        {
            processor->editorBeingDeleted (editorHolder.get());
            editorHolder.reset();
            editor = nullptr;
        }
    }

    /** Waits for the main panel (and, when asked, the routing strip that joins it later). */
    Plugin_MainPanel& waitForMainPanel (bool withRouting = false)
    {
        pumpUntil ([this, withRouting] {
            auto* main = editor->getMainPanel();
            return main != nullptr && (! withRouting || main->routingPanel.getParentComponent() == main);
        });
        jassert (editor->getMainPanel() != nullptr);
        return *editor->getMainPanel();
    }

    qx::delayed::ScopedTimeScale scope;
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    AudioPluginAudioProcessorEditor* editor = nullptr;
};

/** The component painted with its children at scale 1 into an image of its own size. */
inline juce::Image snapshotOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}
} // namespace qxtest
