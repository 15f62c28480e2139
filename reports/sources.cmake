set(TARVENGA_REPORTS_SOURCES
  reports/report_document.h
)
