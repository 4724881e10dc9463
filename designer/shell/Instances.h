#pragma once
// The designers running for this user find one another here: each main window publishes its caption
// on a local socket in one folder, answers with it when asked, and comes to the front when told to.
// Windows of the same process answer directly.
#include <QObject>
#include <QString>
#include <functional>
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
    // The design file that this window has open, as it answers others; empty for none.
    void SetOpenDesign(std::function<QString()> design) { design_ = std::move(design); }
    // The other designer window that has the design file at `path` open; empty when none has.
    QString Holder(const QString& path) const;
    // Brings the peer's window to the front; false when it is gone.
    bool Raise(const QString& id) const;
    const QString& Id() const { return id_; }

    // The folder of the sockets; tests give each run its own.
    static QString Folder();
    static void SetFolder(const QString& folder);

private:
    void Answer();

    QString OpenDesign() const { return design_ ? design_() : QString(); }

    QWidget& window_;
    std::function<QString()> design_;
    QLocalServer* server_ = nullptr;
    QString id_;
};

// " (n)" when n of the other windows show `title` (n of 2 or more), else empty.
QString InstanceSuffix(const std::vector<InstanceRegistry::Peer>& peers, const QString& title);

} // namespace designer
