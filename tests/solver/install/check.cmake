# Installs the build into a scratch prefix, builds client.cpp against the
# installed header and library alone, runs it and checks its output.
# Variables: BUILD (the build directory), CXX, FLAGS (extra compile and link
# flags, ;-separated), SOURCE (this directory).
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(GLOB libdir LIST_DIRECTORIES true ${prefix}/lib*)
execute_process(
  COMMAND ${CXX} -std=c++20 ${FLAGS} -I${prefix}/include/groebner ${SOURCE}/client.cpp
          -L${libdir} -lgroebner -Wl,-rpath,${libdir} -o ${prefix}/client
  RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "the client does not build against the installed header:\n${errors}")
endif()
execute_process(COMMAND ${prefix}/client OUTPUT_VARIABLE output RESULT_VARIABLE failed)
set(expected " 1[0,3] -3[0,0]\n 3[1,0] -1[0,2]\n")
if(failed OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the client printed\n${output}instead of\n${expected}")
endif()
