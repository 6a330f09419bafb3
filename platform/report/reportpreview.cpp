/*
 * Shows a prepared report one page at a time in a dialog whose toolbar offers print, PDF, page
 * navigation, zoom and find. Every way of moving (buttons, spin box, keys, find) goes through
 * goToPage, which clamps the page and calls showPage. showPage points the page view at that page,
 * reapplies zoom and syncs the spin box, buttons and status line. Zoom is kept as a mode plus a
 * percent, and the fitted modes are recomputed whenever the viewport resizes. Find keeps its place
 * in findPage_ and findItem_, so each search continues after the previous hit and wraps round.
 */
#include "platform/report/reportpreview.h"

#include "platform/report/pagerenderer.h"
#include "platform/report/pageview.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/savedialog.h"
#include "platform/ui/screens.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace hal {

namespace {

// Fixed zoom choices. The zoom box lists them after its two fitted entries, so box index i + 2 is
// kPercents[i].
const int kPercents[] = {50, 75, 100, 150, 200};

// Case-blind in the Turkish way: I, İ and ı all match i, whatever was typed.
QString searchFold(const QString &text) {
    QString out = text.toLower();
    out.replace(QChar(0x0131), QLatin1Char('i'));
    out.replace(QStringLiteral("i\u0307"), QStringLiteral("i"));
    return out;
}

// Only a real tool button for the action is switched to text beside icon. Otherwise the bar's
// icon-only style stays.
void withText(QToolBar *bar, QAction *action) {
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// Logical DPI over 25.4 mm per inch: 96 dpi gives about 3.78 px per mm, so 100% shows a page near
// its printed size.
double screenPixelsPerMm(const QWidget *w) {
    return w->logicalDpiX() / 25.4;
}

} // namespace

// The report is moved in and owned here. The page view keeps a pointer to report_, and view_ lives
// inside the scroll area, a child of this dialog. The viewport filter lets fitted zooms follow
// resizes. showPage runs last because it touches the toolbar widgets built above.
ReportPreview::ReportPreview(PreparedReport report, const QString &title, QWidget *parent)
    : QDialog(parent), report_(std::move(report)), title_(title) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Rapor Önizleme")
                                   : QStringLiteral("Rapor Önizleme - %1").arg(title));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buildToolBar(bar);
    layout->addWidget(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView;
    view_->setReport(&report_);
    view_->setPageRange(0, 1);
    scroll_->setWidget(view_);
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    auto *statusBar = new QStatusBar(this);
    status_ = new QLabel(statusBar);
    statusBar->addWidget(status_, 1);
    layout->addWidget(statusBar);

    ui::fitToScreen(this, QSize(1000, 800));
    showPage();
}

ReportPreview::~ReportPreview() = default;

// First, previous, next and last all call goToPage, which clamps, so they need no bounds checks
// here. The spin box range is at least 1 even for a report with no pages.
void ReportPreview::buildToolBar(QToolBar *bar) {
    QStyle *s = style();
    auto *printAction =
        bar->addAction(s->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Yazdır"),
                       this, ui::handler([this] { print(); }));
    printAction->setShortcut(QKeySequence::Print);
    printAction->setToolTip(QStringLiteral("Yazdır (Ctrl+P)"));
    withText(bar, printAction);
    auto *pdfAction =
        bar->addAction(s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("PDF Kaydet"),
                       this, ui::handler([this] { saveAsPdf(); }));
    pdfAction->setShortcut(QKeySequence::Save);
    pdfAction->setToolTip(QStringLiteral("Raporu PDF dosyası olarak kaydet (Ctrl+S)"));
    withText(bar, pdfAction);
    bar->addSeparator();

    firstAction_ = bar->addAction(s->standardIcon(QStyle::SP_MediaSkipBackward),
                                  QStringLiteral("İlk"), this, [this] { goToPage(0); });
    firstAction_->setToolTip(QStringLiteral("İlk sayfa (Home)"));
    prevAction_ = bar->addAction(s->standardIcon(QStyle::SP_MediaSeekBackward),
                                 QStringLiteral("Önceki"), this, [this] { goToPage(page_ - 1); });
    prevAction_->setToolTip(QStringLiteral("Önceki sayfa (Page Up)"));
    pageBox_ = new QSpinBox(bar);
    pageBox_->setRange(1, qMax(1, pageCount()));
    pageBox_->setToolTip(QStringLiteral("Sayfa numarası"));
    // The spin box is 1-based. showPage blocks its signals while setting the value, so its own
    // update does not loop back here.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });
    bar->addWidget(pageBox_);
    pageTotal_ = new QLabel(QStringLiteral(" / %1 ").arg(pageCount()), bar);
    bar->addWidget(pageTotal_);
    nextAction_ = bar->addAction(s->standardIcon(QStyle::SP_MediaSeekForward),
                                 QStringLiteral("Sonraki"), this, [this] { goToPage(page_ + 1); });
    nextAction_->setToolTip(QStringLiteral("Sonraki sayfa (Page Down)"));
    lastAction_ =
        bar->addAction(s->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Son"), this,
                       [this] { goToPage(pageCount() - 1); });
    lastAction_->setToolTip(QStringLiteral("Son sayfa (End)"));
    bar->addSeparator();

    zoomBox_ = new QComboBox(bar);
    zoomBox_->setToolTip(QStringLiteral("Yakınlık"));
    zoomBox_->addItem(QStringLiteral("Sayfa Genişliği"));
    zoomBox_->addItem(QStringLiteral("Tüm Sayfa"));
    for (int p : kPercents)
        zoomBox_->addItem(QStringLiteral("%%1").arg(p));
    // activated fires only on a user choice, not on the setCurrentIndex in setZoom, so picking a
    // zoom does not call setZoom twice.
    connect(zoomBox_, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    bar->addWidget(zoomBox_);
    bar->addSeparator();

    findBox_ = new QLineEdit(bar);
    findBox_->setPlaceholderText(QStringLiteral("Bul (Ctrl+F)"));
    findBox_->setToolTip(QStringLiteral("Aranacak yazı; Enter sonrakini bulur"));
    findBox_->setClearButtonEnabled(true);
    findBox_->setMaximumWidth(160);
    ui::onCommand(findBox_, &QLineEdit::returnPressed, this,
                  [this] { findNext(findBox_->text()); });
    bar->addWidget(findBox_);
    auto *findAction = bar->addAction(s->standardIcon(QStyle::SP_FileDialogContentsView),
                                      QStringLiteral("Sonrakini Bul"), this,
                                      [this] { findNext(findBox_->text()); });
    findAction->setShortcut(QKeySequence::FindNext);
    findAction->setToolTip(QStringLiteral("Sonrakini bul (F3)"));
    // Ctrl+F sits on a hidden dialog action rather than on the bar, so it works from anywhere in
    // the dialog and only moves focus to the find box.
    auto *focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    connect(focusFind, &QAction::triggered, this, [this] { findBox_->setFocus(); });
    addAction(focusFind);

    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    auto *closeAction = bar->addAction(s->standardIcon(QStyle::SP_DialogCloseButton),
                                       QStringLiteral("Kapat [ESC]"), this, &QDialog::reject);
    closeAction->setToolTip(QStringLiteral("Önizlemeyi kapat (Esc)"));
    withText(bar, closeAction);
}

// Indexes 0 and 1 are the fitted modes. The rest map to kPercents[index - 2]: index 4 is 100%.
void ReportPreview::zoomChosen(int index) {
    if (index == 0)
        setZoom(Zoom::FitWidth);
    else if (index == 1)
        setZoom(Zoom::WholePage);
    else
        setZoom(Zoom::Percent, kPercents[index - 2]);
}

void ReportPreview::setZoom(Zoom mode, int percent) {
    zoom_ = mode;
    // The percent is clamped to 10..400 in every mode, but applyZoom only uses it in Percent mode.
    percent_ = qBound(10, percent, 400);
    int index = mode == Zoom::FitWidth ? 0 : 1;
    if (mode == Zoom::Percent)
        for (int i = 0; i < int(std::size(kPercents)); ++i)
            if (kPercents[i] == percent_)
                index = i + 2;
    // A percent not in kPercents, such as 120, leaves index at 1. It becomes -1, so the box shows
    // no entry instead of the whole-page one.
    zoomBox_->setCurrentIndex(mode == Zoom::Percent && index < 2 ? -1 : index);
    applyZoom();
}

double ReportPreview::scale() const {
    return view_->scale();
}

// The scale is screen pixels per mm of the current page. A report with no pages uses 210 x 297 mm,
// and the view's gap on each side is taken off the viewport first.
void ReportPreview::applyZoom() {
    const QSizeF mm = pageCount() > 0 ? report_.pages[size_t(page_)].sizeMm : QSizeF(210, 297);
    const QSize area = scroll_->viewport()->size() - QSize(2 * PageView::kGap, 2 * PageView::kGap);
    double s = screenPixelsPerMm(this) * percent_ / 100.0;
    if (zoom_ == Zoom::FitWidth) {
        const int scrollBar = scroll_->verticalScrollBar()->sizeHint().width();
        // The vertical scroll bar's width is also subtracted, so a page taller than the view still
        // fits across. For example, 800 px of area less a 16 px bar over 210 mm gives about 3.73
        // px per mm.
        s = (area.width() - scrollBar) / mm.width();
    } else if (zoom_ == Zoom::WholePage) {
        // The smaller of the two ratios lets both width and height fit.
        s = qMin(area.width() / mm.width(), area.height() / mm.height());
    }
    view_->setScale(s);
}

// A report with no pages ignores the call. Otherwise any page is clamped, so going back from the
// first page or forward from the last just stays put. The find highlight is dropped only when the
// page actually changes.
void ReportPreview::goToPage(int page) {
    if (pageCount() == 0)
        return;
    page = qBound(0, page, pageCount() - 1);
    if (page != page_)
        view_->clearHighlight();
    page_ = page;
    showPage();
}

// Needed after every change of page_, because zoom depends on the current page's size, which can
// differ from page to page.
void ReportPreview::showPage() {
    view_->setPageRange(page_, 1);
    applyZoom();
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    firstAction_->setEnabled(page_ > 0);
    prevAction_->setEnabled(page_ > 0);
    nextAction_->setEnabled(page_ < pageCount() - 1);
    lastAction_->setEnabled(page_ < pageCount() - 1);
    status_->setText(QStringLiteral("Sayfa %1 / %2").arg(page_ + 1).arg(pageCount()));
}

// Empty or whitespace-only text finds nothing. With pages + 1 rounds, the starting page is visited
// twice: first from after the last hit, and last from item 0. For 3 pages and a last hit on page 1
// item 5, it scans page 1 from item 6, then pages 2 and 0, then page 1 from item 0. So a single
// match is found again on each Enter.
bool ReportPreview::findNext(const QString &what) {
    const int pages = pageCount();
    if (what.trimmed().isEmpty() || pages == 0)
        return false;
    // One full round over every text, starting after the last match.
    const QString needle = searchFold(what);
    int page = findPage_;
    int item = findItem_ + 1;
    for (int step = 0; step <= pages; ++step) {
        const PreparedPage &shown = report_.pages[size_t(page)];
        for (; item < shown.itemCount(); ++item) {
            if (shown.kind(item) == PageItem::Kind::Text &&
                searchFold(shown.text(item)).contains(needle)) {
                findPage_ = page;
                findItem_ = item;
                goToPage(page);
                view_->setHighlight(page, shown.item(item).rect);
                // highlightRect is in view pixels. ensureVisible centres it, with margins of half
                // its size plus 20 px across and 40 px down.
                const QRect r = view_->highlightRect();
                scroll_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 20,
                                       r.height() / 2 + 40);
                status_->setText(QStringLiteral("Sayfa %1 / %2 - bulundu: %3")
                                     .arg(page + 1)
                                     .arg(pages)
                                     .arg(what));
                return true;
            }
        }
        page = (page + 1) % pages;
        item = 0;
    }
    // With no match, findItem_ goes back to -1 but findPage_ stays, so the next search starts from
    // that page's first item.
    view_->clearHighlight();
    findItem_ = -1;
    status_->setText(QStringLiteral("\"%1\" bulunamadı").arg(what));
    return false;
}

QString ReportPreview::statusText() const {
    return status_->text();
}

// On failure the error text goes to the status line, where saveAsPdf reads it back for its
// warning.
bool ReportPreview::savePdf(const QString &path) {
    QString error;
    if (writePdf(report_, path, title_, &error))
        return true;
    status_->setText(error);
    return false;
}

void ReportPreview::printTo(QPrinter &printer) const {
    printReport(report_, printer);
}

void ReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title_);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    dialog.setMinMax(1, qMax(1, pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

// The suggested name comes from the title, or rapor.pdf when there is no title. .pdf is appended
// when the chosen name does not end with it in any letter case.
void ReportPreview::saveAsPdf() {
    ui::SaveDialog dialog;
    dialog.Title = QStringLiteral("PDF Olarak Kaydet");
    dialog.DefaultExt = QStringLiteral("pdf");
    dialog.Filter = QStringLiteral("PDF Belgesi (*.pdf)|*.pdf");
    dialog.FileName =
        title_.isEmpty() ? QStringLiteral("rapor.pdf") : title_ + QStringLiteral(".pdf");
    if (!dialog.Execute())
        return;
    QString path = dialog.FileName;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!savePdf(path))
        ui::Messages::warning(statusText());
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event) {
    // Fitted zooms follow the visible area, which scroll bars also change.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ != Zoom::Percent)
        applyZoom();
    // The event is always passed on, so the viewport's own resize handling still runs.
    return QDialog::eventFilter(watched, event);
}

// Page Up and Page Down always change page. Home and End change page only when the find box is not
// focused, so there they still move the text cursor. Every other key goes to QDialog, which closes
// the dialog on Esc.
void ReportPreview::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        goToPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        goToPage(page_ - 1);
        return;
    case Qt::Key_Home:
        if (!findBox_->hasFocus()) {
            goToPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (!findBox_->hasFocus()) {
            goToPage(pageCount() - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace hal
