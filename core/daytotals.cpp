/*
 * Reads and keeps up to date the day totals the database may keep, and builds the invoice list's
 * footer from them. kept asks rdb$procedures whether TOPLAMLARI_TOPARLA exists, and fold executes
 * it. invoiceListFooter accepts only the list's plain statement and turns each footer request into
 * a sum column. It then checks kept, folds, and reads every sum in one select from
 * GUNLUK_FATURALAR. Whatever it cannot serve yields nullopt, and the caller then sums the rows.
 */
#include "core/daytotals.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>

namespace hal::daytotals {

bool kept(db::Connection *connection, db::Transaction *transaction) {
    db::Statement st(connection, transaction);
    st.setSql(QStringLiteral("select count(*) from rdb$procedures "
                             "where rdb$procedure_name = 'TOPLAMLARI_TOPARLA'"));
    st.execute();
    // True only when a row came back and its count is above zero.
    const bool found = st.fetch() && st.value(0).toInt() > 0;
    st.close();
    return found;
}

void fold(db::Connection *connection, db::Transaction *transaction) {
    db::Statement st(connection, transaction);
    st.setSql(QStringLiteral("execute procedure TOPLAMLARI_TOPARLA"));
    st.execute();
}

QString lineSums() {
    return QStringLiteral("GUNLUK_URUNLER(:Tarih1,:Tarih2)");
}

std::optional<std::vector<QVariant>>
invoiceListFooter(db::DataSet *headers, const std::vector<ui::FooterRequest> &requests) {
    // Only the list's own statement over every header or one period: "Select * from
    // AltToplam", the period line, a sort line.
    const QStringList lines = headers->selectSql();
    // The period line must match exactly, case and spacing included; the sort line may be in any
    // case but must name a single word.
    static const QRegularExpression period(
        QStringLiteral(R"(^Where FaturaTarihi>=:ilktarih and FaturaTarihi<=:sontarih$)"));
    static const QRegularExpression sort(QStringLiteral(R"(^order by \w+$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (lines.isEmpty() || lines.first() != QLatin1String("Select * from AltToplam"))
        return std::nullopt;
    bool hasPeriod = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (i == 1 && period.match(lines[i]).hasMatch())
            hasPeriod = true;
        else if (i == lines.size() - 1 && sort.match(lines[i]).hasMatch())
            continue;
        else
            return std::nullopt;
    }
    QStringList parts;
    for (const ui::FooterRequest &r : requests) {
        const QString f = r.field.toUpper();
        if (r.kind == ui::FooterKind::Count) {
            // Rows, or a column no header leaves empty.
            if (!f.isEmpty() && f != QLatin1String("FATURANO") && f != QLatin1String("SIRA"))
                return std::nullopt;
            // A count of invoices is the sum of the per-day ADET, not a count of rows of the
            // procedure.
            parts << QStringLiteral("sum(ADET)");
        } else {
            static const QStringList sums = {
                QStringLiteral("TOPLAM"), QStringLiteral("KOMISYON"), QStringLiteral("MSF"),
                QStringLiteral("KDV"),    QStringLiteral("RUSUM"),    QStringLiteral("STOPAJ")};
            if (!sums.contains(f))
                return std::nullopt;
            parts << QStringLiteral("sum(%1)").arg(f);
        }
    }
    // With a period line, both bounds must be set before the kept totals are asked.
    if (hasPeriod && (headers->param(QStringLiteral("ilktarih")).isNull() ||
                      headers->param(QStringLiteral("sontarih")).isNull()))
        return std::nullopt;
    db::Connection *connection = headers->connection();
    db::Transaction *transaction = headers->transaction();
    // A database without the procedure gets no fold and no select; the grid sums the rows instead.
    if (!kept(connection, transaction))
        return std::nullopt;
    fold(connection, transaction);
    db::Statement st(connection, transaction);
    st.setSql(QStringLiteral("select %1 from GUNLUK_FATURALAR(:ilktarih, :sontarih)")
                  .arg(parts.join(QStringLiteral(", "))));
    // Without a period line, both bounds are bound null.
    st.setParam(QStringLiteral("ilktarih"),
                hasPeriod ? headers->param(QStringLiteral("ilktarih")) : QVariant());
    st.setParam(QStringLiteral("sontarih"),
                hasPeriod ? headers->param(QStringLiteral("sontarih")) : QVariant());
    st.execute();
    std::vector<QVariant> values;
    if (st.fetch())
        for (int i = 0; i < st.columnCount(); ++i)
            values.push_back(st.value(i));
    st.close();
    // The footer takes the values by position, so any other count of columns is refused.
    if (values.size() != requests.size())
        return std::nullopt;
    return values;
}

} // namespace hal::daytotals
