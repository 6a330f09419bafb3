#pragma once

#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"

#include <QString>
#include <optional>
#include <vector>

namespace hal::db {
class Connection;
class Transaction;
} // namespace hal::db

// The day totals the database keeps of the invoice headers and lines (see the kept
// day totals in core/schema/schema.sql): the invoice list's footer and the statistics
// read them instead of summing a year of rows.
namespace hal::daytotals {

// Whether the database keeps them; one made by an older program does not, and its
// readers sum the rows themselves.
bool kept(db::Connection *connection, db::Transaction *transaction);

// Folds the days changed since the last fold into the totals. Each day is folded in
// a short transaction of its own and a day another workstation is folding is left to
// it, so this never waits and never fails on a conflict; what is not folded is read
// from the rows meanwhile.
void fold(db::Connection *connection, db::Transaction *transaction);

// A table of the invoice lines dated :Tarih1 to :Tarih2 summed per day, product code
// and the exact name the lines carry: TARIH, KODU, AD, SAFI, TUTAR, ENAZ, ENCOK.
QString lineSums();

// The invoice list's footer from the kept totals while the list's statement filters
// on the period alone (or on nothing); otherwise nothing, and the grid sums the rows.
std::optional<std::vector<QVariant>> invoiceListFooter(db::DataSet *headers,
                                                       const std::vector<ui::FooterRequest> &requests);

} // namespace hal::daytotals
