# The demo's art tool and the game itself, built here against the tree's own library so that the
# tests can run the art tool into a temporary folder, check the board's rules, and play the game
# through its autoplay tour.
include(${PROJECT_SOURCE_DIR}/demo/artgen/artgen.cmake)
include(${PROJECT_SOURCE_DIR}/demo/game.cmake)
gem_cascade_add(gem_cascade_for_tests Arvo ${CMAKE_CURRENT_BINARY_DIR}/gem-cascade-data)

add_executable(arvo_demo_tests
  ${CMAKE_CURRENT_LIST_DIR}/DemoArtTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoplayTest.cpp
  ${PROJECT_SOURCE_DIR}/demo/src/Board.cpp)
target_include_directories(arvo_demo_tests PRIVATE ${PROJECT_SOURCE_DIR}/demo/src)
target_link_libraries(arvo_demo_tests PRIVATE arvo_test_support GTest::gtest_main)
add_dependencies(arvo_demo_tests arvo_demo_art gem_cascade_for_tests)
target_compile_definitions(arvo_demo_tests PRIVATE
  ARVO_DEMO_ART="$<TARGET_FILE:arvo_demo_art>"
  ARVO_DEMO_ART_MANIFEST="${ARVO_DEMO_ART_MANIFEST}"
  GEM_CASCADE_PROGRAM="$<TARGET_FILE:gem_cascade_for_tests>"
  GEM_CASCADE_DATA="${CMAKE_CURRENT_BINARY_DIR}/gem-cascade-data")
set_target_properties(arvo_demo_tests PROPERTIES CROSSCOMPILING_EMULATOR ${ARVO_TEST_LAUNCHER})
gtest_discover_tests(arvo_demo_tests
  TEST_PREFIX "demo."
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300)
