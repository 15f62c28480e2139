set(TARVENGA_GEDCOM_SOURCES
  gedcom/import_run.cpp
)
