# The database layer.
set(TARVENGA_STORE_SOURCES
  store/database.cpp
  store/database.h
  store/insert_sql.h
  store/number_index.h
  store/query_dataset.cpp
  store/query_dataset.h
  store/schema.cpp
  store/schema.h
  store/statements.h
  store/table_dataset.cpp
  store/table_dataset.h
  store/tdm.cpp
  store/tdm.h
)
