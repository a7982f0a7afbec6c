# Checks that includes run downward: every `#include "X/..."` in the sources
# of a top-level folder names a folder that the table below lets it include.
# A folder with sources that the table does not name fails too, so that a new
# one takes its place in the layers before it is used.
# Variables: SOURCE (the project's source directory).
cmake_minimum_required(VERSION 3.20)
#
#   algebra                      the bottom: coefficients, monomials, orders
#   f4, groebner, text           on algebra
#   modular                      on f4
#   solve                        on modular
#   solver                       on solve, modular, groebner
#   driver, python               on solver and text
#   mpi                          on driver
#   bench                        on anything but tests
#   tests                        on anything
# Each layer may include whatever the layers below it may.
set(layers algebra f4 groebner text modular solve solver driver python mpi bench tests)
set(on_algebra "")
set(on_f4 algebra)
set(on_groebner algebra)
set(on_text algebra)
set(on_modular f4)
set(on_solve modular)
set(on_solver solve modular groebner)
set(on_driver solver text)
set(on_python solver text)
set(on_mpi driver)
set(on_bench mpi python)
set(on_tests bench)

# The folders a layer may include: itself and, transitively, those it is on.
function(reachable layer out)
  set(found ${layer})
  set(pending ${on_${layer}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST found)
      list(APPEND found ${next})
      list(APPEND pending ${on_${next}})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SOURCE}/${folder} OR folder MATCHES "^(\\.|build)")
    continue()
  endif()
  file(GLOB_RECURSE sources ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.hpp
       ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.cc)
  if(NOT sources)
    continue()
  endif()
  if(NOT folder IN_LIST layers)
    string(APPEND faults "${folder}/: a folder of sources that the table of layers does not name\n")
    continue()
  endif()
  reachable(${folder} allowed)
  if(folder STREQUAL "bench")
    list(REMOVE_ITEM allowed tests)
  endif()
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([A-Za-z0-9_]+)/[^\"]*\"" named "${line}")
      set(target ${CMAKE_MATCH_1})
      if(NOT target IN_LIST allowed)
        file(RELATIVE_PATH shown ${SOURCE} ${source})
        list(JOIN allowed ", " names)
        string(APPEND faults "${shown}: #include ${named}: ${folder}/ may include only ${names}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that do not run downward:\n${faults}")
endif()
