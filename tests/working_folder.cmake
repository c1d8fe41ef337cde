# The suite's working folder: MODE=empty makes it empty before the tests,
# MODE=check fails, naming what is there, when a test left anything in it.
if(MODE STREQUAL "empty")
  file(REMOVE_RECURSE "${DIR}")
  file(MAKE_DIRECTORY "${DIR}")
elseif(MODE STREQUAL "check")
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${DIR}" "${DIR}/*")
  if(left)
    message(FATAL_ERROR "the tests wrote into their working folder ${DIR}: ${left}")
  endif()
else()
  message(FATAL_ERROR "MODE must be empty or check")
endif()
