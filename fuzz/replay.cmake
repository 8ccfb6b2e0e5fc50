# Replays the fuzz corpora in the normal build: a small driver passes every corpus file through
# its fuzz target once, so inputs that once crashed stay fixed. Included from the test tree.

# arvo_add_fuzz_replay(<name> <fuzz target source>): the CTest test fuzz.<name>_corpus_replay
# over fuzz/corpus/<name>/.
function(arvo_add_fuzz_replay name source)
  set(target arvo_${name}_fuzz_replay)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp ${source})
  target_link_libraries(${target} PRIVATE Arvo)
  add_test(NAME fuzz.${name}_corpus_replay
    COMMAND ${ARVO_TEST_LAUNCHER} $<TARGET_FILE:${target}>
            ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  # The replay keeps the log, so the messages of every input are formatted as well.
  set_tests_properties(fuzz.${name}_corpus_replay PROPERTIES
    ENVIRONMENT ARVO_FUZZ_LOG=1
    TIMEOUT 300)
endfunction()

arvo_add_fuzz_replay(config ${PROJECT_SOURCE_DIR}/fuzz/ConfigFileFuzzer.cpp)
