# SPDX-License-Identifier: MIT
# Installing the game as a desktop game: the program, its data, the menu entry,
# the icons, the AppStream metadata, the manual page and the README, licence and
# changelog, where the freedesktop and Debian conventions put them (`make
# install`, PREFIX and DESTDIR), an uninstall target that follows the install
# manifest, and the Debian package (`make deb`, through CPack).
include(GNUInstallDirs)

set(BRASTAVEL_DADOS ${CMAKE_INSTALL_DATADIR}/brastavel)
set(BRASTAVEL_METAINFO org.example.Brastavel.metainfo.xml)

# The folders' rule (src/ficheiros/pastas.h) is the files' concern: it lives with
# them. The program finds its data relative to itself, so an installed
# tree may be moved; the configured folder is the last resort.
file(RELATIVE_PATH BRASTAVEL_DADOS_RELATIVOS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${BRASTAVEL_DADOS})
target_compile_definitions(ficheiros PRIVATE
  BRASTAVEL_DADOS_RELATIVOS="${BRASTAVEL_DADOS_RELATIVOS}"
  BRASTAVEL_DADOS_INSTALADOS="${CMAKE_INSTALL_PREFIX}/${BRASTAVEL_DADOS}")



# The release is told in three places that must agree: the project's version,
# the changelog's newest entry and the AppStream release list (the last one is
# checked by tests/valida_manual.sh).
file(STRINGS data/changelog BRASTAVEL_CHANGELOG_TOPO LIMIT_COUNT 1)
if(NOT BRASTAVEL_CHANGELOG_TOPO MATCHES "^brastavel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog's newest entry is not version ${PROJECT_VERSION}: "
                      "${BRASTAVEL_CHANGELOG_TOPO}")
endif()

# Debian wants manual pages and changelogs compressed, without a time stamp.
set(BRASTAVEL_MAN_GZ ${CMAKE_BINARY_DIR}/brastavel.6.gz)
set(BRASTAVEL_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${BRASTAVEL_MAN_GZ}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/data/brastavel.6 > ${BRASTAVEL_MAN_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/brastavel.6
  COMMENT "Compressing the manual page")
add_custom_command(
  OUTPUT ${BRASTAVEL_CHANGELOG_GZ}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/data/changelog > ${BRASTAVEL_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog
  COMMENT "Compressing the changelog")
add_custom_target(pagina_manual ALL DEPENDS ${BRASTAVEL_MAN_GZ} ${BRASTAVEL_CHANGELOG_GZ})
add_dependencies(brastavel pagina_manual)

install(TARGETS brastavel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pictures and the font; the tree's README stays in the build.
install(DIRECTORY ${CMAKE_BINARY_DIR}/vorel DESTINATION ${BRASTAVEL_DADOS}
        PATTERN README.txt EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES data/brastavel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${BRASTAVEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BRASTAVEL_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# share/doc/brastavel, as Debian lays it out: the README the manual page points
# to, the licence as a machine-readable copyright file and the changelog (a
# native package's: changelog.gz).
install(FILES README.md data/copyright ${BRASTAVEL_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Removes what the last install put in place (its manifest), then the game's
# own data folder when that is left empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND}
          -DMANIFESTO=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/desinstala.cmake
  VERBATIM)

# The Debian package. dpkg-shlibdeps works out the library packages from the
# program's links (liballegro4.4, libx11-6, libpng16-16, libc6, libstdc++6 ...).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brastavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mine-finding puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "Uncover the square cells of the grid without touching a mine: an uncovered\n\
cell tells how many of its eight neighbours hold one, and an empty region\n\
uncovers itself whole. Five board sizes, five difficulties and a table of the\n\
fifteen best times.")
set(CPACK_PACKAGE_CONTACT "Brastavel maintainers <maintainers@users.noreply.c-seed-d0ee9a4f.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# After the install into the package's tree, before it is packed: Debian puts
# games in /usr/games whatever the build was configured for (the data is found
# relative to the program, the same ../share/brastavel from there), and strips
# the program as dh_strip does, the .comment and .note sections too.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/pacote_debian.cmake)
set(CPACK_BRASTAVEL_STRIP ${CMAKE_STRIP})
include(CPack)
