/*
 * Makes a database from the schema in a temp folder of its own and opens connections to it with
 * one shared parameter list. A Session holds a connected connection and one transaction, and each
 * statement it runs goes through that transaction.
 */
#include "tests/support/tempdatabase.h"

#include "core/schema/createdatabase.h"

#include <stdexcept>

namespace hal::test {

// Shared by newConnection() and Session, so both connect with the same user, password and
// character set.
QStringList programParams() {
    return {QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtrove"),
            QStringLiteral("lc_ctype=WIN1254")};
}

TempDatabase::TempDatabase() {
    // Throws before any database file is made.
    if (!dir_.isValid())
        throw std::runtime_error("temp folder could not be made");
    location_ = dir_.filePath(QStringLiteral("HAL.FDB"));
    createDatabase(location_, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"), false);
}

TempDatabase::~TempDatabase() {
    try {
        // A failed drop is swallowed so the destructor never throws.
        db::Connection::dropDatabase(location_, QStringLiteral("SYSDBA"),
                                     QStringLiteral("plumtrove"));
    } catch (...) {
        // A connection still open keeps the file; the folder goes anyway.
    }
}

std::unique_ptr<db::Connection> TempDatabase::newConnection() const {
    auto c = std::make_unique<db::Connection>();
    c->setDatabaseName(location_);
    c->setParams(programParams());
    return c;
}

Session::Session(const QString &location) {
    db = std::make_unique<db::Connection>();
    db->setDatabaseName(location);
    db->setParams(programParams());
    db->connect();
    tr = std::make_unique<db::Transaction>(db.get());
}

std::vector<db::Row> Session::rows(const QString &sql, const QVariantList &params) {
    db::Statement st(db.get(), tr.get());
    st.setSql(sql);
    // Parameters bind by position from 0, in list order.
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute();
    std::vector<db::Row> out;
    // Statements that are not selects return an empty vector.
    if (st.isSelect())
        while (st.fetch())
            out.push_back(st.row());
    return out;
}

QVariant Session::exec(const QString &sql, const QVariantList &params) {
    const auto r = rows(sql, params);
    // An empty result or an empty first row gives an invalid QVariant; a select returning rows (5)
    // and (7) gives 5.
    return r.empty() || r.front().empty() ? QVariant() : r.front().front();
}

} // namespace hal::test
