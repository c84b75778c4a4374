# Drosk: its panel and editor, the product of its 32-bit build (compiled for this
# machine, where nothing 32-bit runs), and its built plug-in files in a host.
quorvel_add_test(drosk_tests DISPLAY
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/DroskTests.cpp"
    LIBRARIES drosk_panel product_test_support)

quorvel_add_test(drosk_x86_tests DISPLAY
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/DroskX86Tests.cpp"
    LIBRARIES drosk_x86_panel product_test_support)

# The built Drosk and Saffel files in JUCE's hosting code, through the test host's library.
if(TARGET quorvel_testhost_core)
    quorvel_add_test(drosk_saffel_plugin_file_tests HOST DISPLAY
        SOURCES "${CMAKE_CURRENT_LIST_DIR}/DroskSaffelPluginFileTests.cpp"
        LIBRARIES plugin_file_test_support)
    target_compile_definitions(drosk_saffel_plugin_file_tests PRIVATE
        "DROSK_VST3=\"$<TARGET_GENEX_EVAL:Drosk_VST3,$<TARGET_PROPERTY:Drosk_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\""
        "DROSK_VST=\"$<TARGET_FILE:Drosk_VST>\""
        "SAFFEL_VST3=\"$<TARGET_GENEX_EVAL:Saffel_VST3,$<TARGET_PROPERTY:Saffel_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\""
        "SAFFEL_VST=\"$<TARGET_FILE:Saffel_VST>\"")
    add_dependencies(drosk_saffel_plugin_file_tests Drosk_VST3 Drosk_VST Saffel_VST3 Saffel_VST)
endif()
