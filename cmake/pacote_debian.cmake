# SPDX-License-Identifier: MIT
# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the Debian package's tree, after the
# install into it and before it is packed: the program moves to games/ beside
# the prefix's bin/ (Debian's place for games, which the package's section says
# it holds), and is stripped as dh_strip does, the .comment and .note sections
# with the symbols, which plain stripping leaves.
set(raiz "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${raiz}/games/brastavel")
  if(NOT EXISTS "${raiz}/bin/brastavel")
    message(FATAL_ERROR "no program in the package tree: ${raiz}/bin/brastavel")
  endif()
  file(MAKE_DIRECTORY "${raiz}/games")
  file(RENAME "${raiz}/bin/brastavel" "${raiz}/games/brastavel")
  file(GLOB resto "${raiz}/bin/*")
  if(NOT resto)
    file(REMOVE_RECURSE "${raiz}/bin")
  endif()
endif()
execute_process(
  COMMAND "${CPACK_BRASTAVEL_STRIP}" --remove-section=.comment --remove-section=.note
          "${raiz}/games/brastavel"
  RESULT_VARIABLE estado)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "strip failed on ${raiz}/games/brastavel: ${estado}")
endif()
