# Builds the API reference from an installed copy of the headers and fails when a class, or a
# hook a game overrides, has no comment. Skipped when Doxygen is not installed.
find_program(ARVO_DOXYGEN doxygen)
if(ARVO_DOXYGEN AND NOT ARVO_SANITIZE)
  add_test(NAME docs.reference_documents_every_class_and_hook
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-docs ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/docs-check)
  set_tests_properties(docs.reference_documents_every_class_and_hook PROPERTIES TIMEOUT 300)
endif()
