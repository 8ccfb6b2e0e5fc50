# The instance probe: a separate process the single-instance tests start, to be a second copy
# of the game.
add_executable(arvo_instance_probe ${CMAKE_CURRENT_LIST_DIR}/programs/InstanceProbe.cpp)
target_link_libraries(arvo_instance_probe PRIVATE Arvo)
add_dependencies(arvo_shell_tests arvo_instance_probe)
target_compile_definitions(arvo_shell_tests PRIVATE
  ARVO_INSTANCE_PROBE="$<TARGET_FILE:arvo_instance_probe>")
