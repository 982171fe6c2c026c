# Writes the build stamp header the about box shows: the commit the tree was built from (when
# the source is a git checkout with git at hand) and the build date (SOURCE_DATE_EPOCH when set,
# so a package build gives the same stamp every time). The header is only rewritten when its
# text changes, so an unchanged commit recompiles nothing.
#   cmake -DSOURCE=<source dir> -DOUT=<header> -P BuildStamp.cmake
set(commit "")
find_program(GIT git)
if(GIT AND EXISTS ${SOURCE}/.git)
  execute_process(COMMAND ${GIT} -C ${SOURCE} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE dirty OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(commit AND dirty)
    string(APPEND commit "+")
  endif()
endif()
string(TIMESTAMP date "%Y-%m-%d" UTC)
set(text "#pragma once\n#define TILTLINK_GIT_COMMIT \"${commit}\"\n#define TILTLINK_BUILD_DATE \"${date}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
