#include "base/utf8_locale.h"
#include "base/file_names.h"
#include "cli/session.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    use_utf8_when_no_locale();
    QCoreApplication app(argc, argv);
    // The arguments keep their bytes: a file name that is not valid UTF-8
    // must reach the file system as it was typed.
#ifdef _WIN32
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
#else
    QStringList args;
    for (int i = 1; i < argc; ++i) args << file_names::from_bytes(argv[i]);
#endif
    return run_cli(args);
}
