/*
 * Drives the engine directly for the benchmarks' comparison side. RawSession attaches through the
 * master interface and keeps one transaction open for its whole life, and RawParams lays out a
 * statement's input message by hand from the statement's metadata. Errors come out as exceptions
 * from the throwing status wrapper. A caller prepares a statement through the session, fills a
 * RawParams with its setters and then has meta() and buffer() to hand to the engine.
 */
#include "bench/common/rawfb.h"

#include <ibase.h>
#include <cstring>

namespace hal::bench {

using namespace Firebird;

// The builder is disposed and the provider released once the attachment exists; the first
// transaction is started here, so tra_ is set when construction ends.
RawSession::RawSession(const QString &path)
    : master_(fb_get_master_interface()), rawStatus_(master_->getStatus()), status_(rawStatus_) {
    IXpbBuilder *dpb = util()->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status_, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&status_, isc_dpb_password, "plumtrove");
    dpb->insertString(&status_, isc_dpb_lc_ctype, "WIN1254");
    IProvider *prov = master_->getDispatcher();
    const QByteArray where = path.toUtf8();
    att_ = prov->attachDatabase(&status_, where.constData(), dpb->getBufferLength(&status_),
                                dpb->getBuffer(&status_));
    dpb->dispose();
    prov->release();
    start();
}

// Errors from commit or detach are swallowed because a destructor must not throw; the raw status
// is disposed last since the wrapper still uses it until then.
RawSession::~RawSession() {
    try {
        if (tra_)
            tra_->commit(&status_);
        if (att_)
            att_->detach(&status_);
    } catch (...) {
    }
    rawStatus_->dispose();
}

void RawSession::start() {
    IXpbBuilder *tpb = util()->getXpbBuilder(&status_, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&status_, isc_tpb_read_committed);
    tpb->insertTag(&status_, isc_tpb_rec_version);
    tpb->insertTag(&status_, isc_tpb_nowait);
    tra_ = att_->startTransaction(&status_, tpb->getBufferLength(&status_), tpb->getBuffer(&status_));
    tpb->dispose();
}

RawParams::RawParams(IStatement *st, RawStatus &status)
    : meta_(st->getInputMetadata(&status)), util_(fb_get_master_interface()->getUtilInterface()),
      status_(status) {
    // The message buffer has the statement's message length and starts zeroed.
    buffer_.assign(meta_->getMessageLength(&status_), 0);
}

RawParams::~RawParams() {
    meta_->release();
}

// Clearing the null indicator marks the parameter as set before its value is written; since the
// buffer starts zeroed, parameters never set also read as non-null zeros.
unsigned char *RawParams::at(unsigned i) {
    *reinterpret_cast<short *>(&buffer_[meta_->getNullOffset(&status_, i)]) = 0;
    return &buffer_[meta_->getOffset(&status_, i)];
}

void RawParams::setInt(unsigned i, int v) {
    *reinterpret_cast<ISC_LONG *>(at(i)) = v;
}

void RawParams::setDouble(unsigned i, double v) {
    *reinterpret_cast<double *>(at(i)) = v;
}

// A VARCHAR is a two-byte length followed by the bytes: "ABC" is stored as 3 then A, B, C.
void RawParams::setText(unsigned i, const QByteArray &v) {
    unsigned char *p = at(i);
    const auto n = static_cast<ISC_USHORT>(v.size());
    *reinterpret_cast<ISC_USHORT *>(p) = n;
    memcpy(p + sizeof(ISC_USHORT), v.constData(), n);
}

void RawParams::setDate(unsigned i, int y, int m, int d) {
    *reinterpret_cast<ISC_DATE *>(at(i)) = util_->encodeDate(y, m, d);
}

IStatement *RawSession::prepare(const char *sql) {
    // The 3 is the SQL dialect, as in execute below.
    return att_->prepare(&status_, tra_, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
}

void RawSession::execute(const char *sql) {
    att_->execute(&status_, tra_, 0, sql, 3, nullptr, nullptr, nullptr, nullptr);
}

void RawSession::commitRetaining() {
    tra_->commitRetaining(&status_);
}

// A new transaction starts right after the commit, so the session always has one open.
void RawSession::commit() {
    tra_->commit(&status_);
    tra_ = nullptr;
    start();
}

} // namespace hal::bench
