# The system's own code: every subsystem folder of src/ but platform/ and the process entries.
# The Linux build (src/CMakeLists.txt) and the Windows build (cmake/Windows.cmake) both make
# their marwick_core of it.
set(MARWICK_SUBSYSTEMS shell frame_host diagnostics media gpu_tables settings audio world environment scene)

# marwick_subsystem_sources(OUT): every .cpp of the subsystem folders.
function(marwick_subsystem_sources out)
  set(sources)
  foreach(sub ${MARWICK_SUBSYSTEMS})
    file(GLOB_RECURSE sub_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${sub}/*.cpp)
    list(APPEND sources ${sub_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
