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
set(MARWICK_STB_IMAGE_DIR ${PROJECT_SOURCE_DIR}/third_party/stb)  # our patched stb_image

# Everything is linked statically: the .scr needs only what every Windows has.
add_compile_options(-ffunction-sections -fdata-sections)
# GCC 12 warns falsely inside libstdc++'s std::string at -O2 and above (GCC bug 105329).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections $<$<CONFIG:Release>:-s>)

# D3DX-shaped helpers: maths, the vs.1.1 assembler, image decoding into textures (JPEG by
# stb_image, as on Linux). Writing JPEG is the media generator's and the tests' business.
file(GLOB marwick_d3dx_sources CONFIGURE_DEPENDS ${marwick_src}/platform/gfx/d3dx/*.cpp)
add_library(marwick_d3dx STATIC ${marwick_d3dx_sources})
target_include_directories(marwick_d3dx PUBLIC ${marwick_src})
target_include_directories(marwick_d3dx SYSTEM PRIVATE ${MARWICK_STB_IMAGE_DIR} ${MARWICK_STB_DIR})
marwick_warnings(marwick_d3dx)

# What Windows lacks, ours (platform/win32): the clock override, dialogs over the Parts'
# templates, the registry store's path, sound, pictures read back. Plus the portable parts
# of platform/ the Windows side shares with Linux.
file(GLOB_RECURSE marwick_win32_sources CONFIGURE_DEPENDS ${marwick_src}/platform/win32/*.cpp)
add_library(marwick_platform STATIC ${marwick_win32_sources}
            ${marwick_src}/platform/os/text_encoding.cpp
            ${marwick_src}/platform/os/local_time_text.cpp
            ${marwick_src}/platform/os/clock_override.cpp
            ${marwick_src}/platform/gfx/render_scale_setting.cpp
            ${marwick_src}/platform/audio/pcm_source.cpp
            ${marwick_src}/platform/audio/sound_table.cpp
            ${marwick_src}/platform/audio/sound_table_channels.cpp
            ${marwick_src}/platform/audio/sound_table_samples.cpp
            ${marwick_src}/platform/audio/sound_table_streams.cpp
            ${marwick_src}/platform/audio/wav_pcm_source.cpp
            ${marwick_src}/platform/audio/wav_reader.cpp)
target_include_directories(marwick_platform PUBLIC ${marwick_src})
target_include_directories(marwick_platform SYSTEM PRIVATE ${MARWICK_STB_IMAGE_DIR} ${MARWICK_STB_DIR})
target_link_libraries(marwick_platform PUBLIC marwick_d3dx
                      d3d8 comctl32 shell32 advapi32 gdi32 user32 winmm dxguid)
marwick_warnings(marwick_platform)
# stb_vorbis's float-to-sample trick overflows int on garbage input before it clamps: wrap.
set_source_files_properties(${marwick_src}/platform/win32/audio/ogg_pcm_source_stb.cpp
                            PROPERTIES COMPILE_OPTIONS -fwrapv)

# The system's own code: the same subsystem folders as on Linux (cmake/Subsystems.cmake).
marwick_subsystem_sources(marwick_core_sources)
add_library(marwick_core STATIC ${marwick_core_sources})
target_include_directories(marwick_core PUBLIC ${marwick_src})
target_link_libraries(marwick_core PUBLIC marwick_platform)
marwick_warnings(marwick_core)

# The executable's resources (resources/windows/marwick3d.rc), compiled by windres. The icon
# file (16 to 256 pixels) is the media generator's, from the same artwork as the PNG icon.
enable_language(RC)
set(marwick_rc_dir ${PROJECT_SOURCE_DIR}/resources/windows)
set(marwick_icon ${MARWICK_MEDIA_DIR}/icon_224.ico)
# The dialogs, from the layout table the dialog code uses, by the native build's dialog_rc.
set(MARWICK_HOST_BIN "${MARWICK_MEDIA_DIR}/../bin" CACHE PATH "bin/ folder of the native build")
set(marwick_dialogs_rc ${CMAKE_BINARY_DIR}/resources/dialogs.rc)
add_custom_command(OUTPUT ${marwick_dialogs_rc}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND ${MARWICK_HOST_BIN}/dialog_rc ${marwick_dialogs_rc}
  DEPENDS ${MARWICK_HOST_BIN}/dialog_rc ${marwick_src}/settings/config_dialog_template.cpp
  VERBATIM)
add_custom_target(marwick_rc_inputs DEPENDS ${marwick_dialogs_rc})
file(GLOB marwick_media_files ${MARWICK_MEDIA_DIR}/*.*)
add_library(marwick_win32_resources OBJECT ${marwick_rc_dir}/marwick3d.rc)
add_dependencies(marwick_win32_resources marwick_rc_inputs)
target_include_directories(marwick_win32_resources PRIVATE
  ${marwick_rc_dir} ${PROJECT_SOURCE_DIR}/resources ${MARWICK_MEDIA_DIR} ${CMAKE_BINARY_DIR}/resources)
target_compile_definitions(marwick_win32_resources PRIVATE
  MARWICK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} MARWICK_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  MARWICK_VERSION_PATCH=${PROJECT_VERSION_PATCH} MARWICK_VERSION_TEXT="\\"${PROJECT_VERSION}\\"")
set_source_files_properties(${marwick_rc_dir}/marwick3d.rc PROPERTIES OBJECT_DEPENDS
  "${marwick_media_files};${marwick_icon};${marwick_dialogs_rc};${marwick_rc_dir}/marwick3d.manifest;${PROJECT_SOURCE_DIR}/resources/captions.txt;${PROJECT_SOURCE_DIR}/resources/def_settings.txt")

# The screensaver: a GUI executable named .scr, as Windows' screensaver settings look for.
add_executable(marwick3d WIN32 ${marwick_src}/win_main.cpp ${marwick_src}/process_entry.cpp
               $<TARGET_OBJECTS:marwick_win32_resources>)
set_target_properties(marwick3d PROPERTIES SUFFIX ".scr")
target_link_libraries(marwick3d PRIVATE marwick_core)
target_compile_definitions(marwick3d PRIVATE MARWICK_VERSION="${PROJECT_VERSION}")
marwick_warnings(marwick3d)

# The Windows tests' stand-in for the Display control panel (tests/windows/scr_under_wine.test.sh).
add_executable(preview_host ${PROJECT_SOURCE_DIR}/tests/windows/preview_host.cpp)
marwick_warnings(preview_host)
# ...and a launcher that hands a program a raw command line (an unquoted path with blanks).
add_executable(raw_launch ${PROJECT_SOURCE_DIR}/tests/windows/raw_launch.cpp)
marwick_warnings(raw_launch)

include(${PROJECT_SOURCE_DIR}/cmake/WindowsInstaller.cmake)
