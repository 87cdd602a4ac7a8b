# Runs the SQL sources through sqlite3 into a fresh file, then moves it into place,
# so a failed build never leaves a half-built database behind.
# Inputs: SQLITE3 (program), OUTPUT (database file), SOURCES (SQL files, in order).
get_filename_component(out_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
set(temp ${OUTPUT}.building)
file(REMOVE ${temp} ${temp}-journal)

foreach(src ${SOURCES})
  # One transaction per file: fast, and an error names the file it is in.
  execute_process(COMMAND ${SQLITE3} -bail ${temp} "BEGIN;" ".read '${src}'" "COMMIT;"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT result EQUAL 0 OR NOT error STREQUAL "")
    file(REMOVE ${temp} ${temp}-journal)
    message(FATAL_ERROR "Building ${OUTPUT} failed in ${src}:\n${error}${output}")
  endif()
endforeach()

execute_process(COMMAND ${SQLITE3} -bail ${temp} "PRAGMA integrity_check;"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output STREQUAL "ok\n")
  file(REMOVE ${temp} ${temp}-journal)
  message(FATAL_ERROR "The new ${OUTPUT} fails its integrity check:\n${error}${output}")
endif()

file(RENAME ${temp} ${OUTPUT})
