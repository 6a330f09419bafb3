#include "platform/ui/application.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <utility>

namespace hal::ui {

namespace {
Application::EscapeHook escapeHook = nullptr;
} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    installEventFilter(new KeyboardHabits(this));
}

Application::EscapeHook Application::setEscapeHook(EscapeHook hook) {
    return std::exchange(escapeHook, hook);
}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Last resort only: handlers catch at their own boundary (handlers.h). An exception
        // that got this far has already unwound through Qt's dispatch.
        qWarning("an exception reached QApplication::notify; catch it in its handler");
        if (escapeHook)
            escapeHook();
        reportCurrentException();
    }
    return false;
}

void reportException(const std::exception &e) {
    Messages::error(QString::fromUtf8(e.what()));
}

void reportCurrentException() {
    try {
        throw;
    } catch (const Cancelled &) {
        // The user stopped the work with "İptal" and saw it end: nothing to report.
    } catch (const std::exception &e) {
        reportException(e);
    } catch (...) {
        Messages::error(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
}

bool installTurkish(QCoreApplication &app) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace hal::ui
