# What Debian builds its packages with, from dpkg-buildflags with every hardening feature on:
# the stack protector, fortified string and memory functions, format checks, and relocations
# made read-only and resolved at start (bind-now). Every target gets them, so the tests run
# the code the package ships. Only where the optimiser runs (fortified functions need it; the
# Debug and sanitizer builds have checks of their own), and never in fuzz builds.
option(MARWICK_HARDENING "Compile and link with Debian's hardening flags (dpkg-buildflags)" ON)
if(NOT MARWICK_HARDENING OR MARWICK_SANITIZE OR MARWICK_FUZZ)
  return()
endif()
find_program(MARWICK_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT MARWICK_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  return()
endif()

# One kind of flags, without what the build type decides (optimisation, debug information)
# and without the path of the folder dpkg-buildflags happened to run in.
function(marwick_dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${MARWICK_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

marwick_dpkg_buildflags(CPPFLAGS cppflags)
marwick_dpkg_buildflags(CFLAGS cflags)
marwick_dpkg_buildflags(CXXFLAGS cxxflags)
marwick_dpkg_buildflags(LDFLAGS ldflags)
set(optimised "$<NOT:$<CONFIG:Debug>>")
# marwick_optimised_compile_options(LANGUAGES FLAG...): the flags for those languages'
# optimised builds.
function(marwick_optimised_compile_options languages)
  foreach(flag ${ARGN})
    add_compile_options("$<$<AND:${optimised},$<COMPILE_LANGUAGE:${languages}>>:${flag}>")
  endforeach()
endfunction()
marwick_optimised_compile_options("C,CXX" ${cppflags})
marwick_optimised_compile_options(C ${cflags})
marwick_optimised_compile_options(CXX ${cxxflags})
foreach(flag ${ldflags})
  add_link_options("$<${optimised}:${flag}>")
endforeach()
message(STATUS "Debian's hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
set(MARWICK_HARDENED ON)  # tests/ checks the programs for them
