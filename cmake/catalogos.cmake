# SPDX-License-Identifier: MIT
# The language catalogues: po/LINGUAS lists the languages besides English,
# each po/<code>.po compiled by `msgfmt --check` into
# <build>/locale/<code>/LC_MESSAGES/brastavel.mo (where the program looks
# first, beside itself) and installed to share/locale/<code>/LC_MESSAGES/.
# po/brastavel.pot is made from the sources by tools/catalogos.sh, which the
# target `actualiza_po` runs (the template and every .po brought up to date),
# and the test `catalogos` checks against the code.
include(GNUInstallDirs)
find_program(MSGFMT msgfmt REQUIRED)

file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS BRASTAVEL_LINGUAS REGEX "^[a-z]")
string(REGEX REPLACE "[ \t]+" "" BRASTAVEL_LINGUAS "${BRASTAVEL_LINGUAS}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
list(JOIN BRASTAVEL_LINGUAS " " brastavel_linguas_texto)
target_compile_definitions(base PRIVATE BRASTAVEL_LINGUAS="${brastavel_linguas_texto}")

# Where the program finds them once installed: relative to itself first, so
# an installed tree may be moved.
file(RELATIVE_PATH BRASTAVEL_LOCALE_RELATIVOS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LOCALEDIR})
target_compile_definitions(ficheiros PRIVATE
  BRASTAVEL_LOCALE_RELATIVOS="${BRASTAVEL_LOCALE_RELATIVOS}"
  BRASTAVEL_LOCALE_INSTALADOS="${CMAKE_INSTALL_FULL_LOCALEDIR}")

set(brastavel_mos)
foreach(lingua ${BRASTAVEL_LINGUAS})
  set(po ${CMAKE_SOURCE_DIR}/po/${lingua}.po)
  if(NOT EXISTS ${po})
    message(FATAL_ERROR "po/LINGUAS names ${lingua}, but there is no po/${lingua}.po")
  endif()
  set(pasta ${CMAKE_BINARY_DIR}/locale/${lingua}/LC_MESSAGES)
  add_custom_command(
    OUTPUT ${pasta}/brastavel.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pasta}
    COMMAND ${MSGFMT} --check -o ${pasta}/brastavel.mo ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${lingua} catalogue"
    VERBATIM)
  list(APPEND brastavel_mos ${pasta}/brastavel.mo)
  install(FILES ${pasta}/brastavel.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lingua}/LC_MESSAGES)
endforeach()
add_custom_target(catalogos ALL DEPENDS ${brastavel_mos})
add_dependencies(brastavel catalogos)

# For the developer who changed a text: the template made again from the
# sources and every catalogue merged with it (then translate what is new).
add_custom_target(actualiza_po
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/catalogos.sh actualiza
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  VERBATIM)
