set(TARVENGA_GEDCOM_SOURCES
  gedcom/dates.cpp
  gedcom/dates.h
  gedcom/import_run.cpp
  gedcom/split_name.cpp
  gedcom/split_name.h
)
