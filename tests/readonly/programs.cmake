# The demo game installed in a folder it cannot write, played through its tour and compared with
# a run from a writable folder.
add_executable(arvo_readonly_tests ${CMAKE_CURRENT_LIST_DIR}/ReadOnlyInstallTest.cpp)
target_link_libraries(arvo_readonly_tests PRIVATE arvo_test_support GTest::gtest_main)
add_dependencies(arvo_readonly_tests gem_cascade_for_tests)
target_compile_definitions(arvo_readonly_tests PRIVATE
  GEM_CASCADE_PROGRAM="$<TARGET_FILE:gem_cascade_for_tests>"
  GEM_CASCADE_DATA="${CMAKE_CURRENT_BINARY_DIR}/gem-cascade-data"
  ARVO_RUN_READ_ONLY="${CMAKE_CURRENT_LIST_DIR}/run-read-only")
set_target_properties(arvo_readonly_tests PROPERTIES CROSSCOMPILING_EMULATOR ${ARVO_TEST_LAUNCHER})
gtest_discover_tests(arvo_readonly_tests
  TEST_PREFIX "readonly."
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
