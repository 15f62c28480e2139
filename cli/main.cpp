#include "base/utf8_locale.h"
#include "cli/session.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    use_utf8_when_no_locale();
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return run_cli(args);
}
