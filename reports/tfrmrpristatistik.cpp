#include "reports/tfrmrpristatistik.h"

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
const char *const kPerProduct =
    "Select Turu,kodu ParcaNo,smadi ParcaAdi,Sum(safi) Miktari,Sum(Tutar) Tutari,"
    "Sum(tutar)/nullif(sum(coalesce(safi,0)),0) Ortalama,Min(Fiyat) Minumum,Max(Fiyat) Maximum "
    "From vw_istatistik";
const char *const kPerDayAndProduct =
    "Select tarih,Turu,kodu ParcaNo,smadi ParcaAdi,Sum(safi) Miktari,Sum(Tutar) Tutari,"
    "Sum(tutar)/nullif(sum(coalesce(safi,0)),0) Ortalama,Min(Fiyat) Minumum,Max(Fiyat) Maximum "
    "From vw_istatistik";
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

    QStringList lines;
    switch (variant) {
    case Variant::PerProduct:
        lines << QString::fromLatin1(kPerProduct);
        break;
    case Variant::PerDayAndProduct:
        lines << QString::fromLatin1(kPerDayAndProduct);
        break;
    case Variant::PerDay:
        lines << QString::fromLatin1(kPerDay);
        break;
    }
    lines << QStringLiteral("Where Tarih>=:Tarih1 And Tarih<=:Tarih2");
    if (agent)
        lines << QStringLiteral(" And KomisyoncuKodu=:Kod");
    // Only the list's own upper-case texts choose a type.
    const QString type = cxComboBox1->text();
    if (type == QLatin1String("MEYVE"))
        lines << QStringLiteral(" And Turu='Meyve'");
    else if (type == QLatin1String("SEBZE"))
        lines << QStringLiteral(" And Turu='Sebze'");
    if (variant == Variant::PerDay) {
        lines << QStringLiteral("Group By tarih") << QStringLiteral(" Order By tarih");
    } else {
        lines << (variant == Variant::PerProduct ? QStringLiteral("Group By Turu,kodu,smadi")
                                                 : QStringLiteral("Group By tarih,Turu,kodu,smadi"))
              << QStringLiteral("having")
              << QStringLiteral("sum(coalesce(safi,0))<>0 or Sum(coalesce(tutar,0)) <> 0")
              << orderLine(variant == Variant::PerDayAndProduct);
    }

    db::DataSet *q = dmodul->QryIstatistik;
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
