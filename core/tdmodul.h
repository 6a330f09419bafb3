#pragma once

#include "connection.h"
#include "dataset.h"
#include "statement.h"
#include "transaction.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace hal {

// A named report dataset: makes a dataset available to report templates under a
// name (frDBDataSet1 ...). The report component reads the datasets through these.
class ReportDataSetLink : public QObject {
    Q_OBJECT
public:
    ReportDataSetLink(db::DataSet *dataSet, const QString &name, QObject *parent)
        : QObject(parent), dataSet_(dataSet) {
        setObjectName(name);
    }
    db::DataSet *dataSet() const { return dataSet_; }

private:
    db::DataSet *dataSet_;
};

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

    // The datasets report templates see by name.
    ReportDataSetLink *frDBDataSet1;
    ReportDataSetLink *frDBDataSet2;
    ReportDataSetLink *frDBDataSet3;
    ReportDataSetLink *frDBDataSet4;
    ReportDataSetLink *frDBDataSet5;

    // --- invoice dataset rules (invoice/invoicedatasets.cpp) ---
    void TblAltToplamAfterOpen(db::DataSet &ds);
    void TblAltToplamBeforePost(db::DataSet &ds);
    void TblHareketBeforeInsert(db::DataSet &ds);
    void TblHareketNewRecord(db::DataSet &ds);
    void TblHareketAfterInsert(db::DataSet &ds);
    void TblHareketAfterPost(db::DataSet &ds);
    // Re-reads the current header so the derived totals show, and puts the line
    // grid back on the line it was on.
    void reReadHeaderKeepingLine();

private:
    db::DataSet *makeDataSet(const QString &name, const QStringList &select);
    db::DataSource *makeSource(db::DataSet *ds, const QString &name);
    void hookInvoiceRules();

    // What TblHareketBeforeInsert remembers of the line that was current.
    int lastMustahsil_ = 0;
    int lastParca_ = 0;
    double lastFiyat_ = 0.0;
};

// The one data module of the program, set while it exists.
extern Tdmodul *dmodul;

} // namespace hal
