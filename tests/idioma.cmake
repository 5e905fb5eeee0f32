# SPDX-License-Identifier: MIT
# The language: the catalogue reader, the choice and the switch (unit); the
# catalogues against the code (po/, tools/catalogos.sh); --help and the game
# in the desktop's language (e2e).
add_executable(test_idioma test_idioma.cpp)
target_link_libraries(test_idioma PRIVATE ficheiros base GTest::gtest_main)
target_compile_definitions(test_idioma PRIVATE BRASTAVEL_FONTE="${CMAKE_SOURCE_DIR}")
brastavel_unit_test(test_idioma)

add_test(NAME catalogos COMMAND sh ${CMAKE_SOURCE_DIR}/tools/catalogos.sh confere)
set_tests_properties(catalogos PROPERTIES LABELS unit)
