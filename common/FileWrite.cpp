#include "common/FileWrite.h"

#include "common/Text.h"

#include <QSaveFile>
#include <stdexcept>

namespace common {

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    QSaveFile file(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
    const auto fail = [&](const QString& why) {
        throw std::runtime_error("The file " + path + " could not be written: " + ToAnsi(why) +
                                 ". The file that was there is unchanged.");
    };
    // Unbuffered: a buffered write reports success and its failing flush is not seen by commit(), so
    // a full disk would leave a cut-off file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file.errorString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        const QString why = file.error() == QFileDevice::NoError
                                ? QStringLiteral("the disk did not take the whole file")
                                : file.errorString();
        file.cancelWriting();
        fail(why);
    }
    if (!file.commit())
        fail(file.errorString());
}

bool TryWriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    try {
        WriteFileAtomically(path, bytes);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

} // namespace common
