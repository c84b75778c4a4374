#include "BlankProcessor.h"

// The layouts come from JucePlugin_PreferredChannelConfigurations, as the products'.
BlankProcessor::BlankProcessor() = default;
