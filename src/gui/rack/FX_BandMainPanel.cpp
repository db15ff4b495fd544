#include "FX_BandMainPanel.h"

#include "StandInCalls.h"

FX_BandMainPanel::FX_BandMainPanel (int l, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree, juce::UndoManager& um,
                                    MasterData& md)
    : lane (l), content (l, *this, apvts, tree, um, md)
{
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&content, false);
    viewport.setSingleStepSizes (150, 16);
    viewport.getHorizontalScrollBar().setAutoHide (false);
    dropHighlight.setFill (juce::Colour (0x33ffffff));
    addChildComponent (dropHighlight);
}

FX_BandMainPanel::~FX_BandMainPanel()
{
    viewport.setViewedComponent (nullptr, false);
}

void FX_BandMainPanel::presetChanged()
{
    qx::standin::record ("FX_BandMainPanel::presetChanged " + juce::String (lane));
    content.recallModuleState();
}

void FX_BandMainPanel::resized()
{
    const auto& theme = *colorTheme;
    const int t = theme.layout12;
    const int vw = juce::jmax (getWidth() - 4, 0), vh = juce::jmax (getHeight() - 2, 0);
    const int hc = juce::jmax (vh - t, 0);

    int g = (int) ((float) hc * 0.03f);
    if (g < 3)
        g = 2;
    const int s = juce::jmax ((int) ((float) vw * 0.0086022f), 0);
    const int ih = juce::jmax (hc - 2 * g, 0);
    const int a = (int) ((float) ih * 0.2f);

    int x = g, right = 0;
    const auto& panels = content.unitPanels;
    const auto& slots = content.addComps;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        slots[i]->setBounds (x, g + a, s, juce::jmax (ih - 2 * a, 0));
        right = x + s;
        x = right + g;
        if (i < panels.size())
        {
            auto& p = *panels[i];
            const int w = p.isFolded() ? theme.layout13 : juce::jmax (p.getPnlW(), 0);
            p.setBounds (x, g, w, ih);
            right = x + w;
            x = right + g;
        }
    }
    content.addSlotWidth = s;

    int e = (int) ((float) vw * 0.015f);
    if (e < 6)
        e = 5;
    const int cw = right + e;
    viewport.setBounds (2, 1, vw, vh);
    viewport.setScrollBarThickness (t);
    if (cw > vw)
        content.setSize (cw, vh - juce::jmin (t, vh));
    else
        content.setSize (vw, vh);

    juce::Path highlight;
    highlight.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 2.0f);
    dropHighlight.setPath (highlight);
}
