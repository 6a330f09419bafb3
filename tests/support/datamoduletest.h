#pragma once

#include "core/tdmodul.h"
#include "tests/support/tempdatabase.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace hal::test {

// A fresh database with the program's data module connected to it, for tests that
// drive the module (and its screens) as the program does.
class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQL in the data module's own transaction (it sees what is pending) and
    // gives the first column of the first row of a select.
    QVariant pending(const QString &sql, const QVariantList &params = {});

    TempDatabase tdb;
    std::unique_ptr<Tdmodul> dm;
};

} // namespace hal::test
