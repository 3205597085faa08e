# The Windows installer, bin/Marwick3D-Setup.exe: the .scr, its icon, the licence and the
# third-party notices packed by NSIS's makensis (Debian's nsis, scripts/packages-windows.txt)
# from packaging/windows/marwick3d-setup.nsi.
find_program(MARWICK_MAKENSIS makensis)
if(NOT MARWICK_MAKENSIS)
  message(WARNING "makensis (Debian's nsis) not found: no installer is made")
  return()
endif()
set(marwick_nsi ${PROJECT_SOURCE_DIR}/packaging/windows/marwick3d-setup.nsi)
set(marwick_setup ${CMAKE_BINARY_DIR}/bin/Marwick3D-Setup.exe)
set(marwick_nsis_defines -DSCR=$<TARGET_FILE:marwick3d> -DICON=${marwick_icon}
    -DVERSION=${PROJECT_VERSION} -DOUTFILE=${marwick_setup})
set(marwick_nsis_depends ${marwick_nsi} ${marwick_icon})
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND marwick_nsis_defines -DLICENCE=${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND marwick_nsis_depends ${PROJECT_SOURCE_DIR}/LICENSE)
endif()
# The notices of what the statically linked .scr carries (stb, mingw-w64, winpthreads, GCC's
# runtime, the fonts and the soundfont behind the media).
set(marwick_notices ${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt)
list(APPEND marwick_nsis_defines -DNOTICES=${marwick_notices})
list(APPEND marwick_nsis_depends ${marwick_notices})
# -WX: a warning of makensis is an error, as the compilers' are.
add_custom_command(OUTPUT ${marwick_setup}
  COMMAND ${MARWICK_MAKENSIS} -V2 -WX ${marwick_nsis_defines} ${marwick_nsi}
  DEPENDS marwick3d ${marwick_nsis_depends}
  COMMENT "NSIS: Marwick3D-Setup.exe"
  VERBATIM)
add_custom_target(marwick_installer ALL DEPENDS ${marwick_setup})
