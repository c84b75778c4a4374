// Velmora's identity, layouts and audio as hosts see them through the built files.
#include "PassThrough.h"
#include "VelmoraHost.h"
#include "Vst3Module.h"

namespace
{
    // 'VST' or 'VSE', the plug-in code 'Xaur', then "velmora" and zeros to nine characters.
    const juce::String componentId = "5653545861757276656C6D6F72610000";
    const juce::String controllerId = "5653455861757276656C6D6F72610000";

    class VelmoraIdentity : public ::testing::TestWithParam<std::string> {};
}

TEST (VelmoraVst3Factory, DescribesComponentAndControllerWithTheirIds)
{
    const auto factory = readVst3Factory (velmora::vst3File());
    ASSERT_TRUE (factory.read);

    EXPECT_EQ (factory.vendor, "Quorvel");
    EXPECT_EQ (factory.flags, 16);   // Unicode strings
    ASSERT_EQ (factory.classes.size(), 2u);

    struct Expected { const char* category; juce::String id; };
    for (const auto& expected : { Expected { "Audio Module Class", componentId },
                                  Expected { "Component Controller Class", controllerId } })
    {
        SCOPED_TRACE (expected.category);
        const auto* c = factory.findCategory (expected.category);
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->classId, expected.id);
        EXPECT_EQ (c->name, "Velmora");
        EXPECT_EQ (c->cardinality, 0x7FFFFFFF);
        EXPECT_EQ (c->classFlags, 0u);
        EXPECT_EQ (c->subCategories, "Fx");
        EXPECT_EQ (c->vendor, "Quorvel");
        EXPECT_EQ (c->version, "1.0.3");
    }
}

TEST_P (VelmoraIdentity, IsWhatTheHostReports)
{
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto identity = plugin->getIdentity();

    EXPECT_EQ (identity.name, "Velmora");
    EXPECT_EQ (identity.vendor, "Quorvel");
    // The VST3 factory's component id; the VST 2.4 build names the same id as the
    // build that replaces it.
    EXPECT_EQ (identity.componentClassId, componentId);

    if (GetParam() == "VST")
    {
        EXPECT_EQ (identity.uniqueId, 0x58617572);   // 'Xaur'
        EXPECT_EQ (identity.versionNumber, 0x10003);
        EXPECT_EQ (identity.version, "1.0.3.0");     // JUCE's host adds the build number
    }
    else
    {
        EXPECT_EQ (identity.version, "1.0.3");
        EXPECT_EQ (identity.controllerClassId, controllerId);
    }
}

TEST_P (VelmoraIdentity, TakesOneInOneOutAndTwoInTwoOutOnly)
{
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    struct Case { ChannelLayout layout; bool accepted; };
    for (auto c : { Case { { 1, 1 }, true }, Case { { 2, 2 }, true },
                    Case { { 1, 2 }, false }, Case { { 2, 1 }, false }, Case { { 0, 2 }, false } })
        EXPECT_EQ (plugin->supportsLayout (c.layout), c.accepted) << c.layout.inputs << " in, " << c.layout.outputs << " out";
}

TEST_P (VelmoraIdentity, PassesAudioThroughUnchanged)
{
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    // Again after the other layout, as a host switches a track from mono to stereo and back.
    for (auto layout : { ChannelLayout { 2, 2 }, ChannelLayout { 1, 1 }, ChannelLayout { 2, 2 } })
    {
        SCOPED_TRACE (std::to_string (layout.inputs) + "/" + std::to_string (layout.outputs));
        const auto result = runPassThrough (*plugin, layout);
        EXPECT_TRUE (result.prepared);
        EXPECT_TRUE (result.inputsUnchanged) << result.firstDifference;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, VelmoraIdentity, ::testing::ValuesIn (velmora::formats),
                          [] (const auto& info) { return info.param; });
