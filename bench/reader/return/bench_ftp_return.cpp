// The FTP channel's upload of a 5 MB document (blocks of 255 bytes, a progress event after each, the
// dialog's handler moving the strip and letting window events through at most every 50 ms) beside the
// plain upload of the same file with SimpleFTP::PutFile, in one run against a local pyftpdlib.
#include "reader/return/cFTP.h"

#include "common/SimpleFTP.h"
#include "tests/support/Servers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Size = 5 * 1024 * 1024;

struct Site {
    QTemporaryDir root, local;
    testservers::FtpServer server{root.path()};
    std::string file = local.filePath("doc.kwf").toStdString();
    Site() {
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::WriteOnly);
        QByteArray bytes(Size, '\0');
        for (int i = 0; i < Size; ++i)
            bytes[i] = static_cast<char>((i * 131) & 0xff);
        f.write(bytes);
    }
};

Site& TheSite() {
    static Site site;
    if (!site.server.started())
        throw std::runtime_error("the FTP server could not be started");
    return site;
}

void BM_ReturnUpload(benchmark::State& state) {
    Site& site = TheSite();
    reader::cFTP ftp;
    ftp.SetTransferBinary();
    QElapsedTimer repaint;
    int bar = 0;
    QObject::connect(&ftp, &reader::cFTP::FileTransferProgress, [&](long current, long total) {
        if (total > 0)
            bar = static_cast<int>(static_cast<long long>(current) * 100 / total);
        if (!repaint.isValid() || repaint.elapsed() >= 50) {
            repaint.restart();
            QCoreApplication::processEvents();
        }
    });
    if (!ftp.OpenConnection("127.0.0.1:" + std::to_string(site.server.port()), "ann", "secret"))
        state.SkipWithError(ftp.GetLastErrorMessage().c_str());
    for (auto _ : state) {
        std::string local = site.file, remote = "returned.kwf";
        if (!ftp.FTPUploadFile(local, remote))
            state.SkipWithError(ftp.GetLastErrorMessage().c_str());
    }
    benchmark::DoNotOptimize(bar);
    state.SetBytesProcessed(state.iterations() * Size);
}

void BM_PutFile(benchmark::State& state) {
    Site& site = TheSite();
    common::SimpleFTP ftp;
    ftp.SetPort(site.server.port());
    ftp.Connect("127.0.0.1", "ann", "secret");
    for (auto _ : state)
        ftp.PutFile(site.file, "plain.kwf", common::FtpTransferBinary);
    state.SetBytesProcessed(state.iterations() * Size);
}

} // namespace

BENCHMARK(BM_PutFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReturnUpload)->Unit(benchmark::kMillisecond)->MinTime(2.0);
