# Checks that SQL lives in store/ only: no file of the other folders calls
# sqlite3_* functions, includes sqlite3.h or holds an SQL statement in a string
# literal (SELECT, INSERT, UPDATE, DELETE, PRAGMA, CREATE in any case).
# The window (app/) and the command-line tool (cli/) never reach the
# connection `con1` either: they go through the session. Comment lines are not
# read. Run as:
#   cmake -DSOURCE_DIR=<top> -P sql_in_store_only.cmake
set(folders base document gedcom reports export session app cli)

set(allowed)

set(keyword "(SELECT|INSERT|UPDATE|DELETE|PRAGMA|CREATE)")
set(failures "")
foreach(folder ${folders})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    list(FIND allowed "${name}" is_allowed)
    if(is_allowed GREATER -1)
      continue()
    endif()
    file(STRINGS "${file}" lines)
    foreach(line ${lines})
      if(line MATCHES "^[ \t]*//")
        continue()
      endif()
      string(TOUPPER "${line}" upper)
      if(line MATCHES "sqlite3_[a-z0-9_]+[ \t]*\\(" OR line MATCHES "#[ \t]*include[ \t]*<sqlite3\\.h>"
         OR upper MATCHES "\"([^\"]*[^A-Z0-9_\"-])?${keyword}([ \t(][^\"]*)?\"")
        string(STRIP "${line}" shown)
        string(APPEND failures "  ${name}: ${shown}\n")
      elseif((folder STREQUAL "app" OR folder STREQUAL "cli") AND line MATCHES "con1")
        string(STRIP "${line}" shown)
        string(APPEND failures "  ${name} (the connection): ${shown}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "SQL outside store/ (move it into a store/ function):\n${failures}")
endif()
