#include "reports/tfrmrpristatistik.h"

#include "core/daytotals.h"
#include "core/reportvariables.h"
#include "core/tdmodul.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/style.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>

namespace hal {

TFrmRprIstatistik *FrmRprIstatistik = nullptr;

namespace {

const char *const kMoney = ",0.00;-,0.00";

// The average is the amount over the quantity; a group whose quantities sum to 0
// has no average (the division would fail the whole statement).
//
// The lines are first summed per product code (and day) over the invoice lines
// themselves, and only those few sums are joined to the products and grouped by
// type, code and name. Grouping every line by the long collated product name made
// a year's statistics sort a million wide rows. The rows, names, values and order
// are those of grouping vw_istatistik by Turu, kodu and smadi: a product missing
// from the register keeps the names its lines carry (told apart by their hash, the
// name read back from one such line).
//
// Without an agent the day totals the database keeps (core/daytotals.h) stand in for
// the lines: a few hundred rows per day instead of every line of the period.
const char *const kPerProduct =
    "Select Turu,kodu ParcaNo,smadi ParcaAdi,Sum(safi) Miktari,Sum(Tutar) Tutari,"
    "Sum(tutar)/nullif(sum(coalesce(safi,0)),0) Ortalama,Min(EnAz) Minumum,Max(EnCok) Maximum "
    "From (";
const char *const kPerDayAndProduct =
    "Select tarih,Turu,kodu ParcaNo,smadi ParcaAdi,Sum(safi) Miktari,Sum(Tutar) Tutari,"
    "Sum(tutar)/nullif(sum(coalesce(safi,0)),0) Ortalama,Min(EnAz) Minumum,Max(EnCok) Maximum "
    "From (";
const char *const kPerDay = "Select tarih,Sum(Tutar) Tutari From vw_istatistik";

} // namespace

TFrmRprIstatistik::TFrmRprIstatistik(QWidget *parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("FrmRprIstatistik"));
    setWindowTitle(QStringLiteral("İSTATİSTİK RAPORU"));

    ui::Toolbar *bar = toolbar();
    dxBarButton1 = bar->addCommand(QStringLiteral("SORGULA [F5]"));
    dxBarButton2 = bar->addCommand(QStringLiteral("YAZDIR [F9]"));
    dxBarButton3 = bar->addCommand(QStringLiteral("LİSTE YAZDIR"), QKeySequence());
    dxBarButton4 = bar->addCommand(QStringLiteral("Excele Aktar"), QKeySequence());
    const QIcon print = ui::drawnIcon(ui::IconKind::Print);
    dxBarButton5 = bar->addCommand(QStringLiteral("Günlük Çıktı"), QKeySequence(), print);
    dxBarButton6 = bar->addCommand(QStringLiteral("Günlük Çıktı-2"), QKeySequence(), print);
    dxBarButton7 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmRprIstatistik::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmRprIstatistik::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmRprIstatistik::dxBarButton3Click);
    ui::onCommand(dxBarButton4, &QAction::triggered, this, &TFrmRprIstatistik::dxBarButton4Click);
    ui::onCommand(dxBarButton5, &QAction::triggered, this, &TFrmRprIstatistik::dxBarButton5Click);
    ui::onCommand(dxBarButton6, &QAction::triggered, this, &TFrmRprIstatistik::dxBarButton6Click);
    ui::onCommand(dxBarButton7, &QAction::triggered, this, &QWidget::close);

    cxDateEdit1 = addDate(0, 0, QStringLiteral("Başlangıç Tarihi"), QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = addDate(1, 0, QStringLiteral("Bitiş Tarihi"), QStringLiteral("cxDateEdit2"));
    cxComboBox1 = new ui::ComboEdit;
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setItems({QStringLiteral("MEYVE"), QStringLiteral("SEBZE")});
    cxComboBox1->setMinimumWidth(130);
    cxTextEdit1 = new ui::TextEdit;
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    addField(0, 1, QStringLiteral("Tipi"), cxComboBox1);
    addField(1, 1, QStringLiteral("Komisyoncu"), cxTextEdit1);
    Label11 = addHint(QStringLiteral("NOT : Boş bıraktığınız alanlar sorguya dahil edilmez..."),
                      QStringLiteral("Label11"));
    addChoiceGroup(QStringLiteral("Sırala"), {{&cxRadioButton1, QStringLiteral("Parça Kodu")},
                                              {&cxRadioButton6, QStringLiteral("Parça Adı")},
                                              {&cxRadioButton2, QStringLiteral("Miktarı")},
                                              {&cxRadioButton3, QStringLiteral("Tutarı")}});
    addChoiceGroup(QStringLiteral("Sıralama Türü"), {{&cxRadioButton4, QStringLiteral("Artan")},
                                                     {&cxRadioButton5, QStringLiteral("Azan")}});
    cxRadioButton3->setChecked(true);
    cxRadioButton5->setChecked(true);

    cxGrid1DBTableView1 = new ui::DataGrid;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->Dsistatistik);
    const QString money = QString::fromLatin1(kMoney);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Türü"), .field = QStringLiteral("Turu"), .width = 80},
        {.caption = QStringLiteral("Ü.No"), .field = QStringLiteral("ParcaNo"), .width = 60},
        {.caption = QStringLiteral("Ürün Adı"), .field = QStringLiteral("ParcaAdi"), .width = 220},
        {.caption = QStringLiteral("Miktarı"),
         .field = QStringLiteral("Miktari"),
         .width = 110,
         .displayFormat = QStringLiteral(",0;-,0")},
        {.caption = QStringLiteral("Tutarı"),
         .field = QStringLiteral("Tutari"),
         .width = 130,
         .displayFormat = money},
        {.caption = QStringLiteral("Ortalama"),
         .field = QStringLiteral("Ortalama"),
         .width = 100,
         .displayFormat = money},
        {.caption = QStringLiteral("Minumum"),
         .field = QStringLiteral("Minumum"),
         .width = 100,
         .displayFormat = money},
        {.caption = QStringLiteral("Maximum"),
         .field = QStringLiteral("Maximum"),
         .width = 100,
         .displayFormat = money},
    });
    setResultGrid(cxGrid1DBTableView1);

    useKeyPreview();
    reportVariables().add(QStringLiteral("tar1"), this,
                          [this] { return QVariant(cxDateEdit1->text()); });
    reportVariables().add(QStringLiteral("tar2"), this,
                          [this] { return QVariant(cxDateEdit2->text()); });
    reportVariables().add(QStringLiteral("kod"), this,
                          [this] { return QVariant(cxTextEdit1->text()); });
    FrmRprIstatistik = this;
}

TFrmRprIstatistik::~TFrmRprIstatistik() {
    if (FrmRprIstatistik == this)
        FrmRprIstatistik = nullptr;
}

void TFrmRprIstatistik::FormShow() {
    dmodul->QryIstatistik->close();
    cxDateEdit1->setDate(QDate::currentDate());
    cxDateEdit2->setDate(QDate::currentDate());
    cxComboBox1->clear();
    cxTextEdit1->clear();
    cxDateEdit1->setFocus();
}

QString TFrmRprIstatistik::orderLine(bool perDay) const {
    // The direction word applies to the last column only; "Parça Kodu" orders by
    // the name as "Parça Adı" does, and "Tutarı" by the type (and day) alone.
    QString line =
        perDay ? QStringLiteral(" Order By tarih,Turu") : QStringLiteral(" Order By Turu");
    if (cxRadioButton1->isChecked() || cxRadioButton6->isChecked())
        line += QStringLiteral(",smadi");
    else if (cxRadioButton2->isChecked())
        line += QStringLiteral(",Miktari");
    return line + (cxRadioButton4->isChecked() ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

QStringList TFrmRprIstatistik::statement(Variant variant, bool agent, const QString &type,
                                         const QString &orderLine, bool keptTotals) {
    const QString period = QStringLiteral("Where Tarih>=:Tarih1 And Tarih<=:Tarih2");
    const QString agentLine = QStringLiteral(" And KomisyoncuKodu=:Kod");
    // Both ways to the sums end alike: one row per product (and day), none all zero.
    const auto groupTail = [&orderLine](bool perDay) {
        return QStringList{perDay ? QStringLiteral("Group By tarih,Turu,kodu,smadi")
                                  : QStringLiteral("Group By Turu,kodu,smadi"),
                           QStringLiteral("having"),
                           QStringLiteral("sum(coalesce(safi,0))<>0 or Sum(coalesce(tutar,0)) <> 0"),
                           orderLine};
    };
    QStringList lines;
    if (keptTotals && !agent) {
        // The day totals per product code and line name take the lines' place; the
        // product register is joined to the few groups, as above.
        const QString typeLine =
            type.isEmpty() ? QString() : QStringLiteral("Where Turu='%1'").arg(type);
        const QString product =
            QStringLiteral(" left join sbzmyv s on s.kodu=g.kodu) x");
        if (variant == Variant::PerDay) {
            lines << QStringLiteral("Select tarih,Sum(Tutar) Tutari From (")
                  << QStringLiteral(" select g.tarih,g.tutar,s.Turu from %1 g")
                         .arg(daytotals::lineSums())
                  << product;
            if (!typeLine.isEmpty())
                lines << typeLine;
            lines << QStringLiteral("Group By tarih") << QStringLiteral(" Order By tarih");
            return lines;
        }
        const bool perDay = variant == Variant::PerDayAndProduct;
        lines << QString::fromLatin1(perDay ? kPerDayAndProduct : kPerProduct)
              << QStringLiteral(" select %1s.Turu,g.kodu,coalesce(s.smadi,g.ad collate pxw_turk) "
                                "smadi,g.safi,g.tutar,g.EnAz,g.EnCok")
                     .arg(perDay ? QStringLiteral("g.tarih,") : QString());
        if (perDay)
            lines << QStringLiteral(" from %1 g").arg(daytotals::lineSums());
        else
            lines << QStringLiteral(" from (select kodu,ad,Sum(safi) safi,Sum(tutar) tutar,"
                                    "Min(EnAz) EnAz,Max(EnCok) EnCok from %1 Group By kodu,ad) g")
                         .arg(daytotals::lineSums());
        lines << product;
        if (!typeLine.isEmpty())
            lines << typeLine;
        lines << groupTail(perDay);
        return lines;
    }
    if (variant == Variant::PerDay) {
        lines << QString::fromLatin1(kPerDay) << period;
        if (agent)
            lines << agentLine;
        if (!type.isEmpty())
            lines << QStringLiteral(" And Turu='%1'").arg(type);
        lines << QStringLiteral("Group By tarih") << QStringLiteral(" Order By tarih");
        return lines;
    }
    const bool perDay = variant == Variant::PerDayAndProduct;
    const QString day = perDay ? QStringLiteral("tarih,") : QString();
    lines << QString::fromLatin1(perDay ? kPerDayAndProduct : kPerProduct)
          << QStringLiteral(" select %1s.Turu,g.kodu,coalesce(s.smadi,(select first 1 f.parcaadi "
                            "from fatura f where f.parcano is not distinct from g.kodu and "
                            "hash(f.parcaadi) is not distinct from g.ad%2 and f.Tarih>=:Tarih1 "
                            "And f.Tarih<=:Tarih2%3)) smadi,g.safi,g.tutar,g.EnAz,g.EnCok")
                 .arg(perDay ? QStringLiteral("g.tarih,") : QString(),
                      perDay ? QStringLiteral(" and f.tarih=g.tarih") : QString(),
                      agent ? QStringLiteral(" and f.KomisyoncuKodu=:Kod") : QString())
          << QStringLiteral(" from (select hash(parcaadi) ad,%1parcano kodu,Sum(safi) safi,"
                            "Sum(Tutar) tutar,Min(Fiyat) EnAz,Max(Fiyat) EnCok From fatura")
                 .arg(day)
          << period;
    if (agent)
        lines << agentLine;
    // The hash leads the grouping, so the engine sorts the lines it read instead of
    // walking an index in product (or day) order and fetching the lines one by one.
    lines << QStringLiteral(" Group By %1) g left join sbzmyv s on s.kodu=g.kodu) x")
                 .arg(perDay ? QStringLiteral("1,2,3") : QStringLiteral("1,2"));
    if (!type.isEmpty())
        lines << QStringLiteral("Where Turu='%1'").arg(type);
    lines << groupTail(perDay);
    return lines;
}

bool TFrmRprIstatistik::runQuery(Variant variant) {
    cxTextEdit1->setFocus();
    // An empty box adds no line, as the hint says; a code goes in as a number.
    std::optional<int> agent;
    if (!cxTextEdit1->text().isEmpty()) {
        agent = codeOf(cxTextEdit1);
        if (!agent)
            return false;
    }
    const QVariant d1 = cxDateEdit1->value();
    const QVariant d2 = cxDateEdit2->value();

    // Only the list's own upper-case texts choose a type.
    const QString typeText = cxComboBox1->text();
    const QString type = typeText == QLatin1String("MEYVE")   ? QStringLiteral("Meyve")
                         : typeText == QLatin1String("SEBZE") ? QStringLiteral("Sebze")
                                                               : QString();
    db::DataSet *q = dmodul->QryIstatistik;
    // An agent's lines are few and found by their index; everything else comes from
    // the day totals, folded first so that little is left to sum from the lines.
    const bool kept = !agent && daytotals::kept(q->connection(), q->transaction());
    if (kept)
        daytotals::fold(q->connection(), q->transaction());
    const QStringList lines =
        statement(variant, agent.has_value(), type,
                  variant == Variant::PerDay ? QString()
                                             : orderLine(variant == Variant::PerDayAndProduct),
                  kept);

    q->close();
    q->setSelectSql(lines);
    q->setParam(QStringLiteral("Tarih1"), d1);
    q->setParam(QStringLiteral("Tarih2"), d2);
    if (agent)
        q->setParam(QStringLiteral("Kod"), *agent);
    q->open();
    return true;
}

void TFrmRprIstatistik::dxBarButton1Click() {
    runQuery(Variant::PerProduct);
}

void TFrmRprIstatistik::dxBarButton2Click() {
    printTemplate(QStringLiteral("taslak\\istatistik.frf"));
}

void TFrmRprIstatistik::dxBarButton3Click() {
    printTemplate(QStringLiteral("taslak\\toplam.frf"));
}

void TFrmRprIstatistik::dxBarButton4Click() {
    exportResult();
}

void TFrmRprIstatistik::dxBarButton5Click() {
    if (runQuery(Variant::PerDayAndProduct))
        printTemplate(QStringLiteral("taslak\\gunlukistatistik.frf"));
}

void TFrmRprIstatistik::dxBarButton6Click() {
    if (runQuery(Variant::PerDay))
        printTemplate(QStringLiteral("taslak\\gunlukistatistik2.frf"));
}

} // namespace hal
