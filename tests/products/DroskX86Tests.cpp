// The product of Drosk's 32-bit build, compiled for this machine: it writes its
// state without the XML declaration, reads both forms, and posts its update check
// with an empty body.
#include "DroskAudioProcessor.h"
#include "DroskPanel.h"
#include "ProductTestSupport.h"

using namespace productTests;

namespace
{
    // Knobs then switches, as the document stores them: 8 knobs and 5 switches.
    const std::vector<std::string> elementOrder {
        "InputL", "AttackL", "OutputL", "ReleaseL", "AttackR", "InputR", "ReleaseR", "OutputR",
        "BypassL", "LowCutL", "Link", "LowCutR", "BypassR"
    };
}

TEST (DroskX86State, WritesTheDocumentWithoutTheDeclaration)
{
    DroskAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Drosk");
    // A fresh processor writes 13 zeros with no declaration.
    EXPECT_EQ (documentOf (processor),
               asText (wrapDocument (documentText (elementOrder, std::vector<std::string> (13, "0"), false))));

    // By elementOrder, knob 1 is AttackL and switch 3 is LowCutR.
    processor.getPanelState()->setKnobValue (1, 2.5f);
    processor.getPanelState()->setSwitchValue (3, 0.5f);
    const auto text = documentOf (processor);
    // Offset 8 skips the header word and the length, so without a declaration the text opens with
    // Root.
    EXPECT_EQ (text.substr (8, 6), "<Root>");
    EXPECT_NE (text.find ("<AttackL>2.5</AttackL>"), std::string::npos);
    EXPECT_NE (text.find ("<LowCutR>0.5</LowCutR>"), std::string::npos);
}

TEST (DroskX86State, ReadsTheDocumentWithAndWithoutTheDeclaration)
{
    expectBothFormsRead ([] { return std::make_unique<DroskAudioProcessor>(); }, elementOrder,
                         { "0.5", "1", "2", "3", "4", "5", "6", "10", "0", "1", "0", "0.5", "1" }, false);
}

TEST (DroskX86Update, TheCheckIsAPostWithAnEmptyBody)
{
    LoopbackHttpServer server;
    answerEveryRequestWith (server, updateAvailableReply);
    // Points the request at the loopback server. It is reset afterwards so later tests do not
    // reach it.
    setSiteRoot (server.root());

    CheckRecallUpdates check (droskProduct().updateRequest);
    // Runs on the test thread, so the server has its request once run returns.
    check.run();
    setSiteRoot ({});

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.path, "/Plugin/Windows/52730418/1_4_9");
    EXPECT_EQ (request.body, "");
    EXPECT_EQ (check.getResult(), CheckRecallUpdates::updateAvailable);
    EXPECT_EQ (check.getDownloadPath(), "/downloads/first");
}

// The editor's own request takes the build's method.
TEST (DroskX86Update, TheEditorPostsItsCheck)
{
    // Gives the editor a home folder of its own.
    SettingsHome home;
    LoopbackHttpServer server;
    answerEveryRequestWith (server, noUpdateReply);
    setSiteRoot (server.root());

    {
        // The panel closes at the end of this scope, before the site root is reset and the
        // requests are counted.
        OpenPanel panel (std::make_unique<DroskAudioProcessor>());
        DialogWatcher dialogs;
        panel.state().setUpdateRequested();
        ASSERT_TRUE (pumpUntil ([&] { return dialogs.titles().size() == 1; }));
        EXPECT_EQ (dialogs.titles().front(), "No update available");
    }
    setSiteRoot ({});

    ASSERT_EQ (server.requests().size(), 1u);
    EXPECT_EQ (server.requests().front().method, "POST");
    EXPECT_EQ (server.requests().front().body, "");
}
