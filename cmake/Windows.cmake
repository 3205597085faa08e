# The Windows screensaver: cross-built for 32-bit Windows (toolchain-mingw-i686.cmake) by
# scripts/build-windows.sh. There the system's code runs on Win32 and Direct3D 8 themselves;
# what Windows lacks (the D3DX-shaped helpers, decoders) is ours, built from src/platform.
# The media come from a native build of tools/mediagen (MARWICK_MEDIA_DIR).
set(MARWICK_MEDIA_DIR "" CACHE PATH "media/ folder of a native build (its marwick_media target)")
if(NOT MARWICK_MEDIA_DIR OR NOT EXISTS ${MARWICK_MEDIA_DIR}/media453.rar)
  message(FATAL_ERROR "MARWICK_MEDIA_DIR must name the media/ folder of a native build "
                      "(scripts/build-windows.sh builds it first)")
endif()

set(marwick_src ${PROJECT_SOURCE_DIR}/src)
find_path(MARWICK_STB_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Everything is linked statically: the .scr needs only what every Windows has.
add_compile_options(-ffunction-sections -fdata-sections)
# GCC 12 warns falsely inside libstdc++'s std::string at -O2 and above (GCC bug 105329).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections)

# D3DX-shaped helpers: maths, the vs.1.1 assembler, image decoding into textures. JPEG is
# stb_image's decoder here (libjpeg-turbo on Linux).
file(GLOB marwick_d3dx_sources CONFIGURE_DEPENDS ${marwick_src}/platform/gfx/d3dx/*.cpp)
list(FILTER marwick_d3dx_sources EXCLUDE REGEX "/jpeg_(de|en)coder\\.cpp$")
add_library(marwick_d3dx STATIC ${marwick_d3dx_sources}
            ${marwick_src}/platform/win32/gfx/jpeg_decoder_stb.cpp
            ${marwick_src}/platform/win32/gfx/jpeg_decoder_win32.cpp)
target_include_directories(marwick_d3dx PUBLIC ${marwick_src})
target_include_directories(marwick_d3dx SYSTEM PRIVATE ${MARWICK_STB_DIR})
marwick_warnings(marwick_d3dx)

# The system's libraries that need no window, dialog or device of their own.
function(marwick_win32_library name)
  set(sources "")
  foreach(pattern ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${marwick_src}/${pattern})
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${marwick_src})
  marwick_warnings(${name})
endfunction()

marwick_win32_library(marwick_media media/*.cpp)
marwick_win32_library(marwick_world world/*.cpp)
marwick_win32_library(marwick_settings_records settings/defaults_table.cpp
                      settings/ui_text_table.cpp settings/fixed_mode_list.cpp
                      settings/registry_store.cpp)
target_link_libraries(marwick_world PUBLIC marwick_media marwick_d3dx)
target_link_libraries(marwick_media PUBLIC marwick_d3dx)

# The executable's resources (resources/windows/marwick3d.rc), compiled by windres. The icon
# is the generator's PNG wrapped in an icon file.
enable_language(RC)
set(marwick_rc_dir ${PROJECT_SOURCE_DIR}/resources/windows)
set(marwick_icon ${CMAKE_BINARY_DIR}/resources/icon_224.ico)
add_custom_command(OUTPUT ${marwick_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND bash ${marwick_rc_dir}/png_to_ico.sh ${MARWICK_MEDIA_DIR}/icon_224.png ${marwick_icon}
  DEPENDS ${MARWICK_MEDIA_DIR}/icon_224.png ${marwick_rc_dir}/png_to_ico.sh
  VERBATIM)
add_custom_target(marwick_icon DEPENDS ${marwick_icon})
file(GLOB marwick_media_files ${MARWICK_MEDIA_DIR}/*.*)
add_library(marwick_win32_resources OBJECT ${marwick_rc_dir}/marwick3d.rc)
add_dependencies(marwick_win32_resources marwick_icon)
target_include_directories(marwick_win32_resources PRIVATE
  ${marwick_rc_dir} ${PROJECT_SOURCE_DIR}/resources ${MARWICK_MEDIA_DIR} ${CMAKE_BINARY_DIR}/resources)
target_compile_definitions(marwick_win32_resources PRIVATE
  MARWICK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} MARWICK_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  MARWICK_VERSION_PATCH=${PROJECT_VERSION_PATCH} MARWICK_VERSION_TEXT="\\"${PROJECT_VERSION}\\"")
set_source_files_properties(${marwick_rc_dir}/marwick3d.rc PROPERTIES OBJECT_DEPENDS
  "${marwick_media_files};${marwick_icon};${marwick_rc_dir}/marwick3d.manifest;${PROJECT_SOURCE_DIR}/resources/captions.txt;${PROJECT_SOURCE_DIR}/resources/def_settings.txt")
