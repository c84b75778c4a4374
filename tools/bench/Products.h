#pragma once

// The family's products as the in-process benchmarks see them: their processor, made
// as the plug-in entry makes it, and their product definition.
#include "panel/PanelAudioProcessor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct BenchProduct
{
    std::string name;
    std::function<std::unique_ptr<PanelAudioProcessor>()> make;
    const PanelProduct& (*definition)();
};

const std::vector<BenchProduct>& benchProducts();

// HOME and XDG_CONFIG_HOME in a fresh folder for the program's life, so that the
// settings files the editors read and write are the benchmark's own.
class BenchHome
{
public:
    BenchHome();
    ~BenchHome();

    // Makes the settings file `product` reads hold `text` (Orbanth2 and Falder read
    // the maker folder's).
    void writeSettings (const PanelLayout& layout, const std::string& text) const;

private:
    std::string folder;
};
