// Messages, the general error box, toolbars, key preview, per-use and long-lived screens.
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messages.h"
#include "platform/ui/savedialog.h"
#include "platform/ui/screens.h"
#include "platform/ui/settingsstore.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace hal::ui;

namespace {

// Shows the window and waits until it is the active one, since key clicks and focus checks need an
// active window. A failed ASSERT_TRUE here returns only from this helper, so the calling test goes
// on and its later focus checks report the failure.
void showAndActivate(QWidget &w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// ModalScript records each message instead of showing it, and answers questions from its queue in
// order. Here that queue is true, then false, so the third question finds nothing queued and gets
// No.
TEST(Messages, RecordsTextIconCaptionButtonsAndAnswersQuestions) {
    ModalScript script;
    script.reply(true).reply(false);
    Messages::warning(QStringLiteral("Komisyoncu Bulunamadı!"));
    Messages::information(QStringLiteral("Bilgiler Kaydedildi"));
    EXPECT_TRUE(Messages::question(QStringLiteral("Seçili Satır Silinecek Onaylıyor musunuz?")));
    EXPECT_FALSE(Messages::question(QStringLiteral("Seçili Fatura Silinecek Onaylıyor musunuz?")));
    EXPECT_FALSE(Messages::question(QStringLiteral("Kayıt Silinsin mi?"))); // nothing queued: No
    Messages::plain(QStringLiteral("A-17"), QStringLiteral("Bilgi"));

    // Six records: one warning, one information, three questions and one plain message. Questions
    // are recorded with the Warning icon and Yes/No buttons, and only plain() sets a caption.
    ASSERT_EQ(script.count(), 6);
    const auto &r = script.records();
    EXPECT_EQ(r[0].text, QStringLiteral("Komisyoncu Bulunamadı!"));
    EXPECT_EQ(r[0].icon, MessageIcon::Warning);
    EXPECT_EQ(r[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(r[0].caption.isEmpty());
    EXPECT_EQ(r[1].icon, MessageIcon::Information);
    EXPECT_EQ(r[2].icon, MessageIcon::Warning);
    EXPECT_EQ(r[2].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(r[2].answeredYes);
    EXPECT_FALSE(r[3].answeredYes);
    EXPECT_EQ(r[5].icon, MessageIcon::None);
    EXPECT_EQ(r[5].caption, QStringLiteral("Bilgi"));
}

// Answers the next real message box with a key, once it is up.
void pressInNextBox(Qt::Key key) {
    // The timer has no parent and polls every 10 ms. It has to run from inside the box's own event
    // loop, because the message call blocks until the box is answered.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, key] {
        // The active modal widget may still be null or some other dialog, so the timer keeps
        // polling until a QMessageBox is up.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer is inside its own timeout slot, so it is deleted later rather than at once;
        // stopping it makes sure it answers only one box.
        timer->deleteLater();
        timer->stop();
        // The key goes to the box's focused button if it has one, so Return presses whichever
        // button holds focus.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    });
    timer->start(10);
}

// Return answers No in a delete question but Yes in an ordinary question, and Escape answers No.
// Once a box closes, the window and the line edit get activation and focus back.
TEST(Messages, EnterInADeleteQuestionAnswersNoAndTheWindowGetsTheKeyboardBack) {
    QWidget w;
    auto *edit = new QLineEdit(&w);
    showAndActivate(w);
    edit->setFocus();
    // The answer is armed before the call, because deleteQuestion does not return until the box is
    // answered.
    pressInNextBox(Qt::Key_Return);
    EXPECT_FALSE(Messages::deleteQuestion(QStringLiteral("Kayıt Silinsin mi?")));
    // Activation comes back asynchronously after the box closes, so the test waits for it instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));
    EXPECT_TRUE(edit->hasFocus());
    pressInNextBox(Qt::Key_Return);
    EXPECT_TRUE(Messages::question(QStringLiteral("Devam Etmek İstiyor musunuz?")));
    pressInNextBox(Qt::Key_Escape);
    EXPECT_FALSE(Messages::question(QStringLiteral("Devam Etmek İstiyor musunuz?")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
}

// With KeyPreview installed, Return or keypad Enter on a focused push or tool button presses it
// and focus stays put. F10 opens the first menu and Alt plus a caption's '&' letter opens that
// menu.
TEST(Keyboard, EnterPressesTheFocusedButtonAndF10OrAltLetterOpenTheMenuBar) {
    QMainWindow w;
    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    auto *edit = new QLineEdit;
    auto *apply = new QPushButton(QStringLiteral("Uygula"));
    auto *path = new QToolButton;
    path->setText(QStringLiteral("Data Yolu ..."));
    path->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(edit);
    column->addWidget(apply);
    column->addWidget(path);
    w.setCentralWidget(central);
    QMenu *tanimlar = w.menuBar()->addMenu(QStringLiteral("&TANIMLAR"));
    tanimlar->addAction(QStringLiteral("Sabitler"));
    QMenu *raporlar = w.menuBar()->addMenu(QStringLiteral("&RAPORLAR"));
    raporlar->addAction(QStringLiteral("Rusum Raporu"));
    new KeyPreview(&w); // the screens' Enter-to-next leaves buttons alone
    showAndActivate(w);
    int applied = 0, browsed = 0;
    QObject::connect(apply, &QPushButton::clicked, [&] { ++applied; });
    QObject::connect(path, &QToolButton::clicked, [&] { ++browsed; });

    apply->setFocus();
    // Return and keypad Enter each press the button once, so applied reaches 2.
    QTest::keyClick(apply, Qt::Key_Return);
    QTest::keyClick(apply, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(applied, 2);
    EXPECT_TRUE(apply->hasFocus());
    path->setFocus();
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_EQ(browsed, 1);

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == tanimlar; }));
    // The first Escape closes the open popup. The second goes to whatever widget then has focus
    // and ends the menu bar's keyboard mode, so no popup is left for the next check.
    QTest::keyClick(tanimlar, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == raporlar; }));
    // The Alt+R popup is closed here so it does not stay open after the test.
    raporlar->close();
}

// A control whose handler fails the way screens do: with an exception.
class FailingButton : public QWidget {
public:
    using QWidget::QWidget;
    // Counts the statements run after the throw in the key handler. It must stay 0.
    int after = 0;

protected:
    // Any key press throws a std::runtime_error out of the event handler.
    void keyPressEvent(QKeyEvent *) override {
        throw std::runtime_error("'12a' geçerli bir tam sayı değil");
        ++after; // never reached: the handler ends at the failing step
    }
};

// The error box comes from the Application object's handling of escaped exceptions, so the test
// needs that class as the running instance. The current escape hook is swapped for nullptr and
// kept in hook.
TEST(Application, EscapingExceptionEndsTheHandlerAndShowsTheErrorBox) {
    ASSERT_NE(dynamic_cast<Application *>(QCoreApplication::instance()), nullptr);
    // The last resort itself: this handler throws through Qt on purpose.
    const auto hook = Application::setEscapeHook(nullptr);
    // The guard puts the saved hook back on any exit from the test, including an early return from
    // a failed ASSERT.
    const auto restore = qScopeGuard([hook] { Application::setEscapeHook(hook); });
    ModalScript script;
    FailingButton w;
    w.setFocusPolicy(Qt::StrongFocus);
    showAndActivate(w);
    w.setFocus();
    // The exception leaves keyPressEvent and reaches Application. It records exactly one Error
    // message whose text is what() of the exception.
    QTest::keyClick(&w, Qt::Key_A);
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("'12a' geçerli bir tam sayı değil"));
    EXPECT_EQ(script.last().icon, MessageIcon::Error);
    EXPECT_EQ(w.after, 0);

    // Turkish text in what() arrives intact, also when reported from code.
    reportException(std::runtime_error("Tüccar Bulunamadı! ĞÜŞİÖÇ"));
    // reportException produces the same record as an escaped exception. The UTF-8 text of what()
    // is compared character for character.
    EXPECT_EQ(script.last().text, QStringLiteral("Tüccar Bulunamadı! ĞÜŞİÖÇ"));
}

// A bracketed key in a caption becomes the command's shortcut, "[F2]" giving F2 and "[ESC]" giving
// Escape. An explicit empty QKeySequence leaves the command with no key. The close command stays
// last, and a submenu gets an instant-popup button.
TEST(Toolbar, KeysFromCaptionsWorkFromAnyControlAndCloseStandsAtTheRightEnd) {
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new Toolbar(&window);
    layout->addWidget(bar);
    auto *box = new QLineEdit(&window);
    layout->addWidget(box);
    int saved = 0;
    int closed = 0;
    QAction *save = bar->addCommand(QStringLiteral("KAYDET [F2]"));
    QAction *close = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    // The explicit empty key sequence wins over the "[F7]" in the caption, and the caption keeps
    // its trailing space.
    QAction *fresh = bar->addCommand(QStringLiteral("YENİ FATURA [F7] "), QKeySequence());
    QMenu *sub = bar->addSubMenu(QStringLiteral("Tanımlamalar"));
    sub->addAction(QStringLiteral("Komisyoncu Tanımları"));
    QObject::connect(save, &QAction::triggered, [&] { ++saved; });
    QObject::connect(close, &QAction::triggered, [&] { ++closed; });
    // The 700 px width gives the bar room, so the check that the close command sits in the right
    // half means something.
    window.resize(700, 200);
    showAndActivate(window);
    box->setFocus();

    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(fresh->shortcut().isEmpty()); // the caption names F7, no key bound
    EXPECT_EQ(save->toolTip(), QStringLiteral("KAYDET [F2]"));
    // WindowShortcut lets the keys fire while any widget in the window has focus. That is why F2
    // and Escape are sent to the line edit below.
    EXPECT_EQ(save->shortcutContext(), Qt::WindowShortcut);

    QTest::keyClick(box, Qt::Key_F2);
    // The Escape shortcut is taken by the close action. The dialog's own Escape-to-reject never
    // runs, so saved and closed are 1 each and the window stays up.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(window.isVisible()); // Esc went to the command, not to the dialog

    // Commands added later still stand left of the close command, which ends the bar.
    const auto actions = bar->actions();
    // The close action is still last, although the F7 command and the submenu were added after it.
    EXPECT_EQ(actions.back(), close);
    const int closeX = bar->widgetForAction(close)->geometry().x();
    for (QAction *a : {save, fresh}) {
        EXPECT_LT(bar->widgetForAction(a)->geometry().right(), closeX);
    }
    // The close button must start past the bar's midpoint; at this width that means x > 350 when
    // the bar fills the window.
    EXPECT_GT(closeX, bar->width() / 2);
    auto *menuButton = qobject_cast<QToolButton *>(bar->widgetForAction(sub->menuAction()));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_EQ(menuButton->popupMode(), QToolButton::InstantPopup);
}

// Return, Enter and Down move focus to the next control and Up moves it back. While memoKeepsKeys
// is on, the memo keeps its keys, and the grid always keeps its arrow keys. A closed combo passes
// Down on without changing its choice. Enter moves on from an edit but presses a focused button.
TEST(KeyPreview, EnterAndDownMoveOnUpMovesBackGridAndMemoKeepTheirKeys) {
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new TextEdit(&window);
    auto *b = new QLineEdit(&window);
    auto *memo = new QPlainTextEdit(&window);
    auto *grid = new QTableWidget(3, 2, &window);
    auto *kind = new ComboEdit(&window);
    kind->setItems({QStringLiteral("Sebze"), QStringLiteral("Meyve")});
    kind->setTypingAllowed(false);
    kind->setValue(QStringLiteral("Sebze"));
    auto *c = new QLineEdit(&window);
    auto *ok = new QPushButton(QStringLiteral("&TAMAM"), &window);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    for (QWidget *w : std::initializer_list<QWidget *>{a, b, memo, grid, kind, c, ok})
        layout->addWidget(w);
    auto *preview = new KeyPreview(&window);
    int returns = 0;
    QObject::connect(b, &QLineEdit::returnPressed, [&] { ++returns; });
    showAndActivate(window);

    a->setFocus();
    // TextEdit takes keys and focus through its inner line edit, so keys are sent there and focus
    // is checked there.
    QTest::keyClick(a->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_TRUE(a->lineEdit()->hasFocus());
    QTest::keyClick(a->lineEdit(), Qt::Key_Down);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Enter);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(returns, 1); // the key went on to the box that had it

    // With memoKeepsKeys at its default, Return inserts a line break, so five letters plus Return
    // give two blocks and focus stays in the memo.
    QTest::keyClicks(memo, QStringLiteral("satir"));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->blockCount(), 2);

    grid->setFocus();
    // Down in the grid moves its current row from 0 to 1 instead of leaving the grid.
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentRow(), 1);

    // Once the memo no longer keeps its keys, Down moves from the memo to the grid, the next
    // control in the layout.
    preview->setMemoKeepsKeys(false);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus());

    // Moving past a closed drop-down does not change its choice.
    kind->setFocus();
    // Down is sent to the inner combo box. The preview moves focus on and the choice stays
    // "Sebze".
    QTest::keyClick(kind->comboBox(), Qt::Key_Down);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(kind->text(), QStringLiteral("Sebze"));
    // Enter moves on without pressing the dialog's default button; on the button it presses it.
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_EQ(pressed, 0);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}

// Qt's standard button texts come out in Turkish, and the default locale groups thousands with '.'
// and uses ',' for decimals. For example, 1234.5 with two decimals becomes "1.234,50".
TEST(Application, QtOwnTextsAreTurkish) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Evet"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Hayır"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}

// Upper-casing follows Turkish rules, so typed "ayva ici" becomes "AYVA İCİ". The password box
// shows '#' for each character. The currency box rounds to two decimals and formats with Turkish
// separators. The button editor reports F4 and its button through the same signal.
TEST(Editors, UnboundBoxesHoldTheirValuesUpperCaseTheTurkishWayAndMaskPasswords) {
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *name = new TextEdit(&window);
    name->setUpperCase(true);
    auto *password = new TextEdit(&window);
    password->setPasswordMask();
    auto *amount = new CurrencyEdit(&window);
    auto *agent = new ButtonEdit(&window);
    auto *other = new QLineEdit(&window);
    for (QWidget *w : std::initializer_list<QWidget *>{name, password, amount, agent, other})
        layout->addWidget(w);
    showAndActivate(window);

    name->setFocus();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("ayva ici"));
    EXPECT_EQ(name->text(), QStringLiteral("AYVA İCİ"));
    EXPECT_EQ(name->value().toString(), QStringLiteral("AYVA İCİ"));

    password->setFocus();
    QTest::keyClicks(password->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(password->text(), QStringLiteral("1"));
    EXPECT_EQ(password->lineEdit()->displayText(), QStringLiteral("#"));

    amount->setFocus();
    QTest::keyClicks(amount->lineEdit(), QStringLiteral("-1234,567"));
    // Focus is moved away before the checks, because the value is read after leaving the box.
    // -1234,567 rounds to -1234.57 and is shown as "-1.234,57".
    other->setFocus();
    EXPECT_DOUBLE_EQ(amount->value().toDouble(), -1234.57);
    EXPECT_EQ(amount->lineEdit()->text(), QStringLiteral("-1.234,57"));
    // After clear() the value is an invalid QVariant and the text is empty, not a formatted zero.
    amount->clear();
    EXPECT_FALSE(amount->value().isValid());
    EXPECT_TRUE(amount->lineEdit()->text().isEmpty());

    // The "…" button and F4 both ask for the pick list.
    int asked = 0;
    int byKey = 0;
    // F4 emits both buttonClicked and f4Pressed, while the mouse click emits only buttonClicked.
    // So asked ends at 2 and byKey at 1, and neither changes the text.
    QObject::connect(agent, &ButtonEdit::buttonClicked, [&] { ++asked; });
    QObject::connect(agent, &ButtonEdit::f4Pressed, [&] { ++byKey; });
    agent->setFocus();
    QTest::keyClick(agent->lineEdit(), Qt::Key_F4);
    QTest::mouseClick(agent->button(), Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(byKey, 1);
    EXPECT_TRUE(agent->lineEdit()->text().isEmpty());
}

// Counts live instances through the static alive. mode is set by the setup callback before the
// screen is shown.
class Screen : public QDialog {
public:
    Screen() { ++alive; }
    ~Screen() override { --alive; }
    static inline int alive = 0;
    QString mode;
};
// The screen pointer that runPerUse fills while a screen runs and clears afterwards.
Screen *screenGlobal = nullptr;

// runPerUse creates the screen, stores it in screenGlobal and runs the setup callback. It then
// shows the screen modally and destroys it afterwards, setting the pointer back to nullptr. The
// second half checks that both steps still happen when showing the screen throws.
TEST(Screens, PerUseScreenIsDestroyedAndItsPointerClearedAlsoOnError) {
    int seenAlive = 0;
    ModalScript script;
    // The onDialog callback stands in for exec. Its return value becomes the dialog's result, and
    // it sees the live screen with mode already set.
    script.onDialog([&](QDialog &d) {
        EXPECT_EQ(&d, screenGlobal);
        EXPECT_TRUE(d.isVisible());
        seenAlive = Screen::alive;
        EXPECT_EQ(screenGlobal->mode, QStringLiteral("yenikayit"));
        return int(QDialog::Accepted);
    });
    const int result =
        runPerUse<Screen>(screenGlobal, [](Screen &s) { s.mode = QStringLiteral("yenikayit"); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(seenAlive, 1);
    EXPECT_EQ(Screen::alive, 0);
    EXPECT_EQ(screenGlobal, nullptr);

    // The explicit "-> int" is needed because a lambda that only throws would otherwise be deduced
    // as returning void.
    script.onDialog([](QDialog &) -> int { throw std::runtime_error("lock conflict"); });
    EXPECT_THROW(runPerUse<Screen>(screenGlobal), std::runtime_error);
    EXPECT_EQ(Screen::alive, 0);
    EXPECT_EQ(screenGlobal, nullptr);
}

// The real file dialog is opened on a folder holding one subfolder and one 2048-byte file. Its
// title, button labels, column headers and row texts are read, then it is rejected, so Execute
// returns false.
TEST(SaveDialog, SpeaksTurkishThroughout) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("yedek")));
    QFile file(dir.filePath(QStringLiteral("liste.xls")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2048 bytes is 2048 / 1024 = 2.0 kB, shown with the Turkish decimal comma as "2,0 kB".
    file.write(QByteArray(2048, 'x'));
    file.close();
    SaveDialog dialog;
    dialog.DefaultExt = QStringLiteral("xls");
    dialog.Filter = QStringLiteral("Microsoft Excel Belgesi(*.xls)|*.xls");
    dialog.FileName = file.fileName();

    QString title, accept, reject;
    QStringList headers;
    QMap<QString, QStringList> rows; // name → size, kind, date
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Until a QFileDialog is the modal widget and has a child view named "treeView", the slot
        // returns and tries again on the next 20 ms tick.
        auto *view = fd ? fd->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (!view)
            return;
        const QAbstractItemModel *m = view->model();
        // The slot waits until both entries are listed or 5000 ms have passed, then reads whatever
        // is there. The later row-count assertion prints the names it found.
        if (m->rowCount(view->rootIndex()) < 2 && waited.elapsed() < 5000)
            return; // the folder is read in the background
        title = fd->windowTitle();
        accept = fd->labelText(QFileDialog::Accept);
        reject = fd->labelText(QFileDialog::Reject);
        // Headers are read from columns 0 to 3. Each row is keyed by its column 0 name, with
        // columns 1 to 3 (size, kind, date) as values.
        for (int c = 0; c < 4; ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
            QStringList cells;
            for (int c = 1; c < 4; ++c)
                cells << m->index(r, c, view->rootIndex()).data().toString();
            rows.insert(m->index(r, 0, view->rootIndex()).data().toString(), cells);
        }
        poll.stop();
        // Rejecting the dialog ends its event loop, so Execute returns false.
        fd->reject();
    });
    poll.start(20);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(title, QStringLiteral("Farklı Kaydet"));
    EXPECT_EQ(accept, QStringLiteral("Kaydet"));
    EXPECT_EQ(reject, QStringLiteral("Vazgeç"));
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Ad"), QStringLiteral("Boyut"),
                                    QStringLiteral("Tür"), QStringLiteral("Değiştirilme Tarihi")}));
    ASSERT_EQ(rows.size(), 2) << rows.keys().join(' ').toStdString();
    EXPECT_EQ(rows.value(QStringLiteral("yedek")).at(1), QStringLiteral("Klasör"));
    const QStringList xls = rows.value(QStringLiteral("liste.xls"));
    EXPECT_EQ(xls.at(0), QStringLiteral("2,0 kB"));
    EXPECT_EQ(xls.at(1), QStringLiteral("XLS Dosyası"));
    EXPECT_EQ(xls.at(2), QFileInfo(file).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

// Two long-lived screens shown one after the other end up at different positions and get a title
// of one space. A modal dialog 400×300 px larger than the screen's usable area is still shown
// inside that area.
TEST(Screens, WindowsStayOnTheScreenAndScreensOpenedAtOnceDoNotCoverEachOther) {
    QMainWindow main;
    main.setGeometry(100, 100, 600, 400);
    main.show();
    QDialog *screens[2];
    for (QDialog *&s : screens) {
        s = new QDialog;
        s->resize(300, 200);
        makeLongLived(s, &main);
        showLongLived(s);
    }
    EXPECT_NE(screens[0]->pos(), screens[1]->pos());
    EXPECT_EQ(screens[0]->windowTitle(), QStringLiteral(" ")); // never the program's name

    const QRect area = main.screen()->availableGeometry();
    QDialog big;
    big.resize(area.width() + 400, area.height() + 300);
    QRect shown;
    // A callback passed to the ModalScript constructor acts like onDialog. It captures the
    // geometry the dialog has at the moment it is run.
    ModalScript script([&](QDialog &d) {
        shown = d.geometry();
        return int(QDialog::Accepted);
    });
    execModal(big);
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width()
                                      << "x" << shown.height();
}

// Tests written against the older names keep working on the one script.
TEST(ModalScript, TheOlderNamesAreItsParts) {
    // Sets the exec hook before any script exists. Inside the scope, MessageScript and
    // SaveDialogScript answer messages and file choices, while plain dialogs still go to this
    // hook.
    int ran = 0;
    setModalExec([&](QDialog &) { return ++ran; }); // before any script, as fixtures do
    {
        MessageScript messages;
        SaveDialogScript files;
        files.choose(QStringLiteral("/tmp/a.xls"));
        messages.reply(true);
        QDialog d;
        // The plain dialog goes to the hook, which returns the incremented counter: 1.
        EXPECT_EQ(execModal(d), 1);
        EXPECT_TRUE(Messages::question(QStringLiteral("Devam Etmek İstiyor musunuz?")));
        SaveDialog dialog;
        // The queued path answers the save dialog, so Execute returns true and sets FileName to
        // it.
        EXPECT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/a.xls"));
        EXPECT_EQ(files.count(), 1);
        EXPECT_EQ(messages.count(), 1);
        // clearRecords empties the records that MessageScript counts, so its count drops to 0.
        Messages::clearRecords();
        EXPECT_EQ(messages.count(), 0);
        // The hook is cleared inside the scope, while the scripts are still alive.
        setModalExec({});
    }
    // ran is 1 because only the plain dialog reached the hook; the message and the save dialog
    // were answered by the scripts.
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(ModalScript::active());
}

// A long-lived screen becomes a child of the main window and is shown non-modal, centred on it.
// Closing it only hides it, which is why the same pointer is shown again at the end.
TEST(Screens, LongLivedScreenShowsCentredOnTheMainWindowAndHidesOnClose) {
    QMainWindow main;
    main.setGeometry(100, 100, 1000, 700);
    main.show();
    auto *screen = new QDialog;
    screen->resize(300, 200);
    makeLongLived(screen, &main);
    EXPECT_EQ(screen->parentWidget(), &main);
    showLongLived(screen, &main);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(screen->isModal());
    // The centres must agree to within 4 px, counted as |dx| + |dy|.
    EXPECT_LE((screen->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(),
              4);
    screen->close();
    EXPECT_FALSE(screen->isVisible());
    showLongLived(screen, &main);
    EXPECT_TRUE(screen->isVisible());
}

// Hiding a long-lived screen gives activation and focus back to the window that was active when it
// was shown. That window's shortcuts then work again.
TEST(Keyboard, HidingAScreenGivesTheKeyboardBackToTheWindowThatOpenedIt) {
    QMainWindow main;
    auto *edit = new QLineEdit;
    main.setCentralWidget(edit);
    int opened = 0;
    auto *f6 = new QAction(&main);
    f6->setShortcut(Qt::Key_F6);
    main.addAction(f6);
    QObject::connect(f6, &QAction::triggered, [&] { ++opened; });
    showAndActivate(main);
    edit->setFocus();
    auto *screen = new QDialog;
    auto *box = new QLineEdit(screen);
    makeLongLived(screen, &main);
    // A screen opened from another screen hands the keyboard back to that one, not
    // to the main window.
    auto *inner = new QDialog;

    makeLongLived(inner, &main);
    showLongLived(screen, &main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == screen; }));
    box->setFocus();
    // The inner screen is shown while the screen is active, so that is the window it hands back to
    // when hidden.
    showLongLived(inner, &main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == inner; }));

    // Escape on a long-lived screen hides it.
    QTest::keyClick(inner, Qt::Key_Escape);
    EXPECT_FALSE(inner->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == screen; }));
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
    EXPECT_TRUE(edit->hasFocus());
    // F6 reaching the main window's action shows that the main window is active again and its
    // shortcuts are live.
    QTest::keyClick(edit, Qt::Key_F6);
    EXPECT_EQ(opened, 1);
}

// Alt plus a button's '&' letter clicks that button on a modal screen, and still does after a
// message box has come and gone. The letter is never typed into the focused box.
TEST(Keyboard, ButtonLettersWorkOnAModalScreenAlsoAfterAMessageBox) {
    QDialog screen;
    auto *column = new QVBoxLayout(&screen);
    auto *edit = new QLineEdit;
    auto *query = new QPushButton(QStringLiteral("&Sorgula"));
    auto *clear = new QPushButton(QStringLiteral("&Temizle"));
    column->addWidget(edit);
    column->addWidget(query);
    column->addWidget(clear);
    int queried = 0, cleared = 0;
    QObject::connect(query, &QPushButton::clicked, [&] { ++queried; });
    QObject::connect(clear, &QPushButton::clicked, [&] { ++cleared; });
    // The checks run from a zero-delay timer inside the screen's modal loop, because execModal
    // does not return until the screen is accepted.
    QTimer::singleShot(0, &screen, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; }));
        edit->setFocus();
        // A button's letter presses it the way a click does, after a short flash.
        QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
        // The press arrives after a short flash, so the test waits for the count instead of
        // checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return queried == 1; }));
        pressInNextBox(Qt::Key_Return);
        Messages::warning(QStringLiteral("Komisyoncu Kodu bir tam sayı olmalıdır: 'ab'"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; }));
        QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(edit, Qt::Key_T, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return queried == 2 && cleared == 1; }));
        // Accepting ends the modal loop, so execModal returns and the outer checks run.
        screen.accept();
    });
    execModal(screen);
    EXPECT_EQ(queried, 2);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(edit->text(), QString()); // no letter typed into the box instead
}

// Keys the clerk typed while the program was still opening a screen (queued for the
// window under it) go to the new screen, in order, and commands among them run there.
TEST(Keyboard, KeysTypedWhileAScreenOpensGoToTheScreen) {
    QMainWindow main;
    auto *edit = new QLineEdit;
    main.setCentralWidget(edit);
    showAndActivate(main);
    edit->setFocus();
    // Posts a key press and release for each character to the main window's edit. They wait in the
    // event queue, the way keys typed during long work do.
    auto typeAhead = [&](const QString &text) {
        for (const QChar ch : text) {
            QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown,
                                                            Qt::NoModifier, QString(ch)));
            QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown,
                                                            Qt::NoModifier, QString(ch)));
        }
    };

    // A modal screen opened at the end of long work: the window it covers would drop them.
    QDialog modal(&main);
    // Focus is set before the screen is shown, so the typed-ahead keys find this box.
    auto *rate = new QLineEdit(&modal);
    rate->setFocus();
    typeAhead(QStringLiteral("0,01"));
    QTimer poll;
    int polls = 0;
    // The poll accepts the modal screen once the text has arrived. After 300 ticks of 10 ms (about
    // 3 s) it accepts anyway, so a failure cannot hang the test.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if ((modal.isVisible() && rate->text() == QStringLiteral("0,01")) || ++polls > 300)
            modal.accept();
    });
    poll.start(10);
    // Called before execModal. The key events already queued for the edit end up in the modal
    // screen's box, and the edit stays empty.
    takeTypedAhead(&modal);
    execModal(modal);
    poll.stop();
    EXPECT_EQ(rate->text(), QStringLiteral("0,01"));
    EXPECT_TRUE(edit->text().isEmpty());

    // A long-lived screen, with its F2 among the keys.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
    // For a long-lived screen, showLongLived alone sends the queued keys to it, and no
    // takeTypedAhead call is made.
    auto *screen = new QDialog;
    auto *name = new QLineEdit(screen);
    int saved = 0;
    auto *save = new QAction(screen);
    save->setShortcut(Qt::Key_F2);
    screen->addAction(save);
    // saved counts only when F2 arrives after all four letters, so it also checks that the keys
    // keep their order.
    QObject::connect(save, &QAction::triggered, [&] { saved += name->text() == QStringLiteral("ELMA"); });
    makeLongLived(screen, &main);
    name->setFocus();
    showLongLived(screen, &main);
    typeAhead(QStringLiteral("ELMA"));
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier));
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved == 1; }));
    EXPECT_EQ(name->text(), QStringLiteral("ELMA"));
    EXPECT_TRUE(edit->text().isEmpty());
}

// Each storage name gets its own "<name>.ini" in the chosen folder. WindowSettings saves a
// window's geometry when the window is destroyed and puts it back on the next window with that
// storage name.
TEST(SettingsStore, WindowGeometryAndNamedValuesGoToTheStorageNamesIniFile) {
    QTemporaryDir dir;
    SettingsStore::setFolder(dir.path());
    {
        // The store lives in its own scope, so it is gone before the file is checked.
        SettingsStore store(QStringLiteral("yedek_ayar"));
        store.setValue(QStringLiteral("yol"), QStringLiteral("/yedek/HAL.FBK"));
    }
    {
        QDialog w;
        w.setObjectName(QStringLiteral("Tfrmkomisyoncu"));
        // The settings object is a child of the window. It saves the geometry when the window is
        // destroyed at the end of this scope.
        new WindowSettings(&w, QStringLiteral("komisyoncuayar"));
        w.setGeometry(120, 130, 420, 310);
        w.show();
    } // saved when the window goes
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("yedek_ayar.ini"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("komisyoncuayar.ini"))));
    EXPECT_EQ(SettingsStore(QStringLiteral("yedek_ayar")).value(QStringLiteral("yol")).toString(),
              QStringLiteral("/yedek/HAL.FBK"));
    QDialog again;
    again.setObjectName(QStringLiteral("Tfrmkomisyoncu"));
    new WindowSettings(&again, QStringLiteral("komisyoncuayar"));
    // A new window with the same object name and storage name gets back the saved size of 420×310.
    EXPECT_EQ(again.size(), QSize(420, 310));
    // Resets the folder so later tests do not write into the temporary directory.
    SettingsStore::setFolder({});
}

} // namespace

namespace {
// Counts how often fail runs. fail then always throws.
struct HandlerTarget : QObject {
    int calls = 0;
    void fail() {
        ++calls;
        throw std::runtime_error("Kayıt kilitli");
    }
};
} // namespace

// A handler that throws shows the general error box at its own boundary; the signal's
// emitter carries on, and a slot taking fewer arguments than the signal still connects.
TEST(Handlers, ExceptionsStopAtTheHandlerAndShowTheErrorBox) {
    // onCommand wraps each slot so that an exception is reported as an Error message where the
    // slot ends. It connects a member function, a lambda taking the signal's argument and a lambda
    // taking none.
    ModalScript script;
    QAction action;
    HandlerTarget target;
    onCommand(&action, &QAction::triggered, &target, &HandlerTarget::fail);
    QLineEdit edit;
    QString seen;
    onCommand(&edit, &QLineEdit::textChanged, &target, [&](const QString &t) {
        seen = t;
        throw std::runtime_error("geçersiz: " + t.toStdString());
    });
    int bare = 0;
    onCommand(&edit, &QLineEdit::textChanged, &target, [&] { ++bare; });

    action.trigger();
    // setText emits textChanged once. The first lambda throws, and the second still runs, so bare
    // becomes 1.
    edit.setText(QStringLiteral("ç"));

    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(seen, QStringLiteral("ç"));
    EXPECT_EQ(bare, 1);
    // Two records: one from the action's handler and one from the text handler. The guarded calls
    // below add their own.
    ASSERT_EQ(script.count(), 2);
    EXPECT_EQ(script.records()[0].text, QStringLiteral("Kayıt kilitli"));
    EXPECT_EQ(script.records()[0].icon, MessageIcon::Error);
    EXPECT_EQ(script.records()[1].text, QStringLiteral("geçersiz: ç"));
    // guarded returns false when its body throws. A thrown value that is not a std::exception has
    // no what(), so the generic message is recorded.
    EXPECT_FALSE(guarded([] { throw 1; }));
    EXPECT_EQ(script.last().text, QStringLiteral("Beklenmeyen bir hata oluştu."));
    // A body that does not throw makes guarded return true.
    EXPECT_TRUE(guarded([] {}));
}
