#pragma once

// The report a command builds. The values are the numbers the program has
// always used for its reports (4 was never one).
enum class ReportKind {
    None = 0,
    AllPersons = 1,          // "Описание всех персон"
    Ascending = 2,           // rospis
    AscendingSurnames = 3,   // surname list of an ascending register
    Descending = 5,          // niz_rospis
    DescendingSurnames = 6,  // surname list of a descending register
};
