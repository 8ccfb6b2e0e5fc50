# The fuzz corpora replayed as ordinary tests (fuzz.<name>_corpus_replay).
include(${PROJECT_SOURCE_DIR}/fuzz/replay.cmake)
