/*
 * Builds the program's one shared data layer. It holds a connection, a transaction and a statement
 * on that connection, and datasets that all run in that single transaction. Each dataset is given
 * a named data source, and five of them are also exposed to the report component under fixed
 * names. Nothing connects here. The destructor tears these parts down in a fixed order, and dmodul
 * points at the instance only while it is alive.
 */
#include "core/tdmodul.h"
#include "core/reportvariables.h"

#include "platform/ui/savedialog.h"

namespace hal {

Tdmodul *dmodul = nullptr;

namespace {
// Turns UTF-8 literals into the list of lines that setSelectSql takes.
QStringList lines(std::initializer_list<const char *> l) {
    QStringList out;
    for (const char *s : l)
        out << QString::fromUtf8(s);
    return out;
}
// Splits a space-separated list of column names. Repeated spaces give no empty names, so the line
// breaks in the long lists are harmless.
QStringList cols(const char *spaced) {
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

Tdmodul::Tdmodul(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("dmodul"));
    Database = new db::Connection();
    Database->setDatabaseName(QStringLiteral("database\\HAL.FDB"));
    Database->setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtrove"),
                         QStringLiteral("lc_ctype=WIN1254")});
    // These are the standard Firebird transaction options. Reads see committed data in its latest
    // committed version, and a lock conflict fails at once instead of waiting.
    trans = new db::Transaction(Database);
    trans->setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                      QStringLiteral("nowait")});
    IBSQL1 = new db::Statement(Database, trans);

    TblUser = makeDataSet(QStringLiteral("TblUser"), lines({"select * from kullanici"}));
    // The column list ends with the key columns. The trailing flag and the optional fifth list are
    // passed only to some tables; their meaning rests with DataSet.
    TblUser->setEditable(QStringLiteral("KULLANICI"), cols("KULKODU KULADI KULSIFRESI YETKI"),
                         cols("KULKODU"), true);
    tblsabit = makeDataSet(QStringLiteral("tblsabit"), lines({"select * from SABIT"}));
    tblsabit->setEditable(QStringLiteral("SABIT"),
                          cols("SIRA RUSUM STOPAJ KOMISYON MFS KDV ISGALIYE HALMUDURU "
                               "TAHAKKUKMEMURU YIL"),
                          cols("SIRA"));
    QryKomisAra = makeDataSet(QStringLiteral("QryKomisAra"), lines({"select * from KMSY"}));
    QryKomisAra->setEditable(QStringLiteral("KMSY"),
                             cols("SIRA KOMNO KOMADI UNVANI VDAIRE VNO TEL CEPTEL M2 "
                                  "GUNLUKKIRASI TURU"),
                             cols("SIRA"));
    TblMustahsil = makeDataSet(QStringLiteral("TblMustahsil"), lines({"select * from MUSTAHSIL"}));
    TblMustahsil->setEditable(QStringLiteral("MUSTAHSIL"),
                              cols("ID UNVANI TCKIMLIKNO CALISTIGIKOMISYONLAR"), cols("ID"));
    // Ties column ID to the database generator GEN_MUSTAHSIL_ID. The same pattern is used for
    // TUCCAR, ALTTOPLAM, FATURA and URUNFIYAT below.
    TblMustahsil->setGenerator(QStringLiteral("ID"), QStringLiteral("GEN_MUSTAHSIL_ID"));
    TblTuccar = makeDataSet(QStringLiteral("TblTuccar"), lines({"select * from TUCCAR"}));
    TblTuccar->setEditable(QStringLiteral("TUCCAR"), cols("ID UNVANI VERGIDAIRESI VERGINO"),
                           cols("ID"));
    TblTuccar->setGenerator(QStringLiteral("ID"), QStringLiteral("GEN_TUCCAR_ID"));
    QryUrungir = makeDataSet(QStringLiteral("QryUrungir"), lines({"select * from SBZMYV"}));
    QryUrungir->setEditable(QStringLiteral("SBZMYV"), cols("KODU SMADI FIYATI TARIHI TURU"),
                            cols("KODU"));
    // The header dataset selects exactly one invoice, identified by :ftnno and :siraa.
    TblAltToplam =
        makeDataSet(QStringLiteral("TblAltToplam"),
                    lines({"select * from ALTTOPLAM", "where faturano=:ftnno", "and sira=:siraa"}));
    TblAltToplam->setEditable(QStringLiteral("ALTTOPLAM"),
                              cols("FATURANO SIRA FATURATARIHI KOMKODU ALICIKODU TARIH TOPLAM "
                                   "KOMISYON MSF KDV RUSUM STOPAJ GUNCELLEMETARIHI "
                                   "KAYDEDENKULLANICI DEGISTIRENKULLANICI"),
                              cols("FATURANO SIRA"), false,
                              cols("TARIH TOPLAM KOMISYON MSF KDV RUSUM STOPAJ GUNCELLEMETARIHI"));
    TblAltToplam->setGenerator(QStringLiteral("SIRA"), QStringLiteral("GEN_ALTTOPLAM_ID"));
    TblHareket = makeDataSet(QStringLiteral("TblHareket"),
                             lines({"select * from FATURA",
                                    "where faturano=:Faturano and tarih=:faturatarihi and "
                                    "komisyoncukodu=:komkodu",
                                    "order by sira"}));
    TblHareket->setEditable(QStringLiteral("FATURA"),
                            cols("FATURANO USTSIRA SIRA KOMISYONCUKODU TARIH PARCANO SAFI FIYAT "
                                 "PARCAADI TUTAR KULLANICI KAYGIRTAR MUSTAHSILKODU"),
                            cols("FATURANO USTSIRA SIRA"), false,
                            cols("PARCAADI TUTAR KULLANICI KAYGIRTAR"));
    TblHareket->setGenerator(QStringLiteral("SIRA"), QStringLiteral("GEN_FATURA_ID"));
    // The invoice lines are made the detail of the header dataset. Their select takes :Faturano,
    // :faturatarihi and :komkodu and is ordered by sira, so lines appear in entry order.
    TblHareket->setMaster(TblAltToplam);
    TblUrunFiyat = makeDataSet(QStringLiteral("TblUrunFiyat"), lines({"select * from URUNFIYAT"}));
    TblUrunFiyat->setEditable(QStringLiteral("URUNFIYAT"), cols("URUNKODU ID TARIH FIYATI"),
                              cols("ID"));
    TblUrunFiyat->setGenerator(QStringLiteral("ID"), QStringLiteral("GEN_URUNFIYAT_ID"));

    // Datasets marked as replaced before use start with an empty statement.
    QryUser = makeDataSet(QStringLiteral("QryUser"), {});
    QryTmp = makeDataSet(QStringLiteral("QryTmp"), lines({"Select * from vw_genel"}));
    QryUrunAra = makeDataSet(QStringLiteral("QryUrunAra"), lines({"select * from SBZMYV"}));
    QryIstatistik = makeDataSet(QStringLiteral("QryIstatistik"), {});
    QryRusum = makeDataSet(QStringLiteral("QryRusum"), {});
    QryIsgal = makeDataSet(QStringLiteral("QryIsgal"), {});
    QryKullanicirapor = makeDataSet(QStringLiteral("QryKullanicirapor"), {});
    TblListeMustahsil = makeDataSet(QStringLiteral("TblListeMustahsil"),
                                    lines({"select ID, UNVANI from MUSTAHSIL"}));
    IBDataSet1 = makeDataSet(QStringLiteral("IBDataSet1"), lines({"select * from KMSY"}));
    Tbltuccarlar = makeDataSet(QStringLiteral("Tbltuccarlar"), lines({"select * from TUCCAR"}));
    TblUrunler = makeDataSet(QStringLiteral("TblUrunler"), lines({"select * from SBZMYV"}));
    Tblgunlukfiyat =
        makeDataSet(QStringLiteral("Tblgunlukfiyat"), lines({"select * from vw_gunlukfiyat"}));

    Dskullanicilar = makeSource(TblUser, QStringLiteral("Dskullanicilar"));
    DsSabit = makeSource(tblsabit, QStringLiteral("DsSabit"));
    DsKomisAra = makeSource(QryKomisAra, QStringLiteral("DsKomisAra"));
    DsMustahsil = makeSource(TblMustahsil, QStringLiteral("DsMustahsil"));
    DsTuccar = makeSource(TblTuccar, QStringLiteral("DsTuccar"));
    DsUrunGir = makeSource(QryUrungir, QStringLiteral("DsUrunGir"));
    DsFatura = makeSource(TblAltToplam, QStringLiteral("DsFatura"));
    DsHareket = makeSource(TblHareket, QStringLiteral("DsHareket"));
    DsurunFiyat = makeSource(TblUrunFiyat, QStringLiteral("DsurunFiyat"));
    DsTmp = makeSource(QryTmp, QStringLiteral("DsTmp"));
    DsUrunAra = makeSource(QryUrunAra, QStringLiteral("DsUrunAra"));
    Dsistatistik = makeSource(QryIstatistik, QStringLiteral("Dsistatistik"));
    dsRusum = makeSource(QryRusum, QStringLiteral("dsRusum"));
    DsIsgal = makeSource(QryIsgal, QStringLiteral("DsIsgal"));
    DsKullanRapor = makeSource(QryKullanicirapor, QStringLiteral("DsKullanRapor"));
    DsListeMustahsil = makeSource(TblListeMustahsil, QStringLiteral("DsListeMustahsil"));
    DataSource1 = makeSource(IBDataSet1, QStringLiteral("DataSource1"));
    DsTuccarlar = makeSource(Tbltuccarlar, QStringLiteral("DsTuccarlar"));
    DsUrunler = makeSource(TblUrunler, QStringLiteral("DsUrunler"));
    DsGunlukFiyat = makeSource(Tblgunlukfiyat, QStringLiteral("DsGunlukFiyat"));

    frReport1 = new ReportComponent(this);
    frReport1->setObjectName(QStringLiteral("frReport1"));
    frDesigner1 = new QObject(this);
    frDesigner1->setObjectName(QStringLiteral("frDesigner1"));
    // The vector owns every wrapper, and frReport1 receives only a raw pointer to each one. Each
    // returned pointer points into reportData_.
    auto wrap = [this](db::DataSet *ds, const char *name) {
        reportData_.push_back(std::make_unique<DataSetReportData>(ds));
        frReport1->setDataSet(QString::fromLatin1(name), reportData_.back().get());
        return reportData_.back().get();
    };
    frDBDataSet1 = wrap(QryIstatistik, "frDBDataSet1");
    frDBDataSet2 = wrap(QryRusum, "frDBDataSet2");
    frDBDataSet3 = wrap(QryIsgal, "frDBDataSet3");
    frDBDataSet4 = wrap(QryTmp, "frDBDataSet4");
    frDBDataSet5 = wrap(Tblgunlukfiyat, "frDBDataSet5");
    // Only the names in reportVariableNames are offered to templates. Their values arrive through
    // frReport1GetValue.
    frReport1->setVariableNames(reportVariableNames);
    connect(frReport1, &ReportComponent::getValue, this, &Tdmodul::frReport1GetValue);

    SaveDialog1 = new ui::SaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));

    // The invoice rules are attached after all datasets exist, because they use TblAltToplam and
    // TblHareket.
    hookInvoiceRules();
    // dmodul is set last, so no one sees a half-built module through it.
    dmodul = this;
}

const QStringList Tdmodul::reportVariableNames = {QStringLiteral("kase"),  QStringLiteral("tar1"),
                                                  QStringLiteral("kod"),   QStringLiteral("tar2"),
                                                  QStringLiteral("tar3"),  QStringLiteral("tar4"),
                                                  QStringLiteral("tar1u"), QStringLiteral("tar2u")};

// A listed name that no living screen serves yields the empty text, not an unset value. For
// example, "kase" with no server becomes "", while an unlisted name such as "x" leaves value
// unchanged.
void Tdmodul::frReport1GetValue(const QString &name, QVariant &value) {
    if (!reportVariableNames.contains(name))
        return;
    if (!reportVariables().value(name, value))
        value = QString();
}

// The module is connected beforehand; this function does not connect.
bool Tdmodul::findUser(const QString &name, const QString &password) {
    // The dataset is closed before its SQL is replaced, and the parameters are set by position.
    // Index 0 fills :kul and index 1 fills :sif.
    QryUser->close();
    QryUser->setSelectSql({QStringLiteral("Select * From Kullanici"),
                           QStringLiteral("Where KulAdi=:kul And KulSifresi=:sif")});
    QryUser->setParam(0, name);
    QryUser->setParam(1, password);
    QryUser->open();
    return !QryUser->isEmpty();
}

// The order matters here. The report component is deleted before the wrappers it points to. The
// wrappers are deleted before the datasets they wrap. The datasets go before the statement,
// transaction and connection they use. The datasets are children of this object, so QObject would
// otherwise delete them only after Database was already gone.
Tdmodul::~Tdmodul() {
    // The pointer is cleared only when it still refers to this instance.
    if (dmodul == this)
        dmodul = nullptr;
    // Program end: an active transaction is committed and the connection closed.
    try {
        Database->disconnect();
    } catch (...) {
        // Nobody is left to tell at program end.
    }
    delete frReport1;
    reportData_.clear();
    qDeleteAll(findChildren<db::DataSet *>(Qt::FindDirectChildrenOnly));
    delete IBSQL1;
    delete trans;
    delete Database;
}

// Every dataset shares the one connection and the one transaction. Each dataset is a child of the
// module.
db::DataSet *Tdmodul::makeDataSet(const QString &name, const QStringList &select) {
    auto *ds = new db::DataSet(Database, trans, name, this);
    ds->setSelectSql(select);
    return ds;
}

db::DataSource *Tdmodul::makeSource(db::DataSet *ds, const QString &name) {
    return new db::DataSource(ds, name, this);
}

// An open dataset is requeried and a closed one is opened, so the call works in either state.
void Tdmodul::readAllProducts() {
    if (TblUrunler->active())
        TblUrunler->requery();
    else
        TblUrunler->open();
    TblUrunler->fetchAll();
}

} // namespace hal
