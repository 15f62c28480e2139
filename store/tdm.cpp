#include "store/tdm.h"

#include "store/schema.h"
#include "store/statements.h"

Tdm::Tdm()
    : tbl1(con1, QStringLiteral("Persons")),
      tbl2(con1, QStringLiteral("Familys")),
      tbl3(con1, QStringLiteral("Surnames")),
      qry1(con1),
      qry2(con1),
      qry3(con1) {}

void Tdm::close_all() {
    tbl1.close();
    tbl2.close();
    tbl3.close();
    qry1.close();
    qry2.close();
    qry3.close();
}

void Tdm::delete_all_rows() {
    // A database made before the tables of the other facts gets them here,
    // inside the caller's transaction.
    con1.exec(QString::fromUtf8(schema::kCreateFactTablesSql));
    con1.exec(QString::fromUtf8(sql::kDeleteFactTables));
    for (const char* statement : {sql::kDeletePersons, sql::kDeleteFamilys, sql::kDeleteSurnames}) {
        qry1.set_sql(QString::fromUtf8(statement));
        qry1.exec_sql();
    }
}
