// Every built .aaxdll, loaded through the stand-in's loader as a host loads it:
// its description, instances, audio, bypass, state (against the product's VST3 and
// VST 2.4 builds loaded through JUCE's hosting) and its editor in a real X window.
#include "AaxLoader.h"
#include "EveryBuildHasARow.h"
#include "Waits.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <thread>

namespace
{
    using quorvel::aax::Module;

    // One row per built product: where its AAX, VST3 and VST 2.4 files are, and what the AAX
    // description must report for it.
    struct AaxBuild
    {
        std::string target;
        std::string aaxFile, vst3File, vstFile;
        std::string identifier;
        std::vector<std::string> effectNames, packageNames;
        uint32_t packageVersion;
        uint32_t productId;
        // Decides whether the state test asks the three builds for byte-identical documents or
        // only for the same control values.
        bool sameSourceAsVstBuilds;   // the 32-bit Drosk build comes from older source
    };

    // Lets googletest print a parameter as its target name in failure messages instead of as raw
    // bytes.
    void PrintTo (const AaxBuild& build, std::ostream* out)   { *out << build.target; }

    // Collects a row for each target whose QUORVEL_AAX_ macro is defined; the macro stringizes the
    // target and pastes it into the three file-path macros, and the remaining arguments fill the
    // fields in declaration order. The rows, keyed by target, are then passed to
    // requireRowForEveryBuild together with QUORVEL_AAX_BUILDS.
    std::vector<AaxBuild> builtAaxBuilds()
    {
        std::vector<AaxBuild> builds;
       #define QUORVEL_AAX_BUILD(target, ...) \
        builds.push_back ({ #target, QUORVEL_AAX_##target, QUORVEL_VST3_##target, QUORVEL_VST_##target, __VA_ARGS__ });

       #ifdef QUORVEL_AAX_Velmora
        // For example, this row expands to push_back ({ "Velmora", QUORVEL_AAX_Velmora,
        // QUORVEL_VST3_Velmora, QUORVEL_VST_Velmora, "com.QVZ.Velmora", { "Velmora" }, {
        // "Velmora", "Velmora" }, 0x10003, 0x58617572, true }). Name lists are compared with ==,
        // so their order matters, as in the Orbanth2 and Ystel rows.
        QUORVEL_AAX_BUILD (Velmora, "com.QVZ.Velmora", { "Velmora" }, { "Velmora", "Velmora" }, 0x10003, 0x58617572, true)
       #endif
       #ifdef QUORVEL_AAX_Drosk_x86
        QUORVEL_AAX_BUILD (Drosk_x86, "com.QVZ.Drosk", { "Drosk" }, { "Drosk", "Drosk" }, 0x10000, 0x46683561, false)
       #endif
       #ifdef QUORVEL_AAX_Saffel
        QUORVEL_AAX_BUILD (Saffel, "com.QVZ.Saffel", { "Saffel" }, { "Saffel", "Saffel" }, 0x10003, 0x4a7a6273, true)
       #endif
       #ifdef QUORVEL_AAX_Orbanth2
        QUORVEL_AAX_BUILD (Orbanth2, "com.QVZ.Orbanth2", { "Orbanth2", "Orbanth2 Tablux" },
                           { "Orbanth2 Tablux", "Orbanth2" }, 0x10003, 0x4d713265, true)
       #endif
       #ifdef QUORVEL_AAX_Ystel
        QUORVEL_AAX_BUILD (Ystel, "com.QVZ.Ystel", { "Ystel", "Ystel Tablux" },
                           { "Ystel Tablux", "Ystel" }, 0x10003, 0x5437646f, true)
       #endif
       #ifdef QUORVEL_AAX_Falder
        QUORVEL_AAX_BUILD (Falder, "com.QVZ.Falder", { "Falder" }, { "Falder", "Falder" }, 0x10003, 0x58346378, true)
       #endif
       #undef QUORVEL_AAX_BUILD
        requireRowForEveryBuild (QUORVEL_AAX_BUILDS, builds, [] (const AaxBuild& b) { return b.target; },
                                 "builtAaxBuilds()");
        // An empty list is allowed: GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST below keeps
        // googletest from failing when no AAX build is defined.
        return builds;
    }

    class AaxBuildTest : public ::testing::TestWithParam<AaxBuild>
    {
    protected:
        // Each test loads the module afresh; an ASSERT in SetUp ends the test before its body and
        // prints the loader's error.
        void SetUp() override
        {
            std::string error;
            module = Module::load (GetParam().aaxFile, error);
            ASSERT_NE (module, nullptr) << error;
        }

        // Picks the component by its channel counts and creates an instance of it. It uses EXPECT
        // rather than ASSERT because googletest's ASSERT macros only work in functions returning
        // void, so every caller must check for null itself.
        std::unique_ptr<quorvel::aax::Instance> instance (uint32_t ins, uint32_t outs)
        {
            std::string error;
            auto result = module->createInstance (module->findComponent (ins, outs), error);
            EXPECT_NE (result, nullptr) << error;
            return result;
        }

        // Looks the parameter up by name; an empty string means the description has no such
        // parameter.
        std::string bypassId() const
        {
            auto* bypass = module->getDescription().findParameter ("Master Bypass");
            return bypass != nullptr ? bypass->identifier : std::string();
        }

        // Kept for the whole test, because every instance is created through it and canUnloadNow
        // is asked of it.
        std::shared_ptr<Module> module;
    };

    //==============================================================================
    TEST_P (AaxBuildTest, DescribesTheProductAndRegistrationLeavesNoProcessorBehind)
    {
        const auto& expected = GetParam();
        const auto& d = module->getDescription();

        EXPECT_EQ (d.effectIdentifier, expected.identifier);
        EXPECT_EQ (d.effectNames, expected.effectNames);
        EXPECT_EQ (d.packageNames, expected.packageNames);
        EXPECT_EQ (d.manufacturerName, "Quorvel");
        EXPECT_EQ (d.packageVersion, expected.packageVersion);
        // The manufacturer id must match byte for byte, down to the trailing zero.
        EXPECT_EQ (d.manufacturerId, 0x51565A00u);   // "QVZ" and a zero byte
        EXPECT_EQ (d.productId, expected.productId);
        EXPECT_EQ (d.category, 1024u);

        // Exactly two components: index 0 is mono in and out, index 1 is stereo in and out, and
        // each needs its own typeId.
        ASSERT_EQ (d.components.size(), 2u);
        EXPECT_EQ (d.components[0].inputStemFormat, (QaaxStemFormat) QAAX_STEM_MONO);
        EXPECT_EQ (d.components[0].outputStemFormat, (QaaxStemFormat) QAAX_STEM_MONO);
        EXPECT_EQ (d.components[0].inputChannels, 1u);
        EXPECT_EQ (d.components[0].outputChannels, 1u);
        EXPECT_EQ (d.components[1].inputStemFormat, (QaaxStemFormat) QAAX_STEM_STEREO);
        EXPECT_EQ (d.components[1].outputStemFormat, (QaaxStemFormat) QAAX_STEM_STEREO);
        EXPECT_EQ (d.components[1].inputChannels, 2u);
        EXPECT_EQ (d.components[1].outputChannels, 2u);
        EXPECT_NE (d.components[0].typeId, d.components[1].typeId);

        // Bypass must be the only parameter: a two-step switch that starts off.
        ASSERT_EQ (d.parameters.size(), 1u);
        EXPECT_EQ (d.parameters[0].name, "Master Bypass");
        EXPECT_EQ (d.parameters[0].numSteps, 2u);
        EXPECT_EQ (d.parameters[0].defaultValue, 0.0);

        // The processor made for the description is gone again.
        EXPECT_TRUE (module->canUnloadNow());
    }

    TEST_P (AaxBuildTest, ExportsTheSevenEntryPointsAndNothingElse)
    {
        // Lists the dynamic symbols the file defines. Each output line ends with the symbol name,
        // so taking the text after the last space drops the address and the symbol type.
        juce::ChildProcess nm;
        ASSERT_TRUE (nm.start (juce::StringArray { "nm", "-D", "--defined-only", GetParam().aaxFile }));
        const auto listing = nm.readAllProcessOutput();
        ASSERT_EQ (nm.getExitCode(), 0u) << listing;

        std::set<std::string> exported;
        for (auto& line : juce::StringArray::fromLines (listing))
            if (auto symbol = line.fromLastOccurrenceOf (" ", false, false).trim(); symbol.isNotEmpty())
                exported.insert (symbol.toStdString());

        const std::set<std::string> entryPoints { "ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                                                  "ACFCanUnloadNow", "ACFStartup", "ACFShutdown", "ACFGetSDKVersion" };
        // Set equality, so any extra export fails the test, as does a missing one.
        EXPECT_EQ (exported, entryPoints);
        // The 64-bit build of a 32-bit-only product is for tests, and its name says so.
        const auto testOnly = juce::String (GetParam().target).endsWith ("_x86") && sizeof (void*) == 8;
        EXPECT_EQ (juce::File (GetParam().aaxFile).getFileName().toStdString(),
                   GetParam().target + (testOnly ? "_test64" : "") + ".aaxdll");
    }

    TEST_P (AaxBuildTest, UnloadsOnlyWhenNoInstanceLives)
    {
        auto& entry = module->getEntryPoints();
        {
            auto first = instance (2, 2);
            auto second = instance (1, 1);
            ASSERT_TRUE (first && second);
            EXPECT_FALSE (module->canUnloadNow());
            // Shutdown must be refused while instances exist.
            EXPECT_EQ (entry.shutdown(), QAAX_BUSY);

            first.reset();
            // The mono instance still lives, so unloading stays refused.
            EXPECT_FALSE (module->canUnloadNow());
        }
        // Both instances were destroyed when the block ended.
        EXPECT_TRUE (module->canUnloadNow());

        const QaaxClassFactory* factory = nullptr;
        // An unknown component id must be refused, and so must 2 as the component argument, since
        // the description lists two components.
        EXPECT_EQ (entry.getClassFactory (0x12345678, &factory), QAAX_ERR_NO_SUCH_COMPONENT);
        const QaaxComponent* component = nullptr;
        EXPECT_EQ (entry.registerComponent (2, &component), QAAX_ERR_NO_SUCH_COMPONENT);
    }

    //==============================================================================
    // Samples no pass-through could fake: a sweep, tiny and huge values, signed zeros.
    std::vector<float> testSignal (int channel, int numSamples)
    {
        // Channel ch is a sine with phase step 0.01·(ch + 3), so the channels differ. Samples 1–3
        // are then overwritten with a subnormal value, negative zero and a value far outside ±1,
        // so numSamples must be at least 4.
        std::vector<float> signal ((size_t) numSamples);
        for (int i = 0; i < numSamples; ++i)
            signal[(size_t) i] = std::sin ((float) (i * (channel + 3)) * 0.01f) * 0.9f;

        signal[1] = 1.0e-38f;
        signal[2] = -0.0f;
        signal[3] = 123456.0f;
        return signal;
    }

    TEST_P (AaxBuildTest, PassesAudioThroughUnchangedInEveryComponent)
    {
        // Also the prepared maximum, so a block of 257 samples must be refused below.
        const int blockSize = 256;

        for (uint32_t channels : { 1u, 2u })
        {
            SCOPED_TRACE ("channels " + std::to_string (channels));
            auto effect = instance (channels, channels);
            ASSERT_NE (effect, nullptr);

            std::vector<std::vector<float>> in, out;
            std::vector<const float*> inPointers;
            std::vector<float*> outPointers;
            for (uint32_t ch = 0; ch < channels; ++ch)
            {
                in.push_back (testSignal ((int) ch, blockSize));
                // Output is prefilled with 7.0 so that any sample the plug-in leaves unwritten
                // shows up.
                out.emplace_back ((size_t) blockSize, 7.0f);
            }
            for (uint32_t ch = 0; ch < channels; ++ch)
            {
                inPointers.push_back (in[ch].data());
                outPointers.push_back (out[ch].data());
            }

            // Processing before prepare must be refused.
            EXPECT_EQ (effect->process (inPointers.data(), outPointers.data(), blockSize), QAAX_ERR_NOT_PREPARED);
            ASSERT_EQ (effect->prepare (48000.0, blockSize), QAAX_OK);

            // Compares raw bits with memcmp, because a float comparison would treat -0.0 as equal
            // to 0.0 and would let a flushed subnormal pass.
            auto sameBits = [&] (const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b)
            {
                for (uint32_t ch = 0; ch < channels; ++ch)
                    if (std::memcmp (a[ch].data(), b[ch].data(), sizeof (float) * (size_t) blockSize) != 0)
                        return false;
                return true;
            };

            // Output must be bit-identical to input with bypass off and with bypass on.
            for (double bypass : { 0.0, 1.0 })
            {
                SCOPED_TRACE ("bypass " + std::to_string (bypass));
                ASSERT_EQ (effect->setParameter (bypassId(), bypass), QAAX_OK);

                // Refilled each round so that output left over from the previous round cannot pass
                // the check.
                for (auto& channel : out)
                    std::fill (channel.begin(), channel.end(), 7.0f);

                ASSERT_EQ (effect->process (inPointers.data(), outPointers.data(), blockSize), QAAX_OK);
                EXPECT_TRUE (sameBits (in, out));

                // In place, as hosts that hand one buffer do.
                auto inPlace = in;
                std::vector<float*> inPlacePointers;
                for (auto& channel : inPlace)
                    inPlacePointers.push_back (channel.data());
                ASSERT_EQ (effect->process (inPlacePointers.data(), inPlacePointers.data(), blockSize), QAAX_OK);
                EXPECT_TRUE (sameBits (in, inPlace));
            }

            // Zero samples is accepted, one sample over the prepared 256 is refused, and so is a
            // null input array.
            EXPECT_EQ (effect->process (inPointers.data(), outPointers.data(), 0), QAAX_OK);
            EXPECT_EQ (effect->process (inPointers.data(), outPointers.data(), blockSize + 1), QAAX_ERR_INVALID_ARGUMENT);
            EXPECT_EQ (effect->process (nullptr, outPointers.data(), blockSize), QAAX_ERR_INVALID_ARGUMENT);
        }
    }

    TEST_P (AaxBuildTest, BypassIsAParameterOfEachInstance)
    {
        const auto id = bypassId();
        ASSERT_FALSE (id.empty());

        auto effect = instance (2, 2);
        auto other = instance (2, 2);
        ASSERT_TRUE (effect && other);

        double value = -1.0;
        ASSERT_EQ (effect->getParameter (id, value), QAAX_OK);
        // A new instance reads back the default, 0.
        EXPECT_EQ (value, 0.0);

        // Set values read back as the switch's two positions.
        for (auto [set, read] : std::vector<std::pair<double, double>> { { 1.0, 1.0 }, { 0.0, 0.0 }, { 0.7, 1.0 }, { 0.3, 0.0 }, { 0.5, 1.0 } })
        {
            ASSERT_EQ (effect->setParameter (id, set), QAAX_OK);
            ASSERT_EQ (effect->getParameter (id, value), QAAX_OK);
            EXPECT_EQ (value, read) << "set " << set;
        }

        // The other instance still reads 0, so the value belongs to each instance, not to the
        // module.
        ASSERT_EQ (other->getParameter (id, value), QAAX_OK);
        EXPECT_EQ (value, 0.0);

        // NaN, values below 0 and values above 1 are refused.
        for (double bad : { std::nan (""), -0.1, 1.5 })
            EXPECT_EQ (effect->setParameter (id, bad), QAAX_ERR_INVALID_ARGUMENT) << bad;

        // The refused values changed nothing: the last accepted set was 0.5, which reads as 1.
        ASSERT_EQ (effect->getParameter (id, value), QAAX_OK);
        EXPECT_EQ (value, 1.0);

        // Names must match exactly; a longer name or an empty one is unknown.
        EXPECT_EQ (effect->setParameter ("Master Bypass Typo", 1.0), QAAX_ERR_NO_SUCH_PARAMETER);
        EXPECT_EQ (effect->getParameter ("", value), QAAX_ERR_NO_SUCH_PARAMETER);
    }

    //==============================================================================
    using ControlValues = std::vector<std::pair<std::string, std::string>>;

    // Turns a JUCE binary-XML document into (tag, text) pairs, one per child of its root, in
    // document order. A document getXmlFromBinary cannot read gives an empty list.
    ControlValues controlValues (const std::vector<uint8_t>& document)
    {
        ControlValues values;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (document.data(), (int) document.size()))
            for (auto* child : xml->getChildIterator())
                values.emplace_back (child->getTagName().toStdString(), child->getAllSubText().toStdString());
        return values;
    }

    // The fresh document with a different value in every control.
    std::vector<uint8_t> documentWithDistinctValues (const std::vector<uint8_t>& fresh)
    {
        // Returns an empty vector when the saved state is not binary XML; the state test asserts
        // it is not empty.
        auto xml = juce::AudioProcessor::getXmlFromBinary (fresh.data(), (int) fresh.size());
        if (xml == nullptr)
            return {};

        // Child n gets the text n/3, so the first three read about 0.333, 0.667 and 1.
        // deleteAllChildElements first removes the old text, which XmlElement stores as a child
        // element.
        int index = 0;
        for (auto* child : xml->getChildIterator())
        {
            child->deleteAllChildElements();
            child->addTextElement (juce::String ((float) ++index / 3.0f));
        }

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        auto* bytes = static_cast<const uint8_t*> (block.getData());
        return { bytes, bytes + block.getSize() };
    }

    // Uses the first type found in the file, at 48 kHz with 512-sample blocks. Returns null when
    // the file yields no type or creation fails; the error text is dropped.
    std::unique_ptr<juce::AudioPluginInstance> loadWithJuce (juce::AudioPluginFormat& format, const std::string& file)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, file);
        if (types.isEmpty())
            return {};

        juce::String error;
        return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    }

    // A VST3 state as JUCE's hosting keeps it: the component state (the wrapper's
    // "VstW" header, a 160-byte fxBank header, then the bank's data) in base64.
    std::vector<uint8_t> documentFromVst3 (juce::AudioPluginInstance& plugin)
    {
        // JUCE's VST3 hosting returns XML whose IComponent child holds the component state in
        // base64.
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
            return {};

        juce::MemoryBlock component;
        component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
        auto* bytes = static_cast<const uint8_t*> (component.getData());
        // The fxBank header is 160 bytes: 8 ints (32 bytes) plus future[124] put content.data.size
        // at offset 156, followed by the chunk itself. That header sits after the 16 bytes that
        // start with "VstW".
        const size_t start = 16 + 160;
        if (component.getSize() < start || std::memcmp (bytes, "VstW", 4) != 0)
            return {};

        // The bank holds the document, then JUCE's private data: the document's own
        // length field says where it ends.
        const auto bankSize = (size_t) juce::ByteOrder::bigEndianInt (bytes + 16 + 156);
        // Refuses a bank that runs past the component, or one too short for the 8-byte binary-XML
        // header.
        if (start + bankSize > component.getSize() || bankSize < 8)
            return {};

        // JUCE binary XML is an 8-byte header (magic, then the text length little-endian at offset
        // 4), the text, and a terminating zero. For example, a length of 100 gives 109 bytes.
        // Capping at bankSize keeps a bad length inside the bank and cuts off JUCE's private data
        // after the document.
        const auto size = 8 + (size_t) juce::ByteOrder::littleEndianInt (bytes + start + 4) + 1;
        return { bytes + start, bytes + start + std::min (size, bankSize) };
    }

    void loadIntoVst3 (juce::AudioPluginInstance& plugin, const std::vector<uint8_t>& document)
    {
        // The same shape getStateInformation produced, but with only an IComponent child.
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")
            ->addTextElement (juce::MemoryBlock (document.data(), document.size()).toBase64Encoding());
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (state, block);
        plugin.setStateInformation (block.getData(), (int) block.getSize());
    }

    // The VST 2.4 chunk calls, as a VST 2.4 host makes them.
    struct Vst2EffectHead
    {
        // Mirrors the start of an AEffect: an int magic, then the dispatcher pointer, which
        // padding places where the real record has it. Only the dispatcher is used. Its arguments
        // are effect, opcode, index, value, pointer and a float.
        int32_t magic;
        intptr_t (*dispatcher) (void*, int32_t, int32_t, intptr_t, void*, float);
    };

    void* aeffectOf (juce::AudioPluginInstance& plugin)
    {
        // JUCE calls visitVSTClient only for a VST 2.4 instance, so any other format leaves the
        // result null.
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override   { effect = client.getAEffectPtr(); }
            void* effect = nullptr;
        } visitor;

        plugin.getExtensions (visitor);
        return visitor.effect;
    }

    std::vector<uint8_t> documentFromVst2 (void* effect)
    {
        auto* head = static_cast<Vst2EffectHead*> (effect);
        void* data = nullptr;
        // Index 0 asks for the bank chunk. The plug-in keeps ownership of the returned memory, so
        // the bytes are copied at once.
        const auto size = head->dispatcher (effect, 23 /* effGetChunk */, 0, 0, &data, 0.0f);
        if (data == nullptr || size <= 0)
            return {};

        auto* bytes = static_cast<const uint8_t*> (data);
        return { bytes, bytes + size };
    }

    // Takes the document by value because the dispatcher wants a non-const pointer; the size is
    // passed as the value argument.
    void loadIntoVst2 (void* effect, std::vector<uint8_t> document)
    {
        auto* head = static_cast<Vst2EffectHead*> (effect);
        head->dispatcher (effect, 24 /* effSetChunk */, 0, (intptr_t) document.size(), document.data(), 0.0f);
    }

    std::vector<uint8_t> saved (quorvel::aax::Instance& effect)
    {
        std::vector<uint8_t> chunk;
        // EXPECT rather than ASSERT because the function returns a value; a failed save yields
        // whatever the chunk holds.
        EXPECT_EQ (effect.saveChunk (chunk), QAAX_OK);
        return chunk;
    }

    TEST_P (AaxBuildTest, StateCrossesToTheVst3AndVst2BuildsAndBack)
    {
        auto aax = instance (2, 2);
        ASSERT_NE (aax, nullptr);

        // The fresh state is rewritten with distinct values, loaded, and saved again, so the
        // values that cross over were really set by loading.
        const auto document = documentWithDistinctValues (saved (*aax));
        ASSERT_FALSE (document.empty());
        ASSERT_EQ (aax->loadChunk (document.data(), document.size()), QAAX_OK);
        const auto fromAax = saved (*aax);
        const auto expected = controlValues (document);
        ASSERT_EQ (controlValues (fromAax), expected);

        juce::VST3PluginFormat vst3Format;
        juce::VSTPluginFormat vstFormat;
        auto vst3 = loadWithJuce (vst3Format, GetParam().vst3File);
        auto vst = loadWithJuce (vstFormat, GetParam().vstFile);
        ASSERT_TRUE (vst3 && vst);
        auto* aeffect = aeffectOf (*vst);
        ASSERT_NE (aeffect, nullptr);

        // The same AAX bytes go to the VST3 build through its state XML and to the VST 2.4 build
        // through effSetChunk, and are read back the same two ways.
        loadIntoVst3 (*vst3, fromAax);
        loadIntoVst2 (aeffect, fromAax);
        const auto fromVst3 = documentFromVst3 (*vst3);
        const auto fromVst2 = documentFromVst2 (aeffect);
        EXPECT_EQ (controlValues (fromVst3), expected);
        EXPECT_EQ (controlValues (fromVst2), expected);

        // After the 8-byte binary-XML header, the text must begin "<?xml"; more than 13 bytes are
        // needed to hold both.
        auto startsWithDeclaration = [] (const std::vector<uint8_t>& document)
        {
            return document.size() > 13 && std::memcmp (document.data() + 8, "<?xml", 5) == 0;
        };

        // Same-source builds must write byte-identical documents. The older-source build writes
        // its document without a declaration and the JUCE builds write one, yet the control values
        // above must still match.
        if (GetParam().sameSourceAsVstBuilds)
        {
            EXPECT_EQ (fromVst3, fromAax);
            EXPECT_EQ (fromVst2, fromAax);
        }
        else
        {
            // The two forms of the document really met.
            EXPECT_FALSE (startsWithDeclaration (fromAax));
            EXPECT_TRUE (startsWithDeclaration (fromVst3));
            EXPECT_TRUE (startsWithDeclaration (fromVst2));
        }

        // Each VST document, loaded into a new mono instance, must give back the expected values.
        for (auto* other : { &fromVst3, &fromVst2 })
        {
            auto back = instance (1, 1);
            ASSERT_NE (back, nullptr);
            ASSERT_EQ (back->loadChunk (other->data(), other->size()), QAAX_OK);
            EXPECT_EQ (controlValues (saved (*back)), expected);
        }

        // What the document does not accept changes nothing.
        const uint8_t notADocument[] = { 'V', 'C', '2', '!', 0, 0, 0, 0, 0 };
        // The chunk carries JUCE's binary-XML magic but a zero text length, so it holds no
        // document. It must still be accepted, and the state must stay equal to fromAax.
        ASSERT_EQ (aax->loadChunk (notADocument, sizeof (notADocument)), QAAX_OK);
        EXPECT_EQ (saved (*aax), fromAax);
    }

    //==============================================================================
    // The host's window, on an X connection of the test's own.
    class HostWindow
    {
    public:
        // XOpenDisplay (nullptr) uses the DISPLAY environment variable. On failure, display stays
        // null, isOpen reports false and the destructor does nothing.
        HostWindow()
            : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;

            // A 1600×1000 top-level window, mapped and synced so that the server has it before an
            // editor is attached to it.
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1600, 1000, 0, 0, 0);
            XMapWindow (display, window);
            XSync (display, False);
        }

        ~HostWindow()
        {
            if (display == nullptr)
                return;

            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }

        bool isOpen() const   { return display != nullptr; }
        // The X window id cast to a pointer, passed to attach as the parent handle.
        void* handle() const  { return (void*) (uintptr_t) window; }

        struct Child { Window window; int width, height; };

        // Only direct children of the host window whose map state is IsViewable count. XSync first
        // makes the server finish this connection's requests before the tree is queried, and the
        // list XQueryTree allocates is released with XFree.
        std::vector<Child> viewableChildren() const
        {
            std::vector<Child> result;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            XSync (display, False);
            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return result;

            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    result.push_back ({ children[i], attributes.width, attributes.height });
            }

            if (children != nullptr)
                XFree (children);
            return result;
        }

        // More than one colour on the child: the editor drew its panel there.
        bool showsAPicture (const Child& child) const
        {
            // A null image counts as no picture.
            XImage* image = XGetImage (display, child.window, 0, 0, (unsigned) child.width, (unsigned) child.height, AllPlanes, ZPixmap);
            if (image == nullptr)
                return false;

            // Samples every 7th pixel in both directions; a 200×100 child gives 29 × 15 = 435
            // samples, and more than 16 distinct values counts as a picture.
            std::set<unsigned long> colours;
            for (int y = 0; y < child.height; y += 7)
                for (int x = 0; x < child.width; x += 7)
                    colours.insert (XGetPixel (image, x, y));

            XDestroyImage (image);
            return colours.size() > 16;
        }

    private:
        Display* display = nullptr;
        Window window = 0;
    };

    TEST_P (AaxBuildTest, EditorOpensInTheHostWindowAndClosesRepeatedly)
    {
        HostWindow host;
        ASSERT_TRUE (host.isOpen());
        auto effect = instance (2, 2);
        ASSERT_NE (effect, nullptr);

        // True when some viewable child has exactly the size the view reported and shows a
        // picture.
        auto showsTheEditor = [&] (int width, int height)
        {
            for (auto& child : host.viewableChildren())
                if (child.width == width && child.height == height && host.showsAPicture (child))
                    return true;
            return false;
        };

        // Rounds 0 and 2 detach before releasing the view, round 1 releases it while attached;
        // either way the host window must end up with no viewable child.
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE ("round " + std::to_string (round));
            std::string error;
            auto view = effect->createView (error);
            ASSERT_NE (view, nullptr) << error;

            int width = 0, height = 0;
            ASSERT_EQ (view->getSize (width, height), QAAX_OK);
            EXPECT_GT (width, 100);
            EXPECT_GT (height, 50);
            // A second view is refused while the first exists.
            EXPECT_EQ (effect->createView (error), nullptr);   // one at a time

            ASSERT_EQ (view->attach (host.handle()), QAAX_OK);
            EXPECT_TRUE (waitUntil ([&] { return showsTheEditor (width, height); }));

            if (round == 1)
            {
                // Closed by the host without detaching first.
                view.reset();
            }
            else
            {
                ASSERT_EQ (view->detach(), QAAX_OK);
                EXPECT_TRUE (waitUntil ([&] { return host.viewableChildren().empty(); }));
                view.reset();
            }

            // After release, neither path may leave a viewable child behind.
            EXPECT_TRUE (waitUntil ([&] { return host.viewableChildren().empty(); }));
        }

        // An instance deleted while its editor is open takes the editor with it; the
        // host's GUI object stays safe to free.
        std::string error;
        auto view = effect->createView (error);
        ASSERT_NE (view, nullptr) << error;
        ASSERT_EQ (view->attach (host.handle()), QAAX_OK);
        // Deleting the instance must take its editor window out of the host. The module stays busy
        // until the view object itself is released.
        effect.reset();
        EXPECT_TRUE (waitUntil ([&] { return host.viewableChildren().empty(); }));
        EXPECT_FALSE (module->canUnloadNow());
        view.reset();
        EXPECT_TRUE (module->canUnloadNow());
    }

    // Each test is named after its build's target. The macro on the next line keeps googletest
    // from reporting an error when builtAaxBuilds returns no rows.
    INSTANTIATE_TEST_SUITE_P (Builds, AaxBuildTest, ::testing::ValuesIn (builtAaxBuilds()),
                              [] (const auto& info) { return info.param.target; });
    GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (AaxBuildTest);
}
