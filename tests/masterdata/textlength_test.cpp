// Screens that store with statements of their own refuse a text longer than its column
// by the label of its box, before the server's nameless refusal, and store nothing. The
// boxes stop typing at the lengths the screens know; the database decides, so the boxes
// are widened here as if screen and database disagreed.
#include "masterdata/tfrmkomisyoncu.h"
#include "masterdata/tfrmurun.h"
#include "platform/ui/dataeditors.h"
#include "tests/masterdata/registersfixture.h"

#include <QAction>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace hal::test {
namespace {

class OwnStatementTextLength : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        stored(QStringLiteral("insert into kmsy (komno, komadi, vdaire) values (4, 'AHMET', 'KONAK')"));
        stored(QStringLiteral("insert into sbzmyv (kodu, smadi, turu) values (5, 'DOMATES', 'Sebze')"));
    }
};

struct Case {
    const char *what;
    // Fills the screen's boxes and runs its command; returns the screen to keep it alive.
    std::function<std::shared_ptr<QWidget>()> run;
    const char *expected; // the message shown
    const char *check;    // what the database then holds
    const char *holds;
};

// Lets a box take more than the screen allows it.
template <class Box> Box *widened(Box *box) {
    box->lineEdit()->setMaxLength(32767);
    return box;
}

QString letters(int n) {
    return QStringLiteral("ŞEFTALİ ").repeated(n / 8 + 1).left(n - 1) + QLatin1Char('X');
}

TEST_F(OwnStatementTextLength, RefusedByTheBoxLabelAndNothingStored) {
    const Case cases[] = {
        {"new agent, name",
         [] {
             auto s = std::make_shared<Tfrmkomisyoncu>();
             s->cxSpinEdit1->setValue(9);
             widened(s->cxTextEdit2)->setValue(letters(121));
             s->dxBarButton1->trigger();
             return s;
         },
         "Komisyoncu Adı en çok 120 karakter olabilir.", "select count(*) from kmsy", "1"},
        {"changed agent, tax office",
         [] {
             auto s = std::make_shared<Tfrmkomisyoncu>();
             s->cxSpinEdit1->setValue(4);
             widened(s->cxTextEdit2)->setValue(QStringLiteral("AHMET"));
             widened(s->cxTextEdit4)->setValue(letters(61));
             s->dxBarButton4->trigger();
             return s;
         },
         "Vergi Dairesi en çok 60 karakter olabilir.", "select vdaire from kmsy where komno = 4",
         "KONAK"},
        {"new product, name",
         [] {
             auto s = std::make_shared<Tfrmurun>();
             s->dxEdit1->setValue(8);
             widened(s->dxEdit2)->setValue(letters(121));
             s->dxBarButton1->trigger();
             return s;
         },
         "Sebze/Meyve Adı en çok 120 karakter olabilir.", "select count(*) from sbzmyv", "1"},
        {"changed product, name",
         [] {
             auto s = std::make_shared<Tfrmurun>();
             s->dxEdit1->setValue(5);
             widened(s->dxEdit2)->setValue(letters(200));
             s->dxBarButton4->trigger();
             return s;
         },
         "Sebze/Meyve Adı en çok 120 karakter olabilir.", "select smadi from sbzmyv where kodu = 5",
         "DOMATES"},
        // Blanks past the end are dropped by the server without complaint.
        {"changed agent, trailing blanks",
         [] {
             auto s = std::make_shared<Tfrmkomisyoncu>();
             s->cxSpinEdit1->setValue(4);
             widened(s->cxTextEdit2)->setValue(QStringLiteral("AHMET"));
             widened(s->cxTextEdit4)->setValue(QStringLiteral("KARŞIYAKA") + QString(80, QLatin1Char(' ')));
             s->dxBarButton4->trigger();
             return s;
         },
         "Bilgiler Değiştirildi", "select vdaire from kmsy where komno = 4", "KARŞIYAKA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clearRecords();
        const auto screen = c.run();
        ASSERT_GE(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.expected));
        // The blanks that fit stay in the column.
        EXPECT_EQ(pending(QString::fromUtf8(c.check)).toString().trimmed(),
                  QString::fromUtf8(c.holds));
    }
}

} // namespace
} // namespace hal::test
