#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/report/datasetreportdata.h"
#include "platform/report/reportcomponent.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

namespace hal::ui {
class SaveDialog;
}

namespace hal {

// The one data module: the connection, the shared transaction, the shared
// statement object, every shared dataset and data source, the report component's
// datasets and the file-save service. Creating it connects and opens nothing.
class Tdmodul : public QObject {
    Q_OBJECT
public:
    explicit Tdmodul(QObject *parent = nullptr);
    ~Tdmodul() override;

    // Connection, transaction, statement object.
    db::Connection *Database;
    db::Transaction *trans;
    db::Statement *IBSQL1;

    // Editable datasets.
    db::DataSet *TblUser;
    db::DataSet *tblsabit;
    db::DataSet *QryKomisAra;
    db::DataSet *TblMustahsil;
    db::DataSet *TblTuccar;
    db::DataSet *QryUrungir;
    db::DataSet *TblAltToplam;
    db::DataSet *TblHareket;
    db::DataSet *TblUrunFiyat;

    // Read-only datasets and queries.
    db::DataSet *QryUser;
    db::DataSet *QryTmp;
    db::DataSet *QryUrunAra;
    db::DataSet *QryIstatistik;
    db::DataSet *QryRusum;
    db::DataSet *QryIsgal;
    db::DataSet *QryKullanicirapor;
    db::DataSet *TblListeMustahsil;
    db::DataSet *IBDataSet1;
    db::DataSet *Tbltuccarlar;
    db::DataSet *TblUrunler;
    db::DataSet *Tblgunlukfiyat;

    // Data sources.
    db::DataSource *Dskullanicilar;
    db::DataSource *DsSabit;
    db::DataSource *DsKomisAra;
    db::DataSource *DsMustahsil;
    db::DataSource *DsTuccar;
    db::DataSource *DsUrunGir;
    db::DataSource *DsFatura;
    db::DataSource *DsHareket;
    db::DataSource *DsurunFiyat;
    db::DataSource *DsTmp;
    db::DataSource *DsUrunAra;
    db::DataSource *Dsistatistik;
    db::DataSource *dsRusum;
    db::DataSource *DsIsgal;
    db::DataSource *DsKullanRapor;
    db::DataSource *DsListeMustahsil;
    db::DataSource *DataSource1;
    db::DataSource *DsTuccarlar;
    db::DataSource *DsUrunler;
    db::DataSource *DsGunlukFiyat;

    // The shared report component and the datasets templates see by name.
    ReportComponent *frReport1;
    // The designer is part of ReportComponent; this names it for the design commands.
    QObject *frDesigner1;
    DataSetReportData *frDBDataSet1;
    DataSetReportData *frDBDataSet2;
    DataSetReportData *frDBDataSet3;
    DataSetReportData *frDBDataSet4;
    DataSetReportData *frDBDataSet5;

    // The file dialog of the grid exports.
    ui::SaveDialog *SaveDialog1;

    // The report variables: a known name gets the value of the screen that serves it
    // in the report variable registry (the empty text while no screen does); any
    // other name leaves the value untouched.
    void frReport1GetValue(const QString &name, QVariant &value);
    // TblUrunler read again and whole: the product drop-downs and name columns then
    // find every product, those registered since it was last read too.
    void readAllProducts();
    static const QStringList reportVariableNames;

    // The login's user check on the connected database: QryUser is put on the
    // KULLANICI row of this name and password (compared exactly, case included);
    // false when there is none. The login screen and the command line share it.
    bool findUser(const QString &name, const QString &password);

    // --- invoice dataset rules (invoice/invoicedatasets.cpp) ---
    void TblAltToplamAfterOpen(db::DataSet &ds);
    void TblAltToplamBeforePost(db::DataSet &ds);
    void TblHareketBeforeInsert(db::DataSet &ds);
    void TblHareketNewRecord(db::DataSet &ds);
    void TblHareketAfterInsert(db::DataSet &ds);
    void TblHareketAfterPost(db::DataSet &ds);
    // Re-reads the current header so the derived totals show; the lines stay as they
    // are, on the line they were on.
    void reReadHeaderKeepingLine();

private:
    db::DataSet *makeDataSet(const QString &name, const QStringList &select);
    db::DataSource *makeSource(db::DataSet *ds, const QString &name);
    void hookInvoiceRules();

    std::vector<std::unique_ptr<DataSetReportData>> reportData_;

    // What TblHareketBeforeInsert remembers of the line that was current.
    int lastMustahsil_ = 0;
    int lastParca_ = 0;
    double lastFiyat_ = 0.0;
};

// The one data module of the program, set while it exists.
extern Tdmodul *dmodul;

} // namespace hal
