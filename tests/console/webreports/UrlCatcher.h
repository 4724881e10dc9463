#pragma once
// Catches the addresses a test's code asks the desktop to open.
#include <QList>
#include <QObject>
#include <QUrl>

namespace reporttest {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace reporttest
