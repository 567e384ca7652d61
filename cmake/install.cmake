# Install layout (GNUInstallDirs): the game in bin/, its window module in
# <libdir>/pawchain/ (found relative to the executable, so any prefix works),
# and for the desktop a menu entry, the paw icon, AppStream metainfo and the
# man page under share/.
set(PAWCHAIN_APP_ID io.github.pawchain.pawchain)
set(PAWCHAIN_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pawchain)
file(RELATIVE_PATH _module_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/pawchain)
target_compile_definitions(pawchain PRIVATE PAWCHAIN_MODULE_DIR="${_module_from_bin}")

install(TARGETS pawchain RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${CMAKE_SOURCE_DIR}/packaging/pawchain.6 ${CMAKE_BINARY_DIR}/packaging/pawchain.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pawchain.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(PAWCHAIN_WINDOW)
  install(TARGETS pawchain-window LIBRARY DESTINATION ${PAWCHAIN_MODULE_INSTALL_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${PAWCHAIN_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${PAWCHAIN_APP_ID}.metainfo.xml
                 ${CMAKE_BINARY_DIR}/packaging/${PAWCHAIN_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${PAWCHAIN_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The icon: the paw as a scalable SVG, and PNGs at the usual sizes for
  # menus that want pixels, rendered with rsvg-convert (Debian: librsvg2-bin).
  set(_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${CMAKE_SOURCE_DIR}/art/paw.svg DESTINATION ${_icons}/scalable/apps RENAME ${PAWCHAIN_APP_ID}.svg)
  find_program(RSVG_CONVERT rsvg-convert)
  if(RSVG_CONVERT)
    set(_pngs)
    foreach(size 16 24 32 48 64 128 256 512)
      set(_png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${PAWCHAIN_APP_ID}.png)
      add_custom_command(
        OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${CMAKE_SOURCE_DIR}/art/paw.svg
        DEPENDS ${CMAKE_SOURCE_DIR}/art/paw.svg
        COMMENT "Rendering the ${size}x${size} icon")
      list(APPEND _pngs ${_png})
      install(FILES ${_png} DESTINATION ${_icons}/${size}x${size}/apps)
    endforeach()
    add_custom_target(pawchain-icons ALL DEPENDS ${_pngs})
  else()
    message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the scalable icon will be installed")
  endif()
endif()
