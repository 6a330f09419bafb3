#pragma once

#include "platform/report/preparedreport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace hal {

class PageView;
class ReportComponent;
class TemplateHighlighter;

// The designer on a component's current template: the XML source with
// highlighting, a live preview of the first pages over the datasets as they
// stand, the datasets with their fields and the variables (double click
// inserts), and saving back to the template file.
class ReportDesigner : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPreviewPages = 3;

    explicit ReportDesigner(ReportComponent *component, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    QPlainTextEdit *editor() const { return editor_; }
    QTreeWidget *fieldTree() const { return tree_; }
    QString messageText() const;
    bool hasError() const { return hasError_; }
    const PreparedReport &previewReport() const { return preview_; }
    const QString &fileName() const { return fileName_; }
    void insertAtCursor(const QString &text);

public slots:
    // Parses the editor's text and prepares the first pages; a template that
    // does not parse shows its line in the message bar.
    void refreshPreview();
    // Writes the template back to its file and hands it to the component.
    bool save();
    bool saveAs();
    // Asks before throwing away unsaved changes.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTree();
    void itemActivated(QTreeWidgetItem *item);
    void showMessage(const QString &text, bool error);
    void markLine(int line);
    void updateTitle();
    bool writeTo(const QString &path);

    ReportComponent *component_;
    QString fileName_;
    QPlainTextEdit *editor_ = nullptr;
    TemplateHighlighter *highlighter_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QLabel *message_ = nullptr;
    QTimer *debounce_ = nullptr;
    PreparedReport preview_;
    bool hasError_ = false;
    bool modified_ = false;
};

} // namespace hal
