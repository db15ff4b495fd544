#include <iostream>

#include "QxSnapshot.h"

// qxsnap: writes the editor as a PNG image (see QxSnapshot.h).
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::String err, out;
    const int status = qx::snap::run (args, err, out);
    if (out.isNotEmpty())
        std::cout << out << std::flush;
    if (err.isNotEmpty())
        std::cerr << err << std::endl;
    return status;
}
