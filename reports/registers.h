#pragma once

#include <QtGlobal>

class Form1Unit;

// The ascending and descending registers and their generation walk; with
// `report_kind` 3 or 6 the same walks collect surnames instead of writing.
class Registers {
public:
    explicit Registers(Form1Unit& unit) : u_(unit) {}

    void rospis();        // ascending register (report kind 2)
    void niz_rospis();    // descending register (report kind 5)
    void surnames();      // surname list of an ascending register (kind 3)
    void surnames2();     // surname list of a descending register (kind 6)

    void poisk_roditeley(qint32 person_no);
    void poisk_detey2(qint32 person_no);
    void poisk_supr2(qint32 person_no);
    void print_supr2(qint32 person_no);
    void print_fam();     // surnames of the current Persons row into Surnames
    void print_fam2();

private:
    Form1Unit& u_;
};
