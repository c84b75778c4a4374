#pragma once

// The family's processors, for the reader's tests over every product's table, and
// the product a saved fuzz input is for.
#define QUORVEL_FAMILY_PROCESSORS 1
#include "ProductFamily.h"
#include "targets/ProductTables.h"

#include <memory>

// A fuzz input's first byte picks the product's table as the state target picks it.
inline std::unique_ptr<PanelAudioProcessor> processorForFuzzInput (unsigned char firstByte)
{
    const auto table = productTables[firstByte % std::size (productTables)];
    for (const auto& product : familyProcessors)
        if (product.product.table == table)
            return product.make();
    return nullptr;
}
