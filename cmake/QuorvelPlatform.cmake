# Everything that depends on the platform lives here: where JUCE comes from, which
# system libraries replace the ones Debian stripped from JUCE, and the two
# libraries of JUCE modules that every target shares (compiling JUCE once per
# product would cost minutes per product).

# JUCE's CMake code from Debian's package over a patched copy of its module tree
# (tools/juce/patch-juce-modules.sh), on every platform, so that the Linux and the
# Windows plug-ins compile the same JUCE. The package file is loaded directly: its
# version file refuses 32-bit builds of the 64-bit package. The tree lies in the
# build folder, so that ccache finds it at the same relative path in every
# checkout.
file(GLOB _juce_configs /usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake)
if(NOT _juce_configs)
    message(FATAL_ERROR "JUCE 7.0.5's CMake package (juce-modules-source) is not installed")
endif()
list(GET _juce_configs 0 _juce_config)
get_filename_component(_juce_cmake_dir "${_juce_config}" DIRECTORY)
file(READ "${_juce_config}" _juce_text)
string(REGEX MATCH "set\\(JUCE_MODULES_DIR \"([^\"]+)\"" _ "${_juce_text}")
set(_juce_system_modules "${CMAKE_MATCH_1}")
set(_juce_modules "${CMAKE_BINARY_DIR}/juce-modules")
execute_process(
    COMMAND bash "${PROJECT_SOURCE_DIR}/tools/juce/patch-juce-modules.sh"
            "${_juce_system_modules}" "${_juce_modules}"
    RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "The patched JUCE module tree could not be made")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/juce/patch-juce-modules.sh")
string(REPLACE "\${CMAKE_CURRENT_LIST_DIR}" "${_juce_cmake_dir}" _juce_text "${_juce_text}")
string(REPLACE "${_juce_system_modules}" "${_juce_modules}" _juce_text "${_juce_text}")
file(WRITE "${CMAKE_BINARY_DIR}/juce-cmake/JUCEConfig.cmake" "${_juce_text}")
include("${CMAKE_BINARY_DIR}/juce-cmake/JUCEConfig.cmake")

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # Cross builds with MinGW-w64 (cmake/toolchains/), juceaide run natively.
    # Debian's juce_core links "z", which MinGW resolves to zlib1.dll; the static
    # zlib comes below with the image libraries.
    get_target_property(_juce_core_libs juce_core INTERFACE_LINK_LIBRARIES)
    list(REMOVE_ITEM _juce_core_libs z)
    set_target_properties(juce_core PROPERTIES INTERFACE_LINK_LIBRARIES "${_juce_core_libs}")
    enable_language(RC)
    # Static runtime: every DLL and program imports system DLLs only.
    add_link_options(-static -static-libgcc -static-libstdc++)
endif()
find_package(PkgConfig REQUIRED)

# The VST 2.4 interface: Debian's FST headers behind our shim headers.
juce_set_vst2_sdk_path("${PROJECT_SOURCE_DIR}/stand-ins/vst2")

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # No MinGW packages of libpng and libjpeg: static builds from Debian's sources.
    # zlib as the static library, so the DLLs need no zlib1.dll.
    find_library(QUORVEL_ZLIB_STATIC NAMES libz.a REQUIRED)
    get_filename_component(_zlib_include "${QUORVEL_ZLIB_STATIC}" DIRECTORY)
    get_filename_component(_zlib_include "${_zlib_include}/../include" ABSOLUTE)
    set(_image_libs "${CMAKE_BINARY_DIR}/image-libs")
    execute_process(
        COMMAND bash "${PROJECT_SOURCE_DIR}/tools/windows/build-image-libs.sh"
                "${CMAKE_TOOLCHAIN_FILE}" "${_image_libs}" "${QUORVEL_ZLIB_STATIC}"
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
else()
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(ZLIB REQUIRED)
endif()

set(QUORVEL_JUCE_CONFIG
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_VST3_CAN_REPLACE_VST2=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

set(QUORVEL_JUCE_MODULES
    juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_graphics
    juce::juce_gui_basics juce::juce_gui_extra juce::juce_audio_basics juce::juce_audio_processors)

# quorvel_add_juce_library(<name> [DEFINITIONS ...] [MODULES ...])
# One static library of JUCE modules that re-exports its definitions and include
# directories, so that every target linking it compiles against the same config.
function(quorvel_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS;MODULES" ${ARGN})
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE ${QUORVEL_JUCE_MODULES} ${ARG_MODULES}
        PUBLIC juce::juce_recommended_config_flags
               PNG::PNG JPEG::JPEG ZLIB::ZLIB)
    target_compile_definitions(${name} PUBLIC ${QUORVEL_JUCE_CONFIG} ${ARG_DEFINITIONS})
    target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        pkg_check_modules(QUORVEL_CURL REQUIRED IMPORTED_TARGET libcurl)
        pkg_check_modules(QUORVEL_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
        target_link_libraries(${name} PUBLIC PkgConfig::QUORVEL_CURL PkgConfig::QUORVEL_FREETYPE)
    endif()
    if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
        # The shim folder first: its jpeglib.h wraps the real one.
        target_include_directories(${name} BEFORE PUBLIC "${PROJECT_SOURCE_DIR}/tools/windows/include-shims")
        target_include_directories(${name} PUBLIC "${_fst_include}")
    endif()
endfunction()

# For the plug-ins: no hosting code.
quorvel_add_juce_library(quorvel_juce_plugin)

# For the test host, the tests that load built plug-ins, and the benchmarks.
quorvel_add_juce_library(quorvel_juce_host
    DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1)

# JUCE's VST 2.4 hosting code must read the interface through our shim headers,
# not Debian's FST compatibility headers of the same name in /usr/include, whose
# records are too short for what JUCE writes into them. (The plug-in targets get
# the shim from juce_set_vst2_sdk_path.)
target_include_directories(quorvel_juce_host PRIVATE "${PROJECT_SOURCE_DIR}/stand-ins/vst2")

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # The programs the Wine tests run, built in the same cross build (its test
    # suite proper needs GoogleTest, which has no MinGW build here).
    option(QUORVEL_WINDOWS_PROBES "Build the programs the Wine tests run" OFF)
    if(QUORVEL_WINDOWS_PROBES)
        cmake_language(DEFER CALL include "${PROJECT_SOURCE_DIR}/tests/windows/Probes.cmake")
    endif()
endif()

# quorvel_add_version_resource(<target> <plug-in name> <version>)
# The version resource Windows shows in a DLL's properties; nothing elsewhere.
function(quorvel_add_version_resource target name version)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
        return()
    endif()
    string(REPLACE "." "," numeric "${version}")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    file(WRITE "${rc}.in" [=[
#include <winver.h>

VS_VERSION_INFO VERSIONINFO
FILEVERSION @numeric@,0
PRODUCTVERSION @numeric@,0
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_DLL
FILESUBTYPE VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904E4"
        BEGIN
            VALUE "CompanyName", "Quorvel"
            VALUE "FileDescription", "@name@"
            VALUE "FileVersion", "@version@"
            VALUE "ProductName", "@name@"
            VALUE "ProductVersion", "@version@"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1252
    END
END
]=])
    configure_file("${rc}.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
endfunction()
