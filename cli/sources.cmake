set(TARVENGA_CLI_SOURCES
  cli/main.cpp
)
