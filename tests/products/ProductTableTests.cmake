# Every product's table and film strips as its editor shows them, one row each, and
# the update checks of the products that make a new update object per request.
quorvel_add_test(product_table_tests DISPLAY
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/ProductTableTests.cpp"
    LIBRARIES product_test_support quorvel_family_panels quorvel_film_strips ystel_artwork falder_artwork)
