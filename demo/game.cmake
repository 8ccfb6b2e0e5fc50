# The game's sources, configuration files and data folder, shared by the demo's own project
# (built against the installed Arvo package) and by the main tree's tests (built against the
# library target of the same tree).
include_guard(GLOBAL)
set(GEM_CASCADE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GEM_CASCADE_SOURCES
  ${GEM_CASCADE_DIR}/src/Autoplay.cpp
  ${GEM_CASCADE_DIR}/src/Board.cpp
  ${GEM_CASCADE_DIR}/src/GemCascadeGame.cpp
  ${GEM_CASCADE_DIR}/src/GemCascadeScript.cpp
  ${GEM_CASCADE_DIR}/src/Screenshot.cpp
  ${GEM_CASCADE_DIR}/src/main.cpp)
file(GLOB GEM_CASCADE_CFG_FILES CONFIGURE_DEPENDS ${GEM_CASCADE_DIR}/cfg/*.cfg)

include(${GEM_CASCADE_DIR}/artgen/artgen.cmake)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GEM_CASCADE_PNG REQUIRED IMPORTED_TARGET libpng)

# gem_cascade_add(<target> <Arvo library target> <data folder>): the game program, and its data
# folder (the drawn pictures, the synthesised sounds and a copy of cfg/) made before it. The
# library writes scrambled twins (.cfge, .pnge) beside the files it reads and prefers them, so
# each refresh starts from an empty folder: a stale twin would hide the new file.
function(gem_cascade_add target arvo data)
  arvo_demo_art_outputs(assets ${data})
  set(cfg_copies)
  foreach(file ${GEM_CASCADE_CFG_FILES})
    get_filename_component(name ${file} NAME)
    list(APPEND cfg_copies ${data}/cfg/${name})
  endforeach()
  add_custom_command(
    OUTPUT ${assets}
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${data}/images
    COMMAND arvo_demo_art ${data}
    DEPENDS arvo_demo_art ${ARVO_DEMO_ART_MANIFEST}
    COMMENT "Drawing the demo's pictures and synthesising its sounds into ${data}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${cfg_copies}
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${data}/cfg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/cfg
    COMMAND ${CMAKE_COMMAND} -E copy ${GEM_CASCADE_CFG_FILES} ${data}/cfg
    DEPENDS ${GEM_CASCADE_CFG_FILES}
    COMMENT "Copying the game's configuration files into ${data}/cfg"
    VERBATIM)
  add_custom_target(${target}_data ALL DEPENDS ${assets} ${cfg_copies})
  add_executable(${target} ${GEM_CASCADE_SOURCES})
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PRIVATE ${GEM_CASCADE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${arvo} PkgConfig::GEM_CASCADE_PNG)
  target_compile_definitions(${target} PRIVATE GEM_CASCADE_DATA_DIR="${data}")
  add_dependencies(${target} ${target}_data)
endfunction()
