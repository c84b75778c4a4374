quorvel_add_test(falder_tests DISPLAY
    SOURCES FalderTests.cpp
    LIBRARIES product_test_support falder_panel)
