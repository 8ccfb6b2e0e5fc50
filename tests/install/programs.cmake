# Installs into a temporary prefix and builds an outside program against it (find_package and
# pkg-config). Sanitizer builds are skipped: an outside program would need the sanitizer runtime.
if(NOT ARVO_SANITIZE)
  add_test(NAME install.outside_program
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.outside_program PROPERTIES TIMEOUT 300)
endif()

# The guide's first game, built against an installed copy and played through headless.
if(NOT ARVO_SANITIZE)
  add_test(NAME install.first_game_from_the_guide
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-first-game.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.first_game_from_the_guide PROPERTIES TIMEOUT 300)
endif()
