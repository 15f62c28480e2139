# The working state (Form1Unit) and its commands.
set(TARVENGA_SESSION_SOURCES
  session/chooser_search.cpp
  session/chooser_search.h
  session/form1_unit.cpp
  session/form1_unit.h
  session/version.h
)
