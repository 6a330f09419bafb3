/*
 * A screen for the database location. On each non-spontaneous showing it puts the first line of
 * the config file into the box and shows an IPv4 address of this computer. That address comes from
 * resolving the host name and, when this yields only loopback addresses, from scanning the network
 * interfaces. "F2 Kaydet" writes the box as the file's only line, copies it into the main window's
 * data path box if that box still exists, and accepts; "F3 Kapat" rejects. The resolver and
 * interface lists are freed before the helpers return.
 */
#include "admin/tfrmserver.h"

#include "core/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/style.h"
#include "platform/ui/toolbar.h"

#include <QFrame>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hal {

Tfrmserver *frmserver = nullptr;

namespace {

bool isLoopback(const in_addr &a) {
    return (ntohl(a.s_addr) >> 24) == 127;
}

QString dotted(const in_addr &a) {
    // INET_ADDRSTRLEN fits the longest dotted form plus its terminator. The zeroed buffer leaves
    // the text empty if inet_ntop fails.
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return QString::fromLatin1(text);
}

// The first IPv4 address of an interface that is up and not the loopback.
QString interfaceAddress() {
    ifaddrs *list = nullptr;
    // When the interface list cannot be read, the result is an empty string, which localAddress
    // treats as no address found.
    if (getifaddrs(&list) != 0)
        return {};
    QString found;
    // Because found is tested on each round, the walk stops at the first interface that qualifies.
    for (ifaddrs *i = list; i && found.isEmpty(); i = i->ifa_next) {
        // Entries with no address, non-IPv4 entries, interfaces that are down and loopback
        // interfaces are all skipped.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        found = dotted(reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr);
    }
    // The address was already copied into a QString, so the whole list can be freed at once here.
    freeifaddrs(list);
    return found;
}

} // namespace

QString Tfrmserver::localAddress() {
    // gethostname may use 128 bytes of the 129-byte zeroed buffer, so the name stays terminated
    // even when it is cut short.
    char name[129] = {};
    if (gethostname(name, 128) != 0)
        return QStringLiteral("(bilgisayar adı alınamadı)");
    const QString host = QString::fromLocal8Bit(name);
    addrinfo hints{};
    // Only IPv4 results are asked for, which lets each ai_addr below be read as a sockaddr_in.
    hints.ai_family = AF_INET;
    addrinfo *result = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result)
        return QStringLiteral("%1 (adres bulunamadı)").arg(host);
    QString first;
    QString usable;
    // first keeps the earliest address in case every result is loopback. The loop ends at the
    // first address that is not loopback.
    for (addrinfo *r = result; r && usable.isEmpty(); r = r->ai_next) {
        const in_addr a = reinterpret_cast<const sockaddr_in *>(r->ai_addr)->sin_addr;
        if (first.isEmpty())
            first = dotted(a);
        if (!isLoopback(a))
            usable = dotted(a);
    }
    freeaddrinfo(result);
    // Many systems map their own name to a loopback address, which tells the other
    // computers nothing.
    if (usable.isEmpty())
        usable = interfaceAddress();
    // If neither the name nor any interface gives a usable address, the first resolved one is
    // returned, for example 127.0.1.1.
    return usable.isEmpty() ? first : usable;
}

Tfrmserver::Tfrmserver(ui::TextEdit *dataPathBox, QWidget *parent)
    : QDialog(parent), dataPathBox_(dataPathBox) {
    setObjectName(QStringLiteral("frmserver"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("F2 Kaydet"), QKeySequence(Qt::Key_F2),
                                             ui::drawnIcon(ui::IconKind::Save));
    dxBarButton2 =
        dxBarManager1->addCloseCommand(QStringLiteral("F3 Kapat"), QKeySequence(Qt::Key_F3));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &Tfrmserver::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &Tfrmserver::dxBarButton2Click);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setObjectName(QStringLiteral("Panel1"));
    QFont bold = font();
    bold.setBold(true);

    Label1 = new QLabel(QStringLiteral("Veri Yolu"), panel);
    Label1->setFont(bold);
    cxTextEdit1 = new ui::TextEdit(panel);
    cxTextEdit1->setMinimumWidth(420);
    Label2 = new QLabel(
        QStringLiteral("Bu bilgisayar bir terminal ise ya da veriler başka bir bilgisayarda ise\n"
                       "veri yolu yukarıdaki kutuya aşağıdaki örnekteki biçimde yazılmalıdır.\n"
                       "Örnekteki sayı, verilerin bulunduğu bilgisayarın ağ (IP) numarasıdır;\n"
                       "numara yerine o bilgisayarın adı da yazılabilir."),
        panel);
    Label3 = new QLabel(QStringLiteral("192.168.1.10:/var/lib/firebird/3.0/data/HAL.FDB"), panel);
    Label3->setFont(bold);
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Label4 = new QLabel(QStringLiteral("IP numaranız :"), panel);
    Label4->setFont(bold);
    Label5 = new QLabel(panel);
    Label5->setFont(bold);
    Label5->setFrameShape(QFrame::Panel);
    Label5->setFrameShadow(QFrame::Sunken);
    Label5->setMinimumWidth(200);
    Label5->setStyleSheet(
        QStringLiteral("QLabel { color: blue; background: white; padding: 2px 6px; }"));
    Label5->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *ip = new QHBoxLayout;
    ip->addWidget(Label4);
    ip->addWidget(Label5);
    ip->addStretch(1);
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(12, 10, 12, 12);
    inner->setSpacing(6);
    inner->addWidget(Label1);
    inner->addWidget(cxTextEdit1);
    inner->addSpacing(6);
    inner->addWidget(Label2);
    inner->addWidget(Label3);
    inner->addSpacing(4);
    inner->addWidget(line);
    inner->addLayout(ip);

    dxStatusBar1 = new QStatusBar(this);
    dxStatusBar1->setSizeGripEnabled(false);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(panel);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(dxBarManager1);
    root->addLayout(body);
    root->addWidget(dxStatusBar1);
    root->setSizeConstraint(QLayout::SetFixedSize);

    keyPreview_ = new ui::KeyPreview(this);
}

Tfrmserver::~Tfrmserver() = default;

void Tfrmserver::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous show events, such as restoring a minimised window, do not read the file again or
    // overwrite what is typed.
    if (event->spontaneous())
        return;
    // Focus is set before FormShow, so the box has it even when reading the file fails.
    cxTextEdit1->setFocus();
    // A file error is shown and the screen opens anyway (without the address).
    ui::guarded([this] { FormShow(); });
}

void Tfrmserver::FormShow() {
    const QStringList lines = TextFile::readLines(configFileName());
    // value(0) gives an empty string when the file has no lines or could not be read into any.
    cxTextEdit1->setText(lines.value(0));
    Label5->setText(localAddress());
}

void Tfrmserver::dxBarButton1Click() {
    const QString location = cxTextEdit1->text();
    // The file is rewritten with the location as its only line; any later lines are dropped.
    TextFile::writeLines(configFileName(), {location});
    // dataPathBox_ is a QPointer, so a main window box destroyed in the meantime reads as null and
    // is skipped.
    if (dataPathBox_)
        dataPathBox_->setText(location);
    accept();
}

void Tfrmserver::dxBarButton2Click() {
    reject();
}

} // namespace hal
