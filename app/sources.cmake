# Core part of app/: no Qt Widgets here.
set(TARVENGA_APP_CORE_SOURCES
  app/errors.h
  app/form1_unit.cpp
  app/form1_unit.h
  app/options.h
  app/options.cpp
  app/ini_file.cpp
  app/ini_file.h
  app/russian_order.cpp
  app/russian_order.h
  app/text_codec.cpp
  app/text_codec.h
  app/version.h
  app/window_services.h
)
# The window program.
set(TARVENGA_APP_GUI_SOURCES
)
