// SIGTERM and SIGINT end the real program the way closing it ends a session, without the
// backup question: the pending work is committed, the database detached, exit code 0.
// The program runs on a virtual X display of its own and is typed into like a person would.
#include "platform/db/win1254.h"
#include "tests/support/tempdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace hal;

namespace {

// A child process; killed when the object goes.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // The child's wait status, or nothing when it has not ended within ms.
    std::optional<int> wait(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            QThread::msleep(20);
        }
        return std::nullopt;
    }
};

bool waitFor(const std::function<bool()> &done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

class TerminationTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        program = QStringLiteral(HAL_BINARY_DIR "/halfatura");
        // The working folder as "make run" prepares it.
        const QString script = QStringLiteral(HAL_SOURCE_DIR "/scripts/make-workdir.sh");
        const QByteArray cmd = QStringLiteral("'%1' '%2' '%3' >/dev/null")
                                   .arg(script, program, work.path())
                                   .toLocal8Bit();
        ASSERT_EQ(std::system(cmd.constData()), 0);
        startDisplay();
    }
    void TearDown() override {
        if (x)
            XCloseDisplay(x);
    }

    // Xvfb chooses a free display number itself and writes it to the pipe.
    void startDisplay() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb.pid = ::fork();
        if (xvfb.pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24",
                     "-nolisten", "tcp", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Up to the line's end: Xvfb fails when the pipe closes before it has written all.
        QByteArray number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";
        display = QStringLiteral(":%1").arg(QString::fromLatin1(number));
        x = XOpenDisplay(display.toLatin1().constData());
        ASSERT_NE(x, nullptr);
    }

    void startProgram() {
        app.pid = ::fork();
        if (app.pid == 0) {
            if (::chdir(work.path().toLocal8Bit().constData()) != 0)
                ::_exit(127);
            ::setenv("DISPLAY", display.toLatin1().constData(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            const QByteArray p = program.toLocal8Bit();
            ::execl(p.constData(), p.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
    }

    // The topmost mapped window of the display (no window manager runs here).
    Window topmost() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        Window top = None;
        if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
                    a.c_class == InputOutput)
                    top = children[i];
            }
            XFree(children);
        }
        return top;
    }
    // Waits for a new window on top of `below`, and gives it the keyboard as a window
    // manager would.
    Window waitForWindowOver(Window below) {
        Window w = None;
        if (!waitFor([&] { return (w = topmost()) != None && w != below; }, 30000))
            return None;
        QThread::msleep(500); // painted and ready for keys
        XSetInputFocus(x, w, RevertToParent, CurrentTime);
        XFlush(x);
        QThread::msleep(200);
        return w;
    }
    void key(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(x, sym);
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        XFlush(x);
        QThread::msleep(60);
    }
    void type(const char *text) {
        for (const char *c = text; *c; ++c)
            key(*c == ',' ? XK_comma : static_cast<KeySym>(*c));
    }

    QTemporaryDir work;
    QString program;
    QString display;
    Display *x = nullptr;
    Child xvfb;
    Child app;
};

TEST_P(TerminationTest, CommitsThePendingWorkAndEndsWithZero) {
    int xtestEvent, xtestError, major, minor;
    ASSERT_TRUE(XTestQueryExtension(x, &xtestEvent, &xtestError, &major, &minor));
    startProgram();
    const Window mainWindow = waitForWindowOver(None);
    ASSERT_NE(mainWindow, None) << "no main window";
    type("1");
    key(XK_Return);
    type("1");
    key(XK_Return);
    // A new database has no market fee rate: the constants screen opens after the login.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(work.filePath("server.ini")); }, 20000))
        << "no login";
    const Window constants = waitForWindowOver(mainWindow);
    ASSERT_NE(constants, None) << "no constants screen";
    type("0,02");
    key(XK_F2); // stored in the transaction, not committed: the box says so
    ASSERT_NE(waitForWindowOver(constants), None) << "no answer to KAYDET";

    QElapsedTimer t;
    t.start();
    ASSERT_EQ(::kill(app.pid, GetParam()), 0);
    const std::optional<int> status = app.wait(10000);
    ASSERT_TRUE(status) << "still running 10 s after the signal";
    EXPECT_LT(t.elapsed(), 5000);
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);

    // The program has detached: the file opens again, with the rate in it.
    test::Session s(work.filePath(QStringLiteral("database/HAL.FDB")));
    EXPECT_DOUBLE_EQ(s.exec(QStringLiteral("select rusum from sabit")).toDouble(), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto &info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

} // namespace
