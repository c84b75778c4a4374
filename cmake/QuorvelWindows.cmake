# The Windows cross build with MinGW-w64 (cmake/toolchains/): JUCE's CMake code
# runs natively (juceaide included); every DLL and program links its runtime
# statically and imports system DLLs only. Included by QuorvelJuce.cmake once the
# JUCE module libraries exist.

# Debian's juce_core links "z", which MinGW resolves to zlib1.dll; the static zlib
# comes below with the image libraries.
get_target_property(_juce_core_libs juce_core INTERFACE_LINK_LIBRARIES)
list(REMOVE_ITEM _juce_core_libs z)
set_target_properties(juce_core PROPERTIES INTERFACE_LINK_LIBRARIES "${_juce_core_libs}")
enable_language(RC)
add_link_options(-static -static-libgcc -static-libstdc++)

# No MinGW packages of libpng and libjpeg: static builds from Debian's sources.
# zlib as the static library, so the DLLs need no zlib1.dll.
find_library(QUORVEL_ZLIB_STATIC NAMES libz.a REQUIRED)
get_filename_component(_zlib_include "${QUORVEL_ZLIB_STATIC}" DIRECTORY)
get_filename_component(_zlib_include "${_zlib_include}/../include" ABSOLUTE)
set(_image_libs "${CMAKE_BINARY_DIR}/image-libs")
execute_process(
    COMMAND bash "${PROJECT_SOURCE_DIR}/tools/windows/build-image-libs.sh"
            "${QUORVEL_TOOLCHAIN_FILE}" "${_image_libs}" "${QUORVEL_ZLIB_STATIC}"
    RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "The static libpng and libjpeg could not be built")
endif()
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
    IMPORTED_LOCATION "${QUORVEL_ZLIB_STATIC}"
    INTERFACE_INCLUDE_DIRECTORIES "${_zlib_include}")
add_library(PNG::PNG STATIC IMPORTED)
set_target_properties(PNG::PNG PROPERTIES
    IMPORTED_LOCATION "${_image_libs}/lib/libpng.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_image_libs}/include"
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES
    IMPORTED_LOCATION "${_image_libs}/lib/libjpeg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_image_libs}/include")

# FST lives in the build machine's /usr/include, which a cross build must not
# search as a whole: reach its folder alone.
set(_fst_include "${CMAKE_BINARY_DIR}/fst-include")
file(MAKE_DIRECTORY "${_fst_include}/pluginterfaces")
file(CREATE_LINK /usr/include/pluginterfaces/fst "${_fst_include}/pluginterfaces/fst" SYMBOLIC)

foreach(_library quorvel_juce_plugin quorvel_juce_host)
    # The shim folder first: its jpeglib.h wraps the real one.
    target_include_directories(${_library} BEFORE PUBLIC "${PROJECT_SOURCE_DIR}/tools/windows/include-shims")
    target_include_directories(${_library} PUBLIC "${_fst_include}")
endforeach()

# The programs the Wine tests run, built in the same cross build (its test suite
# proper needs GoogleTest, which has no MinGW build here).
option(QUORVEL_WINDOWS_PROBES "Build the programs the Wine tests run" OFF)
if(QUORVEL_WINDOWS_PROBES)
    cmake_language(DEFER CALL include "${PROJECT_SOURCE_DIR}/tests/windows/Probes.cmake")
endif()

# quorvel_add_version_resource(<target> <plug-in name> <version>)
# The version resource Windows shows in a DLL's properties.
function(quorvel_add_version_resource target name version)
    string(REPLACE "." "," numeric "${version}")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/VersionResource.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
endfunction()
