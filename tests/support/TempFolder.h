#pragma once
// A fresh temporary folder for one test, removed when the test ends.
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    std::string str() const { return dir_.path().toStdString(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace testsupport
