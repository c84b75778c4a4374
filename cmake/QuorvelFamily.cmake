# The product family. QUORVEL_PRODUCTS (the top CMakeLists.txt) names the products;
# each has its folder products/<name in lower case> (its code, tables and art) and
# its quorvel_add_product calls in builds/ (its plug-ins, and variants such as
# Drosk_x86). Whatever goes through every product takes the family from these, so
# that adding, renaming or dropping a product touches nothing else.

# quorvel_finish_family()
# Once, in builds/, after every product's calls: checks that the calls and
# QUORVEL_PRODUCTS name the same products, keeps the builds for
# quorvel_family_builds, and writes the family header ProductFamily.h (from
# ProductFamily.h.in) for the programs that go through every product. Makes
# quorvel_family (the header and what it includes: the products' folders) and
# quorvel_family_panels (that with every product's panel library, for programs
# that make the products' processors).
function(quorvel_finish_family)
    get_property(builds DIRECTORY PROPERTY QUORVEL_PRODUCT_BUILDS)
    foreach(target IN LISTS builds)
        get_target_property(product ${target} QUORVEL_PRODUCT)
        if(NOT product IN_LIST QUORVEL_PRODUCTS)
            message(FATAL_ERROR "builds/ makes ${target}, a build of ${product}, which QUORVEL_PRODUCTS does not name")
        endif()
    endforeach()

    set(ordered "")
    set(panel_includes "")
    set(entries "")
    set(names "")
    set(processor_includes "")
    set(processors "")
    set(arts "")
    set(panel_libraries "")
    set(product_folders "")
    set(index 0)
    foreach(product IN LISTS QUORVEL_PRODUCTS)
        if(NOT product IN_LIST builds)
            message(FATAL_ERROR "QUORVEL_PRODUCTS names ${product}, but builds/ makes no plug-in named so")
        endif()
        foreach(target IN LISTS builds)
            get_target_property(of ${target} QUORVEL_PRODUCT)
            if(of STREQUAL product)
                list(APPEND ordered ${target})
            endif()
        endforeach()

        # The product's own functions (<Name>Panel.h) start with its name, first letter in lower case.
        string(TOLOWER "${product}" folder)
        string(SUBSTRING "${product}" 0 1 first)
        string(SUBSTRING "${product}" 1 -1 rest)
        string(TOLOWER "${first}" first)
        set(prefix "${first}${rest}")
        get_target_property(processor ${product} QUORVEL_PROCESSOR)
        get_target_property(processor_header ${product} QUORVEL_PROCESSOR_HEADER)
        get_target_property(panel_library ${product} QUORVEL_PANEL_LIBRARY)

        list(APPEND product_folders "${PROJECT_SOURCE_DIR}/products/${folder}")
        string(APPEND panel_includes "#include \"${product}Panel.h\"\n")
        string(APPEND entries "    { \"${product}\", \"${folder}\", ${prefix}PanelTable, ${prefix}KnobStrips },\n")
        string(APPEND names " X (${product})")
        string(APPEND processor_includes "#include \"${processor_header}\"\n")
        string(APPEND processors "    { familyProducts[${index}], [] { return std::unique_ptr<PanelAudioProcessor> (new ${processor}()); }, ${prefix}Product },\n")
        string(APPEND arts "    { familyProducts[${index}], ${prefix}PanelArt },\n")
        list(APPEND panel_libraries ${panel_library})
        math(EXPR index "${index} + 1")
    endforeach()
    set_property(GLOBAL PROPERTY QUORVEL_FAMILY_BUILDS ${ordered})

    set(FAMILY_PANEL_INCLUDES "${panel_includes}")
    set(FAMILY_PRODUCTS "${entries}")
    set(FAMILY_NAMES "${names}")
    set(FAMILY_PROCESSOR_INCLUDES "${processor_includes}")
    set(FAMILY_PROCESSORS "${processors}")
    set(FAMILY_ART "${arts}")
    set(folder "${CMAKE_BINARY_DIR}/family")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/ProductFamily.h.in" "${folder}/ProductFamily.h" @ONLY)
    set_property(GLOBAL PROPERTY QUORVEL_FAMILY_HEADER_DIR "${folder}")

    add_library(quorvel_family INTERFACE)
    target_include_directories(quorvel_family INTERFACE "${folder}" ${product_folders} "${PROJECT_SOURCE_DIR}/shared")
    add_library(quorvel_family_panels INTERFACE)
    target_link_libraries(quorvel_family_panels INTERFACE quorvel_family ${panel_libraries})
endfunction()

# quorvel_family_builds(<variable> [FORMAT <format>])
# The plug-in targets builds/ makes (Drosk, Drosk_x86, ...), product by product in
# the order of QUORVEL_PRODUCTS; with FORMAT only those built in that format. Each
# target's QUORVEL_PRODUCT and QUORVEL_FORMATS properties say what it is.
function(quorvel_family_builds variable)
    cmake_parse_arguments(ARG "" "FORMAT" "" ${ARGN})
    get_property(builds GLOBAL PROPERTY QUORVEL_FAMILY_BUILDS)
    set(found "")
    foreach(target IN LISTS builds)
        get_target_property(formats ${target} QUORVEL_FORMATS)
        if(NOT ARG_FORMAT OR ARG_FORMAT IN_LIST formats)
            list(APPEND found ${target})
        endif()
    endforeach()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()

# quorvel_plugin_file(<target> <format> <variable>)
# The built file of one format of a plug-in target (the VST3 bundle, the VST 2.4
# library, the .aaxdll), as a generator expression.
function(quorvel_plugin_file target format variable)
    if(format STREQUAL "VST3")
        set(${variable} "$<TARGET_GENEX_EVAL:${target}_VST3,$<TARGET_PROPERTY:${target}_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>" PARENT_SCOPE)
    else()
        set(${variable} "$<TARGET_FILE:${target}_${format}>" PARENT_SCOPE)
    endif()
endfunction()
