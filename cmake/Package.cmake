# Installation and the Debian package. `cmake --install build --prefix X` and
# `cmake --build build --target package` (CPack) lay out the same tree:
# the programs, their manual pages, the desktop entry with its icons and MIME
# types, the AppStream metadata, the udev rule for the USB controllers and the
# documentation. Translations and the language help are compiled into the
# workbench, so nothing else is needed beside it.
include(GNUInstallDirs)

set(KTR_PACKAGE ktr-workbench)
set(KTR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KTR_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${KTR_PACKAGE})
set(KTR_PACKAGE_MAINTAINER "KTR workbench developers <ktr-workbench@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(KTR_GZIP gzip REQUIRED)
# gzip -9n: the strongest compression and no time stamp, so the same input
# always gives the same package.
function(ktr_gzip_file source output)
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh ${KTR_GZIP} ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(KTR_PROGRAMS ktr-konfigurator ktr zmlc ktr-sim zml-lsp)
set(KTR_PACKAGE_GENERATED)
foreach(program ${KTR_PROGRAMS})
  if(NOT TARGET ${program})
    continue()
  endif()
  # Debian's usual hardening of the link: relocations read-only, symbols
  # bound at start.
  target_link_options(${program} PRIVATE -Wl,-z,relro,-z,now)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(page ${CMAKE_BINARY_DIR}/packaging/man/${program}.1.gz)
  ktr_gzip_file(${KTR_PACKAGING_DIR}/man/${program}.1 ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND KTR_PACKAGE_GENERATED ${page})
endforeach()

if(TARGET ktr-konfigurator)
  install(FILES ${KTR_PACKAGING_DIR}/desktop/ktr-konfigurator.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KTR_PACKAGING_DIR}/icons/ktr-konfigurator.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 128 256)
    install(FILES ${KTR_PACKAGING_DIR}/icons/${size}x${size}/ktr-konfigurator.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${KTR_PACKAGING_DIR}/metainfo/org.ktrmotion.konfigurator.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${KTR_PACKAGING_DIR}/mime/ktr-workbench.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# udev reads its rules from lib/udev/rules.d under the prefix (/usr for the package).
install(FILES ${KTR_PACKAGING_DIR}/udev/70-ktr.rules DESTINATION lib/udev/rules.d)

set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
ktr_gzip_file(${KTR_PACKAGING_DIR}/debian/changelog ${changelog})
list(APPEND KTR_PACKAGE_GENERATED ${changelog})
install(FILES ${KTR_PACKAGING_DIR}/debian/copyright ${changelog} ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${KTR_PACKAGE_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/main_window.png DESTINATION ${KTR_PACKAGE_DOC_DIR}/docs)
# The grammar and the editor extension for zml-lsp, for users to copy.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/editors/zml DESTINATION ${KTR_PACKAGE_DOC_DIR}/editors)
add_custom_target(package_files ALL DEPENDS ${KTR_PACKAGE_GENERATED})

# The manual pages describe exactly the options the programs take.
if(TARGET ktr-konfigurator AND TARGET ktr AND TARGET zmlc AND TARGET ktr-sim AND TARGET zml-lsp)
  add_test(NAME packaging.man_pages
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/man_pages_test.sh
            ${CMAKE_BINARY_DIR}/bin ${KTR_PACKAGING_DIR}/man ${CMAKE_SOURCE_DIR})
  set_tests_properties(packaging.man_pages PROPERTIES LABELS packaging TIMEOUT 60)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KTR_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KTR workbench developers")
set(CPACK_PACKAGE_CONTACT ${KTR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for KTR stepper-motor servo-controllers")
set(CPACK_PACKAGE_DESCRIPTION
    "Configures, drives, programs and debugs the KTR310, KTR320 and PRX-KTR
stepper-motor servo-controllers over a serial port (RS232/RS485) or USB HID.
.
The package holds the workbench ktr-konfigurator (live drive state, manual
control, configuration and user registers, and an editor, compiler, uploader
and debugger for the controllers' motion language ZML), the command-line
link tool ktr, the ZML compiler zmlc, the ZML language server zml-lsp for other
editors and the virtual controller ktr-sim.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so dpkg-shlibdeps cannot see
# them; Qt's Polish texts (dialog buttons, file dialogs) are a separate package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KTR_PACKAGING_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
