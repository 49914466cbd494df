# Writes OUTPUT, a dynamic list for the linker of the program: every symbol the
# modules (MODULES, a list of shared objects) leave undefined, to be found in
# the program that loads them. Names the program does not define (those of the
# C library, cairo, SDL2, libpng) are passed over by the linker.
#
#     cmake -DNM=nm -DOUTPUT=module-symbols.list -DMODULES="a.so;b.so" -P module-symbols.cmake
set(names "")
foreach(module ${MODULES})
  execute_process(COMMAND ${NM} -D --undefined-only ${module}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read the module ${module}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line ${lines})
    # "                 U name@VERSION": the name without its version.
    if(line MATCHES "^ *[Uw] +([^@ ]+)")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(text "{\n")
foreach(name ${names})
  string(APPEND text "  \"${name}\";\n")
endforeach()
string(APPEND text "};\n")
# Written only when it changes, so that the programs are not linked again for nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
