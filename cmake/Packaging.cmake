# The Debian package (scripts/package.sh runs CPack's DEB generator in build/): the hack
# where XScreenSaver looks for it, its settings page, the MATE/xfce4-screensaver entry, the
# icon, the manual pages, the rar2 tool and the files Debian asks of every package.
include(GNUInstallDirs)

set(MARWICK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/marwick3d)
set(MARWICK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# Manual pages and the changelog are installed compressed, without a time stamp in the gzip
# header, so the same sources give the same package.
find_program(MARWICK_GZIP gzip REQUIRED)
configure_file(${MARWICK_PACKAGING_DIR}/changelog.in ${packaging_out}/changelog @ONLY)
configure_file(${MARWICK_PACKAGING_DIR}/marwick3d.6 ${packaging_out}/marwick3d.6 @ONLY)
configure_file(${MARWICK_PACKAGING_DIR}/rar2.1 ${packaging_out}/rar2.1 @ONLY)
set(packaging_gz)
foreach(name changelog marwick3d.6 rar2.1)
  add_custom_command(OUTPUT ${packaging_out}/${name}.gz
    COMMAND ${MARWICK_GZIP} -9nc ${packaging_out}/${name} > ${packaging_out}/${name}.gz
    DEPENDS ${packaging_out}/${name} VERBATIM)
  list(APPEND packaging_gz ${packaging_out}/${name}.gz)
endforeach()
add_custom_target(marwick_packaging_files ALL DEPENDS ${packaging_gz})

install(TARGETS rar2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What the compiler leaves in .comment (its name and version) is of no use in an installed
# program; Debian's own packaging strips it, so do we.
foreach(installed "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:rar2>"
                  "libexec/xscreensaver/$<TARGET_FILE_NAME:marwick3d>")
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed}\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
install(FILES ${packaging_out}/marwick3d.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/rar2.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MARWICK_PACKAGING_DIR}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${MARWICK_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marwick3d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Marwick 3D developers")
set(CPACK_PACKAGE_CONTACT "The Marwick 3D developers <marwick3d@lunavale.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # marwick3d_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lunavale.example/screensavers/")
# Libraries it links come from dpkg-shlibdeps. Mesa's EGL and its software renderer are
# loaded through libglvnd at run time, and the sound library by the program itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libopenal1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | xfce4-screensaver | xsecurelock")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D garden clock screensaver")
# CPack puts the summary first and indents these lines itself (an empty line becomes " .").
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A large clock stands in a garden: its numerals lie around a tilted
flower-bed dial, its hands turn with the local time and the date is planted
in flowers. The sky passes through night, dawn, day and dusk, a sun with a
lens flare or the moon crosses it, butterflies fly their routes and the
camera glides between views of the garden, with music and garden sounds.

The hack runs under XScreenSaver, xsecurelock, MATE and xfce4-screensaver;
marwick3d --install-xscreensaver adds it to a user's XScreenSaver list.
The package also holds rar2, a tool for the RAR 2.x archives it uses.")
include(CPack)
