#pragma once

#include "ModPanelFrame.h"
#include "ScopeComponent.h"
#include "ScopeSrcButton.h"

struct FxPanelRow;

/** The panel of the scope (type 51, "SCOPE", 200 wide): the trace of the unit's own audio in a
    large box, and below it the source selector ("L"/"R", the unit's "b") and the zoom box ("c",
    a magnification of 4 x its value that only the panel uses) with its painted caption "Zoom".

    The panel pops the frames of the scope queue the factory hands it, the one the unit's engine
    fills (MasterData's queue qx::fx::scopeQueueIndex (unit id)). Message thread only. */
class FX_ScopePnl : public ModPanelFrame
{
public:
    FX_ScopePnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                 AudioBufferQueue<float>& queue);
    ~FX_ScopePnl() override;

    /** The frame's bindings, then the trace's zoom from the zoom box. */
    void setAttaches (juce::ValueTree& tree) override;
    void layoutContent (juce::Rectangle<int> content) override;

    /** Where a content area puts the display box, the two strip boxes, the trace, the selector,
        the caption and the zoom box. */
    struct Layout
    {
        juce::Rectangle<int> displayBox, leftBox, rightBox, display, selector, zoomBox;
        juce::Rectangle<float> caption;
    };
    static Layout layoutFor (juce::Rectangle<int> content, int margin);

    /** The factory's maker: a panel only when a queue was handed over (inside an editor). */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>* queue);

    ScopeSrcButton selector;
    juce::Slider* zoomBox = nullptr;
    ScopeComponent<float> display;

    static constexpr int panelWidth = 200, zoomLines = 20;
    static constexpr float defaultZoom = 0.25f;

protected:
    void attachOwn (juce::ValueTree& tree) override;
    void initializeOwn() override;

private:
    void applyZoom();

    /** Follows the zoom box's value object, so that undo, redo and presets, which move the box
        without a notification, reach the trace too. */
    struct ZoomFollower : juce::Value::Listener
    {
        explicit ZoomFollower (FX_ScopePnl& p) : owner (p) {}
        void valueChanged (juce::Value&) override { owner.applyZoom(); }
        FX_ScopePnl& owner;
    } zoomFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_ScopePnl)
};
