/*
 * Sets up the report screens' tests. SetUp moves into a fresh working folder, links taslak there,
 * and installs a dialog script that counts report previews and rejects every dialog. It then hands
 * insert statements for the fixture's rows to pending(). The helpers read results back, either by
 * running SQL in the data module's transaction or from a data set's fetched rows, and save the
 * prepared report or a widget image under the build folder's shots. TearDown undoes SetUp in
 * reverse order.
 */
#include "tests/reports/reportsfixture.h"

#include "platform/db/dataset.h"
#include "platform/report/reportcomponent.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

namespace hal::test {

void ReportsTest::SetUp() {
    ASSERT_TRUE(work.isValid());
    oldCwd_ = QDir::currentPath();
    // From here on, relative paths used by the code under test resolve inside the temporary
    // folder; TearDown restores oldCwd_.
    QDir::setCurrent(work.path());
    // The link makes taslak in the new working folder lead to the source tree's copy; if linking
    // fails, SetUp stops.
    ASSERT_TRUE(QFile::link(QStringLiteral(HAL_SOURCE_DIR "/taslak"), QStringLiteral("taslak")));
    messages = std::make_unique<ui::ModalScript>();
    DataModuleTest::SetUp();
    // Report screens show their report in the preview; every other dialog is refused.
    messages->onDialog([this](QDialog &d) {
        // Matching by class name means only hal::ReportPreview dialogs raise previews; every
        // dialog, preview or not, is closed as rejected.
        if (d.metaObject()->className() == QByteArrayLiteral("hal::ReportPreview"))
            ++previews;
        return int(QDialog::Rejected);
    });

    const char *const data[] = {
        "insert into sabit (rusum, stopaj, komisyon, mfs, kdv) values (0.01, 0.02, 0.08, 0.005, "
        "0.18)",
        "insert into kmsy (komno, komadi, sicilno, m2, gunlukkirasi) "
        "values (3, 'ÇİFTÇİLER TİCARET', 'S-03', 12, 1.5)",
        "insert into kmsy (komno, komadi, sicilno, m2, gunlukkirasi) "
        "values (10, 'ANADOLU KOMİSYON', 'S-10', 0, 2)",
        "insert into kmsy (komno, komadi, sicilno, m2, gunlukkirasi) "
        "values (12, 'BEREKET', 'S-12', null, 1)",
        "insert into kmsy (komno, komadi, sicilno, m2, gunlukkirasi) "
        "values (40, 'ZİRVE', 'S-40', 20, 0.75)",
        "insert into sbzmyv (kodu, smadi, turu) values (1, 'ELMA', 'Meyve')",
        "insert into sbzmyv (kodu, smadi, turu) values (2, 'DOMATES', 'Sebze')",
        "insert into sbzmyv (kodu, smadi, turu) values (3, 'ARMUT', 'Meyve')",
        "insert into sbzmyv (kodu, smadi, turu) values (4, 'KABAK', 'Sebze')",
        "insert into sbzmyv (kodu, smadi, turu) values (5, 'MARUL', 'Sebze')",
        "insert into kullanici (kuladi, kulsifresi, yetki) values ('AYŞE', '2', 'Y')",
        "insert into kullanici (kuladi, kulsifresi, yetki) values ('VELİ', '3', 'Y')",
    };
    for (const char *sql : data)
        pending(QString::fromUtf8(sql));
    struct Header {
        const char *no;
        int sira;
        QDate date;
        int agent;
    };
    // F5 is the only header not dated with feb(); it is dated 1 March 2009.
    const Header headers[] = {{"F1", 1, feb(1), 3},       {"F2", 2, feb(1), 10},
                              {"F3", 3, feb(15), 3},      {"F4", 4, feb(28), 40},
                              {"F5", 5, {2009, 3, 1}, 3}, {"F6", 6, feb(20), 10}};
    for (const Header &h : headers)
        pending(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu) "
                               "values (:no, :sira, :tarih, :kom)"),
                {QString::fromLatin1(h.no), h.sira, h.date, h.agent});
    struct Line {
        int header; // index into headers
        int product;
        QVariant quantity;
        double price;
        int user;
    };
    // Each line names its header by index. Header 2 has a -10 line offsetting a +10 of the same
    // product, and two lines have a null quantity.
    const Line lines[] = {{0, 1, 100, 2.0, 1}, {0, 2, 50, 1.2, 2},         {1, 1, 40, 2.5, 2},
                          {1, 3, 10, 4.0, 3},  {2, 4, 10, 2.0, 1},         {2, 4, -10, 3.0, 1},
                          {2, 2, 30, 1.0, 2},  {2, 5, QVariant(), 2.0, 1}, {3, 1, 60, 3.0, 1},
                          {4, 3, 5, 5.0, 1},   {5, 5, QVariant(), 1.0, 1}};
    int sira = 0;
    for (const Line &l : lines) {
        const Header &h = headers[l.header];
        pending(QStringLiteral(
                    "insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, "
                    "parcano, safi, fiyat, kullanici) values (:no, :ust, :sira, :kom, :tarih, "
                    ":urun, :safi, :fiyat, :kul)"),
                {QString::fromLatin1(h.no), h.sira, ++sira, h.agent, h.date, l.product, l.quantity,
                 l.price, l.user});
    }
}

void ReportsTest::TearDown() {
    // This reverses SetUp: the base first, then the dialog script, then the working folder.
    DataModuleTest::TearDown();
    messages.reset();
    QDir::setCurrent(oldCwd_);
}

std::vector<db::Row> ReportsTest::query(const QString &sql) {
    // Uses the data module's own database and transaction; every fetched row is copied, and an
    // empty result gives an empty vector.
    db::Statement st(dm->Database, dm->trans);
    st.setSql(sql);
    st.execute();
    std::vector<db::Row> out;
    while (st.fetch())
        out.push_back(st.row());
    return out;
}

std::vector<db::Row> ReportsTest::rows(db::DataSet *ds) {
    std::vector<db::Row> out;
    // An inactive data set gives no rows rather than failing.
    if (!ds->active())
        return out;
    // fetchAll runs first, so fetchedCount counts the whole result.
    ds->fetchAll();
    for (int r = 0; r < ds->fetchedCount(); ++r) {
        db::Row row;
        for (int c = 0; c < ds->fieldCount(); ++c)
            row.push_back(ds->valueAt(r, c));
        out.push_back(row);
    }
    return out;
}

std::vector<db::Row> ReportsTest::spliced(db::DataSet *ds) {
    QString sql = ds->selectText();
    // Each parameter's current value is written into the SQL as a literal, and the text is then
    // run with query().
    for (const QString &name : ds->paramNames()) {
        const QVariant v = ds->param(name);
        QString literal;
        if (v.isNull())
            literal = QStringLiteral("null");
        else if (v.typeId() == QMetaType::QDate)
            literal = QLatin1Char('\'') + v.toDate().toString(QStringLiteral("dd.MM.yyyy")) +
                      QLatin1Char('\'');
        else
            literal = v.toString();
        // The match is case-insensitive and must end at a word boundary, so :tarih is replaced in
        // :TARIH but not inside :tarih2.
        sql.replace(QRegularExpression(QStringLiteral("(?i):%1\\b").arg(name)), literal);
    }
    return query(sql);
}

QStringList ReportsTest::printedTexts() const {
    QStringList out;
    // Collects the text of every item on every prepared page, in page order and then item order.
    for (const auto &page : dm->frReport1->preparedReport().pages)
        for (const auto &item : page.items())
            out << item.text;
    return out;
}

void ReportsTest::savePdf(const QString &name) const {
    // mkpath makes shots if it is missing; the export's error text is added to the failure
    // message.
    QDir().mkpath(QStringLiteral(HAL_BINARY_DIR "/shots"));
    QString error;
    EXPECT_TRUE(dm->frReport1->exportPdf(
        QStringLiteral(HAL_BINARY_DIR "/shots/") + name + QStringLiteral(".pdf"), &error))
        << error.toStdString();
}

void ReportsTest::shot(QWidget *w, const QString &name) {
    QDir().mkpath(QStringLiteral(HAL_BINARY_DIR "/shots"));
    // Pending events are handled and a short wait is taken so the widget is laid out and painted
    // before grab().
    QCoreApplication::processEvents();
    QTest::qWait(30);
    w->grab().save(QStringLiteral(HAL_BINARY_DIR "/shots/") + name + QStringLiteral(".png"));
}

} // namespace hal::test
