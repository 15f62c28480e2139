# The command-line tool.
set(TARVENGA_CLI_SOURCES
  cli/arguments.cpp
  cli/arguments.h
  cli/cli_services.cpp
  cli/cli_services.h
  cli/main.cpp
  cli/messages.h
  cli/session.cpp
  cli/session.h
  cli/terminal.cpp
  cli/terminal.h
)
