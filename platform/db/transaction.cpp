/*
 * Wraps one Firebird transaction handle on a connection. start turns the parameter names into a
 * transaction parameter block through a fixed table and starts the transaction on the connection's
 * attachment. commit and rollback first notify the connection and then drop the handle, while the
 * retaining forms keep it. Every ending moves a unit counter on, and units that ended by a
 * rollback are remembered. Destruction commits a transaction that is still active and unregisters
 * it from the connection.
 */
#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"

namespace hal::db {

using namespace Firebird;

namespace {

// Names are trimmed and compared case-insensitively; an unknown name throws UsageError, so start
// fails before any server call.
unsigned char tpbTag(const QString &name) {
    static const struct {
        const char *name;
        unsigned char tag;
    } tags[] = {
        {"read_committed", isc_tpb_read_committed},
        {"rec_version", isc_tpb_rec_version},
        {"no_rec_version", isc_tpb_no_rec_version},
        {"nowait", isc_tpb_nowait},
        {"wait", isc_tpb_wait},
        {"concurrency", isc_tpb_concurrency},
        {"consistency", isc_tpb_consistency},
        {"read", isc_tpb_read},
        {"write", isc_tpb_write},
    };
    for (const auto &t : tags)
        if (name.trimmed().compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.tag;
    throw UsageError(QStringLiteral("Bilinmeyen işlem parametresi: %1").arg(name));
}

} // namespace

Transaction::Transaction(Connection *connection) : connection_(connection) {
    connection_->addTransaction(this);
}

Transaction::~Transaction() {
    try {
        // Commits when still active; because the exception is swallowed, removeTransaction still
        // runs after a failed commit.
        endWithDefaultAction();
    } catch (...) {
        // Nothing sensible is left to do with a failure at destruction.
    }
    connection_->removeTransaction(this);
}

void Transaction::start() {
    if (active())
        throw UsageError(QStringLiteral("İşlem (transaction) zaten başlamış."));
    fb::ParamBlock tpb(IXpbBuilder::TPB);
    // A write tag is appended unless some parameter is read, so the default list read_committed,
    // rec_version, nowait starts a writable transaction.
    bool readOnly = false;
    for (const QString &p : params_) {
        const unsigned char tag = tpbTag(p);
        readOnly = readOnly || tag == isc_tpb_read;
        tpb.tag(tag);
    }
    if (!readOnly)
        tpb.tag(isc_tpb_write);
    IAttachment *att = connection_->attachment();
    handle_ = fb::call(
        [&](auto s) { return att->startTransaction(s, tpb.length(), tpb.buffer()); });
}

void Transaction::ensureStarted() {
    if (!active())
        start();
}

void Transaction::requireActive(const char *what) const {
    if (!active())
        throw UsageError(
            QStringLiteral("İşlem (transaction) etkin değil: %1").arg(QLatin1String(what)));
}

void Transaction::commit() {
    requireActive("commit");
    // Clients of the connection (Statement overrides transactionEnding) hear of the ending while
    // the handle still works.
    connection_->notifyTransactionEnding(this);
    fb::Status st;
    handle_->commit(st.get());
    if (st.failed()) {
        // The unit of work is over either way: a handle kept after a failed commit
        // would outlive its attachment and make every later start fail. What could not
        // be committed is rolled back; the commit's own error is the one reported.
        const DbError failure = DbError::fromStatus(st.get());
        fb::Status undo;
        handle_->rollback(undo.get());
        // A successful rollback frees the interface itself; only after a failed one is it released
        // here, and handle_ is cleared either way.
        if (undo.failed())
            handle_->release();
        handle_ = nullptr;
        endUnit(true);
        throw failure;
    }
    handle_ = nullptr;
    endUnit(false);
}

// Example: unit_ is 1; a rollback records 1 and moves on to 2, so rolledBack(1) is true and
// rolledBack(2) stays false until unit 2 also ends by a rollback.
void Transaction::endUnit(bool rollback) {
    if (rollback)
        rolledBack_.insert(unit_);
    ++unit_;
}

void Transaction::rollback() {
    requireActive("rollback");
    connection_->notifyTransactionEnding(this);
    fb::call([&](auto s) { handle_->rollback(s); });
    handle_ = nullptr;
    endUnit(true);
}

// The connection is not notified here: the handle stays valid and only the unit of work changes.
void Transaction::commitRetaining() {
    requireActive("commitRetaining");
    fb::call([&](auto s) { handle_->commitRetaining(s); });
    endUnit(false);
}

void Transaction::rollbackRetaining() {
    requireActive("rollbackRetaining");
    fb::call([&](auto s) { handle_->rollbackRetaining(s); });
    endUnit(true);
}

void Transaction::endWithDefaultAction() {
    if (active())
        commit();
}

ITransaction *Transaction::handle() {
    // Starts the transaction on demand, so a caller asking for the handle always gets a started
    // one.
    ensureStarted();
    return handle_;
}

} // namespace hal::db
