# Replays the fuzz corpora in the normal build: a small driver passes every corpus file through
# its fuzz target once, so inputs that once crashed stay fixed. Included from the test tree.

# arvo_add_fuzz_replay(<name> <library> <fuzz target source>): the CTest test
# fuzz.<name>_corpus_replay over fuzz/corpus/<name>/, the target linked with the library.
function(arvo_add_fuzz_replay name library source)
  set(target arvo_${name}_fuzz_replay)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp ${source})
  target_link_libraries(${target} PRIVATE ${library})
  add_test(NAME fuzz.${name}_corpus_replay
    COMMAND ${ARVO_TEST_LAUNCHER} $<TARGET_FILE:${target}>
            ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  # The replay keeps the log, so the messages of every input are formatted as well.
  set_tests_properties(fuzz.${name}_corpus_replay PROPERTIES
    ENVIRONMENT ARVO_FUZZ_LOG=1
    TIMEOUT 300)
endfunction()

# The helpers the framework's targets share, built once for every replay.
add_library(arvo_fuzz_replay_support STATIC ${PROJECT_SOURCE_DIR}/fuzz/FuzzSupport.cpp)
target_include_directories(arvo_fuzz_replay_support PUBLIC ${PROJECT_SOURCE_DIR}/fuzz)
target_link_libraries(arvo_fuzz_replay_support PUBLIC Arvo)

foreach(entry
    config:ConfigFileFuzzer
    scrambled:ScrambledFileFuzzer
    image:ImageFuzzer
    animscript:AnimationScriptFuzzer
    keyframe:KeyframeFuzzer
    dialog:DialogFuzzer
    configclasses:ConfigClassesFuzzer)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 source)
  arvo_add_fuzz_replay(${name} arvo_fuzz_replay_support ${PROJECT_SOURCE_DIR}/fuzz/${source}.cpp)
endforeach()
arvo_add_fuzz_replay(imequeue Imequeue ${PROJECT_SOURCE_DIR}/fuzz/ImequeueFuzzer.cpp)
