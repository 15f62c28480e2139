#pragma once

#include "store/database.h"
#include "store/query_dataset.h"
#include "store/table_dataset.h"

// The data module: the connection and the six datasets every part of the
// program reads and writes through. Which query dataset runs which statement
// is fixed by the callers so that nested uses never collide.
class Tdm {
public:
    Tdm();

    Database con1;
    TableDataset tbl1;   // Persons
    TableDataset tbl2;   // Familys
    TableDataset tbl3;   // Surnames
    QueryDataset qry1;
    QueryDataset qry2;
    QueryDataset qry3;

    // Closes every dataset (the connection stays open).
    void close_all();
    // Empties Persons, Familys and Surnames through qry1, and the tables of
    // the other facts (created first where missing); the caller holds the
    // transaction.
    void delete_all_rows();
};
