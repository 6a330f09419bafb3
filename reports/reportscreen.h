#pragma once

#include "platform/ui/screendialog.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QStatusBar;

namespace hal::db {
class DataSet;
} // namespace hal::db

namespace hal::ui {
class DataGrid;
class DateEdit;
class TextEdit;
class Toolbar;
} // namespace hal::ui

namespace hal {

// What the report screens (statistics, market fee, occupancy fee, user entry query)
// share: a long-lived window with a toolbar on top, a filter box of labelled
// boxes and order groups, the result grid filling the rest and an empty status bar.
// FormShow runs each time the window is shown; closing runs FormCloseQuery and
// only hides it. The screens build their statements with bound values, so what is
// typed into a box can never become part of the statement text.
class ReportScreen : public ui::ScreenDialog {
    Q_OBJECT
public:
    explicit ReportScreen(QWidget *parent = nullptr);
    ~ReportScreen() override;

    ui::Toolbar *toolbar() const { return toolbar_; }
    QGroupBox *filterBox() const { return filterBox_; }
    QStatusBar *statusBar() const { return statusBar_; }

    // Room for a result of some rows and columns, also when shown centred.
    QSize sizeHint() const override;

    // The warning for a code box whose text is not a whole number.
    static QString notACodeText(const QString &typed);

protected:
    void screenShown() override { FormShow(); }
    void screenClosing() override { FormCloseQuery(); }
    virtual void FormShow() {}
    virtual void FormCloseQuery() {}

    // --- building the window ---
    // A labelled box in the filter box at (row, pair): the label left of the box.
    // The tab order follows the order of adding.
    QLabel *addField(int row, int pair, const QString &label, QWidget *box);
    // A date box of the period (typed through the date mask, or picked).
    ui::DateEdit *addDate(int row, int pair, const QString &label, const QString &name);
    // A fixed hint under the labelled boxes.
    QLabel *addHint(const QString &text, const QString &name);
    // A group of mutually exclusive choices right of the labelled boxes
    // ("Sırala", "Sıralama Türü"); the choices are made in the order given.
    QGroupBox *addChoiceGroup(const QString &title,
                              std::initializer_list<std::pair<QRadioButton **, QString>> choices);
    // The result grid under the filter box, read-only; widgets added with
    // addBelowGrid stand under it.
    void setResultGrid(ui::DataGrid *grid);
    void addBelowGrid(QWidget *widget);
    // Enter and Down move the focus to the next control in tab order, Up back.
    void useKeyPreview();

    // --- commands ---
    // Loads the template into the data module's report component and shows the
    // report; the report opens a closed result with the statement it last held.
    void printTemplate(const QString &fileName);
    // "Excele Aktar": the result grid as shown, to a workbook the user names.
    void exportResult();

    // The text of a code box as the whole number its column holds; a text that is
    // not one gets a warning, the focus goes to the box and nothing is returned.
    static std::optional<int> codeOf(ui::TextEdit *box);
    // Closes ds, gives it lines and binds values by parameter name, and opens it.
    static void requery(db::DataSet *ds, const QStringList &lines,
                        std::initializer_list<std::pair<const char *, QVariant>> params);

private:
    ui::Toolbar *toolbar_;
    QGroupBox *filterBox_;
    QGridLayout *fields_;
    QHBoxLayout *choices_;
    QWidget *lastInTab_ = nullptr;
    QWidget *results_;
    ui::DataGrid *grid_ = nullptr;
    QStatusBar *statusBar_;
};

} // namespace hal
