// The registries through which screens hand values to each other.
#include "core/pickregistry.h"
#include "core/reportvariables.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace hal;

namespace {

// pickRegistry() is shared across tests, so the test ends by clearing PickTarget; without that,
// the last target set in the loop would carry into later tests.
TEST(PickRegistry, SeçReachesOnlyTheScreenRegisteredUnderPickTargetWhileItIsOpen) {
    struct Got {
        PickKind kind;
        qint64 code;
    };
    // Each optional stays empty until its receiver's callback runs, so a false check proves that
    // screen was never called.
    std::optional<Got> invoice, report;
    // Kept in a unique_ptr so the receiver can be destroyed partway through, which must end its
    // registration under "faturagir".
    auto invoiceScreen =
        std::make_unique<PickReceiver>(QStringLiteral("faturagir"), [&](PickKind k, qint64 c) {
            invoice = Got{k, c};
        });
    PickReceiver reportScreen(QStringLiteral("rapor2"), [&](PickKind k, qint64 c) {
        report = Got{k, c};
    });

    pickRegistry().PickTarget = QStringLiteral("faturagir");
    // deliver finds the receiver registered under the current PickTarget, calls it with the kind
    // and code, and returns whether one was found.
    EXPECT_TRUE(pickRegistry().deliver(PickKind::Merchant, 12));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->kind, PickKind::Merchant);
    EXPECT_EQ(invoice->code, 12);
    EXPECT_FALSE(report);

    // The invoice screen closed: the left-over text writes nowhere.
    invoiceScreen.reset();
    // Cleared so the next checks can only see a call made after the receiver's destruction.
    invoice.reset();
    // PickTarget still reads "faturagir", but with no receiver left under that name deliver
    // returns false.
    EXPECT_FALSE(pickRegistry().deliver(PickKind::Agent, 3));
    EXPECT_FALSE(invoice);
    EXPECT_FALSE(report);

    // An unknown or empty text writes nowhere either.
    for (const QString &target : {QString(), QStringLiteral("yok"), QStringLiteral("RAPOR2")}) {
        pickRegistry().PickTarget = target;
        EXPECT_FALSE(pickRegistry().deliver(PickKind::Producer, 5)) << target.toStdString();
    }
    EXPECT_FALSE(report);
    pickRegistry().PickTarget.clear();
}

// The same name is registered twice and the first receiver is destroyed afterwards; delivery must
// still reach b, so ending a's registration leaves b's entry in place.
TEST(PickRegistry, AnOldRegistrationEndingDoesNotRemoveTheScreenThatReplacedIt) {
    int first = 0, second = 0;
    auto a = std::make_unique<PickReceiver>(QStringLiteral("faturagir"),
                                            [&](PickKind, qint64) { ++first; });
    PickReceiver b(QStringLiteral("faturagir"), [&](PickKind, qint64) { ++second; });
    a.reset();
    pickRegistry().PickTarget = QStringLiteral("faturagir");
    EXPECT_TRUE(pickRegistry().deliver(PickKind::Agent, 1));
    // first stays 0 because b had already replaced a before a was destroyed.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    pickRegistry().PickTarget.clear();
}

TEST(ReportVariables, AVariableIsServedWhileItsScreenLivesAndByItsLatestServer) {
    QVariant v;
    auto screen = std::make_unique<QObject>();
    reportVariables().add(QStringLiteral("tar1"), screen.get(),
                          [] { return QVariant(QStringLiteral("01.01.2026")); });
    // value reports whether the name is served and hands the result back through v.
    ASSERT_TRUE(reportVariables().value(QStringLiteral("tar1"), v));
    EXPECT_EQ(v.toString(), QStringLiteral("01.01.2026"));
    EXPECT_FALSE(reportVariables().value(QStringLiteral("tar2"), v));

    // A second screen takes the name over; the first one's removal leaves it alone.
    QObject other;
    reportVariables().add(QStringLiteral("tar1"), &other,
                          [] { return QVariant(QStringLiteral("02.02.2026")); });
    // remove takes the owner as well as the name; tar1 now belongs to other, so removing it for
    // screen changes nothing.
    reportVariables().remove(QStringLiteral("tar1"), screen.get());
    ASSERT_TRUE(reportVariables().value(QStringLiteral("tar1"), v));
    EXPECT_EQ(v.toString(), QStringLiteral("02.02.2026"));

    // Destroying the serving screen ends its registration.
    reportVariables().add(QStringLiteral("kod"), screen.get(), [] { return QVariant(7); });
    // Destroying the QObject alone, with no remove call, ends the kod registration.
    screen.reset();
    EXPECT_FALSE(reportVariables().value(QStringLiteral("kod"), v));
}

} // namespace
