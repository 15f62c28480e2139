// tarvenga-gentree: writes a synthetic Russian family tree as a GEDCOM file,
// for the benchmarks. The same arguments always give the same file.
//
//   tarvenga-gentree --persons N [--seed S] [--encoding cp1251|utf8|utf8bom]
//                    [--eol crlf|lf] [--max-width W] --out FILE.ged
//
// Besides the file it prints, on standard error and into FILE.ged.info
// (key=value lines), the numbers the benchmarks need: the founder of the
// main line and the person with the deepest pedigree, with the sizes of
// their registers.
#include "bench/gen_tree_model.h"
#include "bench/gen_tree_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int usage() {
    std::fputs("usage: tarvenga-gentree --persons N [--seed S] [--encoding cp1251|utf8|utf8bom]\n"
               "                        [--eol crlf|lf] [--max-width W] --out FILE.ged\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    gentree::TreeParams tree_params;
    gentree::WriteParams write_params;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--persons") tree_params.persons = std::atoll(value.c_str());
        else if (arg == "--seed") tree_params.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--max-width") tree_params.max_width = std::atoi(value.c_str());
        else if (arg == "--out") out = value;
        else if (arg == "--eol" && (value == "crlf" || value == "lf")) write_params.crlf = value == "crlf";
        else if (arg == "--encoding" && value == "cp1251") write_params.encoding = gentree::Encoding::cp1251;
        else if (arg == "--encoding" && value == "utf8") write_params.encoding = gentree::Encoding::utf8;
        else if (arg == "--encoding" && value == "utf8bom") write_params.encoding = gentree::Encoding::utf8_bom;
        else return usage();
    }
    if (out.empty() || tree_params.persons < 10 || tree_params.max_width < 4) return usage();
    write_params.seed = tree_params.seed;

    const gentree::Tree tree = gentree::build_tree(tree_params);
    try {
        gentree::write_gedcom(tree, write_params, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvenga-gentree: %s\n", e.what());
        return 1;
    }
    const gentree::WalkFigures up = gentree::ascending_walk(tree, tree.deep_person);
    const gentree::WalkFigures down = gentree::descending_walk(tree, tree.founder);
    std::ostringstream info;
    info << "persons=" << tree.persons.size() << "\n"
         << "families=" << tree.families.size() << "\n"
         << "founder=" << tree.founder << "\n"
         << "founder_descendants=" << gentree::count_descendants(tree) << "\n"
         << "founder_generations=" << tree.main_generations << "\n"
         << "descending_entries=" << down.entries << "\n"
         << "descending_generations=" << down.generations << "\n"
         << "descending_widest=" << down.widest << "\n"
         << "deep_person=" << tree.deep_person << "\n"
         << "ascending_entries=" << up.entries << "\n"
         << "ascending_generations=" << up.generations << "\n"
         << "ascending_widest=" << up.widest << "\n"
         << "cousin_marriages=" << tree.cousin_marriages << "\n"
         << "remarriages=" << tree.remarriages << "\n"
         << "dangling_famc=" << tree.dangling_families << "\n"
         << "dangling_spouses=" << tree.dangling_persons << "\n";
    std::ofstream(out + ".info") << info.str();
    std::fputs(info.str().c_str(), stderr);
    if (up.over_limit || down.over_limit)
        std::fputs("warning: a register walk reaches 9998 persons in one generation\n", stderr);
    return 0;
}
