// The data module's report component over the real datasets.
#include "core/reportvariables.h"
#include "core/tdmodul.h"
#include "platform/report/memoryreportdata.h"
#include "platform/report/reportdesigner.h"
#include "tests/support/guiapp.h"
#include "tests/support/tempdatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hal;

namespace {

// Collects the text of every item on every page in page order, so a test can look for a rendered
// string without knowing its band or position.
QStringList pageTexts(const PreparedReport &r) {
    QStringList out;
    for (const auto &page : r.pages)
        for (const auto &item : page.items())
            out << item.text;
    return out;
}

// The title joins three variables and only kase is registered here, so the expected "HAL
// MÜDÜRLÜĞÜ||" shows that unregistered names print as empty text.
TEST(ReportWiring, DataModuleDatasetsAndVariablesReachTheTemplate) {
    test::ensureApplication();
    test::TempDatabase tdb;
    Tdmodul m;
    m.Database->setDatabaseName(tdb.location());
    m.Database->connect();
    // IBSQL1 runs a one-off insert on the module's connection, giving kmsy the one row the report
    // reads.
    m.IBSQL1->setSql(QStringLiteral("insert into kmsy (komno, komadi, m2) values (7, 'YEDİ', 10)"));
    m.IBSQL1->execute();
    // The master band prints frDBDataSet3."KOMADI" and must show "YEDİ", which only this query
    // returns, so frDBDataSet3 reads QryIsgal.
    m.QryIsgal->setSelectSql({QStringLiteral("select komno, komadi, m2 from kmsy")});
    m.QryIsgal->open();
    // The kase registration lasts as long as stampScreen, which outlives the prepare call below.
    QObject stampScreen;
    reportVariables().add(QStringLiteral("kase"), &stampScreen,
                          [] { return QVariant(QStringLiteral("HAL MÜDÜRLÜĞÜ")); });

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.frf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<report title="t">
  <title height="20"><text x="0" y="0" w="180" h="8">[kase]|[tar1]|[baska]</text></title>
  <master dataset="frDBDataSet3" height="6"><text x="0" y="0" w="180" h="6">[frDBDataSet3."KOMADI"]</text></master>
</report>)");
    f.close();
    // The template must load without an exception before it is prepared.
    ASSERT_NO_THROW(m.frReport1->loadFromFile(file));
    m.frReport1->prepare();
    const QStringList texts = pageTexts(m.frReport1->preparedReport());
    // On failure the rendered texts are printed joined by '/' to show what came out instead.
    EXPECT_TRUE(texts.contains(QStringLiteral("HAL MÜDÜRLÜĞÜ||"))) << texts.join('/').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("YEDİ")));
    // Reading for the report left the dataset where it was.
    EXPECT_EQ(m.QryIsgal->recNo(), 1);

    QVariant untouched = QStringLiteral("önceki");
    // "Kase" differs from the registered "kase" only in case, so the handler leaves the value as
    // it was.
    m.frReport1GetValue(QStringLiteral("Kase"), untouched); // names compare exactly
    EXPECT_EQ(untouched.toString(), QStringLiteral("önceki"));
}

// Printing, or designing, before a screen has given its dataset a statement shows
// the layout with no rows rather than an error about the empty statement.
TEST(ReportWiring, ADatasetWithoutAStatementYetPrintsNoRows) {
    test::ensureApplication();
    test::TempDatabase tdb;
    Tdmodul m;
    m.Database->setDatabaseName(tdb.location());
    m.Database->connect();
    // Precondition: QryIstatistik has no select statement yet.
    ASSERT_TRUE(m.QryIstatistik->selectSql().isEmpty());
    // frDBDataSet1 is bound to QryIstatistik, as the later "Satır: 1" after giving that query a
    // statement shows.
    m.frReport1->loadFromText(QStringLiteral(R"(<report title="t">
  <title height="10"><text x="0" y="0" w="180" h="8">BAŞLIK</text></title>
  <master dataset="frDBDataSet1" height="6"><text x="0" y="0" w="180" h="6">[frDBDataSet1."TURU"]</text></master>
  <summary height="8"><text x="0" y="0" w="180" h="6">Satır: [COUNT(frDBDataSet1)]</text></summary>
</report>)"));
    m.frReport1->prepare();
    const QStringList texts = pageTexts(m.frReport1->preparedReport());
    EXPECT_TRUE(texts.contains(QStringLiteral("BAŞLIK")));
    // COUNT over the statement-less dataset gives 0, and the dataset stays closed instead of being
    // opened with empty SQL.
    EXPECT_TRUE(texts.contains(QStringLiteral("Satır: 0"))) << texts.join('/').toStdString();
    EXPECT_FALSE(m.QryIstatistik->active());

    // The designer built from the same report must open without an error and preview the same
    // zero-row layout.
    const auto designer = m.frReport1->createDesigner();
    EXPECT_FALSE(designer->hasError()) << designer->messageText().toStdString();
    EXPECT_TRUE(designer->previewReport().texts().contains(QStringLiteral("Satır: 0")));

    // Once a statement is there, a closed dataset is opened with it.
    m.QryIstatistik->setSelectSql({QStringLiteral("select 'Meyve' turu from rdb$database")});
    m.frReport1->prepare();
    EXPECT_TRUE(pageTexts(m.frReport1->preparedReport()).contains(QStringLiteral("Satır: 1")));
    EXPECT_TRUE(m.QryIstatistik->active());
}

} // namespace
