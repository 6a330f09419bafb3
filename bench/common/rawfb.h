#pragma once

// The peer side of the benchmarks: the engine driven straight through its own OO
// API, with none of the program's layers in between.
#include <firebird/Interface.h>

#include <QString>
#include <vector>

namespace hal::bench {

using RawStatus = Firebird::ThrowStatusWrapper;

// A statement's input message laid out as the statement describes its parameters;
// values are written in the parameters' own types.
class RawParams {
public:
    RawParams(Firebird::IStatement *st, RawStatus &status);
    ~RawParams();
    RawParams(const RawParams &) = delete;
    RawParams &operator=(const RawParams &) = delete;
    void setInt(unsigned i, int v);
    void setDouble(unsigned i, double v);
    void setText(unsigned i, const QByteArray &v); // a VARCHAR, WIN1254 bytes
    void setDate(unsigned i, int y, int m, int d);
    Firebird::IMessageMetadata *meta() const { return meta_; }
    unsigned char *buffer() { return buffer_.data(); }

private:
    unsigned char *at(unsigned i);
    Firebird::IMessageMetadata *meta_;
    Firebird::IUtil *util_;
    RawStatus &status_;
    std::vector<unsigned char> buffer_;
};

class RawSession {
public:
    // Attaches with the program's login and character set and starts a transaction
    // with the program's parameters (read committed, record version, no wait).
    explicit RawSession(const QString &path);
    ~RawSession();
    RawSession(const RawSession &) = delete;
    RawSession &operator=(const RawSession &) = delete;

    Firebird::IMaster *master() const { return master_; }
    Firebird::IUtil *util() const { return master_->getUtilInterface(); }
    RawStatus &status() { return status_; }
    Firebird::IAttachment *attachment() const { return att_; }
    Firebird::ITransaction *transaction() const { return tra_; }
    Firebird::IStatement *prepare(const char *sql);
    void execute(const char *sql); // no parameters, no output
    void commitRetaining();
    void commit(); // and starts the next transaction

private:
    void start();
    Firebird::IMaster *master_;
    Firebird::IStatus *rawStatus_;
    RawStatus status_;
    Firebird::IAttachment *att_ = nullptr;
    Firebird::ITransaction *tra_ = nullptr;
};

} // namespace hal::bench
