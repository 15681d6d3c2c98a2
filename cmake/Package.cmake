# What the desktop needs besides the program (its entry, icons, AppStream metadata, the manual
# page, copyright and changelog), and the Debian package CPack makes of the whole install:
# `cmake --build <build> --target package` writes tolvane_<version>_<arch>.deb.

set(TOLVANE_APP_ID com.varnoli.tolvane)
set(share ${PROJECT_SOURCE_DIR}/share)

# The metadata and the changelog name the version by hand: they must name this one.
file(STRINGS ${share}/doc/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tolvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "share/doc/changelog does not begin with version ${PROJECT_VERSION}")
endif()
file(READ ${share}/metainfo/${TOLVANE_APP_ID}.metainfo.xml metainfo)
string(FIND "${metainfo}" "<release version=\"${PROJECT_VERSION}\"" release_at)
if(release_at EQUAL -1)
  message(FATAL_ERROR "share/metainfo names no release ${PROJECT_VERSION}")
endif()

# Debian keeps the manual page and the changelog compressed, without a time stamp in the gzip
# header so that the same sources make the same package.
set(manual ${CMAKE_BINARY_DIR}/share/man/man1/tolvane.1)
configure_file(${share}/man/tolvane.1.in ${manual} @ONLY)
set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
add_custom_command(OUTPUT ${package_docs}/tolvane.1.gz ${package_docs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_docs}
  COMMAND sh -c "gzip -9nc \"$1\" > \"$3/tolvane.1.gz\" && gzip -9nc \"$2\" > \"$3/changelog.gz\""
          sh ${manual} ${share}/doc/changelog ${package_docs}
  DEPENDS ${manual} ${share}/doc/changelog VERBATIM)
add_custom_target(PackageDocs ALL DEPENDS ${package_docs}/tolvane.1.gz ${package_docs}/changelog.gz)

install(FILES ${share}/applications/${TOLVANE_APP_ID}.desktop DESTINATION share/applications)
# The PNGs are renderings of the scalable icon (ImageMagick: the same drawing at 1024 px,
# Lanczos-scaled to each size); the sources keep them so that no build needs an SVG renderer.
install(DIRECTORY ${share}/icons/hicolor DESTINATION share/icons)
install(FILES ${share}/metainfo/${TOLVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${package_docs}/tolvane.1.gz DESTINATION share/man/man1)
install(FILES ${share}/doc/copyright ${package_docs}/changelog.gz DESTINATION share/doc/tolvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Varnoli)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tolvane Maintainers <maintainers@tolvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The modules in /usr/lib/tolvane are opened by path, never through the loader's cache, so the
# package needs no maintainer script; CPack would write a postinst and postrm that run ldconfig
# for any library below /usr/lib. Naming the two scripts as control files of our own turns that
# off, and as neither file exists CPack adds none ("missing file" in its log says so).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${CMAKE_BINARY_DIR}/package-scripts/postinst;${CMAKE_BINARY_DIR}/package-scripts/postrm")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop tools in floating panels a shortcut away")
# The long description only: CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tolvane keeps a calculator, a clipboard history, snippets with text
expansion, a timer, a calendar, the weather, a world clock, a currency
converter, the desktop's files, a drag dock, a launcher, input sounds and a
shelf for status icons one shortcut away, in panels that float above the
other windows of an X11 desktop. A panel the user opens takes the keyboard
and gives it back to the window that had it when it closes; one that shows
by itself (the dock during a drag) never takes it.")
# The libraries the program and its modules link are found by dpkg-shlibdeps; these are what it
# loads at run time that no library names: Qt's SVG plugins (the icons), the image plugins
# (thumbnails of TIFF, WebP and HEIC pictures) and the zone database (the offline city list).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-image-formats-plugins, tzdata")
# Without these it still runs: the drawn symbols stand in for the icon theme's, emoji show as
# boxes, sounds stay silent, "Screenshots" has no program to start, links do not open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "adwaita-icon-theme, fonts-noto-color-emoji, pulseaudio | pipewire-pulse, gnome-screenshot | kde-spectacle | xfce4-screenshooter, xdg-utils")
include(CPack)
