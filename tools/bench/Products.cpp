/*
 * Builds the benchmark's product list from the family's processor table and gives the program its
 * own home folder for settings files. BenchHome points HOME and XDG_CONFIG_HOME at a new temporary
 * folder when made, and deletes that folder when destroyed. Between the two, writeSettings puts a
 * product's Settings.txt inside it.
 */
#include "Products.h"

#define QUORVEL_FAMILY_PROCESSORS 1
#include "ProductFamily.h"

#include <cstdlib>
#include <fstream>

const std::vector<BenchProduct>& benchProducts()
{
    // The list is built on the first call and shared by every later one.
    static const std::vector<BenchProduct> products = []
    {
        std::vector<BenchProduct> all;
        for (const auto& family : familyProcessors)
            all.push_back ({ family.product.name, family.make, family.definition });
        return all;
    }();
    return products;
}

BenchHome::BenchHome()
{
    // getNonexistentChildFile picks a name that is not taken, so an existing folder is never
    // reused.
    auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quorvel-bench-home", "");
    home.getChildFile (".config").createDirectory();
    folder = home.getFullPathName().toStdString();

    // The last argument 1 overwrites values the environment already holds.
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
    // An empty product name writes the file directly under .config/Quorvel.
    if (! layout.getProductName().empty())
        file = file.getChildFile (layout.getProductName());

    file.createDirectory();
    const auto settings = file.getChildFile ("Settings.txt");
    // Unchanged text skips the write entirely.
    if (settings.existsAsFile() && settings.loadFileAsString().toStdString() == text)
        return;

    // Without the fsync of replaceWithData, which would make the next timed write
    // wait for the file system's journal.
    std::ofstream out (settings.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out << text;
}
