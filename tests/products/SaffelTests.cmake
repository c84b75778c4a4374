# Saffel: its panel and editor (the shared support is made by DroskTests.cmake).
quorvel_add_test(saffel_tests DISPLAY
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/SaffelTests.cpp"
    LIBRARIES saffel_panel drosk_saffel_test_support)
