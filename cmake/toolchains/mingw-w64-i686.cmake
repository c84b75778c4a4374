# 32-bit Windows DLLs with MinGW-w64: cmake -DCMAKE_TOOLCHAIN_FILE=<this file>
set(QUORVEL_MINGW_ARCH i686)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake")
