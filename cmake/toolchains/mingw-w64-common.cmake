# Shared by the MinGW-w64 toolchain files: set QUORVEL_MINGW_ARCH first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QUORVEL_MINGW_ARCH})
set(QUORVEL_MINGW_TRIPLE ${QUORVEL_MINGW_ARCH}-w64-mingw32)
# The toolchain file by its full path, for the image libraries' own build: a relative
# CMAKE_TOOLCHAIN_FILE does not resolve when CMake re-runs inside the build folder.
set(QUORVEL_TOOLCHAIN_FILE "${CMAKE_PARENT_LIST_FILE}")

# The -posix compilers: std::thread and std::mutex need the POSIX thread model.
set(CMAKE_C_COMPILER ${QUORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package and its native juceaide live on the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
