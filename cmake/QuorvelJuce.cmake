# Where JUCE comes from, which system libraries replace the ones Debian stripped
# from JUCE, and the two libraries of JUCE modules that every target shares
# (compiling JUCE once per product would cost minutes per product). The Windows
# cross build's own parts are in QuorvelWindows.cmake.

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

find_package(PkgConfig REQUIRED)

# The VST 2.4 interface: Debian's FST headers behind our shim headers.
juce_set_vst2_sdk_path("${PROJECT_SOURCE_DIR}/stand-ins/vst2")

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

# quorvel_module_code(<target> ...)
# For code that ends up in a plug-in module: position-independent, and no symbol
# leaves the module but those marked for export (the entry points). Not a global
# default: the test and benchmark programs keep theirs (the benchmarks' allocation
# counter must stay visible to the plug-in libraries they load).
function(quorvel_module_code)
    set_target_properties(${ARGN} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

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
    quorvel_module_code(${name})
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        pkg_check_modules(QUORVEL_CURL REQUIRED IMPORTED_TARGET libcurl)
        pkg_check_modules(QUORVEL_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
        target_link_libraries(${name} PUBLIC PkgConfig::QUORVEL_CURL PkgConfig::QUORVEL_FREETYPE)
    endif()
endfunction()

# For the plug-ins: no hosting code.
quorvel_add_juce_library(quorvel_juce_plugin)

# For the test host, the tests that load built plug-ins, and the benchmarks.
quorvel_add_juce_library(quorvel_juce_host
    DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    include(QuorvelWindows)
else()
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(ZLIB REQUIRED)
endif()

# JUCE's VST 2.4 hosting code must read the interface through our shim headers,
# not Debian's FST compatibility headers of the same name in /usr/include, whose
# records are too short for what JUCE writes into them. (The plug-in targets get
# the shim from juce_set_vst2_sdk_path.)
target_include_directories(quorvel_juce_host PRIVATE "${PROJECT_SOURCE_DIR}/stand-ins/vst2")
