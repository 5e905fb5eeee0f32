# Tests of the GIF module. giflib serves only as an independent reference here
# and in the benchmarks; the module itself never links it.
find_package(GIF REQUIRED)

add_executable(test_sgif test_sgif_read.cpp test_sgif_xcheck.cpp test_sgif_write.cpp
                         test_sgif_anim.cpp)
target_link_libraries(test_sgif PRIVATE sgif GIF::GIF GTest::gtest_main)
target_compile_definitions(test_sgif PRIVATE
  SGIF_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/gif")
brastavel_unit_test(test_sgif)
