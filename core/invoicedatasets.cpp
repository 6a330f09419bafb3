// The rules of the invoice header and line datasets, which every invoice screen
// and the picking lists share through the data module.
#include "core/tdmodul.h"

namespace hal {

void Tdmodul::hookInvoiceRules() {
    TblAltToplam->AfterOpen = [this](db::DataSet &ds) { TblAltToplamAfterOpen(ds); };
    TblAltToplam->BeforePost = [this](db::DataSet &ds) { TblAltToplamBeforePost(ds); };
    TblHareket->BeforeInsert = [this](db::DataSet &ds) { TblHareketBeforeInsert(ds); };
    TblHareket->NewRecord = [this](db::DataSet &ds) { TblHareketNewRecord(ds); };
    TblHareket->AfterInsert = [this](db::DataSet &ds) { TblHareketAfterInsert(ds); };
    TblHareket->AfterPost = [this](db::DataSet &ds) { TblHareketAfterPost(ds); };
}

void Tdmodul::TblAltToplamAfterOpen(db::DataSet &) {
    // The lines follow the header from the moment it opens.
    TblHareket->open();
}

void Tdmodul::TblAltToplamBeforePost(db::DataSet &) {
    // A line being typed is stored with its header when it was changed, dropped otherwise.
    TblHareket->checkBrowseMode();
}

void Tdmodul::TblHareketBeforeInsert(db::DataSet &ds) {
    lastMustahsil_ = 0;
    lastParca_ = 0;
    lastFiyat_ = 0.0;
    if (!ds.active() || ds.isEmpty() || ds.currentRow() < 0)
        return;
    lastMustahsil_ = ds.field(QStringLiteral("MUSTAHSILKODU")).asInteger();
    lastParca_ = ds.field(QStringLiteral("PARCANO")).asInteger();
    lastFiyat_ = ds.field(QStringLiteral("FIYAT")).asDouble();
}

void Tdmodul::TblHareketNewRecord(db::DataSet &ds) {
    // A new line repeats the producer, product and price of the line before it;
    // the clerk usually types only the quantity.
    ds.field(QStringLiteral("MUSTAHSILKODU")).setValue(lastMustahsil_);
    ds.field(QStringLiteral("PARCANO")).setValue(lastParca_);
    ds.field(QStringLiteral("FIYAT")).setValue(lastFiyat_);
}

void Tdmodul::TblHareketAfterInsert(db::DataSet &ds) {
    ds.field(QStringLiteral("FATURANO"))
        .setValue(TblAltToplam->field(QStringLiteral("FATURANO")).asString());
    ds.field(QStringLiteral("TARIH"))
        .setValue(TblAltToplam->field(QStringLiteral("FATURATARIHI")).value());
    ds.field(QStringLiteral("KOMISYONCUKODU"))
        .setValue(TblAltToplam->field(QStringLiteral("KOMKODU")).value());
    ds.field(QStringLiteral("USTSIRA"))
        .setValue(TblAltToplam->field(QStringLiteral("SIRA")).value());
}

void Tdmodul::TblHareketAfterPost(db::DataSet &ds) {
    const QVariant parca = ds.field(QStringLiteral("PARCANO")).value();
    if (parca.isNull() || parca.toString().trimmed().isEmpty()) {
        // A line without a product is not kept.
        ds.remove();
        return;
    }
    reReadHeaderKeepingLine();
}

void Tdmodul::reReadHeaderKeepingLine() {
    // While the header itself is being stored (a line stored first by its store), the
    // header's own store re-reads it and its lines; re-reading here would store it twice.
    if (TblAltToplam->inEditing() || !TblAltToplam->active())
        return;
    // Storing a line changes no other line: the stored line was re-read by its own
    // store, so the lines stay as they are and keep their position. Running them
    // again would read the whole invoice after every line, and a long invoice would
    // get slower with each line typed.
    TblAltToplam->refresh(false);
}

} // namespace hal
