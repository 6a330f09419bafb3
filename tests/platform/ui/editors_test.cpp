// Data-aware editors against a real dataset: typing starts editing and writes the
// field, the boxes follow the record, and bad input is refused as the screens expect.
#include "platform/db/dberror.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/textconversion.h"
#include "platform/ui/toolbar.h"
#include "tests/platform/ui/uitestdata.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

using hal::db::DataSetState;
using hal::db::DataSource;
using namespace hal::ui;

namespace {

// Fixture with one editor of each kind bound through a single DataSource. The plain QLineEdit
// other is bound to nothing; it is there so a test can take the focus away from an editor, which
// is when the editors check and reformat their text.
class EditorTest : public hal::test::UiDataTest {
protected:
    // The editors are bound before ds->open(), so opening fills them with the first record. The
    // window is shown and activated last, so the setFocus calls in the tests make real focus
    // changes.
    void SetUp() override {
        UiDataTest::SetUp();
        addProducts(3);
        ds = products();
        // The editors bind to this DataSource, not to the dataset itself.
        src = std::make_unique<DataSource>(ds.get(), QStringLiteral("DsUrunGir"));
        // The layout belongs to window, and each widget given to addRow is reparented to window,
        // so window deletes the raw editor pointers below.
        auto *form = new QFormLayout(&window);
        code = new SpinEdit;
        name = new TextEdit;
        price = new NumberEdit;
        date = new DateEdit;
        kind = new ComboEdit;
        note = new MemoEdit;
        other = new QLineEdit;
        // Three decimals, matching the format below: typing 1234,5678 later stores 1234.568.
        price->setDecimals(3);
        // The part before ";" formats positive values and the part after it negative ones. The
        // leading "," asks for thousands grouping, so 0.5 shows as 0,500 and 1234.568 as
        // 1.234,568.
        price->setDisplayFormat(QStringLiteral(",0.000;-,0.000"));
        kind->setItems({QStringLiteral("Sebze"), QStringLiteral("Meyve")});
        code->setDataBinding(src.get(), QStringLiteral("KODU"));
        name->setDataBinding(src.get(), QStringLiteral("SMADI"));
        // Bound with a lower-case name, yet the checks read the field as FIYATI, so the binding
        // has to find it regardless of case.
        price->setDataBinding(src.get(), QStringLiteral("fiyati"));
        date->setDataBinding(src.get(), QStringLiteral("TARIHI"));
        kind->setDataBinding(src.get(), QStringLiteral("TURU"));
        // note binds the same SMADI field as name, so a test can watch one box follow the other.
        note->setDataBinding(src.get(), QStringLiteral("SMADI"));
        form->addRow(QStringLiteral("Ürün Kodu"), code);
        form->addRow(QStringLiteral("Sebze/Meyve Adı"), name);
        form->addRow(QStringLiteral("Fiyatı"), price);
        form->addRow(QStringLiteral("Tarihi"), date);
        form->addRow(QStringLiteral("Türü"), kind);
        form->addRow(QStringLiteral("Not"), note);
        form->addRow(QStringLiteral("Diğer"), other);
        ds->open();
        showAndActivate(window);
    }
    QWidget window;
    std::unique_ptr<hal::db::DataSet> ds;
    std::unique_ptr<DataSource> src;
    SpinEdit *code;
    TextEdit *name;
    NumberEdit *price;
    DateEdit *date;
    ComboEdit *kind;
    MemoEdit *note;
    QLineEdit *other;
};

TEST_F(EditorTest, BoxesShowTheCurrentRecordAndFollowScrollCancelAndRequery) {
    EXPECT_EQ(code->text(), QStringLiteral("1"));
    EXPECT_EQ(name->text(), QStringLiteral("ÜRÜN 1"));
    // text() yields the plain value, without the fixed decimals that the unfocused line edit shows
    // on the next line.
    EXPECT_EQ(price->text(), QStringLiteral("0,5"));
    EXPECT_EQ(price->lineEdit()->text(), QStringLiteral("0,500")); // formatted while not typed into
    EXPECT_EQ(date->text(), QStringLiteral("01.02.2009"));
    EXPECT_EQ(kind->text(), QStringLiteral("Meyve"));
    EXPECT_EQ(note->text(), QStringLiteral("ÜRÜN 1"));

    // next() moves to the second record, and every bound box refreshes without being asked.
    ds->next();
    EXPECT_EQ(code->value().toInt(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("ÜRÜN 2"));
    EXPECT_EQ(kind->text(), QStringLiteral("Sebze"));

    s->exec(QStringLiteral("update sbzmyv set smadi = 'ELMA', tarihi = null where kodu = 2"));
    // refresh re-reads the current record and picks up the update made behind the dataset. A null
    // date leaves the box empty and its value an invalid QVariant.
    ds->refresh();
    EXPECT_EQ(name->text(), QStringLiteral("ELMA"));
    EXPECT_TRUE(date->text().isEmpty());
    EXPECT_FALSE(date->value().isValid());

    // A closed dataset empties the boxes; opening it again starts over at the first record.
    ds->close();
    EXPECT_TRUE(name->text().isEmpty());
    ds->open();
    EXPECT_EQ(name->text(), QStringLiteral("ÜRÜN 1"));
}

TEST_F(EditorTest, TypingPutsTheDataSetIntoEditingAndWritesEachKindOfField) {
    name->setFocus();
    // Selecting everything first makes the typed keys replace the text instead of adding to it.
    name->lineEdit()->selectAll();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("AYVA"));
    // The first key has already moved the dataset into Edit, and the field is written key by key,
    // not only when the box is left.
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString(), QStringLiteral("AYVA"));
    EXPECT_EQ(note->text(), QStringLiteral("AYVA")); // another box on the same field follows

    price->setFocus();
    // Taking the focus drops the display format so the number can be typed over; the grouped form
    // returns once other takes the focus.
    EXPECT_EQ(price->lineEdit()->text(), QStringLiteral("0,5")); // plain while typed into
    price->lineEdit()->selectAll();
    QTest::keyClicks(price->lineEdit(), QStringLiteral("1234,5678"));
    // Four typed decimals are rounded to the box's three while typing: 1234,5678 becomes 1234.568.
    EXPECT_DOUBLE_EQ(ds->field(QStringLiteral("FIYATI")).asDouble(), 1234.568);

    date->setFocus();
    date->lineEdit()->selectAll();
    // Only digits are typed. The box supplies the separators and reads the digits as day, month
    // and year.
    QTest::keyClicks(date->lineEdit(), QStringLiteral("15032010"));
    EXPECT_EQ(ds->field(QStringLiteral("TARIHI")).asDate(), QDate(2010, 3, 15));

    kind->setFocus();
    // setCurrentIndex is a programmatic change and does not emit activated, the signal Qt sends
    // for a user's choice. The signal is therefore emitted by hand to make the combo write TURU.
    kind->comboBox()->setCurrentIndex(0);
    emit kind->comboBox()->activated(0);
    EXPECT_EQ(ds->field(QStringLiteral("TURU")).asString(), QStringLiteral("Sebze"));

    code->setFocus();
    // stepBy(5) from code 1 gives 6, which is written to KODU at once.
    code->stepBy(5);
    EXPECT_EQ(ds->field(QStringLiteral("KODU")).asInteger(), 6);

    other->setFocus();
    // Leaving the box brings the display format back, grouping included.
    EXPECT_EQ(price->lineEdit()->text(), QStringLiteral("1.234,568"));
    // post stores the record under its new key 6, which is where the select looks for the typed
    // name.
    ds->post();
    EXPECT_EQ(s->exec(QStringLiteral("select smadi from sbzmyv where kodu = 6")).toString(),
              QStringLiteral("AYVA"));

    // Cancel brings the stored values back into the boxes.
    name->setFocus();
    // Without selectAll the X is appended, giving AYVAX and putting the dataset back into editing.
    // cancel drops the change, and the boxes show the stored text again.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("X"));
    ds->cancel();
    EXPECT_EQ(name->text(), QStringLiteral("AYVA"));
}

// A box stores what its format shows: a typed decimal half rounds away from zero
// although the binary float lies just below it (8,0345 × 1000 is 8034.4999…).
TEST_F(EditorTest, ANumberBoxStoresTheValueItsFormatShows) {
    // Each case gives the text typed, the value the field must then hold, and what the box shows
    // once the focus has left.
    struct Case {
        const char *typed;
        double stored;
        const char *shown;
    } cases[] = {
        {"8,0345", 8.035, "8,035"},
        {"-8,0345", -8.035, "-8,035"},
        {"0,5005", 0.501, "0,501"},
        {"1,0004", 1.0, "1,000"},
    };
    // The field is checked before the focus leaves and the text after it. So the rounding happens
    // while typing, and the shown text agrees with it: 0,5005 stores 0.501, and 1,0004 loses its
    // fourth decimal and shows 1,000.
    for (const Case &c : cases) {
        price->setFocus();
        price->lineEdit()->selectAll();
        QTest::keyClicks(price->lineEdit(), QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(ds->field(QStringLiteral("FIYATI")).asDouble(), c.stored) << c.typed;
        other->setFocus();
        EXPECT_EQ(price->lineEdit()->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(EditorTest, ANumberBoxReadsTheTurkishWayAndRefusesWhatIsNoNumber) {
    // "." groups thousands, "," is the decimal comma: what the box shows can be typed back.
    const struct {
        const char *typed;
        double stored;
        const char *shown;
    } good[] = {
        {"1.250,5", 1250.5, "1.250,500"},
        {"1250,5", 1250.5, "1.250,500"},
        {"1250", 1250, "1.250,000"},
        {"1.234", 1234, "1.234,000"},
    };
    // Here the focus leaves before the field is checked, so the value comes from the finished
    // text. 1.234 is one thousands group and stores 1234.
    for (const auto &c : good) {
        price->setFocus();
        price->lineEdit()->selectAll();
        QTest::keyClicks(price->lineEdit(), QString::fromUtf8(c.typed));
        other->setFocus();
        EXPECT_DOUBLE_EQ(ds->field(QStringLiteral("FIYATI")).asDouble(), c.stored) << c.typed;
        EXPECT_EQ(price->lineEdit()->text(), QString::fromUtf8(c.shown)) << c.typed;
    }

    // The keypad's decimal key types the comma.
    price->setFocus();
    price->lineEdit()->selectAll();
    QTest::keyClicks(price->lineEdit(), QStringLiteral("2"));
    // KeypadModifier marks the key as the number pad's. The box turns that period into the comma,
    // so 2, then the key, then 5 gives 2,5.
    QTest::keyClick(price->lineEdit(), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(price->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(price->lineEdit()->text(), QStringLiteral("2,5"));
    other->setFocus();
    EXPECT_DOUBLE_EQ(ds->field(QStringLiteral("FIYATI")).asDouble(), 2.5);

    // No silent guess: a message, and the box keeps the focus and the text; the same for
    // an unbound box (a report filter) and for Enter.
    NumberEdit unbound(&window);
    window.layout()->addWidget(&unbound);
    unbound.show();
    for (NumberEdit *box : {price, &unbound}) {
        // Two decimal commas, a dot that does not begin a three-digit group, and a letter: none of
        // them may be read as a number.
        for (const char *typed : {"1,2,3", "12.5", "12a"}) {
            // A fresh script for each attempt, so its count covers only the message that attempt
            // raised.
            ModalScript script;
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QString::fromUtf8(typed));
            other->setFocus();
            ASSERT_EQ(script.count(), 1) << typed;
            EXPECT_EQ(script.last().text,
                      QStringLiteral("'%1' geçerli bir sayı değil").arg(typed));
            // The focus returns to the box after the message, so it is polled rather than checked
            // at once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return box->lineEdit()->hasFocus(); }));
            EXPECT_EQ(box->lineEdit()->text(), QString::fromUtf8(typed));
            // Enter on the same refused text raises the message a second time.
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(script.count(), 2) << typed;
            // Emptying the box keeps the refused text from raising another message when the focus
            // moves at the start of the next attempt.
            box->lineEdit()->clear();
        }
    }
}

TEST_F(EditorTest, DateBoxYieldsAValidDateOrEmptyNeverAnInvalidOne) {
    ModalScript script;
    date->setFocus();
    date->lineEdit()->selectAll();
    QTest::keyClicks(date->lineEdit(), QStringLiteral("31022009")); // no 31 February
    other->setFocus();
    // Leaving the box with an impossible date raises exactly one message.
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("Geçerli bir tarih giriniz."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return date->lineEdit()->hasFocus(); }));
    EXPECT_EQ(date->lineEdit()->text(), QStringLiteral("31.02.2009")); // kept to be mended
    // The field keeps the date it held before.
    EXPECT_EQ(ds->field(QStringLiteral("TARIHI")).asDate(), QDate(2009, 2, 1));
    EXPECT_THROW(date->date(), ConversionError); // never today or the old date in its place

    date->lineEdit()->selectAll();
    // Delete on the selected text empties the box; an empty date is accepted without a message.
    QTest::keyClick(date->lineEdit(), Qt::Key_Delete);
    other->setFocus();
    EXPECT_EQ(script.count(), 1);
    EXPECT_TRUE(ds->field(QStringLiteral("TARIHI")).isNull());
    // With the box empty, date() returns a null QDate instead of throwing.
    EXPECT_TRUE(date->date().isNull());

    // An unbound box converts in both directions on its own: setDate shows the date as dd.MM.yyyy,
    // and clear leaves an invalid value.
    DateEdit unbound;
    unbound.setDate(QDate(2009, 12, 31));
    EXPECT_EQ(unbound.text(), QStringLiteral("31.12.2009"));
    unbound.clear();
    EXPECT_FALSE(unbound.value().isValid());
}

// A screen that puts the focus into a date box holding a date (today's) lets the clerk
// type over it at once, as Tab does.
TEST_F(EditorTest, DigitsTypedIntoAFocusedDateBoxOverwriteTheDateShown) {
    ASSERT_EQ(date->lineEdit()->text(), QStringLiteral("01.02.2009"));
    // Moving the focus away first makes the next setFocus a real focus-in.
    other->setFocus();
    date->setFocus(Qt::ActiveWindowFocusReason); // as when the screen's window activates
    // The cursor reaches the start only after the focus arrives, so the test waits for it. From
    // there the eight digits replace the date shown instead of being inserted before it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return date->lineEdit()->cursorPosition() == 0; }));
    QTest::keyClicks(date->lineEdit(), QStringLiteral("15032009"));
    EXPECT_EQ(date->lineEdit()->text(), QStringLiteral("15.03.2009"));
}

TEST_F(EditorTest, ATooLongTextIsRefusedNamingTheBoxByItsLabel) {
    ModalScript script;
    name->setFocus();
    name->lineEdit()->selectAll();
    // insert is a programmatic change and does not emit textEdited. The signal is emitted by hand
    // with the full 130-character text, so the box writes it as it would typed text.
    name->lineEdit()->insert(QString(130, QLatin1Char('A')));
    emit name->lineEdit()->textEdited(name->lineEdit()->text());
    try {
        // The length is checked when the record is posted. The message names the box by its form
        // label, not by the SMADI field.
        ds->post();
        ADD_FAILURE() << "no error";
    } catch (const hal::db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sebze/Meyve Adı en çok 120 karakter olabilir."));
    }
}

TEST_F(EditorTest, AComboStoresTheItemsOwnTextForATypedTextOfAnotherCase) {
    const struct {
        QStringList items;
        const char *typed;
        const char *stored;
    } cases[] = {
        {{"Sebze", "Meyve"}, "sebze", "Sebze"},
        {{"Sebze", "Meyve"}, "MEYVE", "Meyve"},
        {{"Tüccar", "Müstahsil", "Diğer"}, "DİĞER", "Diğer"},     // Turkish İ
        {{"Tüccar", "Müstahsil", "Diğer"}, "müstahsıl", "müstahsıl"}, // ı is not i: no item
        {{"Sebze", "Meyve"}, "Kuru", "Kuru"},
    };
    for (const auto &c : cases) {
        // The item list is replaced for each case, so each typed text is matched only against that
        // case's items.
        kind->setItems(c.items);
        kind->setFocus();
        kind->comboBox()->lineEdit()->selectAll();
        // Key by key with their texts, Turkish letters included.
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            // Each key press carries its character as text with Key_unknown, so letters such as İ
            // and ı reach the combo's line edit as themselves.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(kind->comboBox()->lineEdit(), &press);
        }
        // On leaving, a text that matches an item ignoring case stores the item's own spelling, so
        // DİĞER stores Diğer. With the dotless ı, müstahsıl matches nothing, and Kuru is no item,
        // so both are stored as typed.
        other->setFocus();
        EXPECT_EQ(ds->field(QStringLiteral("TURU")).asString(), QString::fromUtf8(c.stored))
            << c.typed;
        EXPECT_EQ(kind->comboBox()->currentText(), QString::fromUtf8(c.stored)) << c.typed;
    }
    // An unbound combo's text() also returns the item's spelling for a text typed in another case.
    ComboEdit unbound;
    unbound.setItems({QStringLiteral("Sebze"), QStringLiteral("Meyve")});
    unbound.comboBox()->setEditText(QStringLiteral("sebze"));
    EXPECT_EQ(unbound.text(), QStringLiteral("Sebze"));
}

TEST_F(EditorTest, NonIntegerTypedIntoAnIntegerBoxRaisesTheConversionError) {
    // A plain text box bound to an integer column, like the agent code box.
    TextEdit codeText(&window);
    // A plain text box bound to the integer KODU column, so the conversion happens when the field
    // is written, not inside the box.
    codeText.setDataBinding(src.get(), QStringLiteral("KODU"));
    window.layout()->addWidget(&codeText);
    codeText.show();
    ModalScript script;
    codeText.setFocus();
    codeText.lineEdit()->selectAll();
    // Each key writes the field. 1 and 12 convert and are written; 12a fails, so the field keeps
    // 12 and the text stays pending in the box.
    QTest::keyClicks(codeText.lineEdit(), QStringLiteral("12a"));
    EXPECT_EQ(ds->field(QStringLiteral("KODU")).asInteger(), 12); // "12" was written, "12a" not
    EXPECT_TRUE(codeText.pending());
    other->setFocus(); // leaving the box reports it through the general error box
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("'12a' geçerli bir tam sayı değil"));
    // The message carries the error icon.
    EXPECT_EQ(script.last().icon, MessageIcon::Error);

    TextEdit unbound;
    // The same conversion without any binding: asInteger on the box's text throws ConversionError
    // quoting that text.
    unbound.setText(QStringLiteral("4x"));
    try {
        unbound.asInteger();
        ADD_FAILURE() << "no error";
    } catch (const ConversionError &e) {
        EXPECT_STREQ(e.what(), "'4x' geçerli bir tam sayı değil");
    }
}

TEST_F(EditorTest, CommandsFirstWriteWhatIsTypedOrStopAtTheConversionError) {
    auto *bar = new Toolbar(&window);
    window.layout()->addWidget(bar);
    auto *grid = new DataGrid(&window);
    window.layout()->addWidget(grid);
    grid->setDataSource(src.get());
    auto *codeText = new TextEdit(&window);
    codeText->setDataBinding(src.get(), QStringLiteral("KODU"));
    window.layout()->addWidget(codeText);
    // The widgets added after the window was shown stay hidden until shown one by one.
    for (QWidget *w : std::initializer_list<QWidget *>{bar, grid, codeText})
        w->show(); // added after the window was shown
    QStringList seen;
    // The handler records SMADI as it stands when the command runs, so seen tells whether typed
    // text reached the record first. The test triggers the command with F2.
    onCommand(bar->addCommand(QStringLiteral("KAYDET [F2]")), &QAction::triggered, &window,
              [&] { seen << ds->field(QStringLiteral("SMADI")).asString(); });
    // One script for the whole test, so its count covers both F2 presses.
    ModalScript script;

    // A cell still being typed into goes into the record before the handler runs.
    grid->setFocus();
    const int nameColumn = grid->columnOfField(QStringLiteral("SMADI"));
    grid->setCurrentIndex(grid->model()->index(0, nameColumn));
    // Opening the editor on the current cell moves the focus into its QLineEdit, which is then
    // taken from focusWidget.
    grid->edit(grid->currentIndex());
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("ELMA"));
    // F2 is pressed while the cell editor is still open, holding ELMA that has not been written
    // yet.
    QTest::keyClick(cell, Qt::Key_F2);
    EXPECT_EQ(seen, QStringList{QStringLiteral("ELMA")});

    // Text that does not convert ends the command before its handler.
    codeText->setFocus();
    codeText->lineEdit()->selectAll();
    QTest::keyClicks(codeText->lineEdit(), QStringLiteral("7b"));
    QTest::keyClick(codeText->lineEdit(), Qt::Key_F2);
    // The handler did not run a second time, and the only message is the conversion error; the
    // first F2 raised none.
    EXPECT_EQ(seen.size(), 1);
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("'7b' geçerli bir tam sayı değil"));
}

TEST_F(EditorTest, LookupComboShowsTheListAndWritesTheKey) {
    // One price row that points at product 2.
    s->exec(QStringLiteral(
        "insert into urunfiyat (urunkodu, id, tarih, fiyati) values (2, 1, null, 1)"));
    hal::db::DataSet prices(s->db.get(), s->tr.get(), QStringLiteral("TblUrunFiyat"));
    prices.setSelectSql({QStringLiteral("select * from URUNFIYAT")});
    // URUNFIYAT is written through the four listed fields, with ID as the key of a row.
    prices.setEditable(QStringLiteral("URUNFIYAT"),
                       {QStringLiteral("URUNKODU"), QStringLiteral("ID"), QStringLiteral("TARIH"),
                        QStringLiteral("FIYATI")},
                       {QStringLiteral("ID")});
    DataSource priceSrc(&prices, QStringLiteral("DsurunFiyat"));
    LookupComboEdit lookup(&window);
    // The list comes from ds, keyed by KODU, and shows SMADI and TURU as its two columns. The
    // bound URUNKODU field holds the key.
    lookup.setList(ds.get(), QStringLiteral("KODU"),
                   {QStringLiteral("SMADI"), QStringLiteral("TURU")}, true);
    lookup.setDataBinding(&priceSrc, QStringLiteral("URUNKODU"));
    // Opening prices fills the lookup: its text is the list's SMADI for key 2, while value() is
    // the key itself.
    prices.open();
    EXPECT_EQ(lookup.text(), QStringLiteral("ÜRÜN 2"));
    EXPECT_EQ(lookup.value().toInt(), 2);
    // One list row per product, with two columns.
    EXPECT_EQ(lookup.comboBox()->count(), 3);
    EXPECT_EQ(lookup.comboBox()->model()->columnCount(), 2);

    // Choosing index 2, the third product, writes its key 3 into URUNKODU and puts prices into
    // Edit.
    lookup.comboBox()->setCurrentIndex(2);
    emit lookup.comboBox()->activated(2);
    EXPECT_EQ(prices.state(), DataSetState::Edit);
    EXPECT_EQ(prices.field(QStringLiteral("URUNKODU")).asInteger(), 3);
    EXPECT_EQ(ds->recNo(), 1); // choosing from the list does not move the list
}

} // namespace
