quorvel_add_test(orbanth2_tests DISPLAY
    SOURCES Orbanth2Tests.cpp
    LIBRARIES product_test_support orbanth2_panel saffel_panel)

# Orbanth2 writes the settings file in the maker folder and Falder reads it: both
# products' editors in one process, against one temporary home.
quorvel_add_test(orbanth2_falder_settings_tests DISPLAY
    SOURCES Orbanth2FalderSettingsTests.cpp
    LIBRARIES product_test_support orbanth2_panel falder_panel)

# The built Orbanth2, Falder and Ystel files in JUCE's hosting code, through the
# test host's library. The panel tables alone (plain data) say where each control
# must show.
if(TARGET quorvel_testhost_core)
    quorvel_add_test(orbanth2_falder_ystel_plugin_file_tests HOST DISPLAY
        SOURCES Orbanth2FalderYstelPluginFileTests.cpp
                "${PROJECT_SOURCE_DIR}/products/orbanth2/Orbanth2Panel.cpp"
                "${PROJECT_SOURCE_DIR}/products/falder/FalderPanel.cpp"
                "${PROJECT_SOURCE_DIR}/products/ystel/YstelPanel.cpp"
        LIBRARIES plugin_file_test_support)
    target_include_directories(orbanth2_falder_ystel_plugin_file_tests PRIVATE
        "${PROJECT_SOURCE_DIR}/shared"
        "${PROJECT_SOURCE_DIR}/products/orbanth2"
        "${PROJECT_SOURCE_DIR}/products/falder"
        "${PROJECT_SOURCE_DIR}/products/ystel")
    set(artefacts "")
    foreach(product Orbanth2 Falder Ystel)
        string(TOUPPER ${product} upper)
        list(APPEND artefacts
            "${upper}_VST3=\"$<TARGET_GENEX_EVAL:${product}_VST3,$<TARGET_PROPERTY:${product}_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\""
            "${upper}_VST=\"$<TARGET_FILE:${product}_VST>\"")
        add_dependencies(orbanth2_falder_ystel_plugin_file_tests ${product}_VST3 ${product}_VST)
    endforeach()
    target_compile_definitions(orbanth2_falder_ystel_plugin_file_tests PRIVATE ${artefacts})
endif()
