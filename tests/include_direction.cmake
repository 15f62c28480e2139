# Checks the #include lines of every folder against the layers:
#   base <- store <- gedcom          <- session <- {app, cli}
#   base <- document <- reports (which also reads store) <- session
#   base <- document <- export <- {app, cli}
# gedcom and reports never include each other; reports never include export;
# nothing includes app/ or cli/ from another folder. Run as: cmake -DSOURCE_DIR=<top> -P include_direction.cmake
set(allowed_base base)
set(allowed_store base store)
set(allowed_document base document)
set(allowed_gedcom base store gedcom)
set(allowed_reports base store document reports)
set(allowed_export base document export)
set(allowed_session base store gedcom document reports session)
set(allowed_app base store gedcom document reports export session app)
set(allowed_cli base store gedcom document reports export session cli)
set(layers base store document gedcom reports export session app cli)

set(failures "")
foreach(folder ${layers})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" target "${line}")
      list(FIND layers "${target}" is_layer)
      list(FIND allowed_${folder} "${target}" is_allowed)
      if(is_layer GREATER -1 AND is_allowed EQUAL -1)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        string(APPEND failures "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the direction of the layers:\n${failures}")
endif()
