/*
 * A modal editor for a component's report template, with a field tree, a highlighted XML editor
 * and a live preview pane side by side. Each edit marks the template modified and restarts a 600
 * ms single-shot timer. When the timer fires, refreshPreview parses the editor text and has the
 * component prepare at most kPreviewPages pages into preview_, which the PageView draws.
 * Double-clicking a tree item inserts the text stored under kInsertRole at the cursor. Saving
 * parses the text first, writes it through QSaveFile, then reloads the component from the saved
 * text; closing asks before dropping unsaved edits.
 */
#include "platform/report/reportdesigner.h"

#include "platform/report/pageview.h"
#include "platform/report/reportcomponent.h"
#include "platform/report/templatehighlighter.h"
#include "platform/report/templateparser.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/savedialog.h"
#include "platform/ui/screens.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hal {

namespace {

// Role holding the template text an item inserts; the Değişkenler and Sistem headings carry none,
// so double-clicking them inserts nothing.
constexpr int kInsertRole = Qt::UserRole + 1;

} // namespace

// fileName_ starts as the component's file; an empty name means the template has no file yet, so
// save() falls through to saveAs().
ReportDesigner::ReportDesigner(ReportComponent *component, QWidget *parent)
    : QDialog(parent), component_(component), fileName_(component->fileName()) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle *s = style();
    auto *saveAction =
        bar->addAction(s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Kaydet"), this,
                       ui::handler([this] { save(); }));
    saveAction->setShortcut(QKeySequence::Save);
    saveAction->setToolTip(QStringLiteral("Şablonu dosyasına kaydet (Ctrl+S)"));
    bar->addAction(s->standardIcon(QStyle::SP_DriveFDIcon), QStringLiteral("Farklı Kaydet"), this,
                   ui::handler([this] { saveAs(); }));
    auto *refreshAction = bar->addAction(s->standardIcon(QStyle::SP_BrowserReload),
                                         QStringLiteral("Önizlemeyi Yenile"), this,
                                         ui::handler([this] { refreshPreview(); }));
    refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    // Close goes through reject(), the same slot QDialog calls on Esc, so both paths ask about
    // unsaved changes.
    bar->addAction(s->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kapat [ESC]"),
                   this, &QDialog::reject);
    layout->addWidget(bar);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    tree_ = new QTreeWidget(splitter);
    tree_->setHeaderLabel(QStringLiteral("Veri kümeleri ve değişkenler"));
    tree_->setToolTip(QStringLiteral("Çift tıklayınca imlecin yerine eklenir"));
    ui::onCommand(tree_, &QTreeWidget::itemDoubleClicked, this,
                  [this](QTreeWidgetItem *item) { itemActivated(item); });

    editor_ = new QPlainTextEdit(splitter);
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops are two spaces wide.
    editor_->setTabStopDistance(editor_->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
    highlighter_ = new TemplateHighlighter(editor_->document());
    // The source is set before textChanged is connected below, so loading it neither marks the
    // template modified nor starts the timer.
    editor_->setPlainText(component->source());

    scroll_ = new QScrollArea(splitter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The view has no parent until setWidget hands it to the scroll area; the filter on the
    // viewport rescales it on every resize.
    view_ = new PageView;
    view_->setReport(&preview_);
    // Provisional scale; the first viewport resize replaces it with one fitted to the pane.
    view_->setScale(1.6);
    scroll_->setWidget(view_);
    scroll_->viewport()->installEventFilter(this);

    splitter->addWidget(tree_);
    splitter->addWidget(editor_);
    splitter->addWidget(scroll_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 2);
    splitter->setSizes({220, 640, 400});
    layout->addWidget(splitter, 1);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setMargin(6);
    message_->setAutoFillBackground(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message_);

    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(600);
    connect(debounce_, &QTimer::timeout, this, ui::handler([this] { refreshPreview(); }));
    // Every keystroke restarts the timer, so the preview refreshes only once typing has paused for
    // 600 ms.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        modified_ = true;
        updateTitle();
        debounce_->start();
    });

    ui::fitToScreen(this, QSize(1280, 860));
    updateTitle();
    // The first refresh runs before the tree is built, so a template that does not parse is
    // reported as soon as the window opens.
    refreshPreview();
    buildTree();
}

ReportDesigner::~ReportDesigner() = default;

QString ReportDesigner::messageText() const {
    return message_->text();
}

bool ReportDesigner::eventFilter(QObject *watched, QEvent *event) {
    // The pages fill the preview pane's width.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        // Scales by the first page's width, or 210 mm while no page is prepared.
        const double pageWidth = preview_.pageCount() > 0 ? preview_.pages[0].sizeMm.width() : 210;
        // Room is the viewport width less a gap on each side and the vertical scroll bar's width,
        // reserved even while the bar is hidden.
        const int room = scroll_->viewport()->width() - 2 * PageView::kGap -
                         scroll_->verticalScrollBar()->sizeHint().width();
        // Pixels per millimetre: 600 px of room for a 210 mm page gives about 2.86; narrow panes
        // never go below 0.5.
        view_->setScale(qMax(0.5, room / pageWidth));
    }
    // The resize is not consumed; the viewport still handles it.
    return QDialog::eventFilter(watched, event);
}

void ReportDesigner::updateTitle() {
    const QString name = fileName_.isEmpty() ? QStringLiteral("(yeni şablon)") : fileName_;
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1%2")
                       .arg(name, modified_ ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::showMessage(const QString &text, bool error) {
    // hasError_ follows the kind of the last message shown, so it clears after a successful
    // refresh or save.
    hasError_ = error;
    message_->setText(text);
    QPalette p = message_->palette();
    p.setColor(QPalette::Window, error ? QColor(255, 225, 225) : QColor(230, 245, 230));
    p.setColor(QPalette::WindowText, error ? QColor(150, 0, 0) : QColor(0, 90, 0));
    message_->setPalette(p);
}

void ReportDesigner::markLine(int line) {
    QList<QTextEdit::ExtraSelection> marks;
    // Lines are 1-based as reported by TemplateError; 0 or less clears the mark, and
    // findBlockByNumber counts from 0, hence the minus one.
    if (line > 0) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 210, 210));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(editor_->document()->findBlockByNumber(line - 1));
        marks.append(mark);
    }
    editor_->setExtraSelections(marks);
}

void ReportDesigner::refreshPreview() {
    // Stopping the timer keeps a manual F5 refresh from being followed by a second one from
    // pending edits.
    debounce_->stop();
    try {
        // The editor text is parsed on its own; the component keeps its loaded template until a
        // save.
        const ReportTemplate tpl = parseTemplate(editor_->toPlainText(), fileName_);
        // The preview reads the component's datasets as they stand, limited to kPreviewPages
        // pages.
        preview_ = component_->prepareTemplate(tpl, kPreviewPages);
        // preview_ was just reassigned, so the view is given it again to pick up the new pages.
        view_->setReport(&preview_);
        view_->setPageRange(0, preview_.pageCount());
        markLine(0);
        showMessage(
            QStringLiteral("Şablon geçerli. Önizleme ilk %1 sayfayı gösterir.").arg(kPreviewPages),
            false);
    } catch (const TemplateError &e) {
        markLine(e.line());
        showMessage(QStringLiteral("Şablon okunamadı: %1").arg(e.text()), true);
    } catch (const std::exception &e) {
        markLine(0);
        showMessage(QStringLiteral("Rapor hazırlanamadı: %1").arg(QString::fromUtf8(e.what())),
                    true);
    }
}

void ReportDesigner::buildTree() {
    tree_->clear();
    for (const QString &name : component_->dataSetNames()) {
        auto *top = new QTreeWidgetItem(tree_, {name});
        top->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        // A dataset item inserts a row count, each field item a quoted field reference such as
        // [name."field"].
        top->setData(0, kInsertRole, QStringLiteral("[COUNT(%1)]").arg(name));
        for (const QString &field : component_->dataSet(name)->fieldNames()) {
            auto *item = new QTreeWidgetItem(top, {field});
            item->setData(0, kInsertRole, QStringLiteral("[%1.\"%2\"]").arg(name, field));
        }
    }
    auto *variables = new QTreeWidgetItem(tree_, {QStringLiteral("Değişkenler")});
    variables->setIcon(0, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (const QString &name : component_->variableNames()) {
        auto *item = new QTreeWidgetItem(variables, {name});
        item->setData(0, kInsertRole, QStringLiteral("[%1]").arg(name));
    }
    auto *system = new QTreeWidgetItem(tree_, {QStringLiteral("Sistem")});
    system->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
    const std::pair<const char *, const char *> builtins[] = {{"Tarih", "[DATE]"},
                                                              {"Saat", "[TIME]"},
                                                              {"Sayfa no", "[PAGE#]"},
                                                              {"Sayfa sayısı", "[TOTALPAGES]"},
                                                              {"Satır no", "[LINE#]"}};
    for (const auto &[label, text] : builtins) {
        auto *item = new QTreeWidgetItem(
            system, {QStringLiteral("%1  %2").arg(QString::fromUtf8(label), QLatin1String(text))});
        item->setData(0, kInsertRole, QString::fromLatin1(text));
    }
    tree_->expandAll();
}

void ReportDesigner::itemActivated(QTreeWidgetItem *item) {
    // A null item or one without an insert text does nothing.
    const QString text = item ? item->data(0, kInsertRole).toString() : QString();
    if (!text.isEmpty())
        insertAtCursor(text);
}

void ReportDesigner::insertAtCursor(const QString &text) {
    // insertText replaces any selection; focus goes back to the editor so typing can continue.
    editor_->textCursor().insertText(text);
    editor_->setFocus();
}

bool ReportDesigner::writeTo(const QString &path) {
    const QString source = editor_->toPlainText();
    try {
        // Parsing before writing keeps a template that does not parse off the disk; the parsed
        // result itself is not kept.
        parseTemplate(source, path);
    } catch (const TemplateError &e) {
        markLine(e.line());
        showMessage(QStringLiteral("Kaydedilmedi, şablon okunamadı: %1").arg(e.text()), true);
        return false;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0 || !file.commit()) {
        showMessage(QStringLiteral("Kaydedilmedi: %1: %2").arg(path, file.errorString()), true);
        return false;
    }
    // The component takes the saved text under the new path, so a later showReport uses what was
    // saved.
    component_->loadFromText(source, path);
    // Later saves go to this path.
    fileName_ = path;
    modified_ = false;
    updateTitle();
    showMessage(QStringLiteral("Kaydedildi: %1").arg(path), false);
    return true;
}

void ReportDesigner::reject() {
    // Closing drops the changes: Hayır is the default answer.
    if (modified_ && !ui::Messages::deleteQuestion(
                         QStringLiteral("Şablonda kaydedilmemiş değişiklikler var. "
                                        "Kaydetmeden kapatılsın mı?")))
        return;
    QDialog::reject();
}

bool ReportDesigner::save() {
    // A template with no file yet goes through Save As.
    if (fileName_.isEmpty())
        return saveAs();
    return writeTo(fileName_);
}

bool ReportDesigner::saveAs() {
    ui::SaveDialog dialog;
    dialog.Title = QStringLiteral("Şablonu Kaydet");
    dialog.DefaultExt = QStringLiteral("frf");
    dialog.Filter = QStringLiteral("Rapor Şablonu (*.frf)|*.frf");
    dialog.FileName = fileName_;
    if (!dialog.Execute())
        return false;
    QString path = dialog.FileName;
    // The extension is added only when missing, case-insensitively: "rapor" becomes "rapor.frf",
    // "RAPOR.FRF" stays.
    if (!path.endsWith(QLatin1String(".frf"), Qt::CaseInsensitive))
        path += QStringLiteral(".frf");
    return writeTo(path);
}

} // namespace hal
