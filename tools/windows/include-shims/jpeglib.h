// JUCE includes jpeglib.h inside its own namespace and then names that
// namespace's boolean. After windows.h, libjpeg takes the global boolean from
// rpcndr.h (the same unsigned char the library was built with) and declares none
// of its own: re-export the global one.
#include_next <jpeglib.h>

#ifdef __RPCNDR_H__
using ::boolean;
#endif
