#include "platform/db/fbapi.h"

#include "platform/db/dberror.h"

#include <ibase.h>

namespace hal::db::fb {

Firebird::IMaster *master() {
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util() {
    return master()->getUtilInterface();
}

Firebird::IProvider *provider() {
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

bool Status::failed() const {
    return (const_cast<Firebird::CheckStatusWrapper &>(wrapper_).getState() &
            Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check(const QString &context) {
    if (failed()) {
        DbError e = DbError::fromStatus(&wrapper_, context);
        wrapper_.init();
        throw e;
    }
}

} // namespace hal::db::fb
