#pragma once

// The statements the datasets run (qry1..qry3 and the import's writers), as
// they issue them: a query's one parameter is always the named parameter
// :param1, bound by the query dataset. The named queries of store/ (the
// walks' family_queries, register_queries, fact_queries, index_queries, and
// the datasets' own reads) keep their statements beside the code that runs
// them, in store/ as every statement is.
namespace sql {
inline constexpr const char* kDeletePersons = "Delete from Persons";
inline constexpr const char* kDeleteFamilys = "Delete from Familys";
inline constexpr const char* kDeleteSurnames = "Delete from Surnames";
// The tables of the other facts: emptied with the three, filled by the import.
inline constexpr const char* kDeleteFactTables =
    "DELETE FROM Events; DELETE FROM Names; DELETE FROM Children; DELETE FROM Sources; DELETE FROM Citations";
// Every field the import writes, in the order of PersonRow's fields.
inline constexpr const char* kInsertPerson =
    "INSERT INTO Persons (N, FIO, F1, F2, SEX, DR, DR2, PLACE_R, PLACE, OCCU, FAMC, DD, NOTES) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* kInsertFamily = "INSERT INTO Familys (N, HUSB, WIFE) VALUES (?, ?, ?)";
inline constexpr const char* kInsertEvent =
    "INSERT INTO Events (ID, OWNER, N, TAG, TYPE, VAL, DATE, DATE2, PLACE, AGE, CAUSE, NOTES) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* kInsertName = "INSERT INTO Names (N, SEQ, FIO, TYPE, LANG) VALUES (?, ?, ?, ?, ?)";
inline constexpr const char* kInsertChild = "INSERT INTO Children (FAM, N, PEDI, SEQ) VALUES (?, ?, ?, ?)";
inline constexpr const char* kInsertSource =
    "INSERT INTO Sources (N, TITLE, AUTHOR, PUBL, TEXT, NOTES) VALUES (?, ?, ?, ?, ?, ?)";
inline constexpr const char* kInsertCitation =
    "INSERT INTO Citations (EVENT, OWNER, N, SOURCE, PAGE, TEXT, QUAY) VALUES (?, ?, ?, ?, ?, ?, ?)";
// Children by birth date; among equal dates (and undated ones, which come
// first) in the order they were stored.
inline constexpr const char* kChildrenFio =
    "Select FIO from Persons where (FAMC=:param1) order by DR2, rowid";
inline constexpr const char* kChildrenNFio =
    "Select N,FIO from Persons where (FAMC=:param1) order by DR2, rowid";
inline constexpr const char* kFamilyByN = "Select * from Familys where N=:param1";
inline constexpr const char* kPersonByN = "Select * from Persons where N=:param1";
inline constexpr const char* kFamilysByHusb = "Select * from Familys where HUSB=:param1";
inline constexpr const char* kFamilysByWife = "Select * from Familys where WIFE=:param1";
// The surname lists: their rows are put in Russian alphabetical order by the
// dataset (QueryDataset::RowOrder::russian), which SQLite's own order is not.
inline constexpr const char* kSurnamesOrdered = "Select * from Surnames Order by F";
inline constexpr const char* kDistinctF1 = "Select DISTINCT F1 from Persons";
inline constexpr const char* kUnionLine1 = "Select DISTINCT F1 from Persons";
inline constexpr const char* kUnionLine2 = "UNION";
inline constexpr const char* kUnionLine3 = "Select DISTINCT F2 from Persons";
}  // namespace sql
