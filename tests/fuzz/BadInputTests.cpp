// Outside input at its worst: every input the fuzzers ever broke a parser with,
// and the extremes no fuzzer reaches in a short run. Nothing may crash, hang or
// change a value it should not.
#include "LoopbackHttpServer.h"
#include "SettingsHome.h"
#include "VelmoraAudioProcessor.h"
#include "panel/CheckRecallUpdates.h"
#include "panel/SettingsFile.h"
#include "StateValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
    juce::MemoryBlock wrapped (const std::string& xml, juce::int32 declaredLength)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (declaredLength);
        out.write (xml.data(), xml.size());
        return block;
    }

    struct Instance
    {
        Instance()
        {
            for (int i = 0; i < state().getKnobCount(); ++i)
                state().setKnobValue (i, 1.5f);
            (void) state().consumeStateChanged();
        }

        PanelState& state() { return *processor.getPanelState(); }

        // True when the load was taken (the state-changed flag went up).
        bool load (const void* data, size_t size)
        {
            processor.setStateInformation (data, (int) size);
            return state().consumeStateChanged();
        }

        VelmoraAudioProcessor processor;
    };
}

TEST (BadStateDocuments, EveryInputTheFuzzerFoundChangesNothing)
{
    const juce::File folder (QUORVEL_SOURCE_DIR "/tests/fuzz/regressions/state");
    const auto inputs = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (inputs.isEmpty());

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.getFileName().toStdString());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes));

        Instance instance;
        const auto before = valuesOf (instance.state());
        // The fuzzer's first byte picks the product; the rest is the document.
        EXPECT_FALSE (instance.load (static_cast<const char*> (bytes.getData()) + 1, bytes.getSize() - 1));
        EXPECT_EQ (before, valuesOf (instance.state()));
    }
}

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
    hostThread.join();

    EXPECT_FALSE (loaded);
    EXPECT_EQ (before, after);
}

TEST (BadStateDocuments, AHugeLengthFieldReadsOnlyTheBytesThere)
{
    const auto document = wrapped ("<LowCut/>", 0x7fffffff);   // 9 bytes of text
    ASSERT_EQ (document.getSize(), 17u);

    Instance instance;
    const auto before = valuesOf (instance.state());
    EXPECT_TRUE (instance.load (document.getData(), document.getSize()));
    EXPECT_EQ (before, valuesOf (instance.state()));   // a root without children sets nothing
}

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

TEST (BadUpdateReplies, AFiftyMegabyteBodyIsNotTakenForAnAnswer)
{
    LoopbackHttpServer server;
    std::string body = "\"a\":1,\"update\":true,\"path\":\"/x\"";
    body.append (50 * 1024 * 1024, ' ');
    EXPECT_EQ (checkAgainst (server, body), CheckRecallUpdates::checkPending);
}

TEST (BadUpdateReplies, TheReplyEndsAtItsFirstNulByte)
{
    LoopbackHttpServer server;
    std::string body = "\"a\":1,\"update\":true,\"path\":\"/recall\"";
    body += '\0';
    body += "404";
    EXPECT_EQ (checkAgainst (server, body), CheckRecallUpdates::updateAvailable);
}
