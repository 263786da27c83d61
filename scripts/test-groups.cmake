# Writes the CTest entries of one GoogleTest executable (run after each link).
# Starting a sanitized test process costs about half a second of CPU, more
# than most tests take, so tests run grouped: small suites in a row share an
# entry of at most GROUP tests, a large suite is split into chunks. A suite
# that declares MV_OWN_PROCESS_SUITE (tests/support/OwnProcess.h) gets one
# entry per test. A suite that declares MV_NAMED_ENTRY_SUITE gets one entry
# under its own name and cost.
#
#   cmake -DEXE=<test executable> -DOUT=<file to write> -DGROUP=<n> -P test-groups.cmake

cmake_minimum_required(VERSION 3.20)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MV_LIST_OWN_PROCESS=1 ${EXE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()

# Brackets that no test name contains, for CMake's bracket arguments.
set(open "[==[")
set(close "]==]")

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(own_process "")
set(named_suites "")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^own-process: (.+)$")
    list(APPEND own_process "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^own-entry: ([^ ]+) ([^ ]+) ([0-9]+)$")
    list(APPEND named_suites "${CMAKE_MATCH_1}")
    set(entry_name_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    set(entry_cost_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
  elseif(line MATCHES "^  ([^ #]+)")
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_${suite} "")
  endif()
endforeach()

set(text "")
macro(add_entry name filter count)
  # A test alone has 300 s, as before; each further test of a group 60 s.
  # Without timings from an earlier run (a fresh clone) ctest starts the
  # entries of most tests first, so that no long group runs on alone at the
  # end; a named entry brings its own cost.
  math(EXPR timeout "300 + 60 * (${count} - 1)")
  set(cost ${count})
  if(entry_cost)
    set(cost ${entry_cost})
  endif()
  string(APPEND text
    "add_test(${open}${name}${close} ${open}${EXE}${close} ${open}--gtest_filter=${filter}${close})\n"
    "set_tests_properties(${open}${name}${close} PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=offscreen"
    " TIMEOUT ${timeout} COST ${cost}")
  if(${count} GREATER 1)
    # A test that needs a fresh process and finds it shared says so and
    # skips; in a group that is a failure, not a pass.
    string(APPEND text " FAIL_REGULAR_EXPRESSION ${open}needs a process of its own${close}")
  endif()
  string(APPEND text ")\n")
endmacro()

# Small suites in a row share an entry (named after its suites, joined by
# "+") up to GROUP tests; a larger suite is split into chunks of nearly equal
# size.
set(pack_name "")
set(pack_filter "")
set(pack_count 0)
macro(flush_pack)
  if(pack_count GREATER 0)
    add_entry("${pack_name}" "${pack_filter}" ${pack_count})
  endif()
  set(pack_name "")
  set(pack_filter "")
  set(pack_count 0)
endmacro()

foreach(suite IN LISTS suites)
  set(tests ${tests_${suite}})
  list(LENGTH tests n)
  if(n EQUAL 0)
    continue()
  endif()
  string(REGEX REPLACE "^.*/" "" fixture "${suite}")
  if(fixture IN_LIST named_suites)
    set(entry_cost ${entry_cost_${fixture}})
    add_entry("${entry_name_${fixture}}" "${suite}.*" 1)
    set(entry_cost "")
    continue()
  endif()
  if(fixture IN_LIST own_process)
    foreach(test IN LISTS tests)
      add_entry("${suite}.${test}" "${suite}.${test}" 1)
    endforeach()
    continue()
  endif()
  set(filter "")
  foreach(test IN LISTS tests)
    if(filter)
      string(APPEND filter ":")
    endif()
    string(APPEND filter "${suite}.${test}")
  endforeach()
  if(n LESS_EQUAL GROUP)
    math(EXPR total "${pack_count} + ${n}")
    if(total GREATER GROUP)
      flush_pack()
    endif()
    if(pack_count GREATER 0)
      string(APPEND pack_name "+")
      string(APPEND pack_filter ":")
    endif()
    string(APPEND pack_name "${suite}")
    string(APPEND pack_filter "${filter}")
    math(EXPR pack_count "${pack_count} + ${n}")
    continue()
  endif()
  math(EXPR chunks "(${n} + ${GROUP} - 1) / ${GROUP}")
  set(index 0)
  foreach(chunk RANGE 1 ${chunks})
    math(EXPR end "${n} * ${chunk} / ${chunks}")
    set(filter "")
    set(count 0)
    while(index LESS end)
      list(GET tests ${index} test)
      if(filter)
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${suite}.${test}")
      math(EXPR index "${index} + 1")
      math(EXPR count "${count} + 1")
    endwhile()
    add_entry("${suite}/${chunk}" "${filter}" ${count})
  endforeach()
endforeach()
flush_pack()

file(WRITE "${OUT}" "${text}")
