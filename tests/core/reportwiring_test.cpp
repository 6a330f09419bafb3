// The data module's report component over the real datasets.
#include "core/reportvariables.h"
#include "core/tdmodul.h"
#include "platform/report/memoryreportdata.h"
#include "tests/support/guiapp.h"
#include "tests/support/tempdatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hal;

namespace {

QStringList pageTexts(const PreparedReport &r) {
    QStringList out;
    for (const auto &page : r.pages)
        for (const auto &item : page.items)
            out << item.text;
    return out;
}

TEST(ReportWiring, DataModuleDatasetsAndVariablesReachTheTemplate) {
    test::ensureApplication();
    test::TempDatabase tdb;
    Tdmodul m;
    m.Database->setDatabaseName(tdb.location());
    m.Database->connect();
    m.IBSQL1->setSql(QStringLiteral("insert into kmsy (komno, komadi, m2) values (7, 'YEDİ', 10)"));
    m.IBSQL1->execute();
    m.QryIsgal->setSelectSql({QStringLiteral("select komno, komadi, m2 from kmsy")});
    m.QryIsgal->open();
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
    ASSERT_TRUE(m.frReport1->loadFromFile(file));
    m.frReport1->prepare();
    const QStringList texts = pageTexts(m.frReport1->preparedReport());
    EXPECT_TRUE(texts.contains(QStringLiteral("HAL MÜDÜRLÜĞÜ||"))) << texts.join('/').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("YEDİ")));
    // Reading for the report left the dataset where it was.
    EXPECT_EQ(m.QryIsgal->recNo(), 1);

    QVariant untouched = QStringLiteral("önceki");
    m.frReport1GetValue(QStringLiteral("Kase"), untouched); // names compare exactly
    EXPECT_EQ(untouched.toString(), QStringLiteral("önceki"));
}

} // namespace
