#pragma once

#include "XmlCursor.h"

namespace StateReader
{
    // Space, comments and processing instructions before or after the root, the
    // declaration only at the very start; true with the text at its end or, before
    // the root, at what may be the root's '<'. A document type or anything else
    // is refused.
    bool readMisc (XmlCursor& text, bool beforeRoot);
}
