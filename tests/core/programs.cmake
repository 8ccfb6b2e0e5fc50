# The log probe: a separate process the crash-detection tests start and kill.
add_executable(arvo_log_probe ${CMAKE_CURRENT_LIST_DIR}/programs/LogProbe.cpp)
target_link_libraries(arvo_log_probe PRIVATE Arvo)
add_dependencies(arvo_core_tests arvo_log_probe)
target_compile_definitions(arvo_core_tests PRIVATE
  ARVO_LOG_PROBE="$<TARGET_FILE:arvo_log_probe>")
