/*
 * Supplies the table of built plug-in files that the host tests run over, and the helpers that
 * load one build and move its state document in and out. builtFiles() holds one row per build
 * (name, format, file, panel table, code, component id, packed version and two flags) and checks
 * on its first call that every built file has a row. load() goes through loadPlugin. documentFor()
 * makes the expected document, while documentOf() and setDocument() take off or put on the VST3
 * wrapper, so callers always compare the bare wrapped document. buildsOfTheSameProduct() groups
 * rows by the panel table they hold.
 */
#include "BuiltPlugins.h"

#include "EveryBuildHasARow.h"
#include "StateForms.h"

#include "ProductFamily.h"

// Google Test calls this overload to print a parameter in failure messages and test names, so a
// failing case shows only its build name.
void PrintTo (const BuiltFile& build, std::ostream* out)
{
    *out << build.build;
}

const std::vector<BuiltFile>& builtFiles()
{
    // The VST3 component id: 'VST', the plug-in code, the lower-case name, zeros to 16 bytes.
    static const std::vector<BuiltFile> files {
        { "Velmora_VST3", "VST3", QUORVEL_BUILT_Velmora_VST3, velmoraPanelTable(), "Velmora", 0x58617572,
          "5653545861757276656C6D6F72610000", 0x10003, true, true },
        { "Velmora_VST", "VST", QUORVEL_BUILT_Velmora_VST, velmoraPanelTable(), "Velmora", 0x58617572,
          "5653545861757276656C6D6F72610000", 0x10003, true, true },
        { "Velmora_AAX", "AAX", QUORVEL_BUILT_Velmora_AAX, velmoraPanelTable(), "Velmora", 0x58617572,
          "", 0x10003, true, true },
        { "Drosk_VST3", "VST3", QUORVEL_BUILT_Drosk_VST3, droskPanelTable(), "Drosk", 0x46683561,
          "5653544668356164726F736B00000000", 0x10003, true, true },
        { "Drosk_VST", "VST", QUORVEL_BUILT_Drosk_VST, droskPanelTable(), "Drosk", 0x46683561,
          "5653544668356164726F736B00000000", 0x10003, true, true },
        { "Drosk_x86_AAX", "AAX", QUORVEL_BUILT_Drosk_x86_AAX, droskPanelTable(), "Drosk", 0x46683561,
          "", 0x10000, false, true },
        { "Saffel_VST3", "VST3", QUORVEL_BUILT_Saffel_VST3, saffelPanelTable(), "Saffel", 0x4A7A6273,
          "5653544A7A627373616666656C000000", 0x10003, true, true },
        { "Saffel_VST", "VST", QUORVEL_BUILT_Saffel_VST, saffelPanelTable(), "Saffel", 0x4A7A6273,
          "5653544A7A627373616666656C000000", 0x10003, true, true },
        { "Saffel_AAX", "AAX", QUORVEL_BUILT_Saffel_AAX, saffelPanelTable(), "Saffel", 0x4A7A6273,
          "", 0x10003, true, true },
        { "Orbanth2_VST3", "VST3", QUORVEL_BUILT_Orbanth2_VST3, orbanth2PanelTable(), "Orbanth2", 0x4D713265,
          "5653544D7132656F7262616E74683200", 0x10003, true, true },
        { "Orbanth2_VST", "VST", QUORVEL_BUILT_Orbanth2_VST, orbanth2PanelTable(), "Orbanth2", 0x4D713265,
          "5653544D7132656F7262616E74683200", 0x10003, true, true },
        { "Orbanth2_AAX", "AAX", QUORVEL_BUILT_Orbanth2_AAX, orbanth2PanelTable(), "Orbanth2", 0x4D713265,
          "", 0x10003, true, true },
        { "Ystel_VST3", "VST3", QUORVEL_BUILT_Ystel_VST3, ystelPanelTable(), "Ystel", 0x5437646F,
          "5653545437646F797374656C00000000", 0x10003, true, true },
        { "Ystel_VST", "VST", QUORVEL_BUILT_Ystel_VST, ystelPanelTable(), "Ystel", 0x5437646F,
          "5653545437646F797374656C00000000", 0x10003, true, true },
        { "Ystel_AAX", "AAX", QUORVEL_BUILT_Ystel_AAX, ystelPanelTable(), "Ystel", 0x5437646F,
          "", 0x10003, true, true },
        { "Falder_VST3", "VST3", QUORVEL_BUILT_Falder_VST3, falderPanelTable(), "Falder", 0x58346378,
          "5653545834637866616C646572000000", 0x10003, true, false },
        { "Falder_VST", "VST", QUORVEL_BUILT_Falder_VST, falderPanelTable(), "Falder", 0x58346378,
          "5653545834637866616C646572000000", 0x10003, true, false },
        { "Falder_AAX", "AAX", QUORVEL_BUILT_Falder_AAX, falderPanelTable(), "Falder", 0x58346378,
          "", 0x10003, true, false },
    };
    // The comma operator runs requireRowForEveryBuild for its effect and yields true, so as a
    // function-local static the check runs once, on the first call, after files has been built.
    static const bool complete = (requireRowForEveryBuild (QUORVEL_BUILT_FILES, files,
                                                           [] (const BuiltFile& f) { return f.build; }, "builtFiles()"), true);
    (void) complete;
    return files;
}

// Rows are grouped by the address of their table, so the result holds build itself and every row
// whose table is the same object, in builtFiles() order.
std::vector<const BuiltFile*> buildsOfTheSameProduct (const BuiltFile& build)
{
    std::vector<const BuiltFile*> same;
    for (const auto& other : builtFiles())
        if (&other.table == &build.table)
            same.push_back (&other);
    return same;
}

// A null result is recorded as a non-fatal failure that names the build and the loader's error,
// and is still returned, so each caller must ASSERT_NE before using it.
std::unique_ptr<HostedPlugin> load (const BuiltFile& build)
{
    juce::String error;
    auto plugin = loadPlugin (juce::File (build.file), error);
    EXPECT_NE (plugin, nullptr) << build.build << ": " << error;
    return plugin;
}

// Uses the build's own writesDeclaration, so two builds of one product can expect different text
// for the same values.
juce::MemoryBlock documentFor (const BuiltFile& build, const std::vector<std::string>& values)
{
    return wrapDocument (documentText (elementNames (build.table), values, build.writesDeclaration));
}

// Chooses by the format the host reports, not by the row. A VST3 state is cut down to the chunk
// inside it, so the result compares directly with documentFor().
juce::MemoryBlock documentOf (HostedPlugin& plugin)
{
    const auto state = plugin.getState();
    return plugin.getIdentity().format == "VST3" ? StateForms::chunkFromVst3State (state) : state;
}

// The reverse of documentOf(): for VST3 the document is wrapped with the row's code and version
// number, the fields the state test reads back at offsets 32 and 36.
void setDocument (HostedPlugin& plugin, const BuiltFile& build, const juce::MemoryBlock& document)
{
    if (build.format == "VST3")
        plugin.setState (StateForms::vst3StateFromChunk (document, build.code, build.versionNumber));
    else
        plugin.setState (document);
}
