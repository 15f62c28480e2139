set(TARVENGA_GEDCOM_SOURCES
  gedcom/dates.cpp
  gedcom/dates.h
  gedcom/import_run.cpp
)
