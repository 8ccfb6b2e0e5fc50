# The Imequeue library exports its eleven C functions and nothing else.
find_program(ARVO_NM NAMES ${CMAKE_NM} nm REQUIRED)
add_test(NAME imequeue.exported_symbols
  COMMAND ${CMAKE_COMMAND} -DNM=${ARVO_NM} -DLIBRARY=$<TARGET_FILE:Imequeue>
          -P ${CMAKE_CURRENT_LIST_DIR}/exported_symbols.cmake)
