/*
 * Keeps named settings in INI files under one folder and saves and restores window geometry
 * through them. Each SettingsStore opens its own QSettings on the file that filePath derives from
 * the storage name, so two stores with the same name share a file but not an object.
 * WindowSettings attaches this to a window: it restores once at construction and, as an event
 * filter on that window, saves on every hide and close, opening a new store each time.
 */
#include "platform/ui/settingsstore.h"

#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>

namespace hal::ui {

namespace {
// A function-local static, so the override exists before any store is made and all stores share
// it.
QString &folderOverride() {
    static QString f;
    return f;
}
} // namespace

void SettingsStore::setFolder(const QString &folder) {
    folderOverride() = folder;
}

QString SettingsStore::folder() {
    // An empty override reads the current directory afresh on each call, so changing the directory
    // later moves where new stores look.
    return folderOverride().isEmpty() ? QDir::currentPath() : folderOverride();
}

QString SettingsStore::filePath(const QString &storageName) {
    // Storage name "grid" with folder /work gives /work/grid.ini.
    return QDir(folder()).filePath(storageName + QStringLiteral(".ini"));
}

SettingsStore::SettingsStore(const QString &storageName)
    : name_(storageName),
      settings_(std::make_unique<QSettings>(filePath(storageName), QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::fileName() const {
    return settings_->fileName();
}

QVariant SettingsStore::value(const QString &key, const QVariant &fallback) const {
    return settings_->value(key, fallback);
}

void SettingsStore::setValue(const QString &key, const QVariant &value) {
    settings_->setValue(key, value);
}

bool SettingsStore::contains(const QString &key) const {
    return settings_->contains(key);
}
void SettingsStore::remove(const QString &key) {
    settings_->remove(key);
}
void SettingsStore::sync() {
    settings_->sync();
}

void SettingsStore::saveWindow(const QWidget *window, const QString &key) {
    // The key falls back to the window's object name and then to "Window". A window named "orders"
    // stores "orders/geometry", and a main window also stores "orders/state".
    const QString base = (key.isEmpty() ? window->objectName() : key);
    const QString prefix = base.isEmpty() ? QStringLiteral("Window/") : base + QLatin1Char('/');
    settings_->setValue(prefix + QStringLiteral("geometry"), window->saveGeometry());
    if (const auto *mw = qobject_cast<const QMainWindow *>(window))
        settings_->setValue(prefix + QStringLiteral("state"), mw->saveState());
}

bool SettingsStore::restoreWindow(QWidget *window, const QString &key) const {
    const QString base = (key.isEmpty() ? window->objectName() : key);
    const QString prefix = base.isEmpty() ? QStringLiteral("Window/") : base + QLatin1Char('/');
    const QByteArray geometry = settings_->value(prefix + QStringLiteral("geometry")).toByteArray();
    // Nothing saved yet: the window keeps its current geometry, and the caller learns this from
    // the false result.
    if (geometry.isEmpty())
        return false;
    window->restoreGeometry(geometry);
    if (auto *mw = qobject_cast<QMainWindow *>(window))
        mw->restoreState(settings_->value(prefix + QStringLiteral("state")).toByteArray());
    return true;
}

WindowSettings::WindowSettings(QWidget *window, const QString &storageName)
    : QObject(window), window_(window), storageName_(storageName) {
    SettingsStore(storageName_).restoreWindow(window_);
    window_->installEventFilter(this);
}

WindowSettings::~WindowSettings() = default;

void WindowSettings::save() {
    // A new store is opened for each save; QSettings writes any pending changes to the file at the
    // latest when it is destroyed at the end of this call.
    SettingsStore store(storageName_);
    store.saveWindow(window_);
    saved_ = true;
}

bool WindowSettings::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        save();
    // Returning false lets the hide or close go on to the window as usual.
    return false;
}

} // namespace hal::ui
