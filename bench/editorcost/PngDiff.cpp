// qx_png_diff: compares two PNG images pixel by pixel.
//
//   qx_png_diff A.png B.png [DIFF.png]
//
// Prints the size, the number of pixels whose ARGB values differ at all, the largest difference
// of one channel, and how many pixels differ by more than 2 (of 255) in some channel (the first
// twenty of them by position). DIFF.png,
// when given, shows the differing pixels in white on black. Exit status: 0 identical, 1 they
// differ, 2 a file could not be read or the sizes differ.

#include <iostream>

#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    if (argc < 3)
    {
        std::cerr << "usage: qx_png_diff A.png B.png [DIFF.png]" << std::endl;
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto a = juce::ImageFileFormat::loadFrom (cwd.getChildFile (argv[1])).convertedToFormat (juce::Image::ARGB);
    const auto b = juce::ImageFileFormat::loadFrom (cwd.getChildFile (argv[2])).convertedToFormat (juce::Image::ARGB);
    if (! a.isValid() || ! b.isValid())
    {
        std::cerr << "cannot read an image" << std::endl;
        return 2;
    }
    if (a.getBounds() != b.getBounds())
    {
        std::cerr << "sizes differ: " << a.getWidth() << "x" << a.getHeight() << " and " << b.getWidth() << "x" << b.getHeight() << std::endl;
        return 2;
    }
    juce::Image diff (juce::Image::RGB, a.getWidth(), a.getHeight(), true);
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    juce::int64 differing = 0, visible = 0;
    juce::String far;
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour (x, y).getARGB(), pb = db.getPixelColour (x, y).getARGB();
            if (pa == pb)
                continue;
            ++differing;
            int d = 0;
            for (int shift = 0; shift < 32; shift += 8)
                d = juce::jmax (d, std::abs ((int) ((pa >> shift) & 0xff) - (int) ((pb >> shift) & 0xff)));
            largest = juce::jmax (largest, d);
            if (d > 2 && ++visible <= 20)
                far << " (" << x << "," << y << ")";
            diff.setPixelAt (x, y, juce::Colours::white);
        }
    std::cout << a.getWidth() << "x" << a.getHeight() << ": " << differing << " pixels differ, largest channel difference " << largest
              << ", " << visible << " pixels by more than 2" << (far.isEmpty() ? juce::String() : ":" + far)
              << (visible > 20 ? " ..." : "") << std::endl;
    if (argc > 3)
    {
        auto out = cwd.getChildFile (argv[3]);
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat().writeImageToStream (diff, stream);
    }
    return differing == 0 ? 0 : 1;
}
