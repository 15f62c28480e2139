#pragma once

struct ReportContext;

// "Описание всех персон": every person of Persons, in the order the options
// ask for, written into the document and saved to out.rtf. Puts the window
// back at rest however it ends; a failure is rethrown.
void write_all_persons(ReportContext& u);
