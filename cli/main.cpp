#include "base/utf8_locale.h"
#include "base/file_names.h"
#include "cli/session.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

// The arguments after the program's name. They keep their bytes: a file
// name that is not valid UTF-8 must reach the file system as it was typed.
QStringList arguments_of(int argc, char* argv[]) {
#ifdef _WIN32
    if (QCoreApplication::instance()) {
        QStringList args = QCoreApplication::arguments();
        args.removeFirst();
        return args;
    }
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
#else
    QStringList args;
    for (int i = 1; i < argc; ++i) args << file_names::from_bytes(argv[i]);
    return args;
#endif
}

// A PDF is laid out with the system's fonts, which only a GUI application
// reaches; it runs without a display, on Qt's offscreen platform. Whether the
// run saves one is read from the arguments as the run itself reads them.
std::unique_ptr<QCoreApplication> application(int& argc, char* argv[]) {
    if (!saves_pdf(arguments_of(argc, argv))) return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
    use_utf8_when_no_locale();
    const std::unique_ptr<QCoreApplication> app = application(argc, argv);
    return run_cli(arguments_of(argc, argv));
}
