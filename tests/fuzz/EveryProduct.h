#pragma once

// The six products' processors, for the reader's tests over every product's
// table, and the product a saved fuzz input is for.
#include "DroskAudioProcessor.h"
#include "FalderAudioProcessor.h"
#include "Orbanth2AudioProcessor.h"
#include "SaffelAudioProcessor.h"
#include "VelmoraAudioProcessor.h"
#include "YstelAudioProcessor.h"
#include "targets/ProductTables.h"

#include <iterator>
#include <memory>

struct ProductMaker
{
    const char* name;
    std::unique_ptr<PanelAudioProcessor> (*make)();
};

template <typename Processor>
std::unique_ptr<PanelAudioProcessor> makeProcessor() { return std::make_unique<Processor>(); }

inline const ProductMaker everyProduct[] = {
    { "Drosk", makeProcessor<DroskAudioProcessor> },
    { "Falder", makeProcessor<FalderAudioProcessor> },
    { "Orbanth2", makeProcessor<Orbanth2AudioProcessor> },
    { "Saffel", makeProcessor<SaffelAudioProcessor> },
    { "Velmora", makeProcessor<VelmoraAudioProcessor> },
    { "Ystel", makeProcessor<YstelAudioProcessor> },
};

// A fuzz input's first byte picks the product's table as the state target picks it.
inline std::unique_ptr<PanelAudioProcessor> processorForFuzzInput (unsigned char firstByte)
{
    const auto& table = productTables[firstByte % std::size (productTables)]();
    for (const auto& product : everyProduct)
        if (auto processor = product.make(); &processor->getProduct().table == &table)
            return processor;
    return nullptr;
}
