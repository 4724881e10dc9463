/*
 * Lets the designer windows of one user find each other through local sockets in a shared folder.
 * Each registry listens on a socket named after its id, and a folder scan for those names is how
 * peers are found. Windows in this process are reached through a shared map, others by a one-line
 * request, to which a known request gets a one-line reply before the connection closes. The folder
 * must be chosen before the first registry is built, because a socket stays where it was opened
 * while scans use the current setting.
 */
#include "designer/shell/Instances.h"

#include "common/system/SameFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <map>

namespace designer {

namespace {

QString& FolderSetting() {
    static QString folder;
    return folder;
}

// The registries of this process, by id.
std::map<QString, InstanceRegistry*>& Local() {
    // Holds plain pointers and owns nothing: the constructor adds an entry and the destructor
    // takes it out.
    static std::map<QString, InstanceRegistry*> local;
    return local;
}

// A designer that does not answer in time counts as gone. A live one answers in milliseconds; one busy
// loading a design, or on a loaded machine, can take some hundreds.
constexpr int kWaitMs = 1000;

QString Visible(const QWidget& w) {
    return w.isVisible() && w.isEnabled() ? w.windowTitle() : QString();
}

} // namespace

QString InstanceRegistry::Folder() {
    if (FolderSetting().isEmpty()) {
        // The runtime location can be empty on some systems, and then the temporary folder serves.
        // The result is stored, so later calls return the same folder.
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty())
            base = QDir::tempPath();
        FolderSetting() = base + QStringLiteral("/velmora-plotwright");
    }
    return FolderSetting();
}

void InstanceRegistry::SetFolder(const QString& folder) {
    // An empty folder brings the default back at the next call of Folder().
    FolderSetting() = folder;
}

// The window is the Qt parent, so it deletes the registry along with itself.
InstanceRegistry::InstanceRegistry(QWidget& window) : QObject(&window), window_(window) {
    static int counter = 0;
    QDir().mkpath(Folder());
    QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The process id separates processes and the counter separates windows within one: the second
    // window of process 4120 becomes designer-4120-2.
    id_ = QStringLiteral("designer-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    server_ = new QLocalServer(this);
    // Access options take effect when listening starts, so they must be set before listen().
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = Folder() + QLatin1Char('/') + id_;
    // On Unix a socket file left by a crashed process whose id has been reused would make listen()
    // fail.
    QLocalServer::removeServer(path);
    server_->listen(path);
    connect(server_, &QLocalServer::newConnection, this, [this] { Answer(); });
    Local()[id_] = this;
}

InstanceRegistry::~InstanceRegistry() {
    Local().erase(id_);
    server_->close();
}

void InstanceRegistry::Answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Accepted sockets belong to the server, so without this they would pile up until the
        // window closes.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // A request can arrive in pieces; the part received stays buffered until a later
            // readyRead completes the line.
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine().trimmed();
            if (request == "RAISE") {
                window_.showNormal();
                window_.raise();
                window_.activateWindow();
                socket->write("OK\n");
            } else if (request == "DESIGN") {
                // With no design open this still sends a bare newline, which the asker reads as an
                // answer with empty text rather than as silence.
                socket->write(OpenDesign().toUtf8() + '\n');
            } else if (request == "CAPTION") {
                socket->write(Visible(window_).toUtf8() + '\n');
            }
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

namespace {

// What another process's designer answered: its reply, or why there is none. A designer that is busy
// (starting, loading a design) may not answer in time and is still there; only a socket that nobody
// listens on any more is one left behind.
struct Reply {
    enum { Answered, Busy, Gone } state;
    QString text;
};

// Blocks the caller: up to kWaitMs to connect, then up to kWaitMs for each wait for more of the
// reply.
Reply Ask(const QString& path, const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs)) {
        const QLocalSocket::LocalSocketError why = socket.error();
        // Refused means the socket file exists with no listener, not found means there is no such
        // socket. Other errors, a timeout among them, count as busy, so Peers() does not remove
        // the socket of a slow designer.
        const bool gone = why == QLocalSocket::ConnectionRefusedError || why == QLocalSocket::ServerNotFoundError;
        return {gone ? Reply::Gone : Reply::Busy, {}};
    }
    socket.write(request + '\n');
    socket.flush();
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kWaitMs))
            return {Reply::Busy, {}};
    return {Reply::Answered, QString::fromUtf8(socket.readLine().trimmed())};
}

} // namespace

std::vector<InstanceRegistry::Peer> InstanceRegistry::Peers() const {
    std::vector<Peer> peers;
    const QDir folder(Folder());
    // Unix sockets are listed only with QDir::System. The order is by text, so designer-4120-10
    // comes before designer-4120-2.
    for (const QString& name : folder.entryList(QDir::System | QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name == id_ || !name.startsWith(QLatin1String("designer-")))
            continue;
        // A window of this process must not be asked by socket: Ask() would block the very thread
        // whose event loop has to answer.
        if (const auto local = Local().find(name); local != Local().end()) {
            peers.push_back({name, Visible(local->second->window_)});
            continue;
        }
        const Reply caption = Ask(folder.filePath(name), "CAPTION");
        if (caption.state == Reply::Gone) // left by a designer that ended without closing its socket
            QLocalServer::removeServer(folder.filePath(name));
        if (caption.state == Reply::Answered)
            peers.push_back({name, caption.text});
    }
    return peers;
}

// Returns the first match in name order. A peer that is busy or gone is passed over, so an empty
// result does not prove that nobody has the file open.
QString InstanceRegistry::Holder(const QString& path) const {
    if (path.isEmpty())
        return {};
    const QDir folder(Folder());
    for (const QString& name : folder.entryList(QDir::System | QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name == id_ || !name.startsWith(QLatin1String("designer-")))
            continue;
        QString design;
        if (const auto local = Local().find(name); local != Local().end()) {
            design = local->second->OpenDesign();
        } else {
            const Reply reply = Ask(folder.filePath(name), "DESIGN");
            if (reply.state != Reply::Answered)
                continue;
            design = reply.text;
        }
        if (!design.isEmpty() && common::IsSameExistingFile(design, path))
            return name;
    }
    return {};
}

bool InstanceRegistry::Raise(const QString& id) const {
    if (const auto local = Local().find(id); local != Local().end()) {
        QWidget& w = local->second->window_;
        w.showNormal();
        w.raise();
        w.activateWindow();
        return true;
    }
    // A busy peer gives false as well as one that is gone, since only a reply in time counts.
    return Ask(Folder() + QLatin1Char('/') + id, "RAISE").state == Reply::Answered;
}

// With captions "Plan - A", "Plan - B" and "Other", the title "Plan" is found twice and gives "
// (2)"; a single match gives nothing. Hidden windows have empty captions and never count. An empty
// title is excluded because every caption contains it.
QString InstanceSuffix(const std::vector<InstanceRegistry::Peer>& peers, const QString& title) {
    int count = 0;
    for (const InstanceRegistry::Peer& p : peers)
        if (!title.isEmpty() && p.caption.contains(title))
            ++count;
    return count < 2 ? QString() : QStringLiteral(" (%1)").arg(count);
}

} // namespace designer
