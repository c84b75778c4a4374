quorvel_add_test(orbanth2_tests DISPLAY
    SOURCES Orbanth2Tests.cpp
    LIBRARIES product_test_support orbanth2_panel saffel_panel)

# Orbanth2 writes the settings file in the maker folder and Falder reads it: both
# products' editors in one process, against one temporary home.
quorvel_add_test(orbanth2_falder_settings_tests DISPLAY
    SOURCES Orbanth2FalderSettingsTests.cpp
    LIBRARIES product_test_support orbanth2_panel falder_panel)
