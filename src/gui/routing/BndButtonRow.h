#pragma once

#include <memory>
#include <vector>

#include "gui/widgets/AniButton.h"
#include "gui/widgets/QxGuiBase.h"

/** Holds a shared look for a class that derives from it first, so that the look outlives the
    buttons the class's other bases own. */
template <typename Look>
struct SharedLookHolder
{
    juce::SharedResourcePointer<Look> sharedLook;
};

/** A row of animated radio buttons: the common shape of the band-count selector and the two
    routing selectors. All buttons of a row share radio group 1000 and toggle on click; a click
    only selects the clicked button, nothing else follows from it. Message thread only. */
class BndButtonRow : public QxGuiBase,
                     public juce::Button::Listener
{
public:
    /** How the buttons of a row look and what they say. */
    struct Setup
    {
        juce::LookAndFeel* look = nullptr;
        std::vector<juce::String> captions;
        std::vector<int> diagramIndices; // "idx" of each button; empty: none
        std::vector<juce::String> tooltips;
        juce::Colour offColour, onColour;
    };

    explicit BndButtonRow (const Setup& setup);
    ~BndButtonRow() override;

    void buttonClicked (juce::Button*) override;

    /** The button that is on, or -1. */
    int getSelectedIndex() const noexcept;

    std::vector<std::unique_ptr<AniButton>> buttons;

    static constexpr int radioGroup = 1000;
    static constexpr juce::uint32 textOnColour = 0xffd0d0d0;
    static constexpr juce::uint32 textOffColour = 0xff5e5e5e;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BndButtonRow)
};
