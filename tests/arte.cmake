# SPDX-License-Identifier: MIT
# The generated artwork (tools/gera_arte): the tree the build made, and the
# generator run afresh into temporary directories.
add_executable(test_arte test_arte.cpp)
target_link_libraries(test_arte PRIVATE motor regras sgif GTest::gtest_main)
target_compile_definitions(test_arte PRIVATE
  BRASTAVEL_ARTE_DIR="${CMAKE_BINARY_DIR}/vorel"
  BRASTAVEL_GERA_ARTE="$<TARGET_FILE:gera_arte>")
# Building the tests builds the tree they read (the target lives in tools/).
add_dependencies(test_arte arte)
brastavel_unit_test(test_arte)

# The font datafile: every letter of the game's languages, a sentence of each,
# every translation of po/*.po; a font of the first version still starts.
add_executable(test_fonte test_fonte.cpp)
target_link_libraries(test_fonte PRIVATE motor regras GTest::gtest_main)
target_compile_definitions(test_fonte PRIVATE
  BRASTAVEL_ARTE_DIR="${CMAKE_BINARY_DIR}/vorel"
  BRASTAVEL_TOPO="${CMAKE_SOURCE_DIR}")
add_dependencies(test_fonte arte)
brastavel_unit_test(test_fonte)

# The typeface of the labels: every letter of the game's languages.
add_executable(test_tipo_letra test_tipo_letra.cpp)
target_link_libraries(test_tipo_letra PRIVATE arte_kit GTest::gtest_main)
brastavel_unit_test(test_tipo_letra)
