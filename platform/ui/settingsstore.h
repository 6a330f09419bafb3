#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

namespace hal::ui {

// Settings kept under a storage name: "grid" is the file "grid.ini" in the working
// folder (the current directory, or the folder set for tests).
class SettingsStore {
public:
    explicit SettingsStore(const QString &storageName);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString storageName() const { return name_; }
    QString fileName() const;

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    void setValue(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    void remove(const QString &key);
    void sync();

    // Geometry of any window; the toolbar and dock state of a main window too.
    void saveWindow(const QWidget *window, const QString &key = {});
    bool restoreWindow(QWidget *window, const QString &key = {}) const;

    QSettings &settings() { return *settings_; }

    static QString filePath(const QString &storageName);
    // Empty (the default) means the current directory at the time of use.
    static void setFolder(const QString &folder);
    static QString folder();

private:
    QString name_;
    std::unique_ptr<QSettings> settings_;
};

// Restores a window's geometry from a storage name at once and saves it whenever the
// window is hidden or closed, and when this object goes (it is a child of the window).
class WindowSettings : public QObject {
    Q_OBJECT
public:
    WindowSettings(QWidget *window, const QString &storageName);
    ~WindowSettings() override;
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QString storageName_;
    bool saved_ = false;
};

} // namespace hal::ui
