# Installs the build into a fresh prefix as `cmake --install` does for a user, checks the
# desktop program's files, then starts the installed program without --app-dir: it must find
# its data beside its own folder and make the user's copy of the rules database in the user
# folder it is given, writing nothing into its own.
# Inputs: BUILD_DIR, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()

foreach(file bin/valtor lib/valtor/libcore.so lib/valtor/libvaltor.so share/valtor/Database/rules_v30e.sqlite
             share/valtor/Database/GameModes.txt share/valtor/Art/Styles share/valtor/xml
             share/applications/valtor.desktop share/icons/hicolor/scalable/apps/valtor.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The program and its libraries find their libraries relative to their own folder and nowhere
# else, staged as installed: every RUNPATH entry starts at $ORIGIN, and none is empty (the
# working folder, from which a planted library would be loaded).
find_program(READELF readelf REQUIRED)
file(GLOB staged_libraries ${BUILD_DIR}/stage/lib/*.so)
file(GLOB installed_libraries ${prefix}/lib/valtor/*.so)
foreach(file ${BUILD_DIR}/stage/valtor ${staged_libraries} ${prefix}/bin/valtor ${installed_libraries})
  execute_process(COMMAND ${READELF} -d ${file} RESULT_VARIABLE result OUTPUT_VARIABLE dynamic ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf -d ${file} failed: ${error}")
  endif()
  if(NOT dynamic MATCHES "\\((RUNPATH|RPATH)\\)[^[]*\\[([^]]*)\\]")
    message(FATAL_ERROR "${file} has no RUNPATH:\n${dynamic}")
  endif()
  set(runpath "${CMAKE_MATCH_2}")
  string(REPLACE ":" ";" entries "${runpath}")
  foreach(entry IN LISTS entries)
    if(entry STREQUAL "")
      message(FATAL_ERROR "${file}: an empty RUNPATH entry (the working folder) in \"${runpath}\"")
    endif()
    if(NOT entry MATCHES "^\\$ORIGIN(/|$)")
      message(FATAL_ERROR "${file}: RUNPATH entry \"${entry}\" is not relative to the file's own folder")
    endif()
  endforeach()
endforeach()

# The program and its libraries are not data; the user's folders are his own.
foreach(file share/valtor/valtor share/valtor/lib share/valtor/User)
  if(EXISTS ${prefix}/${file})
    message(FATAL_ERROR "installed as data: ${file}")
  endif()
endforeach()
file(READ ${prefix}/share/applications/valtor.desktop desktop)
if(NOT desktop MATCHES "\nExec=${prefix}/bin/valtor\n" OR NOT desktop MATCHES "\nIcon=valtor\n")
  message(FATAL_ERROR "the menu entry does not start the installed program:\n${desktop}")
endif()

# Read-only, as installed for all users; the listing is compared, as root writes anyway.
execute_process(COMMAND chmod -R a-w ${prefix})
file(GLOB_RECURSE before LIST_DIRECTORIES true ${prefix}/*)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        ${prefix}/bin/valtor --user-dir ${WORK_DIR}/user
  TIMEOUT 15 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
file(GLOB_RECURSE after LIST_DIRECTORIES true ${prefix}/*)
execute_process(COMMAND chmod -R u+w ${prefix})
if(NOT EXISTS ${WORK_DIR}/user/Database/rules_v30e.sqlite)
  message(FATAL_ERROR "the installed program made no copy of the rules database (${result}):\n${output}${error}")
endif()
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the installed program wrote into its own folder")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
