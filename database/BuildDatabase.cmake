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

# The stamp of these sources (settings row 22): a rebuilt database of other content tells the
# users' copies to take it up even when the content version stayed the same.
set(stamp_text "")
foreach(src ${SOURCES})
  file(SHA256 ${src} src_hash)
  string(APPEND stamp_text ${src_hash})
endforeach()
string(SHA256 stamp_hash "${stamp_text}")
string(SUBSTRING ${stamp_hash} 0 7 stamp_hex)
math(EXPR stamp "0x${stamp_hex}" OUTPUT_FORMAT DECIMAL)
execute_process(COMMAND ${SQLITE3} -bail ${temp} "INSERT OR REPLACE INTO [Valtor Internal] ([Id], [LData]) VALUES (22, ${stamp});"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT error STREQUAL "")
  file(REMOVE ${temp} ${temp}-journal)
  message(FATAL_ERROR "Stamping ${OUTPUT} failed:\n${error}${output}")
endif()

execute_process(COMMAND ${SQLITE3} -bail ${temp} "PRAGMA integrity_check;"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output STREQUAL "ok\n")
  file(REMOVE ${temp} ${temp}-journal)
  message(FATAL_ERROR "The new ${OUTPUT} fails its integrity check:\n${error}${output}")
endif()

file(RENAME ${temp} ${OUTPUT})
