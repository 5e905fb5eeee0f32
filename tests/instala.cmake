# SPDX-License-Identifier: MIT
# The installed game: the folders' rule, the icon and the packaging files
# agreeing with each other (unit),
# the desktop files through their validators, and the game installed and
# started by name on its own X server (e2e).
add_executable(test_instala test_instala.cpp)
target_link_libraries(test_instala PRIVATE ficheiros PNG::PNG GTest::gtest_main)
target_compile_definitions(test_instala PRIVATE
  BRASTAVEL_ICONES_DIR="${CMAKE_BINARY_DIR}/icons" BRASTAVEL_FONTE="${CMAKE_SOURCE_DIR}")
add_dependencies(test_instala arte)
brastavel_unit_test(test_instala)

# The validators of the freedesktop and Debian files, offline.
add_test(NAME dados_desktop
  COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/data/brastavel.desktop)
add_test(NAME dados_metainfo
  COMMAND appstreamcli validate --no-net ${CMAKE_SOURCE_DIR}/data/${BRASTAVEL_METAINFO})
add_test(NAME dados_manual
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/valida_manual.sh ${CMAKE_SOURCE_DIR}/data/brastavel.6
          ${BRASTAVEL_MAN_GZ} ${CMAKE_SOURCE_DIR}/data/${BRASTAVEL_METAINFO}
          $<TARGET_FILE:brastavel>)
set_tests_properties(dados_desktop dados_metainfo dados_manual PROPERTIES LABELS dados)

# Installs the build (and the Debian package, when make test built it:
# BRASTAVEL_DEB in the environment) and plays it from an unrelated folder.
add_test(NAME e2e_instala COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/instala.sh)
set_tests_properties(e2e_instala PROPERTIES LABELS e2e TIMEOUT 600
  ENVIRONMENT "BRASTAVEL=$<TARGET_FILE:brastavel>;OLHO=$<TARGET_FILE:olho>;VOREL=${CMAKE_BINARY_DIR}/vorel;BRASTAVEL_BUILD=${CMAKE_BINARY_DIR};BRASTAVEL_FONTE=${CMAKE_SOURCE_DIR}")
