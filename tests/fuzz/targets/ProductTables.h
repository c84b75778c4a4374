#pragma once
// The products' panel tables. A saved input picks its product by its first byte,
// counting the products in the order of their names (the regression inputs rely on
// it), whatever the order of QUORVEL_PRODUCTS.
#include "ProductFamily.h"

#include <array>
#include <iterator>

namespace productTableOrder
{
    constexpr bool namedBefore (const char* a, const char* b)
    {
        while (*a != 0 && *a == *b)
            ++a, ++b;
        return (unsigned char) *a < (unsigned char) *b;
    }

    constexpr auto tablesByName()
    {
        std::array<const FamilyProduct*, std::size (familyProducts)> products {};
        for (size_t i = 0; i < products.size(); ++i)
            products[i] = &familyProducts[i];
        for (size_t i = 1; i < products.size(); ++i)
            for (size_t j = i; j > 0 && namedBefore (products[j]->name, products[j - 1]->name); --j)
            {
                const auto* earlier = products[j - 1];
                products[j - 1] = products[j];
                products[j] = earlier;
            }

        std::array<const PanelTable& (*)(), std::size (familyProducts)> tables {};
        for (size_t i = 0; i < tables.size(); ++i)
            tables[i] = products[i]->table;
        return tables;
    }
}

static constexpr auto productTables = productTableOrder::tablesByName();
