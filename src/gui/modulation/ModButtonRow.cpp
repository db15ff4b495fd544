/*
 * Sets up themed icon buttons and places components in a row, clipping them where the width runs
 * out.
 */
#include "ModButtonRow.h"

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"

namespace qx::modkit
{
void initIconButton (AniButton& button, juce::Component& parent, juce::LookAndFeel& iconLook, const juce::String& text, bool togglesOnClick,
                     const juce::String& tooltip, const juce::String& corners)
{
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    const juce::SharedResourcePointer<SharedFuncs> funcs;
    const auto& c = theme->colours;
    funcs->initButton (button, text, togglesOnClick, 12.0f, theme->layout19, 0, c[13], c[7], c[15], c[16], tooltip, &parent);
    // The button does not own the look, so iconLook must outlive it or be detached first.
    button.setLookAndFeel (&iconLook);
    button.onColour = c[13];
    button.offColour = c[7];
    // Only a QxGuiBase parent supplies hover amounts; under another parent the button keeps its
    // own.
    if (auto* base = dynamic_cast<QxGuiBase*> (&parent))
    {
        button.onBrightening = base->hoverAmount1;
        button.offBrightening = base->hoverAmount2;
    }
    button.getProperties().set (qx::props::cnrflg, corners);
}

void layoutRow (std::initializer_list<juce::Component*> items, int x, int y, int w, int h, int itemWidth, int gap, bool lastTakesRest)
{
    int remaining = juce::jmax (w, 0);
    const int height = juce::jmax (h, 0);
    size_t i = 0;
    for (auto* item : items)
    {
        if (i > 0)
        {
            const int g = juce::jmin (remaining, gap);
            x += g;
            remaining -= g;
        }
        const bool last = i + 1 == items.size();
        // With w = 100, itemWidth 40 and gap 5, three items get 40, 40 and the remaining 10. With
        // itemWidth 20 and lastTakesRest they get 20, 20 and 50. Once nothing remains, further
        // items get width 0.
        const int width = (last && lastTakesRest) ? remaining : juce::jmin (remaining, itemWidth);
        item->setBounds (x, y, width, height);
        x += width;
        remaining -= width;
        ++i;
    }
}
} // namespace qx::modkit
