/*
 * Supplies options in memory: the defaults of Options, with ged_path starting at the program
 * folder.
 */
#include "app/options.h"

// TODO(#2): the settings file.
Options load_options(const QString&, const QString& program_dir) {
    Options o;
    o.ged_path = program_dir;
    return o;
}
bool save_options(const Options&, const QString&, QString*) { return true; }
bool set_option(Options&, const QString&, const QString&) { return false; }
