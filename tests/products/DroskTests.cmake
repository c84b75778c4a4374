# Drosk: its panel and editor, the product of its 32-bit build (compiled for this
# machine, where nothing 32-bit runs).
quorvel_add_test(drosk_tests DISPLAY
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/DroskTests.cpp"
    LIBRARIES drosk_panel product_test_support)

quorvel_add_test(drosk_x86_tests DISPLAY
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/DroskX86Tests.cpp"
    LIBRARIES drosk_x86_panel product_test_support)
