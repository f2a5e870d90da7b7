# Installation as a Linux desktop program, and the Debian package built from it by CPack.
# Man pages and the changelog are installed gzip-compressed (-n: no name or time stamp, so
# that the package is reproducible), as Debian's policy asks.
include(GNUInstallDirs)

find_program(ZENDREL_GZIP gzip REQUIRED)
set(zendrel_compressed_dir ${PROJECT_BINARY_DIR}/compressed)
function(zendrel_compressed source name)
  add_custom_command(OUTPUT ${zendrel_compressed_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zendrel_compressed_dir}
    COMMAND ${ZENDREL_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${zendrel_compressed_dir}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY zendrel_compressed_files ${zendrel_compressed_dir}/${name}.gz)
endfunction()

if(TARGET zendrel)
  zendrel_compressed(packaging/zendrel.1 zendrel.1)
  install(TARGETS zendrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${zendrel_compressed_dir}/zendrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES packaging/zendrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # Software centres list the program from its AppStream metadata.
  install(FILES packaging/invalid.zendrel.zendrel.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ui/icons/zendrel-32bit.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
          RENAME zendrel.png)
  install(FILES ui/icons/zendrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET zendrel-calc)
  install(TARGETS zendrel-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  zendrel_compressed(cli/zendrel-calc.1 zendrel-calc.1)
  install(FILES ${zendrel_compressed_dir}/zendrel-calc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET zendrel OR TARGET zendrel-calc)
  zendrel_compressed(packaging/changelog changelog)
  install(FILES packaging/copyright ${zendrel_compressed_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zendrel)
  get_property(compressed GLOBAL PROPERTY zendrel_compressed_files)
  add_custom_target(zendrel_compressed_files ALL DEPENDS ${compressed})
endif()

set(CPACK_PACKAGE_NAME zendrel)
set(CPACK_PACKAGE_VENDOR "Zendrel developers")
set(CPACK_PACKAGE_CONTACT "Zendrel developers <dev@zendrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Exact desktop calculator for two numbers")
# One line of the control file's description each; lintian wants them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[Zendrel reads two numbers, applies + - * or / and shows the result,
with every step fixed bit for bit: operand reading, extended-precision
arithmetic and the thirteen-digit result text. Includes zendrel-calc, the
same calculator for scripts.]])
set(CPACK_PACKAGE_INSTALL_DIRECTORY zendrel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The shared libraries come from dpkg-shlibdeps. Beyond them: the xcb platform plugin draws
# the window, the font draws its Chinese texts, and the toolkit's own Chinese translations
# give the edit boxes' menu and the error box's button their Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")
# On a Wayland desktop without XWayland the window needs the toolkit's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
