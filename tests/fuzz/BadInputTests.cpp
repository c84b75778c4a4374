// Outside input at its worst: every input the fuzzers ever broke a parser with,
// and the extremes no fuzzer reaches in a short run. Nothing may crash, hang or
// change a value it should not.
#include "EveryProduct.h"
#include "LoopbackHttpServer.h"
#include "SettingsHome.h"
#include "StateDocumentText.h"
#include "panel/CheckRecallUpdates.h"
#include "panel/SettingsFile.h"
#include "StateValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <thread>

namespace
{
    // Lays out a state blob as the loader expects it: a four-byte marker, a four-byte length
    // written little-endian by writeInt, then the XML text with no terminator. The length is
    // written as given, not measured, so a caller can declare more or fewer bytes than actually
    // follow.
    juce::MemoryBlock wrapped (const std::string& xml, juce::int32 declaredLength)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (declaredLength);
        out.write (xml.data(), xml.size());
        return block;
    }

    // Wraps one processor, Velmora unless another is passed. Every knob is preset to 1.5 and the
    // state-changed flag is cleared, so the next consumeStateChanged can only report what a later
    // load did. Switches keep whatever values the processor starts with.
    struct Instance
    {
        explicit Instance (std::unique_ptr<PanelAudioProcessor> product = std::make_unique<VelmoraAudioProcessor>())
            : processor (std::move (product))
        {
            for (int i = 0; i < state().getKnobCount(); ++i)
                state().setKnobValue (i, 1.5f);
            (void) state().consumeStateChanged();
        }

        PanelState& state() { return *processor->getPanelState(); }

        // True when the load was taken (the state-changed flag went up).
        bool load (const void* data, size_t size)
        {
            processor->setStateInformation (data, (int) size);
            // Reading the flag also clears it. Because the constructor cleared it once, a true
            // here means this call to setStateInformation raised it.
            return state().consumeStateChanged();
        }

        std::unique_ptr<PanelAudioProcessor> processor;
    };

    // A saved fuzz input: its first byte picks the product, the rest is the document.
    struct SavedInput
    {
        std::string name;
        juce::MemoryBlock bytes;

        // The first byte goes to processorForFuzzInput, which takes it modulo the number of
        // product tables, so a saved input reopens on the same product the fuzz target used.
        Instance instance() const { return Instance (processorForFuzzInput (static_cast<const unsigned char*> (bytes.getData())[0])); }
        const char* document() const { return static_cast<const char*> (bytes.getData()) + 1; }
        size_t documentSize() const { return bytes.getSize() - 1; }
    };

    // Loads every file directly inside regressions/<folder>, sorted so the run order is the same
    // each time. A file that cannot be read, or holds nothing past the product byte, is recorded
    // as a non-fatal failure and left out, which also keeps documentSize from wrapping below zero.
    std::vector<SavedInput> savedInputs (const char* folderInRegressions)
    {
        const juce::File folder (juce::String (QUORVEL_SOURCE_DIR "/tests/fuzz/regressions/") + folderInRegressions);
        auto files = folder.findChildFiles (juce::File::findFiles, false);
        files.sort();
        std::vector<SavedInput> inputs;
        for (const auto& file : files)
        {
            SavedInput input { file.getFileName().toStdString(), {} };
            if (file.loadFileAsData (input.bytes) && input.bytes.getSize() > 1)
                inputs.push_back (std::move (input));
            else
                ADD_FAILURE() << input.name << ": not a fuzz input (its first byte picks the product)";
        }
        return inputs;
    }

    // Compares bit patterns, so -0 and +0 count as different and the negative-zero expectations
    // below really check the sign.
    bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }
}

TEST (BadStateDocuments, EveryRefusedInputChangesNothing)
{
    const auto inputs = savedInputs ("state/refused");
    // An empty or missing folder would otherwise let the loop pass without checking anything.
    ASSERT_FALSE (inputs.empty());

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.name);
        auto instance = input.instance();
        const auto before = valuesOf (instance.state());
        EXPECT_FALSE (instance.load (input.document(), input.documentSize()));
        EXPECT_EQ (before, valuesOf (instance.state()));
    }
}

// Inputs that once stopped the fuzz target, whatever the document deserves: each
// loads or is refused, and the ones judged load to the values they mean.
TEST (BadStateDocuments, EveryInputThatStoppedTheFuzzTargetLoadsOrIsRefusedWithoutACrash)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Input name, then the values it sets (every other control keeps its value).
    const std::map<std::string, std::map<std::string, float>> judged {
        // A long exponent split by what the text leaves out or decodes.
        { "long-exponent-split-by-a-character-reference", { { "LowCut", inf } } },
        { "long-exponent-split-by-a-comment", { { "LowCut", inf } } },
        { "long-exponent-split-by-an-empty-element", { { "LowCut", inf } } },
        { "long-exponent-split-by-cdata", { { "LowCut", inf } } },
        // Loaded as -0, as JUCE reads them; saved as 0.
        { "negative-zero", { { "LowCut", -0.0f } } },
        { "negative-number-below-the-smallest-float", { { "LowCut", -0.0f } } },
    };

    const auto inputs = savedInputs ("state/must-not-crash");
    size_t judgedFound = 0;
    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.name);
        auto instance = input.instance();
        const auto before = valuesOf (instance.state());
        const bool loaded = instance.load (input.document(), input.documentSize());
        const auto after = valuesOf (instance.state());

        const auto answer = judged.find (input.name);
        if (answer == judged.end())
        {
            // Inputs not judged may load to any values; only a refusal is held to leaving every
            // value as it was.
            if (! loaded)
                EXPECT_EQ (before, after);
            continue;
        }

        ++judgedFound;
        EXPECT_TRUE (loaded);
        const auto names = elementNames (instance.processor->getProduct().table);
        // names[k] is paired with after[k], so elementNames must list the product's names in the
        // order valuesOf lists its values, knobs then switches.
        for (size_t k = 0; k < names.size(); ++k)
        {
            const auto value = answer->second.find (names[k]);
            // A control the judged entry does not name must keep the value it had before the load.
            const float expected = value != answer->second.end() ? value->second : before[k];
            EXPECT_TRUE (sameBits (expected, after[k])) << names[k] << ": " << after[k] << " where " << expected << " was due";
        }
    }
    // Each file name matches at most one entry, so a judged name with no file leaves this count
    // short.
    EXPECT_EQ (judgedFound, judged.size()) << "an input judged here is missing from the folder";
}

// LowCut sits under 100000 nested <a> elements; the document must be refused as a whole, with no
// value changed.
TEST (BadStateDocuments, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    std::string xml;
    for (int i = 0; i < 100000; ++i)
        xml += "<a>";
    xml += "<LowCut>7</LowCut>";
    for (int i = 0; i < 100000; ++i)
        xml += "</a>";

    const auto document = wrapped (xml, (juce::int32) xml.size());

    // Host threads have smaller stacks than the main thread.
    bool loaded = true;
    std::vector<float> before, after;
    std::thread hostThread ([&]
    {
        Instance instance;
        before = valuesOf (instance.state());
        loaded = instance.load (document.getData(), document.getSize());
        after = valuesOf (instance.state());
    });
    // Joining before the checks makes the values written by the thread visible, and keeps the
    // locals it captured by reference alive while it runs.
    hostThread.join();

    EXPECT_FALSE (loaded);
    EXPECT_EQ (before, after);
}

TEST (BadStateDocuments, AHugeLengthFieldReadsOnlyTheBytesThere)
{
    // The length field claims 2147483647 bytes, but only 4 + 4 + 9 = 17 are present; the load must
    // stop at the end of the block.
    const auto document = wrapped ("<LowCut/>", 0x7fffffff);   // 9 bytes of text
    ASSERT_EQ (document.getSize(), 17u);

    Instance instance;
    const auto before = valuesOf (instance.state());
    EXPECT_TRUE (instance.load (document.getData(), document.getSize()));
    EXPECT_EQ (before, valuesOf (instance.state()));   // a root without children sets nothing
}

// A settings file of "0.5" followed by 10 * 1024 * 1024 = 10485760 'x' characters must still read
// as done, with scale 0.5 and the size-changed flag raised.
TEST (BadSettingsFiles, ATenMegabyteFileIsReadForItsLeadingNumber)
{
    SettingsHome home;
    std::string text = "0.5";
    text.append (10 * 1024 * 1024, 'x');
    ASSERT_TRUE (home.writeSettings ("Velmora", text));

    VelmoraAudioProcessor processor;
    SettingsFile settings (processor.getPanelState(), processor.getPanelLayout());
    EXPECT_EQ (settings.read(), SettingsFile::done);
    EXPECT_TRUE (processor.getPanelState()->consumeSizeChanged());
    EXPECT_EQ (processor.getPanelState()->getScale(), 0.5f);
}

namespace
{
    // Serves the same body to every request, points the update check at the server for a single
    // run, and returns its result. The site root is reset before returning so later code does not
    // reach this server.
    int checkAgainst (LoopbackHttpServer& server, std::string body)
    {
        server.respondWith ([body] (const LoopbackHttpServer::Request&)
        {
            LoopbackHttpServer::Response response;
            response.body = body;
            return response;
        });
        setSiteRoot (server.root());

        CheckRecallUpdates check;
        check.run();
        setSiteRoot ({});
        return check.getResult();
    }
}

// A reply that would otherwise announce an update, padded with 52428800 spaces, must leave the
// check at checkPending.
TEST (BadUpdateReplies, AFiftyMegabyteBodyIsNotTakenForAnAnswer)
{
    LoopbackHttpServer server;
    std::string body = "\"a\":1,\"update\":true,\"path\":\"/x\"";
    body.append (50 * 1024 * 1024, ' ');
    EXPECT_EQ (checkAgainst (server, body), CheckRecallUpdates::checkPending);
}

// Only the text before the NUL counts, so the trailing "404" is ignored and the reply reads as an
// update being available.
TEST (BadUpdateReplies, TheReplyEndsAtItsFirstNulByte)
{
    LoopbackHttpServer server;
    std::string body = "\"a\":1,\"update\":true,\"path\":\"/recall\"";
    body += '\0';
    body += "404";
    EXPECT_EQ (checkAgainst (server, body), CheckRecallUpdates::updateAvailable);
}
