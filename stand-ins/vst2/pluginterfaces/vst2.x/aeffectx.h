// FST keeps the extended interface in the same header as the basic one.
#pragma once
#include "aeffect.h"
