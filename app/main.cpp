#include "app/tform1.h"
#include "app/tform2.h"
#include "app/translations.h"
#include "base/utf8_locale.h"

#include "base/file_names.h"

#include <QApplication>
#include <filesystem>

int main(int argc, char* argv[]) {
    use_utf8_when_no_locale();
    QApplication app(argc, argv);
    install_russian_translations();
    // The program folder is where the program was started, not where it lives.
    // Its bytes are kept: a folder name that is not valid UTF-8 stays reachable.
    TForm1 form1(file_names::from_fs(std::filesystem::current_path()));
    TForm2 form2(form1.unit().options(), &form1);
    form1.set_settings_dialog(&form2);
    form1.show();
    return app.exec();
}
