# A short soak of the demo's autoplay tour: resident memory and open descriptors flat after the
# first tour, and no object alive at exit (scripts/soak-demo; run it with more frames by hand).
# Sanitizer builds are left out: their shadow memory and quarantine make the figures meaningless.
if(NOT ARVO_SANITIZE)
  add_test(NAME soak.demo_autoplay
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/soak-demo
      --game $<TARGET_FILE:gem_cascade_for_tests> --frames 6000)
  set_tests_properties(soak.demo_autoplay PROPERTIES TIMEOUT 120)
endif()
