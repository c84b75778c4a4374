// Every product's table as its editor shows it, one row each: the plug-in's name,
// the settings folder, the base size, and every knob, switch and click area of
// the product's own table at its rectangle. (The 32-bit Drosk build shares
// Drosk's table.)
#include "ProductTestSupport.h"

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

using namespace productTests;

namespace
{
    struct Product
    {
        const char* name;
        std::unique_ptr<PanelAudioProcessor> (*make)();
        const PanelTable& (*table)();
        const char* settingsFolder;   // empty: the maker's folder
        int baseWidth, baseHeight;
    };

    void PrintTo (const Product& product, std::ostream* out) { *out << product.name; }

    template <typename Processor>
    std::unique_ptr<PanelAudioProcessor> make() { return std::make_unique<Processor>(); }

    const Product products[] = {
        { "Velmora", make<VelmoraAudioProcessor>, velmoraPanelTable, "Velmora", 800, 146 },
        { "Drosk", make<DroskAudioProcessor>, droskPanelTable, "Drosk", 800, 219 },
        { "Saffel", make<SaffelAudioProcessor>, saffelPanelTable, "Saffel", 800, 146 },
        { "Orbanth2", make<Orbanth2AudioProcessor>, orbanth2PanelTable, "", 800, 146 },
        { "Ystel", make<YstelAudioProcessor>, ystelPanelTable, "Ystel", 800, 146 },
        { "Falder", make<FalderAudioProcessor>, falderPanelTable, "", 800, 219 },
    };

    class ProductTable : public ProductTest, public ::testing::WithParamInterface<Product> {};
}

TEST_P (ProductTable, EditorShowsItsTable)
{
    const auto& product = GetParam();
    OpenPanel panel (product.make());
    expectPanelIdentity (panel.processor(), product.name, product.settingsFolder, product.baseWidth, product.baseHeight);
    expectEditorShowsTheTable (panel, product.table());
}

INSTANTIATE_TEST_SUITE_P (Products, ProductTable, ::testing::ValuesIn (products),
                          [] (const auto& info) { return std::string (info.param.name); });
