# Installing the program as any Debian program is installed, and packing it as
# a .deb with CPack:
#   bin/veltrabasic
#   bin/veltrabasic-run        BASIC programs in a terminal, on the same interpreter
#   share/veltrabasic/         sounds.dat, czech.vbt, *.eky (copied into each
#                              user's own directory at first start)
#   share/applications/        the desktop entry
#   share/metainfo/            the AppStream description
#   share/icons/hicolor/       the icon
#   share/man/man1/            the manual pages
#   share/doc/veltrabasic/     the copyright file and the changelog
include(GNUInstallDirs)

set(VELTRA_APP_ID org.veltrabasic.veltrabasic)
set(VELTRA_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/veltrabasic)
set(install_sources ${CMAKE_CURRENT_SOURCE_DIR}/resources/install)

# The program finds its installed data files relative to its own directory,
# so an installation under any prefix works.
file(RELATIVE_PATH data_dir_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/veltrabasic)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/src/foundation/file_locations.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VELTRA_DATA_DIR_FROM_BIN="${data_dir_from_bin}")

install(TARGETS veltrabasic veltrabasic-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${run_files} DESTINATION ${VELTRA_INSTALL_DATA_DIR})
if(TARGET sound_bank)
  install(FILES ${VELTRA_SOUND_BANK_FILE} DESTINATION ${VELTRA_INSTALL_DATA_DIR})
endif()

install(FILES ${install_sources}/${VELTRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${install_sources}/${VELTRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the scalable source as it is, and the fixed sizes that menus and
# docks look for first, rendered from it at build time.
set(icon_source ${CMAKE_CURRENT_SOURCE_DIR}/resources/veltrabasic-icon.svg)
set(VELTRA_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
if(EXISTS ${icon_source})
  install(FILES ${icon_source} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME veltrabasic.svg)
  if(RSVG_CONVERT)
    set(icon_pngs "")
    foreach(size ${VELTRA_ICON_SIZES})
      set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/veltrabasic.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_source}
        DEPENDS ${icon_source}
        COMMENT "Rendering the ${size}x${size} icon")
      list(APPEND icon_pngs ${png})
      install(FILES ${png}
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(icons ALL DEPENDS ${icon_pngs})
  endif()
endif()

# Debian keeps manual pages compressed.
set(man_pages "")
foreach(page veltrabasic veltrabasic-run)
  set(man_page ${CMAKE_BINARY_DIR}/${page}.1.gz)
  add_custom_command(OUTPUT ${man_page}
    COMMAND gzip -9 -n -c ${install_sources}/${page}.1 > ${man_page}
    DEPENDS ${install_sources}/${page}.1
    COMMENT "Compressing the manual page of ${page}")
  list(APPEND man_pages ${man_page})
endforeach()
add_custom_target(man_page ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file and the changelog, in /usr/share/doc as Debian expects of
# a native package: the changelog in Debian's format, compressed.
set(VELTRA_PACKAGE_MAINTAINER "veltrabasic developers <maintainers@veltrabasic.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
file(STRINGS ${install_sources}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^veltrabasic \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "resources/install/changelog has no entry for version ${PROJECT_VERSION} "
                      "at its top (found: ${changelog_head})")
endif()
set(changelog ${CMAKE_BINARY_DIR}/package-doc/changelog)
configure_file(${install_sources}/changelog ${changelog} @ONLY)
set(changelog_gz ${changelog}.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9 -n -c ${changelog} > ${changelog_gz}
  DEPENDS ${changelog}
  COMMENT "Compressing the changelog")
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
set(VELTRA_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/veltrabasic)
install(FILES ${install_sources}/copyright ${changelog_gz} DESTINATION ${VELTRA_INSTALL_DOC_DIR})

# The desktop's own checkers, run with the tests where they are installed.
if(VELTRA_TESTS)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(APPSTREAMCLI appstreamcli)
  if(DESKTOP_FILE_VALIDATE)
    add_test(NAME install.desktop_entry_is_valid
             COMMAND ${DESKTOP_FILE_VALIDATE} ${install_sources}/${VELTRA_APP_ID}.desktop)
  endif()
  if(APPSTREAMCLI)
    add_test(NAME install.metainfo_is_valid
             COMMAND ${APPSTREAMCLI} validate --no-net
                     ${install_sources}/${VELTRA_APP_ID}.metainfo.xml)
  endif()
endif()

# The Debian package. Its library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrabasic)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${VELTRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELTRA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking BASIC runtime emulating a braille device")
# The long description, in lines short enough for package tools.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop program for blind users that emulates a talking braille device:"
  "a 24 x 80 text screen, PRINT and INPUT, a built-in number-guessing game with"
  "Czech texts and a 64 KiB memory image kept between sessions. Everything"
  "printed and every key typed is spoken (espeak-ng or the desktop's speech"
  "service); a six-key braille chord keyboard, a screen review window,"
  "device-like sound cues, and menus in Czech, English and Slovak."
  "veltrabasic-run runs the device's BASIC programs in a terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
