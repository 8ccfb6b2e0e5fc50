# Checks that the Imequeue shared library exports exactly its public C functions.
# Usage: cmake -DNM=<nm> -DLIBRARY=<libImequeue.so> -P exported_symbols.cmake
set(expected
  InputMethod_GetCurrentCursorPosition
  InputMethod_GetCurrentEditingString
  InputMethod_GetCurrentMessage
  InputMethod_GetEventNumber
  InputMethod_GetInputMethodName
  InputMethod_Init
  InputMethod_InitFromOther
  InputMethod_MoveNextEvent
  InputMethod_PostEvent
  InputMethod_Quit
  InputMethod_Reset)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()

# Each line reads "<address> <type> <name>"; keep the names.
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] +([^ ]+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT exported)

if(NOT exported STREQUAL expected)
  string(REPLACE ";" "\n  " shown "${exported}")
  message(FATAL_ERROR "${LIBRARY} exports:\n  ${shown}\nexpected exactly the eleven InputMethod_ functions")
endif()
message(STATUS "exports exactly the eleven InputMethod_ functions")
