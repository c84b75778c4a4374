quorvel_add_test(ystel_tests DISPLAY
    SOURCES YstelTests.cpp
    LIBRARIES product_test_support ystel_panel drosk_panel)
