#include "Products.h"

#include "DroskAudioProcessor.h"
#include "DroskPanel.h"
#include "FalderAudioProcessor.h"
#include "FalderPanel.h"
#include "Orbanth2AudioProcessor.h"
#include "Orbanth2Panel.h"
#include "SaffelAudioProcessor.h"
#include "SaffelPanel.h"
#include "VelmoraAudioProcessor.h"
#include "VelmoraPanel.h"
#include "YstelAudioProcessor.h"
#include "YstelPanel.h"

#include <cstdlib>
#include <fstream>

namespace
{
    template <typename Processor>
    std::function<std::unique_ptr<PanelAudioProcessor>()> maker()
    {
        return [] { return std::unique_ptr<PanelAudioProcessor> (new Processor()); };
    }
}

const std::vector<BenchProduct>& benchProducts()
{
    static const std::vector<BenchProduct> products {
        { "Velmora", maker<VelmoraAudioProcessor>(), velmoraProduct },
        { "Drosk", maker<DroskAudioProcessor>(), droskProduct },
        { "Saffel", maker<SaffelAudioProcessor>(), saffelProduct },
        { "Orbanth2", maker<Orbanth2AudioProcessor>(), orbanth2Product },
        { "Ystel", maker<YstelAudioProcessor>(), ystelProduct },
        { "Falder", maker<FalderAudioProcessor>(), falderProduct },
    };
    return products;
}

BenchHome::BenchHome()
{
    auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quorvel-bench-home", "");
    home.getChildFile (".config").createDirectory();
    folder = home.getFullPathName().toStdString();

    setenv ("HOME", folder.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
}

BenchHome::~BenchHome()
{
    juce::File (folder).deleteRecursively();
}

void BenchHome::writeSettings (const PanelLayout& layout, const std::string& text) const
{
    auto file = juce::File (folder).getChildFile (".config").getChildFile ("Quorvel");
    if (! layout.getProductName().empty())
        file = file.getChildFile (layout.getProductName());

    file.createDirectory();
    const auto settings = file.getChildFile ("Settings.txt");
    if (settings.existsAsFile() && settings.loadFileAsString().toStdString() == text)
        return;

    // Without the fsync of replaceWithData, which would make the next timed write
    // wait for the file system's journal.
    std::ofstream out (settings.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out << text;
}
