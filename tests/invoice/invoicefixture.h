/*
 * Seeds the register fixture's database with known masters, one row of rates and four invoices, so
 * each invoice screen test starts from the same rows. SetUp runs the base setup first, which
 * supplies the data module and the stored() helper. Masters are inserted before invoice() writes
 * headers and lines that refer to them by code. Invoice number "100" is stored twice, on SIRA 1
 * and 4, so a lookup by number can match more than one header.
 */
#pragma once

// The invoice screens' tests: the register fixture (data module, scripted boxes, own
// settings folder) with a small hall: two agents, two merchants, a producer, two
// products, rates, and four stored invoices with their lines.
#include "tests/masterdata/registersfixture.h"

namespace hal::test {

class InvoiceTest : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        // A single rates row is stored before any invoice is written.
        stored(QStringLiteral("insert into sabit (rusum, stopaj, komisyon, mfs, kdv) values "
                              "(0.01, 0.02, 0.08, 0.002, 0.18)"));
        stored(QStringLiteral("insert into kmsy (komno, komadi) values (4, 'AHMET')"));
        stored(QStringLiteral("insert into kmsy (komno, komadi) values (17, 'MEHMET')"));
        stored(QStringLiteral("insert into tuccar (id, unvani) values (8, 'ŞEKER')"));
        stored(QStringLiteral("insert into tuccar (id, unvani) values (39, 'ÇINAR')"));
        // The producer's last column lists both agent codes, separated by a comma.
        stored(QStringLiteral("insert into mustahsil (id, unvani, calistigikomisyonlar) "
                              "values (5, 'ALİ', '4,17')"));
        stored(QStringLiteral("insert into sbzmyv (kodu, smadi, turu) values (1, 'DOMATES', "
                              "'Sebze')"));
        stored(QStringLiteral("insert into sbzmyv (kodu, smadi, turu) values (2, 'ELMA', "
                              "'Meyve')"));
        // Each call passes SIRA, number, date, agent, merchant and (quantity, price) lines;
        // invoice 1 has two lines and the others one each, five lines in all.
        invoice(1, QStringLiteral("100"), QStringLiteral("2009-01-10"), 4, 8, {{10, 2.5}, {2, 1}});
        invoice(2, QStringLiteral("101"), QStringLiteral("2009-01-20"), 17, 8, {{4, 10}});
        invoice(3, QStringLiteral("102"), QStringLiteral("2009-02-05"), 4, 39, {{3, 7}});
        invoice(4, QStringLiteral("100"), QStringLiteral("2009-02-15"), 17, 39, {{2, 50}});
    }

    // A stored invoice with its lines (quantity, price), recorded by user 1.
    void invoice(int sira, const QString &no, const QString &date, int agent, int merchant,
                 const std::vector<std::pair<int, double>> &lines) {
        // The date text is parsed as ISO, and every header names user 1 as the one who recorded
        // it.
        stored(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu, "
                              "alicikodu, kaydedenkullanici) values (:n, :s, :d, :k, :m, 1)"),
               {no, sira, QDate::fromString(date, Qt::ISODate), agent, merchant});
        // Line SIRA values start just above sira × 100, so invoice 1 gets 101 and 102; parcano
        // alternates as 1 + line % 2, giving 2 for 101 and 1 for 102.
        int line = sira * 100;
        for (const auto &[safi, fiyat] : lines)
            stored(QStringLiteral("insert into fatura (faturano, ustsira, sira, komisyoncukodu, "
                                  "tarih, parcano, safi, fiyat, mustahsilkodu) "
                                  "values (:n, :u, :s, :k, :d, :p, :q, :f, 5)"),
                   {no, sira, ++line, agent, QDate::fromString(date, Qt::ISODate), 1 + line % 2,
                    safi, fiyat});
    }
};

} // namespace hal::test
