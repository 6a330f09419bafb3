#include "app/reportjobs.h"

#include "admin/tfrmsabit.h"
#include "app/commandline.h"
#include "core/tdmodul.h"
#include "masterdata/tfrmurunfiyat.h"
#include "platform/db/dataset.h"
#include "platform/report/reportcomponent.h"
#include "platform/report/templateparser.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messages.h"
#include "platform/ui/savedialog.h"
#include "reports/tfrmisgaliye.h"
#include "reports/tfrmrapor2.h"
#include "reports/tfrmrpristatistik.h"
#include "reports/tfrmrprrusum.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>

namespace hal::cli {

namespace {

const QStringList kStatisticsOrders = {QStringLiteral("kod"), QStringLiteral("ad"),
                                       QStringLiteral("miktar"), QStringLiteral("tutar")};
const QStringList kMovementOrders = {QStringLiteral("faturano"), QStringLiteral("tarih"),
                                     QStringLiteral("komisyoncu"), QStringLiteral("mustahsil"),
                                     QStringLiteral("tuccar")};

} // namespace

const std::vector<ReportKind> &reportKinds() {
    using namespace Filter;
    static const std::vector<ReportKind> kinds = {
        {QStringLiteral("rusum"),
         Agents | Order | Desc,
         {QStringLiteral("komno"), QStringLiteral("komadi"), QStringLiteral("ciro")}},
        {QStringLiteral("istatistik"), Agent | Type | Order | Desc, kStatisticsOrders},
        {QStringLiteral("toplam"), Agent | Type | Order | Desc, kStatisticsOrders},
        {QStringLiteral("gunlukistatistik"), Agent | Type | Order | Desc, kStatisticsOrders},
        // The per-day printout ignores the screen's order choices.
        {QStringLiteral("gunlukistatistik2"), Agent | Type, {}},
        {QStringLiteral("isgaliye"), Agents | Days | Price, {}},
        {QStringLiteral("madde2"), Agent | Merchant | Producer | Product | Order, kMovementOrders},
        {QStringLiteral("madde3"), Agent | Merchant | Producer | Product | Order, kMovementOrders},
        {QStringLiteral("madde4"), Agent | Merchant | Producer | Product | Order, kMovementOrders},
        {QStringLiteral("gunlukfiyat"), Product, {}},
    };
    return kinds;
}

const ReportKind *findReportKind(const QString &name) {
    for (const ReportKind &k : reportKinds())
        if (k.name == name)
            return &k;
    return nullptr;
}

namespace {

using Step = std::function<void()>;

// A report screen made for one job, its boxes set from the options, and the
// commands that make the output: its query and print (PDF) or its query and
// "Excele Aktar" (XLS). The commands are the screen's own handlers.
struct ScreenJob {
    std::shared_ptr<QWidget> screen;
    std::vector<Step> pdf;
    std::vector<Step> xls;
    // The report component the print prepares (the movement screen has its own).
    ReportComponent *report = dmodul->frReport1;
};

void setPeriod(ui::DateEdit *from, ui::DateEdit *to, const Options &o) {
    from->setDate(o.from.value_or(QDate::currentDate()));
    to->setDate(o.to.value_or(QDate::currentDate()));
}

void setAgents(ui::TextEdit *first, ui::TextEdit *last, const Options &o) {
    first->setText(o.agents ? QString::number(o.agents->first) : QString());
    last->setText(o.agents ? QString::number(o.agents->second) : QString());
}

ScreenJob rusumJob(const Options &o) {
    auto s = std::make_shared<TFrmRprRusum>();
    setPeriod(s->cxDateEdit1, s->cxDateEdit2, o);
    setAgents(s->cxTextEdit1, s->cxTextEdit2, o);
    if (o.order == QLatin1String("komno"))
        s->cxRadioButton1->setChecked(true);
    else if (o.order == QLatin1String("komadi"))
        s->cxRadioButton2->setChecked(true);
    else
        s->cxRadioButton3->setChecked(true);
    (o.desc ? s->cxRadioButton5 : s->cxRadioButton4)->setChecked(true);
    TFrmRprRusum *f = s.get();
    return {s,
            {[f] { f->dxBarButton1Click(); }, [f] { f->dxBarButton2Click(); }},
            {[f] { f->dxBarButton1Click(); }, [f] { f->dxBarButton3Click(); }}};
}

ScreenJob statisticsJob(const Options &o) {
    auto s = std::make_shared<TFrmRprIstatistik>();
    setPeriod(s->cxDateEdit1, s->cxDateEdit2, o);
    s->cxTextEdit1->setText(o.agent ? QString::number(*o.agent) : QString());
    s->cxComboBox1->setValue(o.type);
    if (o.order == QLatin1String("kod"))
        s->cxRadioButton1->setChecked(true);
    else if (o.order == QLatin1String("ad"))
        s->cxRadioButton6->setChecked(true);
    else if (o.order == QLatin1String("miktar"))
        s->cxRadioButton2->setChecked(true);
    else
        s->cxRadioButton3->setChecked(true);
    (o.desc ? s->cxRadioButton5 : s->cxRadioButton4)->setChecked(true);

    using V = TFrmRprIstatistik::Variant;
    TFrmRprIstatistik *f = s.get();
    const Step query = [f] { f->dxBarButton1Click(); };
    const Step exportGrid = [f] { f->dxBarButton4Click(); };
    if (o.report == QLatin1String("istatistik"))
        return {s, {query, [f] { f->dxBarButton2Click(); }}, {query, exportGrid}};
    if (o.report == QLatin1String("toplam"))
        return {s, {query, [f] { f->dxBarButton3Click(); }}, {query, exportGrid}};
    // The daily printouts run their own grouping before they print.
    if (o.report == QLatin1String("gunlukistatistik"))
        return {s,
                {[f] { f->dxBarButton5Click(); }},
                {[f] { f->runQuery(V::PerDayAndProduct); }, exportGrid}};
    return {s, {[f] { f->dxBarButton6Click(); }}, {[f] { f->runQuery(V::PerDay); }, exportGrid}};
}

ScreenJob occupancyJob(const Options &o) {
    auto s = std::make_shared<TFrmIsgaliye>();
    // As typed on the screen: the dates, then the agents (which count the days),
    // then a day count typed over the computed one.
    setPeriod(s->cxDateEdit1, s->cxDateEdit2, o);
    setAgents(s->cxTextEdit1, s->cxTextEdit2, o);
    s->dayCount();
    if (o.days)
        s->cxSpinEdit1->setValue(*o.days);
    s->CheckBox1->setChecked(o.price.has_value());
    s->CheckBox1Click();
    if (o.price)
        s->cxCurrencyEdit1->setValue(*o.price);
    TFrmIsgaliye *f = s.get();
    return {s,
            {[f] { f->dxBarButton1Click2(); }, [f] { f->dxBarButton2Click(); }},
            {[f] { f->dxBarButton1Click2(); }, [f] { f->dxBarButton3Click(); }}};
}

// The product box lists names and holds the product's code.
void setProduct(ui::LookupComboEdit *box, const QString &name) {
    if (name.isEmpty())
        return;
    db::DataSet *products = dmodul->TblUrunler;
    if (!products->active())
        products->open();
    if (!products->locate(QStringLiteral("SMADI"), name))
        throw JobError(QStringLiteral("Bilinmeyen ürün adı: '%1'").arg(name), 2);
    box->setValue(products->field(QStringLiteral("KODU")).value());
}

ScreenJob movementJob(const Options &o) {
    auto s = std::make_shared<TFrmRapor2>();
    s->FormShow();
    // The screen opens with empty dates, which take every date.
    if (o.from)
        s->cxDateEdit1->setDate(*o.from);
    if (o.to)
        s->cxDateEdit2->setDate(*o.to);
    const std::pair<ui::ButtonEdit *, std::optional<int>> codes[] = {
        {s->cxButtonEdit1, o.agent},
        {s->cxButtonEdit2, o.merchant},
        {s->cxButtonEdit3, o.producer}};
    for (const auto &[box, code] : codes)
        box->setText(code ? QString::number(*code) : QString());
    setProduct(s->cxLookupComboBox1, o.product);
    static const QStringList orderTexts = {
        QStringLiteral("Fatura No"), QStringLiteral("Fatura Tarihi"), QStringLiteral("Komisyoncu"),
        QStringLiteral("Müstahsil"), QStringLiteral("Tüccar")};
    const int order = findReportKind(o.report)->orders.indexOf(o.order);
    s->cxComboBox1->setValue(order >= 0 ? orderTexts.at(order) : QString());

    TFrmRapor2 *f = s.get();
    const Step query = [f] { f->runQuery(); };
    Step print = [f] { f->dxBarButton2Click(); };
    if (o.report == QLatin1String("madde3"))
        print = [f] { f->dxBarButton3Click(); };
    else if (o.report == QLatin1String("madde4"))
        print = [f] { f->dxBarButton4Click(); };
    return {s, {query, print}, {query, [f] { f->dxBarButton1Click(); }}, f->frReport1};
}

ScreenJob dailyPricesJob(const Options &o) {
    auto s = std::make_shared<TFrmUrunFiyat>();
    s->FormShow();
    // The list opens with empty dates, which take every day.
    if (o.from)
        s->cxDateEdit1->setDate(*o.from);
    if (o.to)
        s->cxDateEdit2->setDate(*o.to);
    setProduct(s->cxLookupComboBox1, o.product);
    TFrmUrunFiyat *f = s.get();
    return {s,
            {[f] { f->dxBarButton2Click(); }},
            {[f] { f->runQuery(); }, [f] { f->dxBarButton6Click(); }}};
}

ScreenJob screenJob(const Options &o) {
    if (o.report.startsWith(QLatin1String("madde")))
        return movementJob(o);
    if (o.report == QLatin1String("gunlukfiyat"))
        return dailyPricesJob(o);
    if (o.report == QLatin1String("rusum"))
        return rusumJob(o);
    if (o.report == QLatin1String("isgaliye"))
        return occupancyJob(o);
    return statisticsJob(o);
}

// Runs the steps; a message the screen would have shown (a missing agent range, a
// day count of 0, a code that is not a number) stops the job with its text.
void runSteps(const std::vector<Step> &steps, ui::MessageScript &messages) {
    for (const Step &step : steps) {
        try {
            step();
        } catch (const TemplateError &e) {
            throw JobError(QStringLiteral("Rapor taslağı okunamadı: %1")
                               .arg(oneLine(QString::fromUtf8(e.what()))));
        }
        if (messages.count() > 0)
            throw JobError(oneLine(messages.records().front().text));
    }
}

// The file is written under a name of its own next to the target and takes the
// target's name only when whole, so a failure leaves no partial file behind and an
// older file of that name as it was.
void writePdf(ReportComponent *report, const QString &target) {
    const QString path = QFileInfo(target).absoluteFilePath();
    const QString part = path + QStringLiteral(".yaziliyor");
    QFile::remove(part);
    if (!report->exportPdf(part)) {
        QFile::remove(part);
        throw JobError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(part);
        throw JobError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
    }
}

} // namespace

void runReport(const Options &o) {
    Tdmodul dm;
    login(dm, o);

    const QString templateFile = QStringLiteral("taslak/%1.frf").arg(o.report);
    if (!o.pdf.isEmpty() && !QFileInfo(templateFile).isFile())
        throw JobError(
            QStringLiteral("Rapor taslağı bulunamadı: %1")
                .arg(QDir::toNativeSeparators(QFileInfo(templateFile).absoluteFilePath())));
    if (!o.pdf.isEmpty() && !QFileInfo(QFileInfo(o.pdf).absolutePath()).isDir())
        throw JobError(
            QStringLiteral("PDF dosyasının klasörü yok: %1").arg(QFileInfo(o.pdf).absolutePath()));

    ui::MessageScript messages;
    // The stamp text ("kase") comes from the constants screen, which reads kase.ini.
    Tfrmsabit constants;
    if (messages.count() > 0) {
        QTextStream(stderr) << "Uyarı: " << oneLine(messages.records().front().text) << "\n";
        ui::Messages::clearRecords();
    }

    const ScreenJob job = screenJob(o);
    if (!o.pdf.isEmpty()) {
        // The print command prepares the report; its preview is not shown.
        job.report->setDialogRunner([](QDialog &) {});
        runSteps(job.pdf, messages);
        writePdf(job.report, o.pdf);
    } else {
        ui::SaveDialogScript dialog;
        dialog.choose(QFileInfo(o.xls).absoluteFilePath());
        runSteps(job.xls, messages);
        if (dialog.count() != 1 || !QFileInfo(o.xls).isFile())
            throw JobError(QStringLiteral("XLS dosyası yazılamadı: %1").arg(o.xls));
    }
}

} // namespace hal::cli
