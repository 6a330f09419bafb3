#pragma once

#include "platform/report/preparedreport.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace hal {

class PageView;

// The preview of a prepared report: pages as they print, zoom, page
// navigation, print, save as PDF, find, close (Esc).
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    enum class Zoom { FitWidth, WholePage, Percent };

    ReportPreview(PreparedReport report, const QString &title, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const { return report_.pageCount(); }
    int currentPage() const { return page_; } // 0-based
    void goToPage(int page);
    void setZoom(Zoom mode, int percent = 100);
    double scale() const;
    // Finds the next text containing what (case-insensitive), from after the
    // last match; moves to its page and highlights it. False when none.
    bool findNext(const QString &what);
    QString statusText() const;
    bool savePdf(const QString &path);
    void printTo(QPrinter &printer) const;
    const PreparedReport &report() const { return report_; }
    PageView *pageView() const { return view_; }

public slots:
    void print();
    void saveAsPdf();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildToolBar(QToolBar *bar);
    void applyZoom();
    void showPage();
    void zoomChosen(int index);

    PreparedReport report_;
    QString title_;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QSpinBox *pageBox_ = nullptr;
    QLabel *pageTotal_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QLineEdit *findBox_ = nullptr;
    QLabel *status_ = nullptr;
    QAction *firstAction_ = nullptr;
    QAction *prevAction_ = nullptr;
    QAction *nextAction_ = nullptr;
    QAction *lastAction_ = nullptr;
    int page_ = 0;
    Zoom zoom_ = Zoom::FitWidth;
    int percent_ = 100;
    int findPage_ = 0;
    int findItem_ = -1;
};

} // namespace hal
