# The demo's art tool, built here too so the tests can run it into a temporary folder and load
# everything it writes.
include(${PROJECT_SOURCE_DIR}/demo/artgen/artgen.cmake)
add_executable(arvo_demo_tests ${CMAKE_CURRENT_LIST_DIR}/DemoArtTest.cpp)
target_link_libraries(arvo_demo_tests PRIVATE arvo_test_support GTest::gtest_main)
add_dependencies(arvo_demo_tests arvo_demo_art)
target_compile_definitions(arvo_demo_tests PRIVATE
  ARVO_DEMO_ART="$<TARGET_FILE:arvo_demo_art>"
  ARVO_DEMO_ART_MANIFEST="${ARVO_DEMO_ART_MANIFEST}")
set_target_properties(arvo_demo_tests PROPERTIES CROSSCOMPILING_EMULATOR ${ARVO_TEST_LAUNCHER})
gtest_discover_tests(arvo_demo_tests
  TEST_PREFIX "demo."
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300)
