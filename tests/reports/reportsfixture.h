#pragma once

#include "platform/db/statement.h"
#include "platform/report/preparedreport.h"
#include "platform/ui/messages.h"
#include "tests/support/datamoduletest.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class QWidget;

namespace hal::test {

// A fresh database holding a few invoices of February 2009 (and one of March), the
// data module connected to it, a working folder of its own that sees the program's
// templates as taslak/, message boxes recorded, and reports prepared without
// their preview window.
//
// Agents (KOMNO, name, m², daily rent): 3 ÇİFTÇİLER 12 1.5; 10 ANADOLU 0 2;
// 12 BEREKET (no area) 1; 40 ZİRVE 20 0.75. Products: 1 ELMA, 3 ARMUT (Meyve);
// 2 DOMATES, 4 KABAK, 5 MARUL (Sebze). Users 1 "1", 2 AYŞE, 3 VELİ.
// Invoices (date, agent: product quantity×price by user):
//   F1 01.02.2009, 3:  ELMA 100×2 (1), DOMATES 50×1.2 (2)
//   F2 01.02.2009, 10: ELMA 40×2.5 (2), ARMUT 10×4 (3)
//   F3 15.02.2009, 3:  KABAK 10×2 and -10×3 (1), DOMATES 30×1 (2), MARUL no quantity (1)
//   F6 20.02.2009, 10: MARUL no quantity (1)
//   F4 28.02.2009, 40: ELMA 60×3 (1)
//   F5 01.03.2009, 3:  ARMUT 5×5 (1)
class ReportsTest : public DataModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows through the data module's transaction.
    std::vector<db::Row> query(const QString &sql);
    // Every row of a dataset, read from its first record.
    static std::vector<db::Row> rows(db::DataSet *ds);
    // The dataset's statement with its bound values written into the text the way
    // typed values used to be spliced in (dates as 'dd.MM.yyyy', numbers as typed),
    // run directly: what the dataset returned must be exactly this.
    std::vector<db::Row> spliced(db::DataSet *ds);

    // The texts of the report the last print command prepared.
    QStringList printedTexts() const;
    // Saves the prepared report as build/shots/<name>.pdf for looking at.
    void savePdf(const QString &name) const;
    // A picture of a window in build/shots/<name>.png.
    static void shot(QWidget *w, const QString &name);

    static QDate feb(int day) { return {2009, 2, day}; }

    QTemporaryDir work;
    std::unique_ptr<ui::ModalScript> messages;
    int previews = 0; // report windows the print commands opened

private:
    QString oldCwd_;
};

} // namespace hal::test
