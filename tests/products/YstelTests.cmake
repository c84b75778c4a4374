quorvel_add_test(ystel_tests DISPLAY
    SOURCES YstelTests.cpp
    LIBRARIES editor_test_support ystel_panel drosk_panel)
