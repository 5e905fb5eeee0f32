# SPDX-License-Identifier: MIT
# Tests of the GIF module. giflib serves only as an independent reference here
# and in the benchmarks; the module itself never links it.
find_package(GIF REQUIRED)

add_executable(test_sgif test_sgif_read.cpp test_sgif_xcheck.cpp test_sgif_write.cpp
                         test_sgif_anim.cpp)
target_link_libraries(test_sgif PRIVATE sgif GIF::GIF GTest::gtest_main)
target_compile_definitions(test_sgif PRIVATE
  SGIF_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/gif")
brastavel_unit_test(test_sgif)

# The readers on hostile streams, against the module built with its bounds
# scaled down 64 times (the streams are scaled as much), so they run quickly.
# The fuzz targets use the same build of the module.
add_library(sgif_limites_baixos STATIC ${SGIF_SOURCES})
target_include_directories(sgif_limites_baixos PUBLIC ${SGIF_DIR})
target_link_libraries(sgif_limites_baixos PUBLIC PkgConfig::ALLEGRO)
set(SGIF_LIMITES_BAIXOS SGIF_MAX_BYTES=3276800LL SGIF_MAX_WORK=33554432LL SGIF_WORK_PER_BYTE=64LL)
target_compile_definitions(sgif_limites_baixos PUBLIC ${SGIF_LIMITES_BAIXOS})

add_executable(test_sgif_hostile test_sgif_hostile.cpp)
target_link_libraries(test_sgif_hostile PRIVATE sgif_limites_baixos GIF::GIF GTest::gtest_main)
brastavel_unit_test(test_sgif_hostile)

# libFuzzer targets (clang only): cmake -DBRASTAVEL_FUZZ=ON, see tests/fuzz/fuzz.sh.
option(BRASTAVEL_FUZZ "Build the GIF module's libFuzzer targets (needs clang)" OFF)
if(BRASTAVEL_FUZZ)
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
endif()
