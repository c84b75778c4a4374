# Saffel: its panel and editor.
quorvel_add_test(saffel_tests DISPLAY
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/SaffelTests.cpp"
    LIBRARIES saffel_panel product_test_support)
