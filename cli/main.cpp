#include "base/utf8_locale.h"
#include "base/file_names.h"
#include "cli/session.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

// A PDF is laid out with the system's fonts, which only a GUI application
// reaches; it runs without a display, on Qt's offscreen platform.
bool writes_pdf(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QString value;
        if (arg == u"--out" && i + 1 < argc) value = QString::fromLocal8Bit(argv[i + 1]);
        else if (arg.startsWith(u"--out=")) value = arg.mid(6);
        if (value.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return true;
    }
    return false;
}

std::unique_ptr<QCoreApplication> application(int& argc, char* argv[]) {
    if (!writes_pdf(argc, argv)) return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
    use_utf8_when_no_locale();
    const std::unique_ptr<QCoreApplication> app = application(argc, argv);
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
