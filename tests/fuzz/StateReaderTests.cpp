// The state document's reader, case by case: what our plug-ins and their earlier
// versions wrote keeps loading with JUCE's values, and every construct that is not
// complete, well-formed and safe is refused without changing anything.
#include "EveryProduct.h"
#include "panel/StateDocument.h"
#include "StateDocumentText.h"
#include "StateValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

namespace
{
    // Builds a state blob: marker, length field, the XML, then extra bytes that follow the
    // declared length and are not counted in it. A negative declaredLength, the default, means the
    // text's own size, and after defaults to a single NUL. With the defaults, "<Root/>" gives 4 +
    // 4 + 7 + 1 = 16 bytes with 7 in the length field.
    juce::MemoryBlock wrapped (const std::string& xml, int declaredLength = -1, const std::string& after = std::string (1, '\0'))
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (declaredLength < 0 ? (int) xml.size() : declaredLength);
        out.write (xml.data(), xml.size());
        out.write (after.data(), after.size());
        return block;
    }

    // Concatenates times copies; a count of zero or less gives an empty string.
    std::string repeated (const std::string& text, int times)
    {
        std::string result;
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    }

    // One row of the reader's table: a label for the trace, the bare XML, whether the load must be
    // taken, and the values it must leave.
    struct Case
    {
        const char* what;
        std::string xml;
        bool loads;
        std::map<std::string, float> values;   // the controls it sets; every other keeps its value
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Root holds LowCut and a chain of levels - 1 <a> elements, so the deepest element sits levels
    // deep, counting Root as one. For example, nested (3) is
    // "<Root><LowCut>7</LowCut><a><a></a></a></Root>". LowCut is a direct child, so a taken load
    // sets it to 7.
    std::string nested (int levels)
    {
        return "<Root><LowCut>7</LowCut>" + repeated ("<a>", levels - 1) + repeated ("</a>", levels - 1) + "</Root>";
    }

    const std::vector<Case>& cases()
    {
        // Built once, on the first call. Names match direct children of the root only, ignoring
        // case, and a later copy of a name overwrites an earlier one. A child's value is its whole
        // decoded text read as a leading number: "<a>1</a> <b>2</b><c/>5" joins to "125" because
        // white space between elements is dropped. Refused rows name no values, so check compares
        // every control with its preset.
        static const std::vector<Case> all {
            // What our writers made and make.
            { "our document", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Root><LowBoost>0.333333</LowBoost><LowCut>12</LowCut>"
                              "<Bypass2>1</Bypass2></Root>", true, { { "LowBoost", 0.333333f }, { "LowCut", 12.0f }, { "Bypass2", 1.0f } } },
            { "without the declaration", "<Root><HighFreq2>1e-05</HighFreq2></Root>", true, { { "HighFreq2", 1e-05f } } },
            { "another root name", "<PLUGINSTATE><MidCut>2</MidCut></PLUGINSTATE>", true, { { "MidCut", 2.0f } } },
            { "lower-case names", "<root><lowboost2>3</lowboost2><BYPASS>1</BYPASS></root>", true, { { "LowBoost2", 3.0f }, { "Bypass", 1.0f } } },
            { "a root without children", "<Root/>", true, {} },
            { "a name starting with a digit, as Falder's \"48V\"", "<Root><48V>1</48V><LowCut>2</LowCut></Root>", true, { { "LowCut", 2.0f } } },
            { "foreign elements and attributes", "<Root version=\"2\"><Other>5</Other><LowCut unit='dB'>4</LowCut></Root>", true, { { "LowCut", 4.0f } } },
            { "only direct children of the root", "<Root><Other><LowCut>5</LowCut></Other></Root>", true, {} },
            { "the last copy wins", "<Root><LowCut>1</LowCut><lowcut>2</lowcut></Root>", true, { { "LowCut", 2.0f } } },
            { "empty or not a number gives 0", "<Root><LowCut></LowCut><LowFreq/><MidCut>x1</MidCut></Root>", true,
              { { "LowCut", 0.0f }, { "LowFreq", 0.0f }, { "MidCut", 0.0f } } },
            { "the number at the start of the text", "<Root><LowCut>\n  -2.5e1dB</LowCut><MidCut>+7</MidCut></Root>", true,
              { { "LowCut", -25.0f }, { "MidCut", 7.0f } } },
            { "inf and nan in any case", "<Root><LowCut>-INF</LowCut><MidCut>nan</MidCut></Root>", true, { { "LowCut", -inf }, { "MidCut", nan } } },
            { "an exponent too long for JUCE's number reading", "<Root><LowCut>1e0099999999999</LowCut><MidCut>-2E-99999999999</MidCut></Root>",
              true, { { "LowCut", inf }, { "MidCut", -0.0f } } },
            { "the child's whole text, white space between elements dropped",
              "<Root><LowCut><a>1</a> <b>2</b><c/>5</LowCut></Root>", true, { { "LowCut", 125.0f } } },
            { "named and character references", "<Root><LowCut>&#32;&#x31;&#50;</LowCut><MidCut>&amp;1</MidCut></Root>", true,
              { { "LowCut", 12.0f }, { "MidCut", 0.0f } } },
            { "CDATA is text, comments are not", "<Root><LowCut><![CDATA[ 3]]><!-- 9 -->4</LowCut></Root>", true, { { "LowCut", 34.0f } } },
            { "\"/>\" in text and attribute values", "<Root a=\"/>/>\">/><LowCut b='/>'>/>6</LowCut></Root>", true, { { "LowCut", 0.0f } } },
            { "comments and instructions around the root", "<?xml version='1.0'?><!-- x --><?app data?>\n<Root><LowCut>8</LowCut></Root>\n<!-- y -->",
              true, { { "LowCut", 8.0f } } },
            { "text beyond ASCII", "<Root><LowCut>\xc3\xa9</LowCut><MidCut>2\xe2\x80\xaf</MidCut></Root>", true,
              { { "LowCut", 0.0f }, { "MidCut", 2.0f } } },
            { "nested as deep as allowed", nested (StateDocument::deepestNesting), true, { { "LowCut", 7.0f } } },

            // Never written by us, and not read.
            { "a document type", "<!DOCTYPE Root><Root><LowCut>7</LowCut></Root>", false, {} },
            { "a document type with a recursive entity", "<!DOCTYPE Root [ <!ENTITY a \"&a;\"> ]><Root><LowCut>7</LowCut><Gain>&a;</Gain></Root>", false, {} },
            { "nesting one deeper than allowed", nested (StateDocument::deepestNesting + 1), false, {} },
            { "nesting walked down by \"/>\" in text", "<Root><LowCut>7</LowCut>" + repeated ("/>", 300) + repeated ("<a>", 300) + repeated ("</a>", 300) + "</Root>", false, {} },
            { "nesting walked down by attribute values", "<Root><LowCut>7</LowCut><a v=\"" + repeated ("/>", 300) + "\">" + repeated ("<a>", 300) + repeated ("</a>", 301) + "</Root>", false, {} },
            { "a character reference cut off at the end", "<Root><LowCut>7</LowCut><Gain>&#x", false, {} },
            { "a character reference without digits", "<Root><LowCut>&#x;</LowCut></Root>", false, {} },
            { "a reference to character 0", "<Root><LowCut>&#0;</LowCut></Root>", false, {} },
            { "a reference to a surrogate", "<Root><LowCut>&#xD800;</LowCut></Root>", false, {} },
            { "a reference without its semicolon", "<Root><LowCut>&amp</LowCut></Root>", false, {} },
            { "an unknown entity", "<Root><LowCut>&foo;</LowCut></Root>", false, {} },
            { "a reference in upper case", "<Root><LowCut>&AMP;</LowCut></Root>", false, {} },
            { "an instruction inside an element", "<Root><LowCut>7<?x?></LowCut></Root>", false, {} },
            { "an instruction between elements", "<Root><?x?><LowCut>7</LowCut></Root>", false, {} },
            { "a declaration not at the start", " <?xml version=\"1.0\"?><Root/>", false, {} },
            { "a declaration of another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root/>", false, {} },
            { "a byte-order mark", "\xef\xbb\xbf<Root/>", false, {} },
            { "a sequence cut off at the end", "<Root><LowCut>7</LowCut></Root>\xc3", false, {} },
            { "an over-long sequence", "<Root><LowCut>\xc0\xb1</LowCut></Root>", false, {} },
            { "an encoded surrogate", "<Root><LowCut>\xed\xa0\x80</LowCut></Root>", false, {} },
            { "a control character", "<Root><LowCut>7\x01</LowCut></Root>", false, {} },
            { "an end tag of another name", "<Root><LowCut>7</MidCut></Root>", false, {} },
            { "an element left open", "<Root><LowCut>7</LowCut>", false, {} },
            { "text after the root", "<Root><LowCut>7</LowCut></Root>x", false, {} },
            { "a second root", "<Root><LowCut>7</LowCut></Root><Root/>", false, {} },
            { "text before the root", "x<Root><LowCut>7</LowCut></Root>", false, {} },
            { "an attribute without quotes", "<Root a=1><LowCut>7</LowCut></Root>", false, {} },
            { "'<' in an attribute value", "<Root a=\"<\"><LowCut>7</LowCut></Root>", false, {} },
            { "\"]]>\" in text", "<Root><LowCut>7]]></LowCut></Root>", false, {} },
            { "\"--\" inside a comment", "<Root><!-- a -- b --><LowCut>7</LowCut></Root>", false, {} },
            { "an unterminated CDATA section", "<Root><LowCut><![CDATA[7</LowCut></Root>", false, {} },
            { "white space only", " \n ", false, {} },
            { "not XML", "Root=7", false, {} },
        };
        return all;
    }

    // NaN never equals itself, so it is matched with isnan. Every other value goes through ==,
    // under which -0 and +0 are equal, so the -0 entries of the table do not pin the sign.
    void expectSame (float expected, float actual, const std::string& name)
    {
        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (actual)) << name;
        else
            EXPECT_EQ (expected, actual) << name;
    }

    // Loads the document into a Velmora instance whose values are all set, on a
    // thread with a host worker's small stack; checks the flag and every value.
    void check (const juce::MemoryBlock& document, bool loads, const std::map<std::string, float>& values)
    {
        // Always Velmora, so the table's names are checked against Velmora's element names.
        VelmoraAudioProcessor processor;
        auto& state = *processor.getPanelState();
        // Each knob gets its own preset, 1.5 + i, so a value written to the wrong knob shows up;
        // every switch starts at 0.5.
        for (int i = 0; i < state.getKnobCount(); ++i)
            state.setKnobValue (i, 1.5f + (float) i);
        for (int j = 0; j < state.getSwitchCount(); ++j)
            state.setSwitchValue (j, 0.5f);
        (void) state.consumeStateChanged();
        const auto before = valuesOf (state);

        // The thread is joined at once, so the processor and document it captures by reference
        // outlive it.
        std::thread hostThread ([&] { processor.setStateInformation (document.getData(), (int) document.getSize()); });
        hostThread.join();

        // The flag must go up exactly when the row says the document loads, and stay down on
        // refusal.
        EXPECT_EQ (loads, state.consumeStateChanged());
        const auto names = elementNames (processor.getProduct().table);
        const auto after = valuesOf (state);
        for (size_t k = 0; k < names.size(); ++k)
        {
            const auto expected = values.find (names[k]);
            // Controls the row does not name must hold their preset. Names and values are paired
            // by index, which requires elementNames to follow valuesOf's order.
            expectSame (expected != values.end() ? expected->second : before[k], after[k], names[k]);
        }
    }
}

// Each row is wrapped with its own length and a trailing NUL.
TEST (StateReader, ReadsWhatJuceReadsAndRefusesTheRest)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.what);
        check (wrapped (c.xml), c.loads, c.values);
    }
}

TEST (StateReader, TheTextEndsAtTheLengthFieldOrAZeroByte)
{
    const std::string xml = "<Root><LowCut>4</LowCut></Root>";
    // These labels pile up within this one scope, so a failure lists every label so far, and the
    // last one is the case at fault.
    SCOPED_TRACE ("bytes after the length");
    // "<garbage" lies after the declared length, so only the complete document is read.
    check (wrapped (xml + "<garbage", (int) xml.size()), true, { { "LowCut", 4.0f } });
    SCOPED_TRACE ("a zero byte inside the length");
    // The length covers the NUL and the garbage after it, so the text has to end at the NUL for
    // the load to succeed.
    check (wrapped (xml + std::string (1, '\0') + "<garbage"), true, { { "LowCut", 4.0f } });
    SCOPED_TRACE ("a length beyond the data");
    // No bytes follow the text, yet the length field claims 2147483647 of them; the read must stop
    // at the block's end.
    check (wrapped (xml, 0x7fffffff, ""), true, { { "LowCut", 4.0f } });
    SCOPED_TRACE ("a length that cuts the document");
    // One byte short drops the final '>', leaving "</Root" unclosed, so the document is refused.
    check (wrapped (xml, (int) xml.size() - 1), false, {});
}

TEST (StateReader, WhatEveryProductWritesLoadsBackWithAndWithoutTheDeclaration)
{
    // For each product of the family, a state holding distinct values is written with and without
    // the XML declaration, then read back into a fresh state of the same sizes.
    for (const auto& product : familyProcessors)
    {
        SCOPED_TRACE (product.product.name);
        const auto source = product.make();
        const auto& layout = *source->getPanelLayout();
        auto& values = *source->getPanelState();
        // None is a fresh state's value; six digits are enough for each.
        for (int i = 0; i < values.getKnobCount(); ++i)
            values.setKnobValue (i, 0.125f + 0.25f * (float) i);
        for (int j = 0; j < values.getSwitchCount(); ++j)
            values.setSwitchValue (j, 1.0f + (float) j);

        for (const bool declaration : { true, false })
        {
            juce::MemoryBlock document;
            StateDocument::write (layout, values, document, declaration);
            // Starts with no presets, so matching values at the end can only come from what the
            // read set.
            PanelState loaded (values.getKnobCount(), values.getSwitchCount());
            ASSERT_TRUE (StateDocument::read (layout, loaded, document.getData(), (int) document.getSize()));
            EXPECT_EQ (valuesOf (values), valuesOf (loaded));
        }
    }
}

// JUCE reads "-0" as +0 but "-0.0" and "-1e-50" as -0: a knob at -0 must be saved
// in a form whose load saves the same bytes again.
TEST (StateReader, ANegativeZeroKnobSavesToBytesThatLoadBackToThemselves)
{
    struct Source { const char* what; std::string lowCutText; };   // no text: the knob is set to -0
    for (const auto& source : { Source { "a knob set to -0", "" }, Source { "loaded from -0.0", "-0.0" },
                                Source { "loaded from -1e-50", "-1e-50" } })
    {
        SCOPED_TRACE (source.what);
        VelmoraAudioProcessor first;
        auto& state = *first.getPanelState();
        const auto names = elementNames (first.getProduct().table);
        // The position of "LowCut" among the element names is used as a knob index, which requires
        // LowCut to be a knob, since knobs are listed first.
        const auto lowCut = (int) (std::find (names.begin(), names.end(), "LowCut") - names.begin());
        if (source.lowCutText.empty())
            state.setKnobValue (lowCut, -0.0f);
        else
        {
            const auto document = wrapped ("<Root><LowCut>" + source.lowCutText + "</LowCut></Root>");
            first.setStateInformation (document.getData(), (int) document.getSize());
        }
        // 0.0f == -0.0f is true, so the sign is checked separately with signbit.
        ASSERT_EQ (state.getKnobValue (lowCut), 0.0f);
        ASSERT_TRUE (std::signbit (state.getKnobValue (lowCut)));

        juce::MemoryBlock saved, savedAgain;
        // Saved once, loaded into a fresh processor, then saved again: the two documents must
        // match as text, whatever form the writer chose for -0.
        first.getStateInformation (saved);
        VelmoraAudioProcessor second;
        second.setStateInformation (saved.getData(), (int) saved.getSize());
        ASSERT_TRUE (second.getPanelState()->consumeStateChanged());
        // Either sign of zero passes this check; the sign is judged through the second save.
        EXPECT_EQ (second.getPanelState()->getKnobValue (lowCut), 0.0f);
        second.getStateInformation (savedAgain);
        EXPECT_EQ (asText (saved), asText (savedAgain));
    }
}

TEST (StateReader, TheHostileDocumentsOfTheBuiltFileTestsChangeNothing)
{
    // These are the same files the built plug-in test feeds through the host, here handed to
    // setStateInformation as they are, without wrapped. Each must be refused and change nothing.
    const juce::File folder (QUORVEL_SOURCE_DIR "/tests/fuzz/hostile-states");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.state");
    // At least five files must be present, so a missing folder cannot pass with nothing checked.
    ASSERT_GE (files.size(), 5);
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock document;
        ASSERT_TRUE (file.loadFileAsData (document));
        check (document, false, {});
    }
}
