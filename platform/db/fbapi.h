#pragma once

// Internal to platform/db: access to the Firebird client and a status helper.
#include <firebird/Interface.h>

#include <QString>

namespace hal::db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// A status vector that turns a failure into a DbError right after the call.
class Status {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper *get() { return &wrapper_; }
    bool failed() const;
    // Throws DbError when the last call failed; clears the vector otherwise.
    void check(const QString &context = {});
    void clear() { wrapper_.init(); }

private:
    Firebird::IStatus *status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Runs fn with a Status and throws on failure: fb::call([&](auto s){ return x->y(s, ...); })
template <typename Fn> auto call(Fn &&fn, const QString &context = {}) {
    Status st;
    if constexpr (std::is_void_v<decltype(fn(st.get()))>) {
        fn(st.get());
        st.check(context);
    } else {
        auto result = fn(st.get());
        st.check(context);
        return result;
    }
}

// A parameter block (attachment, service, transaction, blob) put together by the
// client's own builder, which knows each block's tag layout.
class ParamBlock {
public:
    explicit ParamBlock(unsigned kind); // Firebird::IXpbBuilder::DPB, SPB_ATTACH, TPB, ...
    ~ParamBlock();
    ParamBlock(const ParamBlock &) = delete;
    ParamBlock &operator=(const ParamBlock &) = delete;

    void tag(unsigned char t);
    void str(unsigned char t, const QString &value); // sent as UTF-8
    void num(unsigned char t, int value);
    unsigned length();
    const unsigned char *buffer();

private:
    Firebird::IXpbBuilder *builder_;
};

} // namespace hal::db::fb
