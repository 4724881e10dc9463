#pragma once
// Catches the addresses that the code under test asks the desktop to open, so that nothing outside
// the test opens: QDesktopServices::setUrlHandler("file", &catcher, "open").
#include <QList>
#include <QObject>
#include <QUrl>

namespace testsupport {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace testsupport
