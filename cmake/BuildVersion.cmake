# Writes OUTPUT with JW_BUILD_VERSION: VERSION and the commit SOURCE_DIR is at ("+dirty" with
# changes not committed). Rewrites the file only when the text changes, so nothing rebuilds for it.
execute_process(COMMAND git describe --always --dirty=+dirty WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT commit)
  set(commit "unknown")
endif()
set(text "#pragma once\n#define JW_BUILD_VERSION \"${VERSION}+${commit}\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
