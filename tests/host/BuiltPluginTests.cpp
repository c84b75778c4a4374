// Every built plug-in file as hosts see it, one row of the table each: identity,
// layouts, audio, the state document fresh, as values and across the formats, and
// every kind of bad data a host may hand back.
#include "BuiltPlugins.h"

#include "PassThrough.h"
#include "StateForms.h"
#include "Vst3Module.h"

#include <iomanip>
#include <sstream>

namespace
{
    // BuiltPlugin runs over every row of builtFiles(). BuiltVst3 runs only over the VST3 rows, for
    // checks that read the VST3 wrapper or the module's factory.
    class BuiltPlugin : public ::testing::TestWithParam<BuiltFile> {};
    class BuiltVst3 : public ::testing::TestWithParam<BuiltFile> {};

    // Keeps builtFiles() order and matches the format string exactly, so only rows spelled "VST3"
    // are kept.
    std::vector<BuiltFile> vst3Builds()
    {
        std::vector<BuiltFile> builds;
        for (const auto& build : builtFiles())
            if (build.format == "VST3")
                builds.push_back (build);
        return builds;
    }

    // Default float formatting with six significant digits, the form the plug-in writes values in:
    // 0.375 stays "0.375", and 1234567 becomes "1.23457e+06".
    std::string text (double value)
    {
        std::ostringstream out;
        out << std::setprecision (6) << value;
        return out.str();
    }

    // Every element a value of its own, so that any value a load touches shows.
    std::vector<std::string> baseline (const BuiltFile& build)
    {
        std::vector<std::string> values;
        for (size_t i = 0; i < elementNames (build.table).size(); ++i)
            values.push_back (text ((double) (i + 1) / 8.0));
        return values;
    }

    // Indices must be below the element count, because values[index] is not range-checked. When
    // the same index is given twice, the later pair wins.
    std::vector<std::string> baselineWith (const BuiltFile& build, std::initializer_list<std::pair<size_t, const char*>> changes)
    {
        auto values = baseline (build);
        for (const auto& [index, value] : changes)
            values[index] = value;
        return values;
    }

    // Seeded, so each seed gives the same bytes on every run and a failing case repeats. nextInt
    // (256) yields 0 to 255, stored as a char.
    juce::MemoryBlock randomBytes (int size, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::MemoryBlock block ((size_t) size);
        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char) random.nextInt (256);
        return block;
    }

    // Each value should fit in one byte. For example, 'V', 'C', '2', '!', 40, 0, 0, 0 gives the
    // four characters the cases call the magic, followed by a little-endian length of 40.
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (auto v : values)
            block.append (&v, 1);   // little-endian: the low byte
        return block;
    }

    // No escaping is done, so name and value go in verbatim. That is how the cases put "abc" or "
    // 0.5x" into an element's text.
    std::string element (const std::string& name, const std::string& value)
    {
        return "<" + name + ">" + value + "</" + name + ">";
    }

    // data is the whole block handed to setDocument, wrapper included. expected holds one string
    // per element in table order, the values the document must show when read back.
    struct LoadCase
    {
        std::string name;
        juce::MemoryBlock data;
        std::vector<std::string> expected;   // the values after the load
    };

    // Written over the first, middle and last element, which may be one and the
    // same (then the document holds it more than once and the last copy wins).
    std::vector<LoadCase> loadCases (const BuiltFile& build)
    {
        const auto names = elementNames (build.table);
        // names must not be empty, since size() - 1 would wrap round. With one element all three
        // indices are 0; with five elements, middle is 2 and last is 4.
        const size_t first = 0, middle = names.size() / 2, last = names.size() - 1;
        const auto lower = [&] (size_t i) { return juce::String (names[i]).toLowerCase().toStdString(); };
        const auto upper = [&] (size_t i) { return juce::String (names[i]).toUpperCase().toStdString(); };
        const auto root = [] (const std::string& children) { return wrapDocument ("<Root>" + children + "</Root>"); };
        const auto with = [&] (std::initializer_list<std::pair<size_t, const char*>> changes) { return baselineWith (build, changes); };
        const auto unchanged = baseline (build);

        // Only the first element is set to 0.9. Every case built on this text expects either the
        // baseline with first = 0.9, or the baseline unchanged when the wrapper is refused.
        const auto validText = "<Root>" + element (names[first], "0.9") + "</Root>";
        const auto valid = wrapDocument (validText);
        // Cut inside the middle element's opening tag, the length still the whole's.
        const auto fullText = documentText (names, with ({ { first, "0.9" }, { last, "0.3" } }), build.writesDeclaration);
        auto truncated = wrapDocument (fullText);
        // The 8 added bytes are the wrapper's header before the text, as in the "8 bytes" case.
        // Adding 3 keeps the "<" and the next two characters.
        truncated.setSize (8 + fullText.find ("<" + names[middle]) + 3);
        // Cut where an element ends: the leading elements are whole, the document is not.
        auto cutBetween = wrapDocument (fullText);
        // Both cut cases expect the baseline: a load takes the whole document or nothing, never
        // the elements before the cut.
        cutBetween.setSize (8 + fullText.find ("<" + names[middle]));
        auto trailing = valid;
        // The header's length covers only the document, so these eight bytes lie beyond it, and
        // the case expects the document still to load.
        trailing.append ("trailing", 8);
        // The declared length of 200 matches the 200 random bytes that follow, so only the content
        // is wrong.
        auto randomAfterMagic = bytes ({ 'V', 'C', '2', '!', 200, 0, 0, 0 });
        randomAfterMagic.append (randomBytes (200, 99).getData(), 200);

        // Cases before the blank line expect the document, or part of it, to load: elements it
        // leaves out keep their baseline values, and unknown names and nested elements are
        // skipped. Cases after it expect the wrapper or the text to be refused and every value
        // kept.
        return {
            { "lower-case tags", root (element (lower (first), "0.9") + element (lower (last), "1")),
              with ({ { first, "0.9" }, { last, "1" } }) },
            { "upper-case tags", root (element (upper (middle), "0.3") + element (upper (last), "0.75")),
              with ({ { middle, "0.3" }, { last, "0.75" } }) },
            { "other order", root (element (names[last], "0") + element (names[middle], "0.25") + element (names[first], "0.125")),
              with ({ { last, "0" }, { middle, "0.25" }, { first, "0.125" } }) },
            { "foreign children ignored", root (element ("NoSuchControl", "3") + element (names[middle], "0.5")
                                                + element (names[first] + "Extra", "1")),
              with ({ { middle, "0.5" } }) },
            { "another root", wrapDocument ("<Panel>" + element (names[first], "0.5") + "</Panel>"), with ({ { first, "0.5" } }) },
            { "only direct children", root ("<Group>" + element (names[first], "0.9") + "</Group>"), unchanged },
            { "duplicate: the last copy wins", root (element (names[first], "0.1") + element (names[first], "0.7")),
              with ({ { first, "0.7" } }) },
            { "empty or non-numeric text gives 0",
              root (element (names[first], "") + element (names[middle], "abc") + element (names[last], " 0.5x")),
              with ({ { first, "0" }, { middle, "0" }, { last, "0.5" } }) },
            { "a value of 12 is stored as 12", root (element (names[first], "12") + element (names[last], "12")),
              with ({ { first, "12" }, { last, "12" } }) },
            { "empty root", wrapDocument ("<Root/>"), unchanged },
            { "length larger than the data", wrapDocument (validText, 0x21324356, (juce::int32) validText.size() + 1000),
              with ({ { first, "0.9" } }) },
            { "bytes after the document", trailing, with ({ { first, "0.9" } }) },

            { "8 bytes: magic and length only", bytes ({ 'V', 'C', '2', '!', 40, 0, 0, 0 }), unchanged },
            { "4 bytes", bytes ({ 'V', 'C', '2', '!' }), unchanged },
            { "1 byte", bytes ({ 'V' }), unchanged },
            { "wrong magic", wrapDocument (validText, 0x21324357), unchanged },
            { "magic big-endian", wrapDocument (validText, 0x56433221), unchanged },
            { "length 0", wrapDocument (validText, 0x21324356, 0), unchanged },
            { "length negative", wrapDocument (validText, 0x21324356, -1), unchanged },
            { "not XML", wrapDocument ("this is not XML at all"), unchanged },
            { "truncated document", truncated, unchanged },
            { "truncated between elements", cutBetween, unchanged },
            { "random bytes", randomBytes (1000, 1234), unchanged },
            { "random bytes after the magic", randomAfterMagic, unchanged },
        };
    }
}

TEST_P (BuiltPlugin, IdentityIsWhatTheHostReports)
{
    const auto& build = GetParam();
    auto plugin = load (build);
    ASSERT_NE (plugin, nullptr);
    const auto identity = plugin->getIdentity();

    EXPECT_EQ (identity.format, juce::String (build.format));
    EXPECT_EQ (identity.name, juce::String (build.name));
    EXPECT_EQ (identity.vendor, "Quorvel");
    EXPECT_EQ (identity.componentClassId, juce::String (build.componentId));

    // versionNumber packs major, minor and patch into its three low bytes: 0x10003 gives "1.0.3"
    // and 0x10000 gives "1.0.0".
    const auto version = juce::String ((build.versionNumber >> 16) & 0xff) + "." + juce::String ((build.versionNumber >> 8) & 0xff)
                       + "." + juce::String (build.versionNumber & 0xff);
    // The reported fields differ by format: only VST gives the code as uniqueId, only VST3 a
    // category and a controller id, and the other formats the packed number alongside the text.
    if (build.format == "VST")
    {
        EXPECT_EQ (identity.uniqueId, build.code);
        EXPECT_EQ (identity.versionNumber, build.versionNumber);
        EXPECT_EQ (identity.version, version + ".0");   // JUCE's host adds the build number
    }
    else if (build.format == "VST3")
    {
        EXPECT_EQ (identity.version, version);
        EXPECT_EQ (identity.category, "Fx");
        // 'VSE' in place of 'VST', the rest as the component's.
        EXPECT_EQ (identity.controllerClassId, "565345" + juce::String (build.componentId).substring (6));
    }
    else
    {
        EXPECT_EQ (identity.version, version);
        EXPECT_EQ (identity.versionNumber, build.versionNumber);
    }
}

TEST_P (BuiltVst3, FactoryDescribesComponentAndController)
{
    const auto& build = GetParam();

    // Reads the factory from the module file itself rather than through the host, and expects
    // exactly the component and the controller.
    const auto factory = readVst3Factory (juce::File (build.file));
    ASSERT_TRUE (factory.read);
    EXPECT_EQ (factory.vendor, "Quorvel");
    EXPECT_EQ (factory.flags, 16);   // Unicode strings
    ASSERT_EQ (factory.classes.size(), 2u);

    const juce::String componentId (build.componentId);
    struct Expected { const char* category; juce::String id; };
    for (const auto& expected : { Expected { "Audio Module Class", componentId },
                                  Expected { "Component Controller Class", "565345" + componentId.substring (6) } })
    {
        SCOPED_TRACE (expected.category);
        const auto* c = factory.findCategory (expected.category);
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->classId, expected.id);
        EXPECT_EQ (c->name, juce::String (build.name));
        EXPECT_EQ (c->cardinality, 0x7FFFFFFF);
        EXPECT_EQ (c->classFlags, 0u);
        EXPECT_EQ (c->subCategories, "Fx");
        EXPECT_EQ (c->vendor, "Quorvel");
        // This is fixed text rather than text derived from versionNumber. Every VST3 row in
        // builtFiles() carries 0x10003, which matches it.
        EXPECT_EQ (c->version, "1.0.3");
    }
}

TEST_P (BuiltPlugin, TakesOneInOneOutAndTwoInTwoOutOnly)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);

    struct Case { ChannelLayout layout; bool accepted; };
    // Only matching mono and stereo are accepted. Mismatched counts and a layout with no input
    // must be refused, and a failure prints the layout.
    for (auto c : { Case { { 1, 1 }, true }, Case { { 2, 2 }, true },
                    Case { { 1, 2 }, false }, Case { { 2, 1 }, false }, Case { { 0, 2 }, false } })
        EXPECT_EQ (plugin->supportsLayout (c.layout), c.accepted) << c.layout.inputs << " in, " << c.layout.outputs << " out";
}

TEST_P (BuiltPlugin, PassesAudioThroughUnchanged)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);

    // Again after the other layout, as a host switches a track from mono to stereo and back.
    for (auto layout : { ChannelLayout { 2, 2 }, ChannelLayout { 1, 1 }, ChannelLayout { 2, 2 } })
    {
        SCOPED_TRACE (std::to_string (layout.inputs) + "/" + std::to_string (layout.outputs));
        // The result holds three checks: the plug-in prepared for the layout, every input channel
        // came out as it went in (with the first difference printed), and any output beyond the
        // inputs was cleared.
        const auto result = runPassThrough (*plugin, layout);
        EXPECT_TRUE (result.prepared);
        EXPECT_TRUE (result.inputsUnchanged) << result.firstDifference;
        EXPECT_TRUE (result.extraOutputsCleared);
    }
}

TEST_P (BuiltPlugin, FreshInstanceWritesEveryControlOfItsTableAtZero)
{
    const auto& build = GetParam();
    auto plugin = load (build);
    ASSERT_NE (plugin, nullptr);

    // Every element is "0", written in the build's own form (with or without a declaration), and
    // compared as text so a failure prints both documents.
    const auto expected = documentFor (build, std::vector<std::string> (elementNames (build.table).size(), "0"));
    EXPECT_EQ (asText (documentOf (*plugin)), asText (expected));
}

TEST_P (BuiltVst3, StateWrapsTheDocumentAsTheBuildThatReplacesVst2Does)
{
    const auto& build = GetParam();

    auto plugin = load (build);
    ASSERT_NE (plugin, nullptr);
    const auto state = plugin->getState();
    const auto* b = static_cast<const char*> (state.getData());

    // Each check reads four bytes as a big-endian word. The wrapped document, with its "VC2!"
    // header, must begin at byte 176, which is 16 + 160.
    ASSERT_TRUE (StateForms::isVst3Wrapped (state));
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 8), 1u);                                  // VstW version
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 16 + 16), (juce::uint32) build.code);     // fxID
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 16 + 20), (juce::uint32) build.versionNumber);   // fxVersion
    EXPECT_EQ (asText (state).substr (16 + 160, 4), "VC2!");
}

TEST_P (BuiltPlugin, ValuesComeBackWithSixSignificantDigits)
{
    const auto& build = GetParam();
    auto plugin = load (build);
    ASSERT_NE (plugin, nullptr);
    const auto count = elementNames (build.table).size();

    struct Case { const char* given; const char* written; };
    const Case cases[] = { { "0.3333333333", "0.333333" }, { "0.1111111111", "0.111111" }, { "0.00001", "1e-05" },
                           { "12", "12" }, { "-2.5", "-2.5" }, { "1234567", "1.23457e+06" } };
    for (size_t c = 0; c < std::size (cases); ++c)
    {
        SCOPED_TRACE (cases[c].given);
        // With fewer elements than cases the index wraps round and elements are reused. Each
        // setDocument replaces every value from the baseline, so no case leaves a trace in the
        // next.
        const auto index = c % count;
        setDocument (*plugin, build, documentFor (build, baselineWith (build, { { index, cases[c].given } })));
        const auto saved = documentOf (*plugin);
        EXPECT_EQ (asText (saved), asText (documentFor (build, baselineWith (build, { { index, cases[c].written } }))));
    }
}

TEST_P (BuiltPlugin, DocumentCarriedToEveryBuildOfTheProduct)
{
    const auto& build = GetParam();
    auto source = load (build);
    ASSERT_NE (source, nullptr);

    const auto values = baseline (build);
    setDocument (*source, build, documentFor (build, values));
    const auto written = documentOf (*source);
    ASSERT_EQ (asText (written), asText (documentFor (build, values)));
    source.reset();   // the session closed

    // A session saved with this build and opened with another (or a fresh instance
    // of this one): the same values, in the other build's own form.
    for (const auto* other : buildsOfTheSameProduct (build))
    {
        SCOPED_TRACE ("into " + other->build);
        auto target = load (*other);
        ASSERT_NE (target, nullptr);
        // written is in the source build's form, so a declaration may reach a build that writes
        // none. The check is that the target reads it and writes the same values back in its own
        // form.
        setDocument (*target, *other, written);
        EXPECT_EQ (asText (documentOf (*target)), asText (documentFor (*other, values)));
    }
}

TEST_P (BuiltPlugin, LoadsWhatItShouldAndIgnoresTheRest)
{
    const auto& build = GetParam();
    auto plugin = load (build);
    ASSERT_NE (plugin, nullptr);
    const auto start = documentFor (build, baseline (build));

    for (const auto& c : loadCases (build))
    {
        SCOPED_TRACE (c.name);
        // Each case starts from the same document, and the ASSERT stops the test if that reset
        // fails, since every later comparison would then be meaningless.
        setDocument (*plugin, build, start);
        ASSERT_EQ (asText (documentOf (*plugin)), asText (start));

        setDocument (*plugin, build, c.data);
        EXPECT_EQ (asText (documentOf (*plugin)), asText (documentFor (build, c.expected)));
    }
}

TEST_P (BuiltPlugin, BadStatesInTheFormatsOwnFormChangeNothing)
{
    // What a host hands over that is not even a wrapped document: the format's
    // own wrapper sees it first.
    const auto& build = GetParam();
    auto plugin = load (build);
    ASSERT_NE (plugin, nullptr);
    const auto start = documentFor (build, baseline (build));
    setDocument (*plugin, build, start);

    // An empty block, 4096 random bytes and 3 random bytes are given to setState directly, without
    // the VST3 wrapping that setDocument adds. Seeds 7 and 8 keep the bytes the same on each run.
    for (const auto& state : { juce::MemoryBlock(), randomBytes (4096, 7), randomBytes (3, 8) })
    {
        plugin->setState (state);
        EXPECT_EQ (asText (documentOf (*plugin)), asText (start)) << state.getSize() << " bytes";
    }
}

// BuildName() names each instance after its build. BuiltVst3 is instantiated with the VST3 rows
// only.
INSTANTIATE_TEST_SUITE_P (Builds, BuiltPlugin, ::testing::ValuesIn (builtFiles()), BuildName());
INSTANTIATE_TEST_SUITE_P (Builds, BuiltVst3, ::testing::ValuesIn (vst3Builds()), BuildName());
