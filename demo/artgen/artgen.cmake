# The demo's art tool: draws every picture and synthesises every sound from code at build time,
# so the repository holds no binary assets. Included by the demo's project and by the tests.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ARVO_DEMO_ART_DEPS REQUIRED IMPORTED_TARGET sdl SDL_ttf libpng)

add_executable(arvo_demo_art
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mockups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Raster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Text.cpp)
target_compile_features(arvo_demo_art PRIVATE cxx_std_20)
target_compile_options(arvo_demo_art PRIVATE -Wall -Wextra)
target_link_libraries(arvo_demo_art PRIVATE PkgConfig::ARVO_DEMO_ART_DEPS)

# The list of files the tool writes, with the sizes the game's configuration files rely on.
set(ARVO_DEMO_ART_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/assets.txt)

# arvo_demo_art_outputs(<variable> <folder>): the paths of every file the tool writes into folder.
function(arvo_demo_art_outputs variable folder)
  file(STRINGS ${ARVO_DEMO_ART_MANIFEST} lines REGEX "^[^#]")
  set(files)
  foreach(line ${lines})
    string(REGEX MATCH "^[^ ]+" name "${line}")
    list(APPEND files ${folder}/${name})
  endforeach()
  set(${variable} ${files} PARENT_SCOPE)
endfunction()
