// Velmora's saved state as hosts carry it: the exact document, its values, the
// two formats' forms of it, and every kind of bad data a host may hand back.
#include "VelmoraHost.h"

using velmora::asText;
using velmora::documentOf;
using velmora::documentText;
using velmora::setDocument;
using velmora::wrap;

namespace
{
    // Each instance runs with the format string "VST3" or "VST", which velmora::load and
    // setDocument use to pick the file and the state form.
    class VelmoraState : public ::testing::TestWithParam<std::string> {};

    // Eighteen texts of "0", one per name in controlNames, the document a fresh instance writes.
    const std::vector<std::string> allZero (18, "0");

    // Every value different, so that any value a load touches shows.
    const std::vector<std::string> baseline { "0.1", "0.2", "0.25", "0.4", "0.5", "0.555556", "0.7", "0.666667",
                                              "1.1", "1.2", "0.75", "1.4", "1.5", "0.111111", "1.7", "0.333333",
                                              "1", "0.5" };

    // Indices are positions in controlNames, so { 7, "1" } sets HighFreq and { 17, "0" } sets
    // Bypass2; every other value stays the baseline's.
    std::vector<std::string> baselineWith (std::initializer_list<std::pair<int, const char*>> changes)
    {
        auto values = baseline;
        for (const auto& [index, text] : changes)
            values[(size_t) index] = text;
        return values;
    }

    // Seeded, so a failing case gives the same bytes on every run.
    juce::MemoryBlock randomBytes (int size, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::MemoryBlock block ((size_t) size);
        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char) random.nextInt (256);
        return block;
    }

    // Each int becomes one byte, so { 'V', 'C', '2', '!', 40, 0, 0, 0 } is the magic followed by a
    // length field of 40.
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (auto v : values)
            block.append (&v, 1);   // little-endian: the low byte
        return block;
    }
}

TEST_P (VelmoraState, FreshInstanceWritesExactlyTheDocument)
{
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?> <Root>)"
        "<LowBoost>0</LowBoost><LowCut>0</LowCut><LowFreq>0</LowFreq><LowWidth>0</LowWidth>"
        "<MidBoost>0</MidBoost><MidFreq>0</MidFreq><MidCut>0</MidCut><HighFreq>0</HighFreq>"
        "<LowBoost2>0</LowBoost2><LowCut2>0</LowCut2><LowFreq2>0</LowFreq2><LowWidth2>0</LowWidth2>"
        "<MidBoost2>0</MidBoost2><MidFreq2>0</MidFreq2><MidCut2>0</MidCut2><HighFreq2>0</HighFreq2>"
        "<Bypass>0</Bypass><Bypass2>0</Bypass2></Root>";
    // Pinning the length first makes a slip in the literal above show up as a size mismatch before
    // any document is compared.
    ASSERT_EQ (text.size(), 434u);

    const auto document = documentOf (*plugin);
    // Eight bytes of magic and length, the 434 bytes of text, and one zero byte: 443 in all.
    ASSERT_EQ (document.getSize(), 8 + text.size() + 1);
    EXPECT_EQ (asText (document).substr (0, 4), "VC2!");
    // The length field counts the text only, not the trailing zero byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (document.getData()) + 4), text.size());
    EXPECT_EQ (asText (document).substr (8, text.size()), text);
    EXPECT_EQ (document[document.getSize() - 1], 0);
}

// The VST3 state is a 16-byte header, a 160-byte bank header with fxID at its offset 16 and
// fxVersion at its offset 20, and then the chunk at byte 176.
TEST (VelmoraVst3State, WrapsTheDocumentAsTheBuildThatReplacesVst2Does)
{
    auto plugin = velmora::load ("VST3");
    ASSERT_NE (plugin, nullptr);
    const auto state = plugin->getState();
    const auto* b = static_cast<const char*> (state.getData());

    ASSERT_TRUE (StateForms::isVst3Wrapped (state));
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 8), 1u);                                   // VstW version
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 16 + 16), (juce::uint32) 0x58617572);      // fxID 'Xaur'
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 16 + 20), (juce::uint32) 0x10003);         // fxVersion
    EXPECT_EQ (asText (state).substr (16 + 160, 4), "VC2!");
    // The chunk inside the state is the document a fresh instance writes, with every value at 0.
    EXPECT_EQ (asText (StateForms::chunkFromVst3State (state)), asText (wrap (documentText (allZero))));
}

TEST_P (VelmoraState, ValuesComeBackWithSixSignificantDigits)
{
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    // The inputs are picked so the output shows the formatting: 0.3333333333 becomes 0.333333,
    // 0.00001 becomes 1e-05 and 1234567 becomes 1.23457e+06, as with printf's %g. Values outside 0
    // to 1, such as 12 and -2.5, are kept as given.
    const auto values = baselineWith ({ { 0, "0.3333333333" }, { 1, "0.1111111111" }, { 2, "0.00001" },
                                        { 3, "12" }, { 4, "-2.5" }, { 5, "1234567" }, { 16, "1" } });
    setDocument (*plugin, wrap (documentText (values)));

    const auto expected = baselineWith ({ { 0, "0.333333" }, { 1, "0.111111" }, { 2, "1e-05" },
                                          { 3, "12" }, { 4, "-2.5" }, { 5, "1.23457e+06" }, { 16, "1" } });
    const auto saved = documentOf (*plugin);
    EXPECT_EQ (asText (saved), asText (wrap (documentText (expected))));

    // And the saved document loads into a fresh instance as it is.
    auto other = velmora::load (GetParam());
    ASSERT_NE (other, nullptr);
    setDocument (*other, saved);
    EXPECT_EQ (asText (documentOf (*other)), asText (saved));
}

TEST (VelmoraStateAcrossFormats, Vst3SessionLoadsInVst2AndBack)
{
    auto vst3 = velmora::load ("VST3");
    auto vst2 = velmora::load ("VST");
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (vst2, nullptr);

    const auto original = wrap (documentText (baseline));
    setDocument (*vst3, original);

    // VST3 to VST 2.4: the chunk inside the VST3 state.
    vst2->setState (StateForms::chunkFromVst3State (vst3->getState()));
    EXPECT_EQ (asText (vst2->getState()), asText (original));

    // And back, with other values: the VST 2.4 chunk wrapped as a host replacing
    // the VST 2.4 build with the VST3 build hands it over.
    const auto changed = wrap (documentText (baselineWith ({ { 7, "1" }, { 17, "0" } })));
    vst2->setState (changed);
    auto fresh = velmora::load ("VST3");
    ASSERT_NE (fresh, nullptr);
    // The wrapper uses the same 'Xaur' id and 0x10003 version that setDocument uses for VST3.
    fresh->setState (StateForms::vst3StateFromChunk (vst2->getState(), 0x58617572, 0x10003));
    EXPECT_EQ (asText (documentOf (*fresh)), asText (changed));
}

namespace
{
    struct LoadCase
    {
        const char* name;
        juce::MemoryBlock data;
        // Written out through documentText and compared as whole documents, so a value a case
        // should not touch also shows if it changed.
        std::vector<std::string> expected;   // the values after the load
    };

    std::vector<LoadCase> loadCases()
    {
        // A minimal document with no declaration and one element; the later cases take it apart.
        const auto valid = wrap ("<Root><LowBoost>0.9</LowBoost></Root>");
        const auto validText = std::string ("<Root><LowBoost>0.9</LowBoost></Root>");
        const auto full = wrap (documentText (baselineWith ({ { 0, "0.9" }, { 9, "0.3" } })));
        const auto unchanged = baseline;

        // Half of a full document ends inside the XML, so it does not parse and the values stay as
        // they were.
        auto truncated = full;
        truncated.setSize (full.getSize() / 2);

        // The cases before "8 bytes" load: tags match in any case, any root name and any order,
        // only direct children count, the last duplicate wins, text with no leading number gives 0
        // while " 0.5x" gives 0.5, and a length field past the end or bytes after the document
        // still load. From "8 bytes" on, each case leaves the baseline in place.
        return {
            { "lower-case tags", wrap ("<root><lowboost>0.9</lowboost><highfreq2>0.5</highfreq2><bypass2>1</bypass2></root>"),
              baselineWith ({ { 0, "0.9" }, { 15, "0.5" }, { 17, "1" } }) },
            { "mixed-case tags", wrap ("<Root><LOWCUT>0.3</LOWCUT><mIdFrEq2>0.75</mIdFrEq2></Root>"),
              baselineWith ({ { 1, "0.3" }, { 13, "0.75" } }) },
            { "other order", wrap ("<Root><Bypass2>0</Bypass2><HighFreq>0.25</HighFreq><LowBoost>0.125</LowBoost></Root>"),
              baselineWith ({ { 17, "0" }, { 7, "0.25" }, { 0, "0.125" } }) },
            { "only Bypass2", wrap ("<Root><Bypass2>1</Bypass2></Root>"), baselineWith ({ { 17, "1" } }) },
            { "foreign child ignored", wrap ("<Root><Gain>3</Gain><MidCut>0.5</MidCut><Bypass3>1</Bypass3></Root>"),
              baselineWith ({ { 6, "0.5" } }) },
            { "another root", wrap ("<Panel><LowCut>0.5</LowCut></Panel>"), baselineWith ({ { 1, "0.5" } }) },
            { "no declaration", wrap ("<Root><LowWidth>0.5</LowWidth></Root>"), baselineWith ({ { 3, "0.5" } }) },
            { "only direct children", wrap ("<Root><Group><LowBoost>0.9</LowBoost></Group></Root>"), unchanged },
            { "duplicate: the last copy wins", wrap ("<Root><LowCut>0.1</LowCut><LowCut>0.7</LowCut></Root>"),
              baselineWith ({ { 1, "0.7" } }) },
            { "empty or non-numeric text gives 0", wrap ("<Root><MidBoost></MidBoost><MidFreq>abc</MidFreq><MidCut> 0.5x</MidCut></Root>"),
              baselineWith ({ { 4, "0" }, { 5, "0" }, { 6, "0.5" } }) },
            { "a value of 12 is stored as 12", wrap ("<Root><LowBoost>12</LowBoost><Bypass>12</Bypass></Root>"),
              baselineWith ({ { 0, "12" }, { 16, "12" } }) },
            { "empty root", wrap ("<Root/>"), unchanged },
            { "length larger than the data", wrap (validText, 0x21324356, (juce::int32) validText.size() + 1000),
              baselineWith ({ { 0, "0.9" } }) },
            { "bytes after the document", [&] { auto b = valid; b.append ("trailing", 8); return b; }(),
              baselineWith ({ { 0, "0.9" } }) },

            { "8 bytes: magic and length only", bytes ({ 'V', 'C', '2', '!', 40, 0, 0, 0 }), unchanged },
            { "4 bytes", bytes ({ 'V', 'C', '2', '!' }), unchanged },
            { "1 byte", bytes ({ 'V' }), unchanged },
            { "wrong magic", wrap (validText, 0x21324357), unchanged },
            { "magic big-endian", wrap (validText, 0x56433221), unchanged },
            { "length 0", wrap (validText, 0x21324356, 0), unchanged },
            { "length negative", wrap (validText, 0x21324356, -1), unchanged },
            { "not XML", wrap ("this is not XML at all"), unchanged },
            { "truncated document", truncated, unchanged },
            { "random bytes", randomBytes (1000, 1234), unchanged },
            { "random bytes after the magic", [] { auto b = bytes ({ 'V', 'C', '2', '!', 200, 0, 0, 0 });
                                                  // The magic and a length of 200 are correct here, so
                                                  // only the random body is left to be rejected.
                                                  b.append (randomBytes (200, 99).getData(), 200); return b; }(), unchanged },
        };
    }
}

TEST_P (VelmoraState, LoadsWhatItShouldAndIgnoresTheRest)
{
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : loadCases())
    {
        SCOPED_TRACE (c.name);
        // Resetting to the baseline before each case keeps the cases independent, and the
        // assertion below stops the loop if the reset itself fails.
        setDocument (*plugin, wrap (documentText (baseline)));
        ASSERT_EQ (asText (documentOf (*plugin)), asText (wrap (documentText (baseline))));

        setDocument (*plugin, c.data);
        EXPECT_EQ (asText (documentOf (*plugin)), asText (wrap (documentText (c.expected))));
    }
}

TEST_P (VelmoraState, BadStatesInTheFormatsOwnFormChangeNothing)
{
    // What a host hands over that is not even a wrapped document: the format's
    // own wrapper sees it first.
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);
    setDocument (*plugin, wrap (documentText (baseline)));

    // An empty state, 4096 random bytes, and 3 bytes, which is shorter than the 8-byte magic and
    // length.
    for (const auto& state : { juce::MemoryBlock(), randomBytes (4096, 7), randomBytes (3, 8) })
    {
        plugin->setState (state);
        EXPECT_EQ (asText (documentOf (*plugin)), asText (wrap (documentText (baseline)))) << state.getSize() << " bytes";
    }
}

// Instances are named by the format string, so each test name ends in VST3 or VST.
INSTANTIATE_TEST_SUITE_P (Formats, VelmoraState, ::testing::ValuesIn (velmora::formats),
                          [] (const auto& info) { return info.param; });
