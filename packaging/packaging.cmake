# What the Debian package holds beyond the programs, and the package itself: `cpack -G DEB` in the
# build folder (scripts/package.sh) writes starlume_VERSION_ARCH.deb, everything under /usr.

# Man pages go gzipped, as Debian keeps them.
set(MAN_PAGES packaging/man/starlume.6 packaging/man/starlume-hack.6 packaging/man/starlume-render.1)
set(COMPRESSED_MAN_PAGES)
foreach(page ${MAN_PAGES})
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\." "" section ${name})
  set(compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    # -n keeps the name and time out, so the same page gives the same bytes.
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/${page} > ${compressed}
    DEPENDS ${page}
    COMMENT "Compressing the man page ${name}")
  list(APPEND COMPRESSED_MAN_PAGES ${compressed})
  install(FILES ${compressed} DESTINATION share/man/man${section})
endforeach()
add_custom_target(man-pages ALL DEPENDS ${COMPRESSED_MAN_PAGES})

file(GLOB HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/*.html)
install(FILES ${HELP_PAGES} DESTINATION share/doc/starlume/help)
install(FILES LICENSE DESTINATION share/doc/starlume RENAME copyright)
install(FILES packaging/starlume-settings.desktop DESTINATION share/applications)
# The icon theme's PNGs of the program's icon, for the desktop entry's Icon=: drawn by make_icon
# at each size in the build, as only this package needs them.
set(ICON_THEME_SIZES 16 22 24 32 48 64 128 256)
set(ICON_THEME_FILES)
foreach(size ${ICON_THEME_SIZES})
  list(APPEND ICON_THEME_FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/starlume.png)
endforeach()
add_custom_command(
  OUTPUT ${ICON_THEME_FILES}
  COMMAND make_icon --theme ${CMAKE_BINARY_DIR}/icons/hicolor ${ICON_THEME_SIZES}
  DEPENDS make_icon
  COMMENT "Drawing the program's icon for the icon theme")
add_custom_target(icon-theme ALL DEPENDS ${ICON_THEME_FILES})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons)
# Where the host's settings program finds the settings of each of its modules.
install(FILES packaging/starlume-hack.xml DESTINATION share/xscreensaver/config)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME starlume)
set(CPACK_PACKAGE_VENDOR "Starlume developers")
set(CPACK_PACKAGE_CONTACT "Starlume developers <starlume@developers.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fireworks screen saver")
# The long description, below the summary; CPack indents it and dots its empty lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Rockets climb from the bottom of the screen and burst into coloured sparks
that fall under gravity; fountains spray from the bottom edge; strobe
sparkles flicker; with sound on, bursts bang and fountains hiss.

starlume runs full-screen or opens its settings; starlume-hack shows the
fireworks as a display module of the XScreenSaver locker; starlume-render
renders the display to PNG and GIF images without a screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The libraries the programs link, found by dpkg-shlibdeps; the dialogs' font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Wine's bitmap MS Sans Serif gives the dialogs the period's own pixels; without it they fall back
# to Liberation Sans, so it is recommended (installed by default), not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_STRIP_FILES ON)
include(CPack)
