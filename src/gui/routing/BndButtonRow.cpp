#include "BndButtonRow.h"

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/SharedFuncs.h"

BndButtonRow::BndButtonRow (const Setup& setup)
{
    juce::SharedResourcePointer<SharedFuncs> funcs;
    for (size_t i = 0; i < setup.captions.size(); ++i)
    {
        auto& b = *buttons.emplace_back (std::make_unique<AniButton>());
        funcs->initButton (b, setup.captions[i], true, 13.0f, 0.0f, radioGroup, setup.onColour, setup.offColour, juce::Colour (textOnColour),
                           juce::Colour (textOffColour), i < setup.tooltips.size() ? setup.tooltips[i] : juce::String(), this);
        b.getProperties().set (qx::props::fontface, "SemiBold");
        if (i < setup.diagramIndices.size())
            b.getProperties().set (qx::props::idx, setup.diagramIndices[i]);
        b.onColour = setup.onColour;
        b.offColour = setup.offColour;
        b.onBrightening = hoverAmount1;
        b.offBrightening = hoverAmount2;
        b.setLookAndFeel (setup.look);
        b.addListener (this);
    }
}

BndButtonRow::~BndButtonRow()
{
    for (auto& b : buttons)
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }
}

void BndButtonRow::buttonClicked (juce::Button*)
{
    // The radio group selects the clicked button and turns the others off (which reaches here
    // as their clicks too); a click on the selected one keeps it. No setting of the plug-in
    // follows from either.
}

int BndButtonRow::getSelectedIndex() const noexcept
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getToggleState())
            return (int) i;
    return -1;
}
