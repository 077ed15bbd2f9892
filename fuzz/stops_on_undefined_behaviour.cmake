# A fuzzing run that meets undefined behaviour stops and saves the input, as it does for a crash:
# the probe target, built with the fuzz build's flags, fuzzes from a seed that overflows an int.
#   cmake -DCXX=<clang++> -DFLAGS="<fuzz flags>" -DSOURCE=<probe.cpp> -DWORK=<folder> -P <this>
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/seeds" "${WORK}/found")
file(WRITE "${WORK}/seeds/overflow" "!")
execute_process(COMMAND "${CXX}" ${flags} -fsanitize=fuzzer "${SOURCE}" -o "${WORK}/probe"
  RESULT_VARIABLE built ERROR_VARIABLE said)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the probe did not build: ${said}")
endif()
execute_process(COMMAND "${WORK}/probe" -runs=100 "-artifact_prefix=${WORK}/found/" "${WORK}/seeds"
  RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB saved "${WORK}/found/*")
if(ran EQUAL 0 OR NOT saved OR NOT err MATCHES "runtime error")
  message(FATAL_ERROR "undefined behaviour did not stop the run and save its input (exit ${ran}, saved: ${saved}):\n${err}")
endif()
