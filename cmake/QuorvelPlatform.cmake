# Everything that depends on the platform lives here: where JUCE comes from, which
# system libraries replace the ones Debian stripped from JUCE, and the two
# libraries of JUCE modules that every target shares (compiling JUCE once per
# product would cost minutes per product).

find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# The VST 2.4 interface: Debian's FST headers behind our shim headers.
juce_set_vst2_sdk_path("${PROJECT_SOURCE_DIR}/stand-ins/vst2")

find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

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
endfunction()

# For the plug-ins: no hosting code.
quorvel_add_juce_library(quorvel_juce_plugin)

# For the test host, the tests that load built plug-ins, and the benchmarks.
quorvel_add_juce_library(quorvel_juce_host
    DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1)
