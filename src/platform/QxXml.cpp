#include "QxXml.h"

#include <limits>

namespace qx
{
bool xmlStructureIsSafe (const juce::String& text, int maxDepth)
{
    int depth = 0;
    bool inElement = false; // once the first element has opened
    auto p = text.getCharPointer();
    juce::juce_wchar previous = 0;
    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();
        if (c == '<')
        {
            const auto next = *p;
            if (next == '/')
            {
                depth = juce::jmax (0, depth - 1);
            }
            else if (next == '?')
            {
                // The framework's parser loops for ever on an instruction followed by text
                // inside an element; our documents carry one only in the header.
                if (inElement)
                    return false;
            }
            else if (next == '!')
            {
                // Comments and character data only: a document type could define entities that
                // expand without bound, or into themselves.
                if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) != 0
                    && p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) != 0)
                    return false;
            }
            else
            {
                inElement = true;
                if (++depth > maxDepth)
                    return false;
            }
        }
        else if (c == '>' && previous == '/')
        {
            depth = juce::jmax (0, depth - 1);
        }
        previous = c;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    if (text.isEmpty() || ! xmlStructureIsSafe (text))
        return nullptr;
    // The framework's parser forgives a truncated document; outside input must be whole.
    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return nullptr;
    const auto tail = text.trimEnd();
    const bool closed = tail.endsWith ("</" + element->getTagName() + ">")
                        || (element->getFirstChildElement() == nullptr && tail.endsWith ("/>"));
    if (! closed)
        return nullptr; // cut off before the root element closed
    return element;
}

juce::String textFromOutsideBytes (const void* data, size_t size, bool& ok)
{
    ok = false;
    if (data == nullptr)
        return {};
    auto* bytes = static_cast<const char*> (data);
    size_t length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    if (length >= 3 && (unsigned char) bytes[0] == 0xef && (unsigned char) bytes[1] == 0xbb && (unsigned char) bytes[2] == 0xbf)
    {
        bytes += 3;
        length -= 3;
    }
    if (length > (size_t) std::numeric_limits<int>::max() || ! juce::CharPointer_UTF8::isValidString (bytes, (int) length))
        return {};
    ok = true;
    return juce::String::fromUTF8 (bytes, (int) length);
}

std::unique_ptr<juce::XmlElement> parseXmlFromBytes (const void* data, size_t size)
{
    bool ok = false;
    const auto text = textFromOutsideBytes (data, size, ok);
    return ok ? parseXmlSafely (text) : nullptr;
}

std::unique_ptr<juce::XmlElement> xmlFromBinaryState (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return nullptr;
    const auto storedLength = (juce::uint32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength == 0)
        return nullptr;
    const auto length = (size_t) juce::jmin ((juce::uint64) storedLength, (juce::uint64) (sizeInBytes - 8));
    return parseXmlFromBytes (bytes + 8, length);
}
} // namespace qx
