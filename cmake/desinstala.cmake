# SPDX-License-Identifier: MIT
# `make uninstall`: removes every file the install manifest lists, then the
# empty folders of the game's own data and documentation trees. Folders shared
# with other programs (bin, applications, icons ...) stay. The manifest holds
# the paths without DESTDIR: an install into DESTDIR is undone with the same
# DESTDIR.
if(NOT EXISTS "${MANIFESTO}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFESTO} is missing (run make install first)")
endif()
file(STRINGS "${MANIFESTO}" instalados)
set(ficheiros "")
foreach(f IN LISTS instalados)
  list(APPEND ficheiros "$ENV{DESTDIR}${f}")
endforeach()
set(pastas_dados "")
foreach(f IN LISTS ficheiros)
  if(IS_SYMLINK "${f}" OR EXISTS "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  # The game's own folders: the data tree (the folder named brastavel that
  # holds vorel/) and its documentation folder.
  if(f MATCHES "^(.*/brastavel)/vorel/")
    list(APPEND pastas_dados "${CMAKE_MATCH_1}")
  elseif(f MATCHES "^(.*/doc/brastavel)/[^/]+$")
    list(APPEND pastas_dados "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES pastas_dados)
foreach(p IN LISTS pastas_dados)
  # Deepest first, and only folders left empty.
  file(GLOB_RECURSE dentro LIST_DIRECTORIES true "${p}/*")
  list(SORT dentro ORDER DESCENDING)
  foreach(d IN LISTS dentro ITEMS "${p}")
    # rmdir leaves a folder that still holds anything.
    if(IS_DIRECTORY "${d}")
      execute_process(COMMAND rmdir "${d}" ERROR_QUIET)
    endif()
  endforeach()
endforeach()
