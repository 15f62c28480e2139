#include "base/utf8_locale.h"
#include "base/file_names.h"
#include "base/system_console.h"
#include "cli/session.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

// A PDF is laid out with the system's fonts, which only a GUI application
// reaches; it runs without a display, on Qt's offscreen platform. Whether the
// run saves one is read from the arguments as the run itself reads them.
std::unique_ptr<QCoreApplication> application(int& argc, char* argv[], const QStringList& args) {
    if (!saves_pdf(args)) return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
    use_utf8_when_no_locale();
    system_console::use_utf8();
    // The arguments keep their bytes: a file name that is not valid UTF-8
    // must reach the file system as it was typed. Windows gives them as text.
    const std::vector<std::string> given = system_console::arguments(argc, argv);
    QStringList args;
    for (size_t i = 1; i < given.size(); ++i) args << file_names::from_bytes(given[i]);
    const std::unique_ptr<QCoreApplication> app = application(argc, argv, args);
    return run_cli(args);
}
