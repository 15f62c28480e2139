#pragma once

// Every SQL statement the program issues, as it issues them. Parameters are
// always the named parameter :param1, bound by the query dataset.
namespace sql {
inline constexpr const char* kDeletePersons = "Delete from Persons";
inline constexpr const char* kDeleteFamilys = "Delete from Familys";
inline constexpr const char* kDeleteSurnames = "Delete from Surnames";
inline constexpr const char* kClearN2 = "UPDATE Persons SET N2 = NULL";
inline constexpr const char* kChildrenFio =
    "Select FIO from Persons where (FAMC=:param1) order by DR2";
inline constexpr const char* kChildrenNFio =
    "Select N,FIO from Persons where (FAMC=:param1) order by DR2";
inline constexpr const char* kFamilyByN = "Select * from Familys where N=:param1";
inline constexpr const char* kPersonByN = "Select * from Persons where N=:param1";
inline constexpr const char* kFamilysByHusb = "Select * from Familys where HUSB=:param1";
inline constexpr const char* kFamilysByWife = "Select * from Familys where WIFE=:param1";
inline constexpr const char* kSurnamesOrdered = "Select * from Surnames Order by F";
inline constexpr const char* kDistinctF1 = "Select DISTINCT F1 from Persons";
inline constexpr const char* kUnionLine1 = "Select DISTINCT F1 from Persons";
inline constexpr const char* kUnionLine2 = "UNION";
inline constexpr const char* kUnionLine3 = "Select DISTINCT F2 from Persons";
}  // namespace sql
