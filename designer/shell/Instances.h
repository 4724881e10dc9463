#pragma once
// The designers running for this user find one another here: each main window publishes its caption
// on a local socket in one folder, answers with it when asked, and comes to the front when told to.
// Windows of the same process answer directly.
#include <QObject>
#include <QString>
#include <vector>

class QLocalServer;
class QWidget;

namespace designer {

class InstanceRegistry : public QObject {
public:
    explicit InstanceRegistry(QWidget& window);
    ~InstanceRegistry() override;

    struct Peer {
        QString id;      // the socket's name
        QString caption; // empty for a window that is hidden or disabled
    };
    // Every other designer window, in the order of their names.
    std::vector<Peer> Peers() const;
    // Brings the peer's window to the front; false when it is gone.
    bool Raise(const QString& id) const;
    const QString& Id() const { return id_; }

    // The folder of the sockets; tests give each run its own.
    static QString Folder();
    static void SetFolder(const QString& folder);

private:
    void Answer();

    QWidget& window_;
    QLocalServer* server_ = nullptr;
    QString id_;
};

// " (n)" when n of the other windows show `title` (n of 2 or more), else empty.
QString InstanceSuffix(const std::vector<InstanceRegistry::Peer>& peers, const QString& title);

} // namespace designer
