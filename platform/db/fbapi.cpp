/*
 * Gives the data layer process-wide access to the Firebird client: the master and the dispatcher
 * are fetched once, and util is asked of the master on each call. Status owns an IStatus from the
 * master, wrapped for checking. check converts a failure into a DbError and resets the vector.
 * ParamBlock owns a client builder and runs every step through call, so any failure throws at
 * once.
 */
#include "platform/db/fbapi.h"

#include "platform/db/dberror.h"

#include <ibase.h>

namespace hal::db::fb {

Firebird::IMaster *master() {
    // A function-local static, so it is initialized once even with several threads calling.
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util() {
    return master()->getUtilInterface();
}

Firebird::IProvider *provider() {
    // Kept for the life of the process; nothing here releases it.
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

bool Status::failed() const {
    // const_cast because the wrapper's getState is not const.
    return (const_cast<Firebird::CheckStatusWrapper &>(wrapper_).getState() &
            Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check(const QString &context) {
    if (failed()) {
        // The error is built before init, because init empties the vector that fromStatus reads.
        DbError e = DbError::fromStatus(&wrapper_, context);
        wrapper_.init();
        throw e;
    }
}

ParamBlock::ParamBlock(unsigned kind)
    : builder_(call([&](auto s) { return util()->getXpbBuilder(s, kind, nullptr, 0); })) {}

ParamBlock::~ParamBlock() {
    builder_->dispose();
}

void ParamBlock::tag(unsigned char t) {
    call([&](auto s) { builder_->insertTag(s, t); });
}

void ParamBlock::str(unsigned char t, const QString &value) {
    // The UTF-8 bytes stay in a local so the pointer passed to insertString lives through the
    // call.
    const QByteArray bytes = value.toUtf8();
    call([&](auto s) { builder_->insertString(s, t, bytes.constData()); });
}

void ParamBlock::num(unsigned char t, int value) {
    call([&](auto s) { builder_->insertInt(s, t, value); });
}

unsigned ParamBlock::length() {
    return call([&](auto s) { return builder_->getBufferLength(s); });
}

const unsigned char *ParamBlock::buffer() {
    // The pointer belongs to the builder, which the destructor disposes, so it must not outlive
    // this ParamBlock.
    return call([&](auto s) { return builder_->getBuffer(s); });
}

} // namespace hal::db::fb
