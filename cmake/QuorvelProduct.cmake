# quorvel_add_product(<Name>
#     CODE <four characters> VERSION <x.y.z>
#     PANEL_LIBRARY <the product's panel library>
#     PROCESSOR <class> PROCESSOR_HEADER <header>
#     [DESCRIPTION <text>]            default: the plug-in name
#     [SITE_ROOT <address>]           default: QUORVEL_SITE_ROOT
#     [TARGET <target name>]          default: the plug-in name
#     [FORMATS VST3 VST AAX])         default: VST3 VST
#
# Makes the product's plug-in targets with the identity every host reads. The
# product's code lives in its panel library; this adds nothing but identity.
# AAX is our own stand-in (stand-ins/aax), not JUCE's AAX format: <target>_AAX
# makes <target>.aaxdll (<target>_test64.aaxdll for a 64-bit build of an _x86 target).
function(quorvel_add_product name)
    cmake_parse_arguments(ARG "" "CODE;VERSION;PANEL_LIBRARY;DESCRIPTION;TARGET;PROCESSOR;PROCESSOR_HEADER;SITE_ROOT" "FORMATS" ${ARGN})
    if(NOT ARG_DESCRIPTION)
        set(ARG_DESCRIPTION "${name}")
    endif()
    if(NOT ARG_FORMATS)
        set(ARG_FORMATS VST3 VST)
    endif()
    if(NOT ARG_TARGET)
        set(ARG_TARGET "${name}")
    endif()
    set(target "${ARG_TARGET}")
    set(juce_formats ${ARG_FORMATS})
    list(REMOVE_ITEM juce_formats AAX)

    juce_add_plugin(${target}
        PRODUCT_NAME "${name}"
        PLUGIN_NAME "${name}"
        DESCRIPTION "${ARG_DESCRIPTION}"
        VERSION "${ARG_VERSION}"
        COMPANY_NAME "Quorvel"
        COMPANY_WEBSITE "${QUORVEL_SITE_ROOT}"
        COMPANY_EMAIL "support@quorvel.example"
        BUNDLE_ID "com.quorvel.${name}"
        PLUGIN_MANUFACTURER_CODE "QVZ"
        PLUGIN_CODE "${ARG_CODE}"
        AAX_IDENTIFIER "com.QVZ.${name}"
        FORMATS ${juce_formats}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE
        VST_NUM_MIDI_INS 0
        VST_NUM_MIDI_OUTS 0
        VST2_CATEGORY kPlugCategEffect
        VST3_CATEGORIES Fx
        AAX_CATEGORY 1024
        NEEDS_CURL TRUE
        NEEDS_WEB_BROWSER FALSE)

    if(NOT juce_formats)
        # An AAX-only build has no JUCE format, and JUCE's plug-in utilities (code
        # for its own formats) refuse to compile without one: leave them out.
        get_target_property(libraries ${target} LINK_LIBRARIES)
        list(REMOVE_ITEM libraries juce::juce_audio_plugin_client_utils)
        set_target_properties(${target} PROPERTIES LINK_LIBRARIES "${libraries}")
    endif()
    # Two builds of one product (Drosk and Drosk_x86) share the product name.
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${target}_SharedCode")
    target_compile_definitions(${target} PUBLIC
        "JucePlugin_PreferredChannelConfigurations={1, 1}, {2, 2}")
    target_link_libraries(${target} PRIVATE ${ARG_PANEL_LIBRARY})
    set(SITE_ROOT_SET 0)
    if(ARG_SITE_ROOT)
        set(SITE_ROOT_SET 1)
    endif()
    configure_file("${PROJECT_SOURCE_DIR}/builds/PluginEntry.cpp.in"
                   "${CMAKE_CURRENT_BINARY_DIR}/${target}_PluginEntry.cpp" @ONLY)
    target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_PluginEntry.cpp")

    if(AAX IN_LIST ARG_FORMATS)
        _quorvel_add_aax_target(${target} ${ARG_PANEL_LIBRARY})
    endif()

    foreach(format IN LISTS ARG_FORMATS)
        _quorvel_finish_format_target(${target}_${format} ${format} "${name}")
        if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
            quorvel_add_version_resource(${target}_${format} "${name}" "${ARG_VERSION}")
        endif()
    endforeach()

    # What this build is, for the family (quorvel_finish_family) and the manifest.
    set_target_properties(${target} PROPERTIES
        QUORVEL_PRODUCT "${name}"
        QUORVEL_FORMATS "${ARG_FORMATS}"
        QUORVEL_PANEL_LIBRARY "${ARG_PANEL_LIBRARY}"
        QUORVEL_PROCESSOR "${ARG_PROCESSOR}"
        QUORVEL_PROCESSOR_HEADER "${ARG_PROCESSOR_HEADER}")
    set_property(DIRECTORY APPEND PROPERTY QUORVEL_PRODUCT_BUILDS ${target})
    # For quorvel_write_product_manifest: what this folder's products are.
    list(JOIN ARG_FORMATS "\", \"" formats)
    set_property(DIRECTORY APPEND PROPERTY QUORVEL_PRODUCT_MANIFEST
        "{\"name\": \"${name}\", \"target\": \"${target}\", \"code\": \"${ARG_CODE}\", \"version\": \"${ARG_VERSION}\", \"description\": \"${ARG_DESCRIPTION}\", \"formats\": [\"${formats}\"]}")
endfunction()

# quorvel_write_product_manifest(<file>)
# The products made in the calling folder, as JSON, for the tests that take the
# built files from outside CMake (tests/windows/wine_tests.py).
function(quorvel_write_product_manifest file)
    get_property(entries DIRECTORY PROPERTY QUORVEL_PRODUCT_MANIFEST)
    list(JOIN entries ",\n    " entries)
    file(CONFIGURE OUTPUT "${file}" CONTENT "{\"products\": [\n    ${entries}\n]}\n")
endfunction()

function(_quorvel_finish_format_target target format name)
    # Only the entry points leave the library.
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        target_link_options(${target} PRIVATE
            "-Wl,--version-script=${PROJECT_SOURCE_DIR}/builds/exports-${format}.map")
    endif()
    if(format STREQUAL "VST")
        # Hosts show the file name: "Velmora", never "libVelmora".
        set_target_properties(${target} PROPERTIES PREFIX "")
    endif()
endfunction()

# <target>_AAX: the stand-in wrapper compiled for this product (it reads the
# product's JucePlugin_* identity) over the product's shared code target.
function(_quorvel_add_aax_target target panel_library)
    set(aax ${target}_AAX)
    # A product that ships only as a 32-bit build (<name>_x86) is built for 64 bits
    # too, for the tests alone: that file must not carry the shipped file's name.
    set(file_name "${target}")
    if(target MATCHES "_x86$" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(file_name "${target}_test64")
    endif()
    add_library(${aax} MODULE "${PROJECT_SOURCE_DIR}/stand-ins/aax/QuorvelAaxWrapper.cpp")
    target_include_directories(${aax} PRIVATE
        "${PROJECT_SOURCE_DIR}/stand-ins/aax"
        $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_link_libraries(${aax} PRIVATE ${target} ${panel_library})
    set_target_properties(${aax} PROPERTIES
        OUTPUT_NAME "${file_name}"
        PREFIX ""
        SUFFIX ".aaxdll"
        LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${target}_artefacts/$<CONFIG>/AAX"
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${target}_artefacts/$<CONFIG>/AAX")
    quorvel_module_code(${aax})
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        target_link_options(${aax} PRIVATE "-Wl,--no-undefined")
    endif()
    add_dependencies(${target}_All ${aax})
endfunction()

# quorvel_add_panel_library(<product folder name> SOURCES ... ARTWORK <images>
#     [VARIANT <suffix> DEFINITIONS <definitions>])
# The product's code and images as one library <name>_panel, which its plug-in
# targets, the tests and the benchmarks all link. The images are embedded under
# the namespace <Name>Artwork. VARIANT also makes <name>_<suffix>_panel: the same
# sources compiled with the definitions, over the same images, for a build of the
# product that differs by a few choices.
function(quorvel_add_panel_library name)
    cmake_parse_arguments(ARG "" "VARIANT" "SOURCES;ARTWORK;DEFINITIONS" ${ARGN})
    string(SUBSTRING "${name}" 0 1 first)
    string(SUBSTRING "${name}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(artwork_namespace "${first}${rest}Artwork")

    juce_add_binary_data(${name}_artwork
        HEADER_NAME ${artwork_namespace}.h
        NAMESPACE ${artwork_namespace}
        SOURCES ${ARG_ARTWORK})
    quorvel_module_code(${name}_artwork)

    _quorvel_panel_target(${name}_panel ${name}_artwork "" ${ARG_SOURCES})
    if(ARG_VARIANT)
        _quorvel_panel_target(${name}_${ARG_VARIANT}_panel ${name}_artwork "${ARG_DEFINITIONS}" ${ARG_SOURCES})
    endif()
endfunction()

function(_quorvel_panel_target target artwork definitions)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_compile_definitions(${target} PRIVATE ${definitions})
    target_link_libraries(${target} PUBLIC quorvel_panel PRIVATE ${artwork} quorvel_film_strips)
    quorvel_module_code(${target})
endfunction()
