#include "LoopbackHttpServer.h"
// implementation to come
