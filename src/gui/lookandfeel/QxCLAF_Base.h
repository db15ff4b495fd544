#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/QxFonts.h"

/** The common base of every look of the interface, and the editor's default look while it is
    open. It maps typeface names onto the embedded Arimo weights, provides the one text routine
    (drawTxt), and draws what no derived look overrides: scroll bars, value bubbles, popup menus,
    labels, linear sliders, call-out boxes, the lasso and the title-bar buttons of windows.

    No data members and no colours of its own (the framework's default dark scheme). One shared
    instance (juce::SharedResourcePointer<QxCLAF_Base>), created on first use. Message thread only. */
class QxCLAF_Base : public juce::LookAndFeel_V4
{
public:
    QxCLAF_Base() = default;
    ~QxCLAF_Base() override = default;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    /** The embedded typeface that the font's typeface name asks for (qx::weightForName). */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    void drawLasso (juce::Graphics&, juce::Component&) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;

    /** Draws one line of text fitted into area: the embedded typeface that typefaceName asks for,
        at size points (the em size, not ascent plus descent), squeezed horizontally down to
        minimumHorizontalScale and then cut with an ellipsis. Line breaks count as blanks. Draws
        nothing for an empty text, an empty or non-finite area or a size that is not above 0.
        Uses no look state, so any look or panel may call it. */
    static void drawTxt (juce::Graphics& g, const juce::String& text, const juce::String& typefaceName, juce::Rectangle<float> area,
                         float size, juce::Colour colour, juce::Justification justification, float minimumHorizontalScale);

    /** While at least one of these lives, the shared QxCLAF_Base is the framework's default look
        (the editor holds one while it is open). The framework keeps one cache of typefaces by
        name for the whole process, filled through whichever look was the default at the time;
        it is cleared whenever the default changes here, so that fonts made by name resolve
        through the look that is now the default. Message thread only. */
    class DefaultScope
    {
    public:
        DefaultScope();
        ~DefaultScope();

    private:
        juce::SharedResourcePointer<QxCLAF_Base> look;
        JUCE_DECLARE_NON_COPYABLE (DefaultScope)
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Base)
};

/** The medium typeface (the fallback of every unknown typeface name). */
juce::Typeface::Ptr getMedFont();

/** The typeface of the name "Numb" (numbers): Arimo Medium. */
juce::Typeface::Ptr getNumbFont();
