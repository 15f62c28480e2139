#pragma once

#include "bench/gen_tree_model.h"

#include <string>

namespace gentree {

enum class Encoding { cp1251, utf8, utf8_bom };

struct WriteParams {
    Encoding encoding = Encoding::utf8;
    bool crlf = true;
    std::uint64_t seed = 1;  // chooses dates, places, notes per person
};

// Writes the tree as a GEDCOM file: header, individuals, families, one
// source record and the trailer. Throws std::runtime_error when the file
// cannot be written.
void write_gedcom(const Tree& tree, const WriteParams& params, const std::string& path);

}  // namespace gentree
